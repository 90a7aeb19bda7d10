/*
 * Turns the buttons of a debug panel into live changes of the running game. On waking, the buttons
 * under debugGroup are matched by object name against a table of member functions; Start then
 * shows the panel if debug is on and puts the stored creative look into the level. Each press runs
 * one action, and those that work through a singleton such as User or Level do nothing while it is
 * absent. Choices that step through a list wrap at its end, and some keep their index in Prefs.
 */
#include "ui/UIDebug.h"

#include <array>
#include <string>

#include "ads/ADManager.h"
#include "core/Settings.h"
#include "core/User.h"
#include "enemies/Enemy.h"
#include "level/Follow.h"
#include "level/Level.h"
#include "level/StageManager.h"
#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/object/Transform.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Find.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/util/Log.h"
#include "progression/Booster.h"
#include "progression/BoostersManager.h"
#include "ui/UIManager.h"

namespace br {

BR_REGISTER_COMPONENT(UIDebug, .fields = FieldTable::Of<UIDebug>()
                                             .Required("debugGroup", &UIDebug::debugGroup)
                                             .Add("devCameraPreset", &UIDebug::devCameraPreset)
                                             .Add("enemyColorPreset", &UIDebug::enemyColorPreset)
                                             .Add("backgroundPreset", &UIDebug::backgroundPreset))

namespace {

struct Action {
    std::string_view name;
    void (UIDebug::*run)();
};

// The names must equal the button objects' names exactly, since BindButtons compares whole
// strings. DisableWater, SetOutline and ChangeBackgroundColor have empty bodies, and their rows
// keep such buttons from being logged as unknown.
constexpr std::array kActions{
    Action{"ChangeCameraDev", &UIDebug::ChangeCameraDev},
    Action{"ChangeStage", &UIDebug::ChangeStage},
    Action{"RunCreativeStage", &UIDebug::RunCreativeStage},
    Action{"ChangeCreativePreset", &UIDebug::ChangeCreativePreset},
    Action{"ChangeBodyColor", &UIDebug::ChangeBodyColor},
    Action{"ChangePlatformColor", &UIDebug::ChangePlatformColor},
    Action{"DisableBg", &UIDebug::DisableBg},
    Action{"DisableHealthBarEnemies", &UIDebug::DisableHealthBarEnemies},
    Action{"SetEyes", &UIDebug::SetEyes},
    Action{"ChangeBuster", &UIDebug::ChangeBuster},
    Action{"DebugNoAds", &UIDebug::DebugNoAds},
    Action{"DisableWater", &UIDebug::DisableWater},
    Action{"SetOutline", &UIDebug::SetOutline},
    Action{"ChangeBackgroundColor", &UIDebug::ChangeBackgroundColor},
};

Settings* GameSettings() {
    return User::instance && User::instance->settings ? User::instance->settings.get() : nullptr;
}

// The looks a creative level reads its index from: the settings' creative ones, which it
// copies into its own list as it wakes.
size_t CreativeLooks(const Settings* settings) {
    size_t count = 0;
    if (settings)
        for (const auto& p : settings->locationPreset)
            count += p.locationType == Settings::LocationType::Creative;
    return count;
}

// The stage pack that creative stages are drawn from.
constexpr size_t kCreativePack = 3;

// Gives 0 when there are fewer than four packs, because index 3 must exist before it is read.
int CreativeStageCount() {
    const User* user = User::instance;
    if (!user || !user->stageManager || user->stageManager->stagesPacks.size() <= kCreativePack)
        return 0;
    return int(user->stageManager->stagesPacks[kCreativePack].stageData.size());
}

// One step on from `index` among `count`, back to 0 past the last (and 0 when there are none).
int Next(int index, size_t count) {
    // The cast keeps the comparison signed. Among 3, index 1 gives 2, while 2 and an outdated 7
    // both give 0.
    return index + 1 < int(count) ? index + 1 : 0;
}

}  // namespace

void UIDebug::Awake() {
    BindButtons();
}

// debugGroup is used here without a test, so it must be set before Awake. Two buttons of the same
// name both get the action, though FindButton returns just the first.
void UIDebug::BindButtons() {
    for (Button* button : debugGroup->GetComponentsInChildren<Button>(true)) {
        const std::string& name = button->gameObject()->name;
        const Action* found = nullptr;
        for (const Action& a : kActions)
            if (a.name == name) found = &a;
        if (!found) {
            Log::Line("UIDebug: the button \"{}\" names no action; it does nothing", name);
            continue;
        }
        button->onClick.SubscribeFor(this, [this, run = found->run] { (this->*run)(); });
    }
}

Button* UIDebug::FindButton(std::string_view action) const {
    if (!debugGroup) return nullptr;
    for (Button* button : debugGroup->GetComponentsInChildren<Button>(true))
        if (button->gameObject()->name == action) return button;
    return nullptr;
}

// The caption is looked for on the button's first child; a missing button or one without children
// gives null.
Text* UIDebug::Caption(std::string_view action) const {
    Button* button = FindButton(action);
    if (!button || button->transform()->childCount() == 0) return nullptr;
    return button->transform()->GetChild(0)->gameObject()->GetComponent<Text>();
}

// The first enable comes before the stage's level exists (the game manager creates it as it
// wakes), so its steps wait for Start, which still comes before the first frame.
void UIDebug::Start() {
    if (enabledOnce_) return;
    enabledOnce_ = true;
    FirstEnable();
}

void UIDebug::FirstEnable() {
    Settings* settings = GameSettings();
    // Must come before settings->debug is read on the next line. It can turn the flag on but not
    // off.
    if (settings && debugSwitch) settings->debug = true;
    if (settings && settings->debug) debugGroup->SetActive(true);
    Level* level = Level::instance;
    if (!level) return;
    const int stored = Prefs::GetInt("Creative_preset", 0);
    const size_t looks = CreativeLooks(settings);
    // A stored index can outlive the look it named. With 3 looks, 2 is kept, while 3 or -1 is
    // logged and replaced by 0; a stored 0 with no looks falls back without a log line.
    if (stored >= 0 && size_t(stored) < looks) {
        level->presetNum = stored;
    } else {
        if (stored != 0)
            Log::Line("Creative_preset = {} names no creative look ({} exist); the first is used",
                      stored, looks);
        level->presetNum = 0;
    }
    // Comes after presetNum is set, so the background changes with the restored index in place.
    if (User::instance && User::instance->overrideStage > 0) {
        level->ChangeBackground();
        Log::Line("Yes");
    }
}

// ---- the buttons ---------------------------------------------------------------------------

void UIDebug::ChangeCameraDev() {
    const Settings* settings = GameSettings();
    Follow* rig = UIManager::instance ? UIManager::instance->userCamera.get() : nullptr;
    if (!settings || settings->presets.empty() || !rig) return;
    devCameraChanged = true;
    // The step comes before the read, so from 0 with 3 presets the first press applies preset 1,
    // and preset 0 comes back on the third.
    devCameraPreset = Next(devCameraPreset, settings->presets.size());
    const Settings::CameraPreset& preset = settings->presets[size_t(devCameraPreset)];
    rig->positionOffset = preset.position;
    rig->eulerOffset = preset.rotation;
}

void UIDebug::ChangeStage() {
    if (!User::instance) return;
    User::instance->FinishStage();
    User::instance->Restart();
}

void UIDebug::RunCreativeStage() {
    User* user = User::instance;
    if (!user) return;
    user->currentStage = 0;
    // overrideStage counts from 1, and 0 means no override. With 2 creative stages the presses
    // give 1, 2, 0; with none, 1 exceeds 0 and it drops straight back to 0.
    user->overrideStage += 1;
    if (user->overrideStage > CreativeStageCount()) user->overrideStage = 0;
    user->Restart();
}

void UIDebug::ChangeCreativePreset() {
    Level* level = Level::instance;
    if (!level) return;
    level->presetNum = Next(level->presetNum, level->locationPresets.size());
    level->ChangeBackground();
    Prefs::SetInt("Creative_preset", level->presetNum);
    // The look has already changed by now, so a failed save costs only the stored choice.
    if (auto saved = Prefs::Save(); !saved) Log::Line("UIDebug: {}", saved.error());
}

void UIDebug::ChangeBodyColor() {
    Level* level = Level::instance;
    const Settings* settings = GameSettings();
    if (!level || !settings) return;
    level->enemyNum =
        Next(level->enemyNum, settings->creativeSettings.creativeEnemySettings.size());
    Prefs::SetInt("Enemy_preset", level->enemyNum);
    level->ChangeEnemyColors();
}

void UIDebug::ChangePlatformColor() {
    Level* level = Level::instance;
    const Settings* settings = GameSettings();
    if (!level || !settings) return;
    level->ChangePlatformMaterial();
    // Stored before the step below, so the key stays one behind the field: with platformNum at 1
    // of 3 here, the key gets 1 and the field moves on to 2.
    Prefs::SetInt("Platform_preset", level->platformNum);
    level->platformNum =
        Next(level->platformNum, settings->creativeSettings.creativePlatformSettings.size());
}

void UIDebug::DisableBg() {
    if (Level::instance) Level::instance->SwitchBackGround();
}

void UIDebug::DisableHealthBarEnemies() {
    std::vector<Enemy*> enemies;
    for (Enemy* enemy : FindObjectsOfType<Enemy>())
        if (enemy->healthBar) enemies.push_back(enemy);
    if (enemies.empty()) return;
    // The first enemy's bar decides for all, so a mix of shown and hidden bars ends up uniform.
    // The caption names what the next press will do: bars shown now are about to be hidden, hence
    // "enable hp bar".
    const bool shown = enemies.front()->healthBar->activeSelf();
    if (Text* caption = Caption("DisableHealthBarEnemies"))
        caption->text = shown ? "enable hp bar" : "disable hp bar";
    for (Enemy* enemy : enemies)
        enemy->healthBar->SetActive(!shown);
}

void UIDebug::SetEyes() {
    // `eyes` starts false, so the first press passes false to the enemies and the second passes
    // true.
    for (Enemy* enemy : FindObjectsOfType<Enemy>())
        enemy->EnableFace(eyes);
    eyes = !eyes;
}

void UIDebug::ChangeBuster() {
    BoostersManager* manager = User::instance ? User::instance->boostersManager.get() : nullptr;
    if (!manager) return;
    const int count = int(manager->boosters.size());
    // The stored key decides the choice, and whatever the member held is overwritten.
    numBuster = Prefs::GetInt("numBuster", 0);
    if (numBuster < -1 || numBuster >= count) {
        Log::Line("numBuster = {} names no booster ({} exist); none is lent", numBuster, count);
        numBuster = -1;
    }
    if (numBuster == -1)
        manager->DeactivateBooster(false, true);
    else
        manager->SetBooster(manager->boosters[size_t(numBuster)], false);
    // Advances after the booster is set, so the key holds the next press's choice. With 2 boosters
    // the cycle is 0, 1, -1, 0; with none it stays at -1.
    numBuster = numBuster + 1 < count ? numBuster + 1 : -1;
    Prefs::SetInt("numBuster", numBuster);
}

void UIDebug::DebugNoAds() {
    ADManager* ads = ADManager::instance;
    if (!ads) return;
    ads->enableAds = !ads->enableAds;
    ads->DisableBanner();
}

}  // namespace br
