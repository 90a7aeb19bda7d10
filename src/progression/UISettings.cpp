/*
 * Keeps three switches in step between the toggles, the fields here and the places where they take
 * effect: the sound handler's statics and Haptics. A toggle applies its change at once, but
 * storage is written only by SaveSettings, which Close calls. InitializeSettings goes the other
 * way, from stored and live values to the toggles. Show plays the opening fade and pop, and Close
 * hands the fade-out to the base screen.
 */
#include "progression/UISettings.h"

#include "core/AudioHandler.h"
#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/object/Transform.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/Browser.h"
#include "platform/services/DeploymentConfig.h"
#include "platform/services/Haptics.h"
#include "platform/tween/ComponentTweens.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "platform/util/Log.h"

namespace br {

BR_REGISTER_COMPONENT(UISettings,
                      .fields = FieldTable::Of<UISettings>()
                                    .Inherit<UIScreen>()
                                    .Required("panel", &UISettings::panel)
                                    .Optional("restoreButton", &UISettings::restoreButton)
                                    .Add("musicOn", &UISettings::musicOn)
                                    .Add("soundsOn", &UISettings::soundsOn)
                                    .Add("hapticOn", &UISettings::hapticOn)
                                    .Required("musicToggle", &UISettings::musicToggle)
                                    .Required("soundToggle", &UISettings::soundToggle)
                                    .Required("hapticToggle", &UISettings::hapticToggle)
                                    .Required("privacyButton", &UISettings::privacyButton)
                                    .Required("closeButton", &UISettings::closeButton))

namespace {
constexpr const char* kHapticKey = "haptic";
}  // namespace

void UISettings::Awake() {
    soundToggle->onValueChanged.SubscribeFor(this, [this](bool on) { SetSound(on); });
    musicToggle->onValueChanged.SubscribeFor(this, [this](bool on) { SetMusic(on); });
    hapticToggle->onValueChanged.SubscribeFor(this, [this](bool on) { SetHaptic(on); });
    privacyButton->onClick.SubscribeFor(this, [this] { Policy(); });
    closeButton->onClick.SubscribeFor(this, [this] { Close(); });
}

void UISettings::InitializeSettings() {
    // Comes first because it fills hapticOn, which is applied and shown below; music and sound are
    // copied from the handler instead.
    LoadSettings();
    musicOn = AudioHandler::musicOn();
    soundsOn = AudioHandler::soundsOn;
    Haptics::SetEnabled(hapticOn);
    // Set without notifying, or each toggle would call its setter here and apply the value a
    // second time.
    musicToggle->SetIsOnWithoutNotify(musicOn);
    soundToggle->SetIsOnWithoutNotify(soundsOn);
    hapticToggle->SetIsOnWithoutNotify(hapticOn);
}

void UISettings::LoadSettings() {
    // The stored choice decides, both ways: a player who switched haptics off keeps them off,
    // whatever this screen starts with.
    const int stored = Prefs::GetInt(kHapticKey, 1);
    // A stored 5 is logged and still counts as on, since only 0 switches haptics off.
    if (stored != 0 && stored != 1)
        Log::Line("{} = {} is neither 0 nor 1; haptics stay on", kHapticKey, stored);
    hapticOn = stored != 0;
}

void UISettings::SaveSettings() {
    if (AudioHandler::instance)
        AudioHandler::instance->SaveAudioSettings();
    else
        Log::Line("settings: no sound handler to save the sound and music switches");
    // Written with or without a sound handler, so the haptics choice does not depend on one.
    Prefs::SetInt(kHapticKey, hapticOn ? 1 : 0);
}

void UISettings::Show() {
    // Asked back while closing: the base takes the fade over and cancels the close.
    if (isHiding()) {
        UIScreen::Show();
        return;
    }
    // A second Show on an open screen must not send the alpha and the scale back to 0.
    if (gameObject()->activeSelf()) return;
    gameObject()->SetActive(true);
    if (canvas) {
        canvas->interactable = true;
        canvas->SetAlpha(0);
        show_ = Tweens::Fade(*canvas, 1, kFadeSeconds).SetUpdate(true).SetLink(this);
    }
    // The panel grows from nothing, passes full size and settles at 1. The fade takes 0.1 s and
    // the pop 0.4 s, so most of the growth is seen at full opacity.
    panel->transform()->SetLocalScale(glm::vec3(0));
    pop_ = Tweens::Scale(*panel->transform(), 1, kPopSeconds)
               .SetEase(Ease::OutBack)
               .SetUpdate(true)
               .SetLink(this);
}

void UISettings::Close() {
    // The opening fade is stopped first, so that it does not pull the alpha up while the screen
    // hides.
    show_.Kill();
    Hide();
    SaveSettings();
}

void UISettings::SetSound(bool check) {
    soundsOn = check;
    AudioHandler::soundsOn = check;
}

void UISettings::SetMusic(bool check) {
    musicOn = check;
    AudioHandler::SetMusicOn(check);
}

void UISettings::SetHaptic(bool check) {
    hapticOn = check;
    Haptics::SetEnabled(check);
}

void UISettings::Policy() {
    const DeploymentConfig* config = DeploymentConfig::current();
    const std::string page = config ? config->web.privacyPolicy : std::string();
    if (page.rfind("https://", 0) != 0) {
        Log::Line("settings: no https:// privacy policy page to open (\"{}\")", page);
        return;
    }
    if (Result<void> opened = Browser::OpenURL(page); !opened.ok())
        Log::Line("settings: the privacy policy did not open: {}", opened.error());
}

}  // namespace br
