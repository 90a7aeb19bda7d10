#pragma once
// The sound, music and haptics switches and the privacy-policy link.
//
// Sound and music are the sound handler's process-wide switches, stored by its own save
// ("sounds", "music"); haptics are stored here as "haptic" (1 on, 0 off, absent: on). The
// screen manager's start calls InitializeSettings; the start menu's gear calls Show.

#include "platform/object/Ref.h"
#include "platform/tween/Tween.h"
#include "ui/UIScreen.h"

namespace br {

class Button;
class GameObject;
class RectTransform;
class Toggle;

class UISettings final : public UIScreen {
    BR_TYPE(UISettings)
public:
    static constexpr float kFadeSeconds = 0.1f;
    static constexpr float kPopSeconds = 0.4f;

    // Authored.
    Ref<RectTransform> panel;
    Ref<GameObject> restoreButton;
    bool musicOn = true;
    bool soundsOn = true;
    bool hapticOn = false;
    Ref<Toggle> musicToggle;
    Ref<Toggle> soundToggle;
    Ref<Toggle> hapticToggle;
    Ref<Button> privacyButton;
    Ref<Button> closeButton;

    void Awake() override;

    void InitializeSettings();
    void Show() override;
    void Close();
    void SetSound(bool check);
    void SetMusic(bool check);
    void SetHaptic(bool check);
    void Policy();
    void SaveSettings();
    void LoadSettings();

private:
    Tween show_;
    Tween pop_;
};

}  // namespace br
