/*
 * Pairs field names with members for the settings asset and for each struct nested in it, and
 * offers lookups over the loaded values. A nested struct's Fields() builds its table on the first
 * call and returns that same table afterwards, while the asset's own table is given at
 * registration. Two fields, fogDensity and randomLoop, also carry a range check. GetSettings
 * reaches the asset through the User singleton and so depends on its lifetime; the two Find
 * methods work on whichever Settings object they are called on.
 */
#include "core/Settings.h"

#include "core/User.h"
#include "platform/object/Register.h"
#include "platform/util/Assert.h"

namespace br {

// The function-local static is initialised once, even if two threads came here together, and its
// shared_ptr keeps the table alive, so the returned reference stays valid for the rest of the run.
// The other Fields() methods follow the same pattern.
const FieldTable& Settings::ShellColor::Fields() {
    static const std::shared_ptr<const FieldTable> table =
        FieldTable::Of<ShellColor>()
            .Add("shellColor", &ShellColor::shellColor)
            .Add("trailColor", &ShellColor::trailColor);
    return *table;
}

const FieldTable& Settings::Deceleration::Fields() {
    static const std::shared_ptr<const FieldTable> table =
        FieldTable::Of<Deceleration>()
            .Add("moveSpeed", &Deceleration::moveSpeed)
            .Add("animSpeed", &Deceleration::animSpeed);
    return *table;
}

// Wraps one list in a struct so that EnemyPresetSettings can hold a list of lists:
// decelerationPresets[i].decelerations[j] is one pair of move and animation speed.
const FieldTable& Settings::DecelerationPresets::Fields() {
    static const std::shared_ptr<const FieldTable> table =
        FieldTable::Of<DecelerationPresets>().Add("decelerations",
                                                  &DecelerationPresets::decelerations);
    return *table;
}

// Serves two lists, the materials of an enemy preset and creativeEnemySettings, so a change to
// this table reaches both. The LocationType member shares its name with the enum, which is why its
// declaration has to spell the type as Settings::LocationType.
const FieldTable& Settings::EnemyMaterials::Fields() {
    static const std::shared_ptr<const FieldTable> table =
        FieldTable::Of<EnemyMaterials>()
            .Add("LocationType", &EnemyMaterials::LocationType)
            .Add("enemyMaterial", &EnemyMaterials::enemyMaterial)
            .Add("particlesColor", &EnemyMaterials::particlesColor)
            .Add("particlesSecondColor", &EnemyMaterials::particlesSecondColor);
    return *table;
}

// EnemyType is the value FindEnemyPreset matches on. It shares its name with the enum in br, so
// code inside this struct must write br::EnemyType to mean the type.
const FieldTable& Settings::EnemyPresetSettings::Fields() {
    static const std::shared_ptr<const FieldTable> table =
        FieldTable::Of<EnemyPresetSettings>()
            .Add("EnemyType", &EnemyPresetSettings::EnemyType)
            .Add("enemyPrefab", &EnemyPresetSettings::enemyPrefab)
            .Add("animSpeed", &EnemyPresetSettings::animSpeed)
            .Add("moveSpeed", &EnemyPresetSettings::moveSpeed)
            .Add("decelerationPresets", &EnemyPresetSettings::decelerationPresets)
            .Add("HP", &EnemyPresetSettings::HP)
            .Add("HPBonusStage", &EnemyPresetSettings::HPBonusStage)
            .Add("enemyMaterials", &EnemyPresetSettings::enemyMaterials);
    return *table;
}

const FieldTable& Settings::StageStyle::Fields() {
    static const std::shared_ptr<const FieldTable> table =
        FieldTable::Of<StageStyle>()
            .Add("fogColor", &StageStyle::fogColor)
            .Add("fogDensity", &StageStyle::fogDensity)
            .Add("skyBox", &StageStyle::skyBox)
            .Add("waterMaterial", &StageStyle::waterMaterial)
            .Check("fogDensity", [](const StageStyle& s) -> std::optional<std::string> {
                // The returned text describes the accepted range, and nullopt means the value
                // passes. A density of -0.01 yields the text, while 0 and the default 0.004 pass.
                if (s.fogDensity < 0) return "a fog density of 0 or more";
                return std::nullopt;
            });
    return *table;
}

const FieldTable& Settings::BackgroundPreset::Fields() {
    static const std::shared_ptr<const FieldTable> table =
        FieldTable::Of<BackgroundPreset>()
            .Add("disableWater", &BackgroundPreset::disableWater)
            .Add("disableBackground", &BackgroundPreset::disableBackground);
    return *table;
}

// locationType is the value FindLocationPreset matches on; the style and the background are held
// by value, so each preset owns its own copy of both.
const FieldTable& Settings::LocationPreset::Fields() {
    static const std::shared_ptr<const FieldTable> table =
        FieldTable::Of<LocationPreset>()
            .Add("locationType", &LocationPreset::locationType)
            .Add("stageStyle", &LocationPreset::stageStyle)
            .Add("backgroundPreset", &LocationPreset::backgroundPreset);
    return *table;
}

const FieldTable& Settings::CreativePlatformSettings::Fields() {
    static const std::shared_ptr<const FieldTable> table =
        FieldTable::Of<CreativePlatformSettings>()
            .Add("platformMaterial", &CreativePlatformSettings::platformMaterial)
            .Add("floorMaterial", &CreativePlatformSettings::floorMaterial)
            .Add("platformColor", &CreativePlatformSettings::platformColor)
            .Add("platformFogColor", &CreativePlatformSettings::platformFogColor)
            .Add("floorColor", &CreativePlatformSettings::floorColor);
    return *table;
}

// The enemy list reuses EnemyMaterials, so its entries also carry a LocationType, just as the ones
// inside an enemy preset do.
const FieldTable& Settings::CreativeSettings::Fields() {
    static const std::shared_ptr<const FieldTable> table =
        FieldTable::Of<CreativeSettings>()
            .Add("creativePlatformSettings", &CreativeSettings::creativePlatformSettings)
            .Add("creativeEnemySettings", &CreativeSettings::creativeEnemySettings);
    return *table;
}

// All three are plain vectors that start at zero; feverModeCamera is a glm::vec3 like position,
// not a reference to a camera object.
const FieldTable& Settings::CameraPreset::Fields() {
    static const std::shared_ptr<const FieldTable> table =
        FieldTable::Of<CameraPreset>()
            .Add("position", &CameraPreset::position)
            .Add("feverModeCamera", &CameraPreset::feverModeCamera)
            .Add("rotation", &CameraPreset::rotation);
    return *table;
}

// A new numeric member needs a sensible default in the class as well as a line here. Most start at
// 0; the exceptions are dragSens at 100, inflationValue at 1.5 and wallMask, which has only bit 10
// set (1024).
BR_REGISTER_ASSET(Settings,
                  .fields = FieldTable::Of<Settings>()
                                .Add("settingsType", &Settings::settingsType)
                                .Add("debug", &Settings::debug)
                                .Add("hostageGodMode", &Settings::hostageGodMode)
                                .Add("faceEnemy", &Settings::faceEnemy)
                                .Add("playerMoveSpeed", &Settings::playerMoveSpeed)
                                .Add("cameraRotationSmooth", &Settings::cameraRotationSmooth)
                                .Add("dragSens", &Settings::dragSens)
                                .Add("disableHostage", &Settings::disableHostage)
                                .Add("shellSpeed", &Settings::shellSpeed)
                                .Add("delayShoot", &Settings::delayShoot)
                                .Add("shellSize", &Settings::shellSize)
                                .Add("inflationValue", &Settings::inflationValue)
                                .Add("SlowMotionCurve", &Settings::SlowMotionCurve)
                                .Add("pierceMask", &Settings::pierceMask)
                                .Add("hitMask", &Settings::hitMask)
                                .Add("wallMask", &Settings::wallMask)
                                .Add("shellColor", &Settings::shellColor)
                                .Add("shellRotateSpeed", &Settings::shellRotateSpeed)
                                .Add("shellXRotation", &Settings::shellXRotation)
                                .Add("rangeCheckGround", &Settings::rangeCheckGround)
                                .Add("groundMask", &Settings::groundMask)
                                .Add("enemyPresetSettings", &Settings::enemyPresetSettings)
                                .Add("hitParticles", &Settings::hitParticles)
                                .Add("footstepsSprites", &Settings::footstepsSprites)
                                .Add("deathSplat", &Settings::deathSplat)
                                .Add("locationPreset", &Settings::locationPreset)
                                .Add("creativeSettings", &Settings::creativeSettings)
                                .Add("presets", &Settings::presets)
                                .Add("randomLoop", &Settings::randomLoop)
                                .Check("randomLoop",
                                       [](const Settings& s) -> std::optional<std::string> {
                                           // Both ends are accepted: 0 and 3 pass, -1 and 4 yield
                                           // the text.
                                           if (s.randomLoop < 0 || s.randomLoop > 3)
                                               return "a step from 0 to 3";
                                           return std::nullopt;
                                       }))

Settings& Settings::GetSettings() {
    // Both halves are needed, because a User can exist with no settings assigned; the left one is
    // tested first, so a null instance is not dereferenced. The reference handed out is to the
    // shared asset, not a copy, so a write through it is seen by every other reader.
    BR_REQUIRE(User::instance && User::instance->settings,
               "the settings are read once the game manager holds them");
    return *User::instance->settings;
}

const Settings::EnemyPresetSettings* Settings::FindEnemyPreset(br::EnemyType type) const {
    // Iterates by reference because the address of the element is returned; a copy would leave the
    // caller with a dangling pointer. The result points into the vector and holds only while that
    // vector is neither changed nor destroyed. With two presets of one type, the later one is
    // never returned.
    for (const auto& preset : enemyPresetSettings)
        if (preset.EnemyType == type) return &preset;
    return nullptr;
}

const Settings::LocationPreset* Settings::FindLocationPreset(LocationType type) const {
    // The same scan as for enemies, with the same limit on how long the pointer holds; callers
    // must handle nullptr for a location without a preset.
    for (const auto& preset : locationPreset)
        if (preset.locationType == type) return &preset;
    return nullptr;
}

}  // namespace br
