#pragma once
// The ad network as the game meets it: a local service that stands in for the mediation SDK.
// It speaks the SDK's vocabulary (an SDK key, initialisation with the consent-dialog state,
// consent, interstitial and rewarded units that load, report ready and show, a banner at the
// bottom) and raises the SDK's events on the main thread, from the frame loop, like a real SDK.
//
// How it behaves is an AdPolicy: how long a load takes, how many loads fill, whether a show
// fails to display, whether the player closes early or clicks. A shown ad is a full-screen panel
// drawn over the game (a countdown, then a close button; a click area); the banner is a strip
// along the bottom of the window. Both live in a canvas of their own that no scene load
// replaces. The service measures its delays in unscaled time, so a paused game does not stop
// an ad.
//
// Unit ids and the SDK key are deployment secrets: nothing here prints or logs them. Events
// name the unit so the game can tell its units apart; log lines name only the kind of ad.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/event/Event.h"
#include "platform/util/Color.h"
#include "platform/util/Result.h"

namespace br {

class Engine;
class Secret;

struct AdPolicy {
    float loadDelay = 1.5f;       // seconds from a load request to its answer
    float fillRate = 1;           // share of loads that fill (0: none, 1: all)
    bool failDisplay = false;     // every show fails to display
    bool closeEarly = false;      // the player closes a rewarded ad before its reward
    bool click = false;           // the player clicks every ad once it shows
    float adSeconds = 5;          // countdown before an ad can be closed (a rewarded one pays then)
    float initDelay = 0.5f;       // seconds from InitializeSdk to the initialised event
    bool consentApplies = false;  // the initialised event says consent rules apply

    // "fill" (the default), "no-fill", "fail-display", "close-early", "click", "gdpr",
    // optionally followed by ",key=value" settings: "delay=2", "fill=0.5", "seconds=3".
    // The error names the policy text and what is wrong with it.
    static Result<AdPolicy> Parse(std::string_view text);
};

class AdService final {
public:
    enum class ConsentDialogState { Unknown, Applies, DoesNotApply };
    struct SdkConfiguration {
        ConsentDialogState consentDialogState = ConsentDialogState::Unknown;
    };
    struct ErrorInfo {
        int code = 0;
        std::string message;
    };
    struct Reward {
        std::string label;
        int amount = 0;
    };
    enum class BannerPosition { BottomCenter };
    enum class AdState { Idle, Loading, Ready, Showing };

    // One service per engine, created with it. Get() ends the program with a line saying so when
    // there is none; current() may be null.
    static AdService& Install(Engine& engine, AdPolicy policy);
    static AdService* current();
    static AdService& Get();

    const AdPolicy& policy() const;
    void SetPolicy(AdPolicy policy);

    // SDK start-up.
    void SetSdkKey(const Secret& key);
    void InitializeSdk();
    bool IsInitialized() const;
    bool HasUserConsent() const;
    void SetHasUserConsent(bool consent);
    // A panel over the game listing the units and their states, closed by its button.
    void ShowMediationDebugger();

    // Interstitials.
    void LoadInterstitial(const std::string& unit);
    bool IsInterstitialReady(const std::string& unit) const;
    void ShowInterstitial(const std::string& unit);

    // Rewarded videos.
    void LoadRewardedAd(const std::string& unit);
    bool IsRewardedAdReady(const std::string& unit) const;
    void ShowRewardedAd(const std::string& unit);

    // The banner.
    void CreateBanner(const std::string& unit, BannerPosition position);
    void SetBannerBackgroundColor(const std::string& unit, Color color);
    void ShowBanner(const std::string& unit);
    void DestroyBanner(const std::string& unit);

    // What is on the screen now, for tests and the built-in player.
    bool isShowingAd() const;
    bool isBannerShowing() const;
    AdState interstitialState() const;
    AdState rewardedState() const;
    bool isDebuggerShowing() const;
    // The debugger's rows, as it shows them (states only).
    std::vector<std::string> DebuggerRows() const;

    Event<const SdkConfiguration&> OnSdkInitializedEvent;

    Event<const std::string&> OnInterstitialLoadedEvent;
    Event<const std::string&, const ErrorInfo&> OnInterstitialLoadFailedEvent;
    Event<const std::string&, const ErrorInfo&> OnInterstitialAdFailedToDisplayEvent;
    Event<const std::string&> OnInterstitialDisplayedEvent;
    Event<const std::string&> OnInterstitialClickedEvent;
    Event<const std::string&> OnInterstitialHiddenEvent;

    Event<const std::string&> OnRewardedAdLoadedEvent;
    Event<const std::string&, const ErrorInfo&> OnRewardedAdLoadFailedEvent;
    Event<const std::string&, const ErrorInfo&> OnRewardedAdFailedToDisplayEvent;
    Event<const std::string&> OnRewardedAdDisplayedEvent;
    Event<const std::string&> OnRewardedAdClickedEvent;
    Event<const std::string&> OnRewardedAdHiddenEvent;
    Event<const std::string&, const Reward&> OnRewardedAdReceivedRewardEvent;

    Event<const std::string&> OnBannerAdLoadedEvent;
    Event<const std::string&> OnBannerAdClickedEvent;

    AdService(Engine& engine, AdPolicy policy);
    ~AdService();
    AdService(const AdService&) = delete;
    AdService& operator=(const AdService&) = delete;

private:
    friend class AdServiceSystem;
    struct State;
    // The frame loop's step: the answers that are due and the shown ad's countdown.
    void Step(float unscaledDeltaTime);

    std::unique_ptr<State> state_;
};

}  // namespace br
