#pragma once
// One point of a stage's route. A plain point is walked through; an enemy point holds the
// waves of enemy modules that must be beaten (and its hostages freed) before the fighter goes
// on; the last points are the finish platform's.

#include <array>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "core/Settings.h"
#include "enemies/EnemyKinds.h"
#include "platform/content/FieldCodec.h"
#include "platform/content/Prefab.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/tween/Tween.h"

namespace br {

class Enemy;
class GameObject;
class Hostage;

class Waypoint final : public Component {
    BR_TYPE(Waypoint)
public:
    enum class Type { Default, Finish, Enemy };
    enum class HeightLevel { Standart, Up, Down };
    enum class TypeModulePlace { Spawn, OnStage };

    struct EnemyWave {
        enum class TypeSelection { Random, Selected };
        Settings::DifficultyStage difficulty = Settings::DifficultyStage::Easy;
        TypeSelection typeSelection = TypeSelection::Random;
        std::shared_ptr<Prefab> selectedModule;
        static const FieldTable& Fields();
    };
    struct EnemySaveSettings {
        glm::vec3 position{0};
        glm::vec3 eulerAngels{0};
        EnemyAnimationType animationType = EnemyAnimationType::Run;
        bool enableWeapon = false;
        EnemyMainHand mainHand = EnemyMainHand::Right;
        float moveSpeed = 0;  // 0: unset
        float animSpeed = 0;  // 0: unset
        static const FieldTable& Fields();
    };
    struct SaveCell {
        std::vector<EnemySaveSettings> enemySaves;
        static const FieldTable& Fields();
    };

    // Written "type" in content files; in code the plain name is the engine's type().
    Type waypointType = Type::Default;
    HeightLevel heightLevel = HeightLevel::Standart;
    bool isJump = false;
    float jumpPower = 2;
    float delayJump = 1.2f;
    TypeModulePlace typeModulePlace = TypeModulePlace::Spawn;
    bool findCenterBetweenHostagesAndEnemies = false;
    std::vector<EnemyWave> enemyWaves;
    float distanceActivateEnemies = 8.5f;
    Ref<GameObject> spawnPoint;
    Ref<GameObject> currentModule;
    int numberWave = 0;
    bool endWaves = false;
    glm::vec3 lookTarget{0};
    std::vector<Ref<Enemy>> enemiesList;
    std::vector<Ref<Hostage>> hostages;
    bool isHostagesFree = true;
    Ref<GameObject> previewModule;
    SaveCell saveCell;
    Tween waveSpawning;

    void Awake() override;
    void Start() override;
    void OnDisable() override;

    void SpawnWave(int number);
    static void ActivateWave(Waypoint& waypoint);
    void AssignEnemies(bool refreshLookPosition);
    int AssignClosestEnemiesToWaypoint();
    void CheckEndWave(Enemy* enemy, Waypoint* waypoint);
    // A wave that comes while the point is fighting: its enemies hold the point and count
    // towards the level's progress as the first wave's do.
    void KeepWaveEnemies();
    void GetEnemySaveSettings();
    // From the spawn point (the point itself without one) to the fighter; infinity with no
    // fighter in the scene.
    float DistanceToPlayer() const;

    // A hostage held for this point; the point waits until every bound hostage is saved.
    // Binding may come before or after this point's Awake. A bound hostage that was saved (or
    // revived) calls HostageFreed, which counts them all again.
    void BindHostage(Hostage& hostage);
    void HostageFreed();

    // Editor helpers: keep the arrangement of the preview module, drop it, hide the preview.
    void SaveSettingsModule();
    void DeleteSettingsModule();
    void HideModule();

private:
    void RefreshHostagesFree();
    void DestroyPreview();
    std::shared_ptr<Prefab> PickTemplate(const EnemyWave& wave) const;
};

template <>
struct EnumNames<Waypoint::Type> {
    static constexpr std::array names{"Default", "Finish", "Enemy"};
};
template <>
struct EnumNames<Waypoint::HeightLevel> {
    static constexpr std::array names{"Standart", "Up", "Down"};
};
template <>
struct EnumNames<Waypoint::TypeModulePlace> {
    static constexpr std::array names{"Spawn", "OnStage"};
};
template <>
struct EnumNames<Waypoint::EnemyWave::TypeSelection> {
    static constexpr std::array names{"Random", "Selected"};
};

}  // namespace br
