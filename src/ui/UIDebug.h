#pragma once
// The developers' panel: a grid of buttons for trying stages, looks and boosters on a device.
// It shows only when the tuning asset's `debug` is set (the --debug switch sets it for one
// run); the screen manager switches the panel's object off when a run begins. Each button is
// named after the action it runs (a child of `debugGroup` named "ChangeStage" runs
// ChangeStage); the actions are public so tests and the built-in player can press them.
//
// Stored keys: "Creative_preset", "Enemy_preset", "Platform_preset" (the creative looks) and
// "numBuster" (the booster the next ChangeBuster press lends; -1 is none).

#include <string_view>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace br {

class Button;
class GameObject;
class Text;

class UIDebug final : public Component {
    BR_TYPE(UIDebug)
public:
    // Set by --debug: the tuning asset's `debug` is switched on for this run.
    static inline bool debugSwitch = false;

    Ref<GameObject> debugGroup;
    int devCameraPreset = 0;
    bool devCameraChanged = false;
    int enemyColorPreset = 0;
    bool eyes = false;
    int backgroundPreset = 0;
    int numBuster = 0;

    void Awake() override;
    void Start() override;

    void ChangeCameraDev();
    void ChangeStage();
    void RunCreativeStage();
    void ChangeCreativePreset();
    void ChangeBodyColor();
    void ChangePlatformColor();
    void DisableBg();
    void DisableHealthBarEnemies();
    void SetEyes();
    void ChangeBuster();
    void DebugNoAds();
    // Kept for panels that carry these buttons; they change nothing.
    void DisableWater() {}
    void SetOutline() {}
    void ChangeBackgroundColor() {}

    // The button that runs the action of that name, if the panel has one.
    Button* FindButton(std::string_view action) const;

private:
    void BindButtons();
    void FirstEnable();
    Text* Caption(std::string_view action) const;

    bool enabledOnce_ = false;
};

}  // namespace br
