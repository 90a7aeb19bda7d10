/*
 * Runs interstitials, rewarded videos and the bottom banner through the ad service, and keeps the
 * no-ads switch. Awake subscribes to the service's start-up answer before starting it; that answer
 * hooks up the handlers for each kind of ad and requests the first interstitial and rewarded
 * video. The static Show operations act through instance: they store the caller's callback, freeze
 * the game and show a loaded ad. The service's hidden or failed-to-display event then unfreezes
 * the game, requests the next ad and answers the callback. Where no ad can be shown, the callback
 * is answered within the Show call itself and the game is never frozen.
 */
#include "ads/ADManager.h"

#include <cmath>
#include <string_view>

#include "core/AudioHandler.h"
#include "core/Loading.h"
#include "core/User.h"
#include "platform/app/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Find.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/AdService.h"
#include "platform/services/DeploymentConfig.h"
#include "platform/time/Time.h"
#include "platform/tween/TweenSystem.h"
#include "platform/util/Log.h"

namespace br {

// Just the two switches are registered as fields; the ad unit ids are filled in by Awake from the
// deployment configuration.
BR_REGISTER_COMPONENT(ADManager, .fields = FieldTable::Of<ADManager>()
                                               .Add("mediationDebug", &ADManager::mediationDebug)
                                               .Add("enableAds", &ADManager::enableAds))

namespace {

// The ad service, or null with one line per kind of call that found none: without it every
// request behaves as if no ad were ready.
AdService* Service(std::string_view call) {
    if (AdService* service = AdService::current()) return service;
    // emplace reports true only for a name not yet in the set, so a call repeated by every retry
    // still logs a single line.
    if (ADManager::adCallsWithoutService.emplace(call).second)
        Log::Line("ads: no ad service for {}", call);
    return nullptr;
}

// Unscaled, because PauseGame sets the time scale to 0: the interstitial cool-down keeps running
// out while an ad has the game frozen.
float Now() {
    return float(Time::unscaledTime);
}

}  // namespace

// ---- start-up

void ADManager::Awake() {
    instance = this;
    if (const DeploymentConfig* config = DeploymentConfig::current()) {
        interstitialAdUnitId = config->ads.interstitial;
        rewardedAdUnitId = config->ads.rewarded;
        bannerADUnitId = config->ads.banner;
    } else {
        Log::Line("ads: no deployment configuration, the ad units are not set");
    }
    // Kept for OnSdkInitialized, which may need the loading screen for the consent panel long
    // after this call.
    loading_ = FindObjectOfType<Loading>();
    // The stored switch is read before anything can show, so a player who bought no-ads never
    // sees a banner or an interstitial, not even in the first game scene.
    CheckNoAds();

    if (AdService* service = Service("InitializeSdk")) {
        // Subscribed before InitializeSdk, so an answer given from inside that call is not missed.
        // The key, too, has to be set before the start.
        service->OnSdkInitializedEvent.SubscribeFor(
            this, [this](const AdService::SdkConfiguration& c) { OnSdkInitialized(c); });
        if (const DeploymentConfig* config = DeploymentConfig::current())
            service->SetSdkKey(config->ads.sdkKey);
        service->InitializeSdk();
    }
    // The handlers and the retry routines belong to this object, so it has to survive the change
    // from the loading scene to the game.
    SceneManager::DontDestroyOnLoad(*gameObject());
}

void ADManager::OnDestroy() {
    // Awake overwrites instance without a check, so a manager destroyed after a newer one has
    // taken over must leave the newer one's pointer alone.
    if (instance == this) instance = nullptr;
}

void ADManager::OnSdkInitialized(const AdService::SdkConfiguration& configuration) {
    AdService* service = Service("OnSdkInitialized");
    if (!service) return;
    if (mediationDebug) service->ShowMediationDebugger();
    // The loading screen may be gone by now (a slow answer after the game scene came in); the
    // consent panel is asked for only while it is still there to show it.
    if (configuration.consentDialogState == AdService::ConsentDialogState::Applies && loading_ &&
        !service->HasUserConsent())
        loading_->ShowGDPR();
    // With enableAds off no handler is subscribed and nothing is loaded. The Show operations then
    // answer at once: an interstitial as if closed, a rewarded video as if earned.
    if (enableAds) {
        InitializeInterstitialAds();
        InitializeRewardedAds();
        InitializeBannerAds();
    }
}

bool ADManager::IsSdkInitialized() {
    AdService* service = Service("IsInitialized");
    // Without a service the answer is false, the same as for one that is still starting.
    return service && service->IsInitialized();
}

void ADManager::SetHasUserConsent(bool consent) {
    if (AdService* service = Service("SetHasUserConsent")) service->SetHasUserConsent(consent);
}

// ---- interstitials

void ADManager::InitializeInterstitialAds() {
    AdService* service = Service("InitializeInterstitialAds");
    if (!service) return;
    // A successful load ends the run of failures, so the next failure starts again from the
    // shortest delay.
    service->OnInterstitialLoadedEvent.SubscribeFor(
        this, [this](const std::string&) { retryAttempt = 0; });
    service->OnInterstitialLoadFailedEvent.SubscribeFor(
        this, [this](const std::string&, const AdService::ErrorInfo& error) {
            retryAttempt += 1;
            // The count is raised first, so the delays are 2, 4, 8, 16 s and so on for failures in
            // a row; there is no upper limit on the number of tries.
            const float delay = std::pow(2.0f, float(retryAttempt));
            Log::Line("interstitial: load failed (code {}), next try in {} s", error.code, delay);
            Retry(delay, &ADManager::LoadInterstitial);
        });
    service->OnInterstitialAdFailedToDisplayEvent.SubscribeFor(
        this, [this](const std::string&, const AdService::ErrorInfo& error) {
            OnInterstitialFailedToDisplay(error.code);
        });
    service->OnInterstitialHiddenEvent.SubscribeFor(
        this, [this](const std::string& adID) { OnInterstitialWatched(adID); });
    service->OnInterstitialClickedEvent.SubscribeFor(
        this, [this](const std::string& adID) { OnInterstitialClicked(adID); });
    // Last, so that the handlers above are in place for whatever this first load reports.
    LoadInterstitial();
}

void ADManager::LoadInterstitial() {
    if (AdService* service = Service("LoadInterstitial"))
        service->LoadInterstitial(interstitialAdUnitId);
}

void ADManager::ShowInterstitialAd(const std::string& adPlacement,
                                   std::function<void()> onHideCallback) {
    ADManager* self = instance;
    // Refused requests let the caller go on at once, send no report and leave the cool-down as it
    // was. The time test is strict: with ADtimeStamp at 140, a request at 139.9 s is refused and
    // one at 140 s goes ahead.
    if (!self || !self->enableAds || noadsEnabled || Now() < ADtimeStamp) {
        if (onHideCallback) onHideCallback();
        return;
    }
    // The cool-down counts from the request, before it is known whether an ad is ready: a request
    // accepted at 100 s holds the next one back until 140 s, even if this one finds nothing to
    // show.
    ADtimeStamp = Now() + kInterstitialCooldown;
    // These two belong to the show about to start: the handlers run later, without the caller's
    // arguments, and take the placement for their reports from here.
    self->interstitialLastEventFired = false;
    self->interstitialPlacement = adPlacement;

    AdService* service = Service("ShowInterstitial");
    if (service && service->IsInterstitialReady(self->interstitialAdUnitId)) {
        // Stored and frozen before the show, so a show that fails at once finds its callback
        // and unfreezes a game that is already frozen.
        onInterstitialHideCallback = std::move(onHideCallback);
        PauseGame();
        service->ShowInterstitial(self->interstitialAdUnitId);
        SendEvent_ads(SendEventType::video_ads_available, SendEventADType::interstitial,
                      adPlacement, "success");
        SendEvent_ads(SendEventType::video_ads_started, SendEventADType::interstitial, adPlacement,
                      "start");
        return;
    }
    // Nothing was stored or frozen on this path, so the callback is called directly and no later
    // event can answer it a second time.
    if (onHideCallback) onHideCallback();
    SendEvent_ads(SendEventType::video_ads_available, SendEventADType::interstitial, adPlacement,
                  "not_available");
}

void ADManager::OnInterstitialWatched(const std::string&) {
    // The game runs again before the callback is called, so the caller's code never starts in a
    // frozen game.
    ContinueGame();
    LoadInterstitial();
    CompleteInterstitial();
    if (!interstitialLastEventFired) {
        interstitialLastEventFired = true;
        SendEvent_ads(SendEventType::video_ads_watch, SendEventADType::interstitial,
                      interstitialPlacement, "watched");
    }
}

void ADManager::OnInterstitialClicked(const std::string&) {
    // One watch report per show, and the first event wins: after a click the later close sends no
    // "watched".
    if (interstitialLastEventFired) return;
    interstitialLastEventFired = true;
    SendEvent_ads(SendEventType::video_ads_watch, SendEventADType::interstitial,
                  interstitialPlacement, "clicked");
}

void ADManager::OnInterstitialFailedToDisplay(int code) {
    Log::Line("interstitial: failed to display (code {})", code);
    ContinueGame();
    LoadInterstitial();
    // The caller waits for the player to go on; a failed show lets them go on as a closed one.
    CompleteInterstitial();
}

void ADManager::CompleteInterstitial() {
    // Taken out first: the callback may start the next interstitial and store its own.
    std::function<void()> callback = std::move(onInterstitialHideCallback);
    // A moved-from std::function is not guaranteed to be empty. Clearing it makes sure a second
    // closing event finds nothing to call.
    onInterstitialHideCallback = nullptr;
    if (callback) callback();
}

// ---- rewarded videos

void ADManager::InitializeRewardedAds() {
    AdService* service = Service("InitializeRewardedAds");
    if (!service) return;
    service->OnRewardedAdLoadedEvent.SubscribeFor(
        this, [this](const std::string&) { rewardedRetryAttempt = 0; });
    service->OnRewardedAdLoadFailedEvent.SubscribeFor(
        this, [this](const std::string&, const AdService::ErrorInfo& error) {
            // Counted apart from the interstitial's failures, so trouble with one kind of ad does
            // not lengthen the other's delays. The delay doubles in the same way, from 2 s.
            rewardedRetryAttempt += 1;
            const float delay = std::pow(2.0f, float(rewardedRetryAttempt));
            Log::Line("rewarded: load failed (code {}), next try in {} s", error.code, delay);
            Retry(delay, &ADManager::LoadRewardedAd);
        });
    service->OnRewardedAdFailedToDisplayEvent.SubscribeFor(
        this, [this](const std::string&, const AdService::ErrorInfo& error) {
            OnRewardedFailedToDisplay(error.code);
        });
    service->OnRewardedAdDisplayedEvent.SubscribeFor(this, [](const std::string&) {});
    service->OnRewardedAdClickedEvent.SubscribeFor(
        this, [this](const std::string& adID) { OnRewardedClicked(adID); });
    service->OnRewardedAdHiddenEvent.SubscribeFor(
        this, [this](const std::string& adUnitId) { OnRewardedHidden(adUnitId); });
    service->OnRewardedAdReceivedRewardEvent.SubscribeFor(
        this, [this](const std::string& adUnitId, const AdService::Reward&) {
            OnRewardedAdReceivedRewardEvent(adUnitId);
        });
    LoadRewardedAd();
}

void ADManager::LoadRewardedAd() {
    if (AdService* service = Service("LoadRewardedAd")) service->LoadRewardedAd(rewardedAdUnitId);
}

void ADManager::ShowRewardedAd(std::function<void(bool)> callback, const std::string& adPlacement) {
    ADManager* self = instance;
    // Neither the no-ads switch nor the cool-down is tested, since the player asks for this ad.
    // With ads disabled or no manager the reward is granted without a video.
    if (!self || !self->enableAds) {
        if (callback) callback(true);
        return;
    }
    // Cleared for each show; a value left from the last one would make the reward handler refuse
    // this one and report nothing.
    self->rewardRecived = false;
    self->rewardVideoPlacement = adPlacement;
    self->rewardLastEventFired = false;

    AdService* service = Service("ShowRewardedAd");
    if (service && service->IsRewardedAdReady(self->rewardedAdUnitId)) {
        // Callback and flag are set before the show, so a failure or a reward reported from inside
        // ShowRewardedAd already finds them.
        self->rewardedCallback = std::move(callback);
        self->rewardedShowing_ = true;
        PauseGame();
        service->ShowRewardedAd(self->rewardedAdUnitId);
        SendEvent_ads(SendEventType::video_ads_available, SendEventADType::rewarded, adPlacement,
                      "success");
        SendEvent_ads(SendEventType::video_ads_started, SendEventADType::rewarded, adPlacement,
                      "start");
        return;
    }
    // No ad was shown, so no reward; rewardedShowing_ stays as it was and a stray reward event
    // cannot turn this answer into true.
    if (callback) callback(false);
    SendEvent_ads(SendEventType::video_ads_available, SendEventADType::rewarded, adPlacement,
                  "not_available");
}

void ADManager::OnRewardedAdReceivedRewardEvent(const std::string&) {
    // One reward per show: a second reward event, or one with no show behind it, pays nothing.
    if (!rewardedShowing_ || rewardRecived) {
        Log::Line("rewarded: reward event ignored, this show has already paid or is over");
        return;
    }
    // Only noted here. The caller hears of it from CompleteRewarded, when the ad has closed.
    rewardRecived = true;
    // A reward also holds interstitials back: earned at 200 s, it sets the earliest next one to
    // 230 s.
    ADtimeStamp = Now() + kRewardCooldown;
    if (!rewardLastEventFired) {
        rewardLastEventFired = true;
        SendEvent_ads(SendEventType::video_ads_watch, SendEventADType::rewarded,
                      rewardVideoPlacement, "watched");
    }
}

void ADManager::OnRewardedClicked(const std::string&) {
    // A click takes the show's one watch report but not the reward, which rewardRecived tracks
    // separately: click, then reward, sends "clicked" and still pays.
    if (rewardLastEventFired) return;
    rewardLastEventFired = true;
    SendEvent_ads(SendEventType::video_ads_watch, SendEventADType::rewarded, rewardVideoPlacement,
                  "clicked");
}

void ADManager::OnRewardedHidden(const std::string&) {
    ContinueGame();
    LoadRewardedAd();
    // Closed early means neither rewarded nor clicked; either of those has already sent this
    // show's report.
    if (!rewardRecived && !rewardLastEventFired) {
        rewardLastEventFired = true;
        SendEvent_ads(SendEventType::video_ads_watch, SendEventADType::rewarded,
                      rewardVideoPlacement, "canceled");
    }
    // The result goes out only now, with the ad gone and the game running again.
    CompleteRewarded(rewardRecived);
}

void ADManager::OnRewardedFailedToDisplay(int code) {
    Log::Line("rewarded: failed to display (code {})", code);
    ContinueGame();
    LoadRewardedAd();
    CompleteRewarded(false);
}

void ADManager::CompleteRewarded(bool rewarded) {
    // Flag and callback are both cleared before the call, because the callback may start another
    // rewarded show, which sets them anew; clearing them afterwards would wipe out that show's
    // state.
    rewardedShowing_ = false;
    std::function<void(bool)> callback = std::move(rewardedCallback);
    rewardedCallback = nullptr;
    if (callback) callback(rewarded);
}

void ADManager::Retry(float seconds, void (ADManager::*load)()) {
    // A routine of this component, which outlives every scene: a tween would die with the
    // restart that kills them all, and that kind of ad would never load again.
    StartRoutine(RetryAfter(seconds, load));
}

Routine ADManager::RetryAfter(float seconds, void (ADManager::*load)()) {
    // Scaled time: a retry waits out a frozen game like the rest of the game does.
    co_await Wait::Seconds(seconds);
    (this->*load)();
}

// ---- the banner

void ADManager::InitializeBannerAds() {
    AdService* service = Service("InitializeBannerAds");
    if (!service) return;
    service->OnBannerAdLoadedEvent.SubscribeFor(this, [](const std::string&) {
        Log::Line("bannerLoaded");
        if (!noadsEnabled && !isADRunning && User::instance && User::instance->gameIsRunning)
            SendEvent_ads(SendEventType::video_ads_watch, SendEventADType::banner, "main screen",
                          "watched");
    });
    service->OnBannerAdClickedEvent.SubscribeFor(
        this, [this](const std::string& id) { OnBannerClicked(id); });
    // Subscribing does not create a banner; entering "Game" from another scene does. A restart
    // from "Game" to "Game" is passed over, and so is a return while a banner still stands.
    SceneManager::activeSceneChanged.SubscribeFor(
        this, [this](const std::string& previous, const std::string& next) {
            if (next == "Game" && previous != "Game" && !bannerShowed) {
                Log::Line("banner");
                CreateBanner();
            }
        });
}

void ADManager::OnBannerClicked(const std::string&) {
    SendEvent_ads(SendEventType::video_ads_watch, SendEventADType::banner, "main screen",
                  "clicked");
}

void ADManager::CreateBanner() {
    // Also reached from DisableNoAds and the debug panel: the switch is checked here, once.
    if (noadsEnabled) return;
    AdService* service = Service("CreateBanner");
    if (!service) return;
    // Not tested here: the scene handler and DisableNoAds check the flag before they call, and a
    // new caller that must not create a second banner has to do the same.
    bannerShowed = true;
    service->CreateBanner(bannerADUnitId, AdService::BannerPosition::BottomCenter);
    service->SetBannerBackgroundColor(bannerADUnitId, Color(0, 0, 0, 1));
    service->ShowBanner(bannerADUnitId);
}

void ADManager::DisableBanner() {
    // Makes the call harmless when no banner stands, as when BuyNoAds runs from Awake before one
    // was created.
    if (!bannerShowed) return;
    Log::Line("destroy");
    if (AdService* service = Service("DestroyBanner")) service->DestroyBanner(bannerADUnitId);
    bannerShowed = false;
}

// ---- freezing the game around a full-screen ad

void ADManager::PauseGame() {
    Time::timeScale = 0;
    isADRunning = true;
    if (AudioHandler::instance && AudioHandler::instance->musicSource)
        AudioHandler::instance->musicSource->Pause();
    // The tween system has a time scale of its own, set here and restored in ContinueGame along
    // with the game's.
    Engine::Get().tweens().timeScale = 0;
}

void ADManager::ContinueGame() {
    Time::timeScale = 1;
    isADRunning = false;
    // Music switched off by the player stays silent after the ad.
    if (AudioHandler::instance && AudioHandler::instance->musicSource && AudioHandler::musicOn()) {
        AudioSource& music = *AudioHandler::instance->musicSource;
        // UnPause resumes a paused track where it stopped. If the source is still not playing
        // after that, there was nothing to resume and Play starts it.
        if (!music.isPlaying()) music.UnPause();
        if (!music.isPlaying()) music.Play();
    }
    Engine::Get().tweens().timeScale = 1;
}

// ---- the no-ads switch

void ADManager::CheckNoAds() {
    // Goes through the whole purchase path, so a stored switch also raises onNoAdsEnabled at
    // start-up, during Awake. A listener that subscribes later has to read noadsEnabled instead.
    if (Prefs::GetInt("Noads", 0) == 1) BuyNoAds();
}

void ADManager::BuyNoAds() {
    // Set first, so that listeners of onNoAdsEnabled already see the switch on and the banner
    // gone.
    noadsEnabled = true;
    Prefs::SetInt("Noads", 1);
    // A failed save is only logged: the switch still holds for this run.
    if (auto saved = Prefs::Save(); !saved) Log::Line("no-ads: {}", saved.error());
    if (instance) instance->DisableBanner();
    onNoAdsEnabled.Raise();
}

void ADManager::DisableNoAds() {
    Prefs::SetInt("Noads", 0);
    if (auto saved = Prefs::Save(); !saved) Log::Line("no-ads: {}", saved.error());
    // Must be cleared before CreateBanner, which returns at once while the switch is on.
    noadsEnabled = false;
    onNoAdsDisabled.Raise();
    if (instance && !instance->bannerShowed) instance->CreateBanner();
}

}  // namespace br
