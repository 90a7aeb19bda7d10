/*
 * Acts out an ad SDK inside the game: interstitial and rewarded ads, a banner and a debugger
 * panel, with an AdPolicy and a seeded random sequence deciding how requests turn out. Public
 * calls change the shared State at once and queue their events with Later. Step, run at the start
 * of a frame, advances the clock, raises the answers that are due, then moves the ad on screen
 * along and refreshes the debugger. A full-screen unit goes from Idle through Loading and Ready to
 * Showing and back to Idle. Install has to come before Get.
 */
#include "platform/services/AdService.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "platform/app/Engine.h"
#include "platform/app/EngineSystem.h"
#include "platform/services/AdPanel.h"
#include "platform/services/BannerStrip.h"
#include "platform/services/MediationDebugger.h"
#include "platform/services/Secret.h"
#include "platform/time/Time.h"
#include "platform/util/Assert.h"
#include "platform/util/Log.h"

namespace br {
namespace {

AdService* g_current = nullptr;

constexpr float kClickAfterSeconds = 0.6f;    // a clicking player taps the ad this soon
constexpr float kCloseEarlySeconds = 1.0f;    // an impatient player closes this soon
constexpr float kBannerRetrySeconds = 10.0f;  // an empty banner asks again, as SDKs refresh

const char* StateName(AdService::AdState state) {
    switch (state) {
        case AdService::AdState::Idle:
            return "Idle";
        case AdService::AdState::Loading:
            return "Loading";
        case AdService::AdState::Ready:
            return "Ready";
        case AdService::AdState::Showing:
            return "Showing";
    }
    return "?";
}

}  // namespace

// Owns the engine's ad service and gives it its step at the start of every frame, so whatever
// the service raises reaches the game from the frame loop, never from inside a call of its own.
class AdServiceSystem final : public EngineSystem {
public:
    AdServiceSystem(Engine& engine, AdPolicy policy) : service(engine, policy) {}
    const char* name() const override { return "ads"; }
    // Unscaled time keeps loads and countdowns running while the game's time scale is zero.
    void BeginFrame() override { service.Step(Time::unscaledDeltaTime); }

    AdService service;
};

// Holds the service's data together with the queued answers, so the lambdas in those may keep
// references to its members: they die together.
struct AdService::State {
    using UnitEvent = Event<const std::string&>;
    using ErrorEvent = Event<const std::string&, const ErrorInfo&>;

    // An interstitial or rewarded unit: its state and the events it raises.
    struct FullScreen {
        const char* kind;
        AdPanel::Kind panelKind;
        UnitEvent& loaded;
        ErrorEvent& loadFailed;
        ErrorEvent& failedToDisplay;
        UnitEvent& displayed;
        UnitEvent& clicked;
        UnitEvent& hidden;
        AdState state = AdState::Idle;
        std::string unit;
        uint64_t request = 0;  // answers to an older request are dropped
    };
    // Exists only while a full-screen ad is up; `ad` points at one of the two units in the same
    // State.
    struct Shown {
        FullScreen* ad;
        std::string unit;
        float seconds = 0;
        bool countdownDone = false;
        bool rewarded = false;
        bool clickedByPolicy = false;
    };
    // The flags are independent: a banner may be asked to show before it is filled, and it stays
    // created while it waits for a fill.
    struct Banner {
        bool created = false;
        bool loaded = false;
        bool shown = false;
        std::string unit;
        Color color = Color::black();
        uint64_t request = 0;
    };
    struct Answer {
        double due;
        std::function<void()> raise;
    };

    AdService& owner;
    AdPolicy policy;
    Secret key;
    bool initStarted = false;
    bool initialized = false;
    bool consent = false;
    uint64_t random;
    double clock = 0;  // unscaled seconds of this service's steps
    std::vector<Answer> answers;
    FullScreen interstitial;
    FullScreen rewarded;
    std::optional<Shown> shown;
    Banner banner;
    std::unique_ptr<AdPanel> panel;
    std::unique_ptr<BannerStrip> strip;
    std::unique_ptr<MediationDebugger> debugger;
    // The buttons' handlers reach the service through this cell, which dies with it: a panel's
    // objects are destroyed at the end of a frame, after the service may have gone.
    std::shared_ptr<State*> self = std::make_shared<State*>(this);

