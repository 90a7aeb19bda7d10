#pragma once
// The game's tuning values, one authored data asset (assets/data/Settings.json): movement and
// shooting, physics layer masks, a preset per enemy kind, a look per location, the creative
// palettes and a few debug switches. Read-only at run time except `randomLoop`, which the
// start cursor advances from level to level.

#include <array>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "enemies/EnemyKinds.h"
#include "platform/content/Asset.h"
#include "platform/content/FieldCodec.h"
#include "platform/content/Prefab.h"
#include "platform/render/Material.h"
#include "platform/tween/AnimationCurve.h"
#include "platform/util/Color.h"

namespace br {

class Settings final : public DataAsset {
    BR_TYPE(Settings)
public:
    enum class SettingsType { DeveloperEdition, TovrenEdition };
    enum class LocationType { Classic, Desert, BonusStage, Creative };
    enum class DifficultyStage { Easy, Medium, Hard };
    enum class AnimationType { Default, Selection, Random };

    struct ShellColor {
        Color shellColor = Color::white();
        Color trailColor = Color::white();
        static const FieldTable& Fields();
    };
    struct Deceleration {
        float moveSpeed = 0;
        float animSpeed = 0;
        static const FieldTable& Fields();
    };
    struct DecelerationPresets {
        std::vector<Deceleration> decelerations;
        static const FieldTable& Fields();
    };
    struct EnemyMaterials {
        // Written with Settings:: because the member takes the name of its own type, which hides
        // the enum inside this struct.
        Settings::LocationType LocationType = Settings::LocationType::Classic;
        std::shared_ptr<Material> enemyMaterial;
        Color particlesColor = Color::white();
        Color particlesSecondColor = Color::white();
        static const FieldTable& Fields();
    };
    struct EnemyPresetSettings {
        // The br:: prefix reaches the type outside the class; the member of the same name hides it
        // within the struct.
        br::EnemyType EnemyType = br::EnemyType::classic;
        std::shared_ptr<Prefab> enemyPrefab;
        float animSpeed = 0;
        float moveSpeed = 0;
        std::vector<DecelerationPresets> decelerationPresets;
        float HP = 0;
        float HPBonusStage = 0;
        std::vector<EnemyMaterials> enemyMaterials;
        static const FieldTable& Fields();
    };
    struct StageStyle {
        Color fogColor = Color::white();
        float fogDensity = 0.004f;
        std::shared_ptr<Material> skyBox;
        std::shared_ptr<Material> waterMaterial;
        static const FieldTable& Fields();
    };
    struct BackgroundPreset {
        bool disableWater = false;
        bool disableBackground = false;
        static const FieldTable& Fields();
    };
    struct LocationPreset {
        LocationType locationType = LocationType::Classic;
        StageStyle stageStyle;
        BackgroundPreset backgroundPreset;
        static const FieldTable& Fields();
    };
    struct CreativePlatformSettings {
        std::shared_ptr<Material> platformMaterial;
        std::shared_ptr<Material> floorMaterial;
        Color platformColor = Color::white();
        Color platformFogColor = Color::white();
        Color floorColor = Color::white();
        static const FieldTable& Fields();
    };
    struct CreativeSettings {
        std::vector<CreativePlatformSettings> creativePlatformSettings;
        std::vector<EnemyMaterials> creativeEnemySettings;
        static const FieldTable& Fields();
    };
    struct CameraPreset {
        glm::vec3 position{0};
        glm::vec3 feverModeCamera{0};
        glm::vec3 rotation{0};
        static const FieldTable& Fields();
    };

    SettingsType settingsType = SettingsType::DeveloperEdition;
    bool debug = false;
    bool hostageGodMode = false;
    bool faceEnemy = false;
    float playerMoveSpeed = 0;
    // User::Awake copies this to the camera's rotationSmoothDamp, so a later change here does not
    // reach the camera by that way.
    float cameraRotationSmooth = 0;
    float dragSens = 100;
    bool disableHostage = false;
    float shellSpeed = 0;
    float delayShoot = 0;
    float shellSize = 0;
    float inflationValue = 1.5f;
    // The easing of a ping-pong User::Slowmotion; its other changes of speed run linearly and do
    // not look at this.
    AnimationCurve SlowMotionCurve;
    uint32_t pierceMask = 0;
    uint32_t hitMask = 0;
    // One bit per layer: 1u << 10 is 1024, layer 10 alone. The other masks start at 0, which
    // selects no layer until the asset sets them.
    uint32_t wallMask = 1u << 10;
    ShellColor shellColor;
    float shellRotateSpeed = 0;
    int shellXRotation = 0;
    float rangeCheckGround = 0;
    uint32_t groundMask = 0;
    // Order matters when a kind appears twice, since FindEnemyPreset stops at the first.
    std::vector<EnemyPresetSettings> enemyPresetSettings;
    std::vector<std::shared_ptr<Prefab>> hitParticles;
    std::vector<std::shared_ptr<Prefab>> footstepsSprites;
    std::shared_ptr<Prefab> deathSplat;
    std::vector<LocationPreset> locationPreset;
    CreativeSettings creativeSettings;
    std::vector<CameraPreset> presets;
    int randomLoop = 0;

    // The game manager's asset; valid once the game manager exists. Before that (or after it
    // is gone) the program ends with a line saying so: there is no asset to hand out.
    static Settings& GetSettings();

    // The first preset for the kind or the location, or nullptr when the asset has none.
    const EnemyPresetSettings* FindEnemyPreset(br::EnemyType type) const;
    // The pointer leads into locationPreset and is good for as long as that vector is left
    // unchanged; the same goes for FindEnemyPreset and its list.
    const LocationPreset* FindLocationPreset(LocationType type) const;
};

// Text for the enums, in the order of their enumerators. Values count up from 0, so BonusStage is
// 2 and stands third in its array; an enumerator added or moved has to be added or moved here too.
// The specialisations follow the class because its nested enums cannot be named before it is
// defined.
template <>
struct EnumNames<Settings::SettingsType> {
    static constexpr std::array names{"DeveloperEdition", "TovrenEdition"};
};
template <>
struct EnumNames<Settings::LocationType> {
    static constexpr std::array names{"Classic", "Desert", "BonusStage", "Creative"};
};
template <>
struct EnumNames<Settings::DifficultyStage> {
    static constexpr std::array names{"Easy", "Medium", "Hard"};
};
template <>
struct EnumNames<Settings::AnimationType> {
    static constexpr std::array names{"Default", "Selection", "Random"};
};

}  // namespace br
