/*
 * Runs one routine from Start that loads the "Game" scene with activation withheld, moves the
 * slider to 0.7 and then to 1, and ends in HoldForConsent, which grants the switch. The consent
 * handlers talk to that routine through waitForGdpr and the allowSceneActivation flag of load_.
 * ShowGDPR therefore either just raises waitForGdpr, or, once the switch has been granted, also
 * withdraws it and starts HoldForConsent again.
 */
#include "core/Loading.h"

#include <algorithm>

#include "ads/ADManager.h"
#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Browser.h"
#include "platform/services/DeploymentConfig.h"
#include "platform/time/Time.h"
#include "platform/tween/ComponentTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Slider.h"
#include "platform/util/Log.h"
#include "platform/util/Mathf.h"

namespace br {

BR_REGISTER_COMPONENT(Loading, .fields = FieldTable::Of<Loading>()
                                             .Required("loadingSlider", &Loading::loadingSlider)
                                             .Required("gdpr", &Loading::gdpr)
                                             .Required("agreeButton", &Loading::agreeButton)
                                             .Required("privacyButton", &Loading::privacyButton)
                                             .Add("timeOut", &Loading::timeOut))

void Loading::Awake() {
    agreeButton->onClick.SubscribeFor(this, [this] { AgreeGDPR(); });
    privacyButton->onClick.SubscribeFor(this, [this] { GDPRLinks(); });
}

void Loading::Start() {
    StartRoutine(LoadGame());
}

void Loading::SetBar(float value) {
    loadingSlider->SetValue(value);
}

Routine Loading::LoadGame() {
    co_await Wait::Seconds(0.5f);
    load_ = SceneManager::LoadSceneAsync("Game");
    if (!load_) co_return;  // the scene manager has said why
    load_->allowSceneActivation = false;

    float t = Time::deltaTime;
    while (true) {
        // Past 0.6 the bar stands still near Lerp(0, 0.7, 0.6) = 0.42 while t is frozen and
        // timeOut runs down. With timeOut at 3 the loading goes on after about three seconds even
        // if the SDK never answers; at 0 or less there is no wait.
        if (t > 0.6f && !ADManager::IsSdkInitialized() && timeOut > 0) {
            timeOut -= Time::deltaTime;
            co_await Wait::NextFrame();
            continue;
        }
        SetBar(Mathf::Lerp(0, 0.7f, std::clamp(t, 0.0f, 1.0f)));
        co_await Wait::NextFrame();
        // Tested after the bar is drawn, so the clamped last step shows 0.7 before the phase ends.
        if (t >= 1) break;
        t += Time::deltaTime;
    }
    co_await Wait::While([this] { return waitForGdpr; });
    co_await Wait::Seconds(0.5f);

    t = 0;
    // Both conditions must hold: a fast load still lets the bar fill, and a slow one leaves it
    // standing at its clamped end.
    while (load_->progress() < 0.9f || loadingSlider->value() < 1) {
        t += Time::deltaTime;
        SetBar(Mathf::Lerp(0.7f, 1, std::clamp(t, 0.0f, 1.0f)));
        co_await Wait::NextFrame();
    }
    co_await HoldForConsent();
}

Routine Loading::HoldForConsent() {
    // A panel may open during the half second, so the flag is read again after it. Nothing
    // suspends between that read and the permission.
    do {
        co_await Wait::While([this] { return waitForGdpr; });
        co_await Wait::Seconds(0.5f);
    } while (waitForGdpr);
    load_->allowSceneActivation = true;
}

bool Loading::switchAllowed() const {
    return load_ && load_->allowSceneActivation && !load_->isDone();
}

void Loading::ShowGDPR() {
    waitForGdpr = true;
    // Too late for the loading steps to see it: the switch was allowed but has not happened.
    if (load_ && load_->allowSceneActivation && !load_->isDone()) {
        load_->allowSceneActivation = false;
        StartRoutine(HoldForConsent());
    }
    Tweens::Kill(*gdpr);  // a fade-out still running would hide the panel again
    gdpr->gameObject()->SetActive(true);
    gdpr->SetAlpha(0);
    Tweens::Fade(*gdpr, 1, 0.3f).SetUpdate(true);
}

void Loading::AgreeGDPR() {
    ADManager::SetHasUserConsent(true);
    // Hidden once faded, so the empty panel no longer catches the pointer.
    Ref<CanvasGroup> panel = gdpr;
    Tweens::Fade(*gdpr, 0, 0.3f).SetUpdate(true).OnComplete([panel] {
        if (panel) panel->gameObject()->SetActive(false);
    });
    // Lowered at once, not after the fade; the half second in the waiting routine outlasts the 0.3
    // s fade.
    waitForGdpr = false;
}

void Loading::GDPRLinks() {
    const DeploymentConfig* config = DeploymentConfig::current();
    if (!config || config->web.privacyPolicy.empty()) {
        Log::Line("privacy policy: no address in the deployment configuration");
        return;
    }
    if (auto opened = Browser::OpenURL(config->web.privacyPolicy); !opened)
        Log::Line("privacy policy: {}", opened.error());
}

}  // namespace br
