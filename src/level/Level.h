#pragma once
// The level object of a stage: its location look, the enemies the fighter may target and the
// kills that make up the progress, the bonus enemies it swaps in, and the finish (music, the
// saved hostages boarding the helicopter, then the game manager's Finish).

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "core/Settings.h"
#include "enemies/EnemyKinds.h"
#include "platform/content/FieldCodec.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/routine/Routine.h"

namespace br {

class Enemy;
class GameObject;
class ITargetable;
class MeshRenderer;
class Prefab;
class Waypoint;

class Level final : public Component {
    BR_TYPE(Level)
public:
    enum class LevelType { Default, Creative };

    struct CreativeLevelSettings {
        bool disableGameUI = true;
        bool disableFinishPlatform = true;
        bool disableStartCursor = true;
        bool isBonusStage = false;
        static const FieldTable& Fields();
    };

    static inline Level* instance = nullptr;

    LevelType levelType = LevelType::Default;
    CreativeLevelSettings creativeLevelSettings;
    Settings::LocationType locationType = Settings::LocationType::Classic;
    std::vector<Ref<MeshRenderer>> platformsMesh;
    std::vector<Settings::LocationPreset> locationPresets;
    int presetNum = 0;
    int platformNum = 0;
    int enemyNum = 0;
    std::vector<Ref<GameObject>> hostagePoints;
    std::vector<Ref<GameObject>> hostageWaypoints;
    std::vector<Ref<GameObject>> hostagesSaved;
    std::vector<Ref<GameObject>> hostages;
    int countAddBonusEnemy = 0;
    std::vector<Ref<ITargetable>> allEnemies;
    int totalEnemiesCount = 0;
    int countKillEnemy = 0;
    int diedBonusEnemiesCount = 0;
    Ref<GameObject> savedBg;
    float currentLevelProgress = 0;
    int sideSpawnPoint = 0;

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    void AddEnemyToLevelList(Enemy& enemy);
    void RemoveEnemiesFromList(Enemy& enemy);
    void RemoveEnemyData(Enemy& enemy);
    void CountEnemyKill(bool bonusEnemy);
    void StopEveryone(bool state);

    void FinishStage();
    Routine MoveHostages();

    void ChangeBackground(std::optional<Settings::LocationType> forceLocationType = std::nullopt);
    void ChangePlatformMaterial();
    void ChangeEnemyColors();
    void SwitchBackGround();

    void AddBonusEnemies();
    void ReplaceEnemies(EnemyType enemyType, int count, const std::shared_ptr<Prefab>& templ);
    void ReplaceEnemy(Enemy& enemy, const std::shared_ptr<Prefab>& templ);

    // The level progress as a whole percentage for reports: 0 with nothing registered.
    int ProgressPercent() const;

private:
    bool creative() const;
    void CollectPlatforms();
    void ReadHostagePoints();
};

template <>
struct EnumNames<Level::LevelType> {
    static constexpr std::array names{"Default", "Creative"};
};

}  // namespace br
