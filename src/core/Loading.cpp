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
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Slider.h"
#include "platform/util/Log.h"
#include "platform/util/Mathf.h"

namespace br {

BR_REGISTER_COMPONENT(Loading, .fields = FieldTable::Of<Loading>()
                                             .Add("loadingSlider", &Loading::loadingSlider)
                                             .Add("gdpr", &Loading::gdpr)
                                             .Add("timeOut", &Loading::timeOut))

void Loading::Start() {
    StartRoutine(LoadGame());
}

void Loading::SetBar(float value) {
    if (loadingSlider) loadingSlider->SetValue(value);
}

Routine Loading::LoadGame() {
    co_await Wait::Seconds(0.5f);
    auto load = SceneManager::LoadSceneAsync("Game");
    load->allowSceneActivation = false;

    float t = Time::deltaTime;
    while (true) {
        if (t > 0.6f && !ADManager::IsSdkInitialized() && timeOut > 0) {
            timeOut -= Time::deltaTime;
            co_await Wait::NextFrame();
            continue;
        }
        SetBar(Mathf::Lerp(0, 0.7f, std::clamp(t, 0.0f, 1.0f)));
        co_await Wait::NextFrame();
        if (t >= 1) break;
        t += Time::deltaTime;
    }
    co_await Wait::While([this] { return waitForGdpr; });
    co_await Wait::Seconds(0.5f);

    t = 0;
    while (load->progress() < 0.9f || (loadingSlider && loadingSlider->value() < 1)) {
        t += Time::deltaTime;
        SetBar(Mathf::Lerp(0.7f, 1, std::clamp(t, 0.0f, 1.0f)));
        co_await Wait::NextFrame();
    }
    co_await Wait::While([this] { return waitForGdpr; });
    co_await Wait::Seconds(0.5f);
    load->allowSceneActivation = true;
}

void Loading::ShowGDPR() {
    waitForGdpr = true;
    if (!gdpr) return;
    gdpr->gameObject()->SetActive(true);
    gdpr->SetAlpha(0);
    Tweens::Fade(*gdpr, 1, 0.3f);
}

void Loading::AgreeGDPR() {
    ADManager::SetHasUserConsent(true);
    if (gdpr) Tweens::Fade(*gdpr, 0, 0.3f);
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