    State(AdService& o, Engine& engine, AdPolicy p)
        : owner(o),
          policy(p),
          // Its own sequence from the run's seed, so ads that fill or not leave the game's
          // draws alone.
          random(engine.options().seed * 0x9E3779B97F4A7C15ull + 0xA5D5),
          interstitial{"interstitial",
                       AdPanel::Kind::Interstitial,
                       o.OnInterstitialLoadedEvent,
                       o.OnInterstitialLoadFailedEvent,
                       o.OnInterstitialAdFailedToDisplayEvent,
                       o.OnInterstitialDisplayedEvent,
                       o.OnInterstitialClickedEvent,
                       o.OnInterstitialHiddenEvent},
          rewarded{"rewarded",
                   AdPanel::Kind::Rewarded,
                   o.OnRewardedAdLoadedEvent,
                   o.OnRewardedAdLoadFailedEvent,
                   o.OnRewardedAdFailedToDisplayEvent,
                   o.OnRewardedAdDisplayedEvent,
                   o.OnRewardedAdClickedEvent,
                   o.OnRewardedAdHiddenEvent} {}
    ~State() { *self = nullptr; }

    // A share in [0, 1) (splitmix64).
    float Draw() {
        uint64_t z = (random += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        // The top 24 of the 64 bits fit a float exactly, so the largest result is 16777215 /
        // 16777216 and never rounds up to 1.
        return float(z >> 40) / float(1u << 24);
    }
    // With a fill rate of 0.25 a draw of 0.2 fills and one of 0.25 does not; a rate of 1 fills
    // every request and 0 none. Each call uses up one draw.
    bool Fills() { return Draw() < policy.fillRate; }

    // Raised by a later step, `delay` seconds from now (0: the next step).
    void Later(float delay, std::function<void()> raise) {
        answers.push_back({clock + delay, std::move(raise)});
    }

    template <class F>
    std::function<void()> Handler(F f) {
        // The cell is looked at when the button is pressed, not when the handler is made, so a
        // press after the service has gone does nothing.
        return [cell = self, f] {
            if (State* s = *cell) f(*s);
        };
    }

    void Load(FullScreen& ad, const std::string& unit);
    void Show(FullScreen& ad, const std::string& unit);
    void StepShown(float dt);
    void CloseShown();
    void ClickShown();
    void LoadBanner();
    void ClickBanner();
    void RefreshDebugger();
};

// A unit that is already Ready may be loaded again: it drops back to Loading and takes the new
// unit id.
void AdService::State::Load(FullScreen& ad, const std::string& unit) {
    if (ad.state == AdState::Loading || ad.state == AdState::Showing) {
        Log::Verbose("ads: {} load ignored, one is {}", ad.kind, StateName(ad.state));
        return;
    }
    ad.state = AdState::Loading;
    ad.unit = unit;
    const uint64_t request = ++ad.request;
    // Drawn at the request and not at the answer, so the outcome follows the order of the load
    // calls, whatever the delays are.
    const bool fills = Fills();
    Log::Verbose("ads: {} loading", ad.kind);
    Later(policy.loadDelay, [&ad, request, fills, unit] {
        if (ad.request != request || ad.state != AdState::Loading) return;
        if (fills) {
            // The state changes before the event, so a handler may show the ad straight away. In
            // the failed case Idle likewise lets a handler ask for another load.
            ad.state = AdState::Ready;
            Log::Verbose("ads: {} loaded", ad.kind);
            ad.loaded.Raise(unit);
        } else {
            ad.state = AdState::Idle;
            Log::Verbose("ads: {} load failed (204)", ad.kind);
            ad.loadFailed.Raise(unit, ErrorInfo{204, "no fill"});
        }
    });
}

// Needs a Ready ad loaded under this same unit id. A refusal is reported by an event in a later
// step, never from inside this call.
void AdService::State::Show(FullScreen& ad, const std::string& unit) {
    auto refuse = [&](ErrorInfo error) {
        Log::Verbose("ads: {} failed to display ({})", ad.kind, error.code);
        Later(0, [&ad, unit, error] { ad.failedToDisplay.Raise(unit, error); });
    };
    if (ad.state != AdState::Ready || ad.unit != unit) return refuse({-1, "not ready"});
    // The ad refused here stays Ready and can be shown later; a display failure below uses it up,
    // and it has to be loaded again.
    if (shown) return refuse({-23, "another ad is showing"});
    if (policy.failDisplay) {
        ad.state = AdState::Idle;
        return refuse({-23, "display failed"});
    }
    ad.state = AdState::Showing;
    shown = Shown{&ad, unit};
    // The panel is reused from ad to ad and rebuilt only when its canvas has gone with the scenes.
    if (!panel || !panel->alive())
        panel = std::make_unique<AdPanel>(Handler([](State& s) { s.CloseShown(); }),
                                          Handler([](State& s) { s.ClickShown(); }));
    panel->Show(ad.panelKind);
    // Sets the countdown and hides the way out at once, without waiting for the next step.
    panel->Update(0, policy.adSeconds, false, false);
    Log::Verbose("ads: {} shown", ad.kind);
    Later(0, [&ad, unit] { ad.displayed.Raise(unit); });
}

// Moves the ad on screen along by one step: the reward first, then the policy's click, then the
// panel, which therefore already knows of a reward earned in this step.
void AdService::State::StepShown(float dt) {
    if (!shown) return;
    if (!panel || !panel->alive()) {
        // The panel went with the scenes; nobody can close it, so the ad ends here.
        Log::Verbose("ads: {} panel is gone; the ad closes", shown->ad->kind);
        CloseShown();
        return;
    }
    shown->seconds += dt;
    if (!shown->countdownDone && shown->seconds >= policy.adSeconds) {
        shown->countdownDone = true;
        if (shown->ad == &rewarded) {
            shown->rewarded = true;
            Log::Verbose("ads: rewarded reward earned");
            // Copied because a handler that closes the ad clears `shown` while the event is still
            // passing the unit on.
            const std::string unit = shown->unit;
            owner.OnRewardedAdReceivedRewardEvent.Raise(unit, Reward{"reward", 1});
            if (!shown) return;  // a handler closed it
        }
    }
    // One tap per showing; it queues the clicked event and leaves the ad open.
    if (policy.click && !shown->clickedByPolicy && shown->seconds >= kClickAfterSeconds) {
        shown->clickedByPolicy = true;
        ClickShown();
    }
    // With adSeconds 5 the ad may be closed at 5, or at 1 under closeEarly; with adSeconds 0.5
    // both give 0.5. Closing a 5-second rewarded ad at 1 ends it before its reward.
    const float closeAt =
        policy.closeEarly ? std::min(kCloseEarlySeconds, policy.adSeconds) : policy.adSeconds;
    panel->Update(shown->seconds, policy.adSeconds - shown->seconds, shown->seconds >= closeAt,
                  shown->rewarded);
}

// Ends the ad for the close button and for a lost panel alike. A second call finds `shown` empty
// and does nothing, so the hidden event is queued once per showing.
void AdService::State::CloseShown() {
    if (!shown) return;
    FullScreen& ad = *shown->ad;
    // Taken before the reset below, which destroys the Shown it is read from; `ad` stays valid
    // because it refers to the unit itself.
    const std::string unit = shown->unit;
    const bool early = ad.panelKind == AdPanel::Kind::Rewarded && !shown->rewarded;
    Log::Verbose("ads: {} closed{}", ad.kind, early ? " before its reward" : "");
    shown.reset();
    ad.state = AdState::Idle;
    if (panel) panel->Hide();
    Later(0, [&ad, unit] { ad.hidden.Raise(unit); });
}

void AdService::State::ClickShown() {
    if (!shown) return;
    FullScreen& ad = *shown->ad;
    Log::Verbose("ads: {} clicked", ad.kind);
    Later(0, [&ad, unit = shown->unit] { ad.clicked.Raise(unit); });
}

void AdService::State::LoadBanner() {
    // The new number cancels earlier answers and retries that are still queued, since they compare
    // against their own.
    const uint64_t request = ++banner.request;
    const bool fills = Fills();
    Later(policy.loadDelay, [this, request, fills] {
        if (banner.request != request || !banner.created) return;
        if (!fills) {
            Log::Verbose("ads: banner load failed (204)");
            // Each retry is a full load with its own number and draw, so this goes on until one
            // fills or the banner is destroyed.
            Later(kBannerRetrySeconds, [this, request] {
                if (banner.request == request && banner.created) LoadBanner();
            });
            return;
        }
        banner.loaded = true;
        if (strip) strip->SetFilled(true);
        Log::Verbose("ads: banner loaded");
        owner.OnBannerAdLoadedEvent.Raise(banner.unit);
    });
}

// A banner without a fill takes no clicks.
void AdService::State::ClickBanner() {
    if (!banner.created || !banner.loaded) return;
    Log::Verbose("ads: banner clicked");
    Later(0, [this, unit = banner.unit] { owner.OnBannerAdClickedEvent.Raise(unit); });
}

void AdService::State::RefreshDebugger() {
    if (debugger && debugger->shown()) debugger->SetRows(owner.DebuggerRows());
}

// ---- The service ----------------------------------------------------------------------------

AdService::AdService(Engine& engine, AdPolicy policy)
    : state_(std::make_unique<State>(*this, engine, policy)) {}

AdService::~AdService() {
    // Another service may have become the current one since; its pointer must stay.
    if (g_current == this) g_current = nullptr;
}

AdService& AdService::Install(Engine& engine, AdPolicy policy) {
    // A second install on the same engine keeps the running service with its handlers, loads and
    // shown ad, and only swaps the policy.
    if (auto* running = engine.FindSystem<AdServiceSystem>()) {
        running->service.SetPolicy(policy);
        g_current = &running->service;
        return running->service;
    }
    auto system = std::make_unique<AdServiceSystem>(engine, policy);
    // Taken before the system is handed over: moving the unique_ptr leaves the service where it is
    // in memory, so the reference still holds.
    AdService& service = system->service;
    engine.AddSystem(std::move(system));
    g_current = &service;
    return service;
}

AdService* AdService::current() {
    return g_current;
}

AdService& AdService::Get() {
    BR_REQUIRE(g_current != nullptr, "the ad service is installed");
    return *g_current;
}

const AdPolicy& AdService::policy() const {
    return state_->policy;
}

// Load answers already queued keep the fill and due time they were given; an ad on screen follows
// the new countdown and close rules from its next step.
void AdService::SetPolicy(AdPolicy policy) {
    state_->policy = policy;
}

void AdService::Step(float unscaledDeltaTime) {
    State& s = *state_;
    s.clock += unscaledDeltaTime;
    // Only what was due when the step began: answers given while raising wait for the next.
    std::vector<State::Answer> due;
    // Due answers leave the queue before any is raised, because a handler may call Later and grow
    // the vector being walked. The tolerance lets an answer due at 0.5 go out when the summed
    // frame times land a hair below it.
    for (auto it = s.answers.begin(); it != s.answers.end();)
        if (it->due <= s.clock + 1e-9) {
            due.push_back(std::move(*it));
            it = s.answers.erase(it);
        } else {
            ++it;
        }
    // After a long frame several may be due: one due at 0.5 goes before one due at 0.8, and equal
    // times keep the order they were asked in.
    std::stable_sort(due.begin(), due.end(),
                     [](const State::Answer& a, const State::Answer& b) { return a.due < b.due; });
    for (auto& answer : due)
        answer.raise();
    // Runs after the answers, so an ad shown by one of their handlers already counts this step's
    // time.
    s.StepShown(unscaledDeltaTime);
    s.RefreshDebugger();
}

void AdService::SetSdkKey(const Secret& key) {
    state_->key = key;
    Log::Verbose("ads: SDK key {}", key);
}

// The start happens once per service: `initStarted` is never cleared, and a further call only
// logs.
void AdService::InitializeSdk() {
    State& s = *state_;
    if (s.initStarted) {
        Log::Verbose("ads: the SDK is already starting");
        return;
    }
    s.initStarted = true;
    Log::Verbose("ads: starting the SDK");
    s.Later(s.policy.initDelay, [&s] {
        s.initialized = true;
        SdkConfiguration configuration;
        // Read when the answer is raised, so a policy set during the delay still counts.
        configuration.consentDialogState = s.policy.consentApplies
                                               ? ConsentDialogState::Applies
                                               : ConsentDialogState::DoesNotApply;
        Log::Verbose("ads: SDK initialised{}",
                     s.policy.consentApplies ? ", consent rules apply" : "");
        s.owner.OnSdkInitializedEvent.Raise(configuration);
    });
}

bool AdService::IsInitialized() const {
    return state_->initialized;
}

bool AdService::HasUserConsent() const {
    return state_->consent;
}

void AdService::SetHasUserConsent(bool consent) {
    state_->consent = consent;
    Log::Verbose("ads: user consent {}", consent ? "given" : "withdrawn");
}

void AdService::ShowMediationDebugger() {
    State& s = *state_;
    if (!s.debugger || !s.debugger->alive())
        s.debugger = std::make_unique<MediationDebugger>(s.Handler([](State& st) {
            if (st.debugger) st.debugger->Hide();
        }));
    // Filled before the panel appears; while it is up, Step rewrites the rows on each frame.
    s.debugger->SetRows(DebuggerRows());
    s.debugger->Show();
}

void AdService::LoadInterstitial(const std::string& unit) {
    state_->Load(state_->interstitial, unit);
}

bool AdService::IsInterstitialReady(const std::string& unit) const {
    // There is one slot for all interstitial ids: once another id is loaded into it, the earlier
    // one is no longer ready.
    return state_->interstitial.state == AdState::Ready && state_->interstitial.unit == unit;
}

void AdService::ShowInterstitial(const std::string& unit) {
    state_->Show(state_->interstitial, unit);
}

void AdService::LoadRewardedAd(const std::string& unit) {
    state_->Load(state_->rewarded, unit);
}

bool AdService::IsRewardedAdReady(const std::string& unit) const {
    return state_->rewarded.state == AdState::Ready && state_->rewarded.unit == unit;
}

void AdService::ShowRewardedAd(const std::string& unit) {
    state_->Show(state_->rewarded, unit);
}

// Loading starts here, while the strip stays hidden until ShowBanner. A second create is ignored
// until the banner has been destroyed.
void AdService::CreateBanner(const std::string& unit, BannerPosition position) {
    (void)position;  // the one position there is: the bottom centre
    State& s = *state_;
    if (s.banner.created) {
        Log::Verbose("ads: banner already created");
        return;
    }
    s.banner.created = true;
    s.banner.loaded = false;
    s.banner.shown = false;
    s.banner.unit = unit;
    if (!s.strip || !s.strip->alive())
        s.strip = std::make_unique<BannerStrip>(s.Handler([](State& st) { st.ClickBanner(); }));
    // The colour may have been set before there was a strip, so the remembered one is applied now.
    s.strip->SetColor(s.banner.color);
    s.strip->SetFilled(false);
    s.strip->SetShown(false);
    Log::Verbose("ads: banner loading");
    s.LoadBanner();
}

void AdService::SetBannerBackgroundColor(const std::string& unit, Color color) {
    (void)unit;
    state_->banner.color = color;
    if (state_->strip) state_->strip->SetColor(color);
}

void AdService::ShowBanner(const std::string& unit) {
    State& s = *state_;
    if (!s.banner.created || s.banner.unit != unit) {
        Log::Verbose("ads: show of a banner that was not created");
        return;
    }
    // The wish to show is kept apart from the fill, so this call may come before the banner has
    // loaded.
    s.banner.shown = true;
    if (s.strip) s.strip->SetShown(true);
}

void AdService::DestroyBanner(const std::string& unit) {
    State& s = *state_;
    if (!s.banner.created || s.banner.unit != unit) {
        Log::Verbose("ads: destroy of a banner that was not created");
        return;
    }
    // Only the colour and the request count outlive the banner. If request 3 is still queued, the
    // count becomes 4 here and 5 with the next create, so the old answer cannot fill the new
    // banner.
    s.banner = State::Banner{.color = s.banner.color, .request = s.banner.request + 1};
    s.strip.reset();
    Log::Verbose("ads: banner destroyed");
}

bool AdService::isShowingAd() const {
    return state_->shown.has_value();
}

// Tells whether the banner was asked to show, even if no fill has arrived yet.
bool AdService::isBannerShowing() const {
    return state_->banner.created && state_->banner.shown;
}

AdService::AdState AdService::interstitialState() const {
    return state_->interstitial.state;
}

AdService::AdState AdService::rewardedState() const {
    return state_->rewarded.state;
}

bool AdService::isDebuggerShowing() const {
    return state_->debugger && state_->debugger->shown();
}

std::vector<std::string> AdService::DebuggerRows() const {
    const State& s = *state_;
    // The banner keeps no AdState, so one is derived from its flags. The fill is tested before
    // visibility: a banner that is shown but still empty counts as Loading.
    const AdState banner = !s.banner.created  ? AdState::Idle
                           : !s.banner.loaded ? AdState::Loading
                           : s.banner.shown   ? AdState::Showing
                                              : AdState::Ready;
    return {
        fmt::format("SDK: {}", s.initialized   ? "initialised"
                               : s.initStarted ? "starting"
                                               : "not started"),
        fmt::format("SDK key: {}", s.key),
        fmt::format("Consent rules: {}", s.policy.consentApplies ? "apply" : "do not apply"),
        fmt::format("User consent: {}", s.consent ? "given" : "not given"),
        fmt::format("Interstitial: {}", StateName(s.interstitial.state)),
        fmt::format("Rewarded: {}", StateName(s.rewarded.state)),
        fmt::format("Banner: {}", StateName(banner)),
    };
}

}  // namespace br
