#include "ads/ADManager.h"

#include "core/NotYetBuilt.h"
#include "platform/object/Register.h"

namespace br {

BR_REGISTER_COMPONENT(ADManager)

void ADManager::Awake() {}
void ADManager::OnDestroy() {}
void ADManager::ShowInterstitialAd(const std::string&, std::function<void()> onHideCallback) {
    NotYetBuilt("ADManager.ShowInterstitialAd");
    if (onHideCallback) onHideCallback();
}
void ADManager::ShowRewardedAd(std::function<void(bool)> callback, const std::string&) {
    NotYetBuilt("ADManager.ShowRewardedAd");
    if (callback) callback(false);
}
bool ADManager::IsSdkInitialized() { return false; }
void ADManager::SetHasUserConsent(bool) { NotYetBuilt("ADManager.SetHasUserConsent"); }
void ADManager::SendEvent_LevelStart(const LevelReport&) { NotYetBuilt("ADManager.SendEvent_LevelStart"); }
void ADManager::SendEvent_LevelFinish(const LevelReport&) { NotYetBuilt("ADManager.SendEvent_LevelFinish"); }

}  // namespace br
