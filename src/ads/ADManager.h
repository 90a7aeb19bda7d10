#pragma once
// The game's advertisements and analytics reports. ADManager is created in the loading scene
// and kept for the whole run: it starts the ad service (asking the loading screen for the
// consent panel when the rules apply), loads interstitial, rewarded and banner ads with
// doubling retries, shows them under the show rules and the interstitial cool-down, freezes
// the game while a full-screen ad is up, and holds the player's no-ads switch ("Noads"), which
// stops interstitials and the banner but never rewarded videos.
//
// Every report goes through the static SendEvent_* operations (ADManagerEvents.cpp): an
// ordered parameter map, normalised, a diagnostic "Event Sended: " line, then the analytics
// service.
//
// A show's callback always gets exactly one answer: an interstitial's when the player may go on
// (closed, not ready, or failed to display), a rewarded one's once the ad has closed and the
// game goes on again (true only when the reward was earned).

#include <functional>
#include <set>
#include <string>

#include "platform/event/AtomicEvent.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/services/AdService.h"
#include "platform/services/AnalyticsService.h"

namespace br {

class Loading;

class ADManager final : public Component {
    BR_TYPE(ADManager)
public:
    enum class SendEventType {
        video_ads_available,
        video_ads_started,
        video_ads_watch,
        payment_succeed,
        rate_us,
        level_start,
        level_finish,
        skin_unlock
    };
    enum class SendEventADType { interstitial, rewarded, banner };

    struct LevelReport {
        int level = 0;
        std::string levelName;
        int levelCount = 0;
        std::string levelDiff = "default";
        int level_loop = 1;
        bool level_random = false;
        std::string level_type = "normal";
        std::string result;  // finish reports only: "win", "lose", "leave"
        int progress = 0;
        int time = 0;
        int continueCount = 0;
        std::string gameMode = "classic";
    };

    static inline ADManager* instance = nullptr;
    static inline float ADtimeStamp = 0;  // unscaled time before which no interstitial starts
    static inline bool isADRunning = false;
    static inline bool noadsEnabled = false;
    static inline AtomicEvent onNoAdsEnabled;
    static inline AtomicEvent onNoAdsDisabled;
    static inline std::function<void()> onInterstitialHideCallback;
    // What found no service and said so in the log, once per run: the ad calls by name, the
    // analytics events by name.
    static inline std::set<std::string, std::less<>> adCallsWithoutService;
    static inline std::set<std::string, std::less<>> eventsWithoutAnalytics;

    static constexpr float kInterstitialCooldown = 40;
    static constexpr float kRewardCooldown = 30;

    bool mediationDebug = false;
    bool enableAds = true;
    std::string interstitialAdUnitId;
    std::string rewardedAdUnitId;
    std::string bannerADUnitId;
    int retryAttempt = 0;
    int rewardedRetryAttempt = 0;
    std::string interstitialPlacement;
    bool interstitialLastEventFired = false;
    bool bannerShowed = false;
    std::string rewardVideoPlacement;
    bool rewardRecived = false;
    bool rewardLastEventFired = false;
    std::function<void(bool)> rewardedCallback;

    void Awake() override;
    void OnDestroy() override;

    // Shows.
    static void ShowInterstitialAd(const std::string& adPlacement,
                                   std::function<void()> onHideCallback);
    static void ShowRewardedAd(std::function<void(bool)> callback, const std::string& adPlacement);
    static void PauseGame();
    static void ContinueGame();

    // The no-ads switch.
    static void CheckNoAds();
    static void BuyNoAds();
    static void DisableNoAds();

    // Loading and the banner.
    void LoadInterstitial();
    void LoadRewardedAd();
    void CreateBanner();
    void DisableBanner();
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void InitializeBannerAds();

    // The ad service's events.
    void OnInterstitialWatched(const std::string& adID);
    void OnInterstitialClicked(const std::string& adID);
    void OnRewardedClicked(const std::string& adID);
    void OnRewardedHidden(const std::string& adUnitId);
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId);
    void OnBannerClicked(const std::string& id);

    // The ad service's state as the loading scene asks for it.
    static bool IsSdkInitialized();
    static void SetHasUserConsent(bool consent);

    // Analytics (ADManagerEvents.cpp).
    using Parameters = AnalyticsService::Parameters;
    static void SendEvent_ads(SendEventType event_type, SendEventADType ad_type,
                              const std::string& ad_placement, const std::string& result);
    static void SendEvent_LevelStart(const LevelReport& report);
    static void SendEvent_LevelFinish(const LevelReport& report);
    static void SendEvent_unlockSkin(const std::string& skinType, const std::string& skinName,
                                     const std::string& skinRarity, const std::string& unlockType);
    static void SendEvent_gift(const std::string& giftType, const std::string& reward, int level);
    static void SendEvent_unlockUpgrade(const std::string& upgradeName, int upgradeLevel,
                                        const std::string& unlockType);
    static void SendEvent_rateUs(const std::string& showReason, int rateResult);
    static void SendEvent_paymentSucceed(const std::string& inappID, const std::string& currency,
                                         float price, const std::string& inappType);
    static Parameters RemoveSpaceAndUppers(const Parameters& parameters);
    static std::string DebugEventParametrs(const std::string& eventName,
                                           const Parameters& parameters);

private:
    void OnSdkInitialized(const AdService::SdkConfiguration& configuration);
    void OnInterstitialFailedToDisplay(int code);
    void OnRewardedFailedToDisplay(int code);
    // Hand the pending callback its one answer and forget it.
    void CompleteInterstitial();
    void CompleteRewarded(bool rewarded);
    void Retry(float seconds, void (ADManager::*load)());
    Routine RetryAfter(float seconds, void (ADManager::*load)());
    static void Report(const std::string& eventName, const std::string& logName,
                       const Parameters& parameters, bool flush);

    Ref<Loading> loading_;          // the loading screen found at start-up, gone with its scene
    bool rewardedShowing_ = false;  // a rewarded show is up and has not answered yet
};

}  // namespace br
