/*
 * Runs the ad service inside a test engine under policies written as text, and compares the events
 * it raises with expected lines. EventLog turns the subscribed events into strings, so order,
 * repeats and a wrong unit all show in one comparison. Loading and showing only begin something;
 * the events follow as the world is stepped, and full-screen ads are closed by tapping their
 * button through the input system. Some tests freeze the game clock, so waits for an ad are
 * measured in unscaled time. The last tests cover the life of the service and the parsing of
 * policies.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/input/InputSystem.h"
#include "platform/object/GameObject.h"
#include "platform/services/AdService.h"
#include "platform/services/Secret.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/util/Log.h"
#include "support/TestWorld.h"

namespace br {
namespace {

// Ids for the three kinds of ad. Tag leaves them out of the event lines, and a later test searches
// the log and the debugger rows for them.
const std::string kInterstitial = "3f9a1c7e5b20d846";
const std::string kRewarded = "a07e4d19c2b85f36";
const std::string kBanner = "5c2e8b0f71d4a693";

AdPolicy Policy(const std::string& text) {
    auto policy = AdPolicy::Parse(text);
    EXPECT_TRUE(policy.ok()) << (policy.ok() ? "" : policy.error());
    // A text that does not parse is recorded as a failure and the test goes on with a default
    // policy, so value() is not called on an error.
    return policy.ok() ? policy.value() : AdPolicy{};
}

// Every event the service raises, as "kind what", in the order they came.
struct EventLog {
    std::vector<std::string> lines;

    // Attach right after installing, before any load, or early events are missed. The handlers
    // keep a pointer to this log, so it must stay in place while events are raised.
    void Attach(AdService& ads) {
        // Builds a handler for events that carry just a unit. `what` is kept as a pointer, which
        // is fine for the string literals passed below.
        auto unit = [this](const char* what) {
            return [this, what](const std::string& u) { lines.push_back(what + Tag(u)); };
        };
        // The same for failures, with the code at the end: a load failure with code 204 becomes
        // "interstitial load failed 204".
        auto error = [this](const char* what) {
            return [this, what](const std::string& u, const AdService::ErrorInfo& e) {
                lines.push_back(fmt::format("{}{} {}", what, Tag(u), e.code));
            };
        };
        ads.OnSdkInitializedEvent.Subscribe([this](const AdService::SdkConfiguration& c) {
            lines.push_back(c.consentDialogState == AdService::ConsentDialogState::Applies
                                ? "sdk initialised, applies"
                                : "sdk initialised");
        });
        ads.OnInterstitialLoadedEvent.Subscribe(unit("interstitial loaded"));
        ads.OnInterstitialLoadFailedEvent.Subscribe(error("interstitial load failed"));
        ads.OnInterstitialAdFailedToDisplayEvent.Subscribe(error("interstitial display failed"));
        ads.OnInterstitialDisplayedEvent.Subscribe(unit("interstitial displayed"));
        ads.OnInterstitialClickedEvent.Subscribe(unit("interstitial clicked"));
        ads.OnInterstitialHiddenEvent.Subscribe(unit("interstitial hidden"));
        ads.OnRewardedAdLoadedEvent.Subscribe(unit("rewarded loaded"));
        ads.OnRewardedAdLoadFailedEvent.Subscribe(error("rewarded load failed"));
        ads.OnRewardedAdFailedToDisplayEvent.Subscribe(error("rewarded display failed"));
        ads.OnRewardedAdDisplayedEvent.Subscribe(unit("rewarded displayed"));
        ads.OnRewardedAdClickedEvent.Subscribe(unit("rewarded clicked"));
        ads.OnRewardedAdHiddenEvent.Subscribe(unit("rewarded hidden"));
        ads.OnRewardedAdReceivedRewardEvent.Subscribe(
            [this](const std::string& u, const AdService::Reward&) {
                lines.push_back("rewarded reward" + Tag(u));
            });
        ads.OnBannerAdLoadedEvent.Subscribe(unit("banner loaded"));
        ads.OnBannerAdClickedEvent.Subscribe(unit("banner clicked"));
    }
    // Events name their unit; a wrong one shows up in the line.
    static std::string Tag(const std::string& u) {
        // An id other than the three gives, for example, "banner loaded (unit x)", which then
        // matches no expected line.
        return u == kInterstitial || u == kRewarded || u == kBanner ? "" : " (unit " + u + ")";
    }
};

// The centre of an object's rectangle on the screen, in pixels from the bottom left.
glm::vec2 ScreenCentre(const GameObject& object) {
    // Brings the layout up to date first, as the object may have been created or resized since it
    // was last laid out.
    Canvas::ForceUpdateCanvases();
    glm::vec3 corners[4];
    EXPECT_TRUE(RectTransform::Of(&object)->GetWorldCorners(corners)) << object.name;
    // Corners 0 and 2 are opposite ones, bottom left and top right, so their mean is the centre:
    // (0, 0) and (540, 50) give (270, 25).
    return glm::vec2(corners[0] + corners[2]) / 2.0f;
}

// A press and a release through the input system, a frame each.
void Tap(TestWorld& world, glm::vec2 at) {
    InputSystem::Get().Push(PointerEvent{PointerEvent::Kind::Down, at});
    world.Step();
    InputSystem::Get().Push(PointerEvent{PointerEvent::Kind::Up, at});
    world.Step();
}

// Steps until the named object is on the screen, at most `seconds`.
bool StepUntilShown(TestWorld& world, const std::string& name, double seconds) {
    // Unscaled, because callers may have set the time scale to 0; a limit in game time would then
    // never be reached.
    const double end = Time::unscaledTime + seconds;
    while (!GameObject::Find(name) && Time::unscaledTime < end)
        world.Step();
    // Looks once more, so an object that appeared in the very last step still counts.
    return GameObject::Find(name) != nullptr;
}

class AdServiceTest : public ::testing::Test {
protected:
    // Call once per test: installing again on the same engine returns the same service, and its
    // events would then be logged twice.
    AdService& Install(const AdPolicy& policy) {
        AdService& ads = AdService::Install(world.engine(), policy);
        events.Attach(ads);
        return ads;
    }
    // The br:: is needed, since inside the class the plain name finds this member and hides the
    // function.
    void Tap(glm::vec2 at) { br::Tap(world, at); }
    void TapNamed(const std::string& name) {
        GameObject* o = GameObject::Find(name);
        // A failed ASSERT leaves only this helper; the test that called it goes on.
        ASSERT_NE(o, nullptr) << name << " is on the screen";
        Tap(ScreenCentre(*o));
    }
    bool StepUntilShown(const std::string& name, double seconds) {
        return br::StepUntilShown(world, name, seconds);
    }

    TestWorld world{{.systems = true}};
    EventLog events;
};

// Takes each policy through load, show and close, then compares the whole list of lines, so an
// extra or missing event fails as surely as a wrong one.
TEST(AdServicePolicies, DecideWhatTheEventsSayOverFrames) {
    struct Case {
        const char* policy;
        bool rewarded;
        std::vector<std::string> expected;
    };
    // In the no-fill rows the ad is shown although its load failed, so a display failure with -1
    // follows the 204. With fail-display the load succeeds and the show fails with -23. The
    // close-early row is the rewarded one without a reward.
    const Case cases[] = {
        {"fill", false, {"interstitial loaded", "interstitial displayed", "interstitial hidden"}},
        {"fill",
         true,
         {"rewarded loaded", "rewarded displayed", "rewarded reward", "rewarded hidden"}},
        {"no-fill", false, {"interstitial load failed 204", "interstitial display failed -1"}},
        {"no-fill", true, {"rewarded load failed 204", "rewarded display failed -1"}},
        {"fail-display", true, {"rewarded loaded", "rewarded display failed -23"}},
        {"close-early", true, {"rewarded loaded", "rewarded displayed", "rewarded hidden"}},
        {"click",
         false,
         {"interstitial loaded", "interstitial displayed", "interstitial clicked",
          "interstitial hidden"}},
        {"fill,delay=0.2,seconds=1",
         true,
         {"rewarded loaded", "rewarded displayed", "rewarded reward", "rewarded hidden"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("{} {}", c.policy, c.rewarded ? "rewarded" : "interstitial"));
        // A new world for each case, so no ad state or event carries over.
        TestWorld fresh{{.systems = true}};
        EventLog log;
        AdService& ads = AdService::Install(fresh.engine(), Policy(c.policy));
        log.Attach(ads);
        const std::string& unit = c.rewarded ? kRewarded : kInterstitial;
        // Asks the service anew at each call, so the same lambda serves before loading, after it
        // and at the end.
        auto state = [&] { return c.rewarded ? ads.rewardedState() : ads.interstitialState(); };

        c.rewarded ? ads.LoadRewardedAd(unit) : ads.LoadInterstitial(unit);
        EXPECT_EQ(state(), AdService::AdState::Loading);
        // The extra 0.1 s makes sure the load delay has passed, whatever the frame length.
        fresh.StepSeconds(ads.policy().loadDelay + 0.1);
        // Compared with the state instead of with true, as this must also hold for the rows whose
        // load fails.
        const bool ready = c.rewarded ? ads.IsRewardedAdReady(unit) : ads.IsInterstitialReady(unit);
        EXPECT_EQ(ready, state() == AdService::AdState::Ready);

        // The game freezes its clock while an ad is up; the ad keeps counting.
        Time::timeScale = 0;
        const size_t before = log.lines.size();
        c.rewarded ? ads.ShowRewardedAd(unit) : ads.ShowInterstitial(unit);
        EXPECT_EQ(log.lines.size(), before) << "nothing is raised inside the call";
        fresh.Step();
        // Rows whose display fails have no ad up here, and so nothing to close.
        if (ads.isShowingAd()) {
            // The limit follows the policy's own ad length, plus a second of room.
            ASSERT_TRUE(StepUntilShown(fresh, "Close Ad", ads.policy().adSeconds + 1));
            Tap(fresh, ScreenCentre(*GameObject::Find("Close Ad")));
        }
        // Leaves two frames for the last events to arrive before the list is compared.
        fresh.Step(2);
        Time::timeScale = 1;
        EXPECT_EQ(log.lines, c.expected);
        EXPECT_FALSE(ads.isShowingAd());
        EXPECT_EQ(state(), AdService::AdState::Idle) << "a shown or failed ad is used up";
    }
}

TEST_F(AdServiceTest, TheFullScreenAdTakesEveryPressUntilItsCloseButton) {
    // A game button under the ad, as big as the window.
    GameObject* game = GameObject::Create("Game UI");
    game->AddComponent<Canvas>();
    game->AddComponent<CanvasScaler>();
    GameObject* under = GameObject::Create("Under", game->transform());
    // Fills the parent, so a tap at any point of the window lands on this button unless something
    // lies above it.
    RectTransform::On(*under).Stretch();
    under->AddComponent<Image>();
    int gameClicks = 0;
    under->AddComponent<Button>()->onClick.Subscribe([&] { ++gameClicks; });

    AdService& ads = Install(Policy("fill,delay=0.1"));
    ads.LoadInterstitial(kInterstitial);
    world.StepSeconds(0.2);
    // Shows first that the button does receive taps; otherwise the unchanged count under the ad
    // would prove nothing.
    Tap({20, 20});
    EXPECT_EQ(gameClicks, 1) << "no ad up: the game hears its presses";

    ads.ShowInterstitial(kInterstitial);
    world.Step();
    ASSERT_TRUE(ads.isShowingAd());
    Tap({20, 20});
    // A second point far from the first, halfway across the 540 pixel width, so that cover in one
    // corner alone would not pass.
    Tap({270, 900});
    EXPECT_EQ(gameClicks, 1) << "the ad covers the whole window";
    EXPECT_EQ(GameObject::Find("Close Ad"), nullptr) << "no way out before the countdown ends";

    // Clicking the ad does not close it: the close button is still waited for below.
    TapNamed("Ad Click Area");
    EXPECT_EQ(events.lines.back(), "interstitial clicked");

    ASSERT_TRUE(StepUntilShown("Close Ad", ads.policy().adSeconds + 0.5));
    TapNamed("Close Ad");
    EXPECT_FALSE(ads.isShowingAd());
    EXPECT_EQ(events.lines.back(), "interstitial hidden");
    // The same point as before the ad, now counted again, which takes the clicks from 1 to 2.
    Tap({20, 20});
    EXPECT_EQ(gameClicks, 2) << "closed: the game is back under the finger";
}

TEST_F(AdServiceTest, ARewardComesOnlyAtTheEndOfItsCountdownAndBeforeTheCloseButton) {
    AdService& ads = Install(Policy("fill,delay=0.1,seconds=3"));
    ads.LoadRewardedAd(kRewarded);
    world.StepSeconds(0.2);
    // Frozen until the reward is checked, so the countdown has to run on unscaled time.
    Time::timeScale = 0;
    ads.ShowRewardedAd(kRewarded);
    // Just short of the three seconds; the 0.2 s further on takes it to 3.1, past the end.
    world.StepSeconds(2.9);
    EXPECT_EQ(events.lines, (std::vector<std::string>{"rewarded loaded", "rewarded displayed"}));
    EXPECT_EQ(GameObject::Find("Close Ad"), nullptr);
    world.StepSeconds(0.2);
    // The reward is the last line while the close button is up, so it was raised before the ad was
    // hidden.
    EXPECT_EQ(events.lines.back(), "rewarded reward");
    EXPECT_NE(GameObject::Find("Close Ad"), nullptr);
    Time::timeScale = 1;

    // Closed early, the next one pays nothing.
    ads.SetPolicy(Policy("close-early,delay=0.1,seconds=3"));
    // The first ad is still open at this point and has to go before another can be shown.
    TapNamed("Close Ad");
    ads.LoadRewardedAd(kRewarded);
    world.StepSeconds(0.2);
    ads.ShowRewardedAd(kRewarded);
    // 1.2 s is well inside the three-second countdown, so the button must have come before its
    // end.
    ASSERT_TRUE(StepUntilShown("Close Ad", 1.2));
    TapNamed("Close Ad");
    // Gives a late reward the full three seconds to turn up. The count stays at 1, the one paid by
    // the first ad.
    world.StepSeconds(3);
    EXPECT_EQ(std::count(events.lines.begin(), events.lines.end(), "rewarded reward"), 1);
    EXPECT_EQ(events.lines.back(), "rewarded hidden");
}

TEST_F(AdServiceTest, TheBannerLoadsShowsAlongTheBottomAndTakesClicks) {
    AdService& ads = Install(Policy("fill,delay=0.5"));
    const Color blue{0.1f, 0.2f, 0.9f, 1};
    ads.CreateBanner(kBanner, AdService::BannerPosition::BottomCenter);
    ads.SetBannerBackgroundColor(kBanner, blue);
    ads.ShowBanner(kBanner);
    world.Step();
    // The banner counts as showing after one step, although its loaded event waits for the 0.5 s
    // delay.
    EXPECT_TRUE(ads.isBannerShowing());
    EXPECT_TRUE(events.lines.empty()) << "loaded comes after the load delay";
    world.StepSeconds(0.5);
    EXPECT_EQ(events.lines, std::vector<std::string>{"banner loaded"});

    GameObject* strip = GameObject::Find("Banner Strip");
    ASSERT_NE(strip, nullptr);
    // GetWorldCorners is read directly below, so the layout has to be current.
    Canvas::ForceUpdateCanvases();
    glm::vec3 corners[4];
    ASSERT_TRUE(RectTransform::Of(strip)->GetWorldCorners(corners));
    EXPECT_NEAR(corners[0].x, 0, 0.5f);
    EXPECT_NEAR(corners[0].y, 0, 0.5f) << "on the bottom edge";
    EXPECT_NEAR(corners[2].x, 540, 0.5f) << "the full width";
    // Height is top minus bottom: a strip 50 pixels high along the lower edge.
    EXPECT_NEAR(corners[2].y - corners[0].y, 50, 0.5f);
    EXPECT_EQ(strip->GetComponent<Image>()->color(), blue);

    Tap(ScreenCentre(*strip));
    EXPECT_EQ(events.lines.back(), "banner clicked");

    ads.DestroyBanner(kBanner);
    world.Step();
    EXPECT_FALSE(ads.isBannerShowing());
    EXPECT_EQ(GameObject::Find("Banner Strip"), nullptr);
}

// Runs start-up once without and once with consent rules; the two differ only in the line that is
// logged.
TEST(AdServiceStartUp, SaysWhetherConsentRulesApply) {
    for (const char* text : {"fill", "gdpr"}) {
        TestWorld fresh;
        EventLog log;
        AdService& ads = AdService::Install(fresh.engine(), Policy(text));
        log.Attach(ads);
        ads.InitializeSdk();
        // InitializeSdk only starts the work; the service reports itself ready once the policy's
        // delay has passed.
        EXPECT_FALSE(ads.IsInitialized());
        fresh.StepSeconds(ads.policy().initDelay + 0.05);
        EXPECT_TRUE(ads.IsInitialized());
        EXPECT_EQ(log.lines,
                  std::vector<std::string>{std::string(text) == "gdpr" ? "sdk initialised, applies"
                                                                       : "sdk initialised"});
        // Consent is false until it is set, whether or not the rules apply.
        EXPECT_FALSE(ads.HasUserConsent());
        ads.SetHasUserConsent(true);
        EXPECT_TRUE(ads.HasUserConsent());
    }
}

// Collects log lines and debugger rows over a busy run, then searches all of them for the unit ids
// and the key.
TEST_F(AdServiceTest, NothingItShowsOrLogsNamesAUnitOrTheKey) {
    // A long run of one letter, which no ordinary log line would contain by chance.
    const std::string key(86, 'K');
    std::vector<std::string> logged;
    // The listener receives a view, so each line is copied into a string of its own to be searched
    // later.
    const int token = Log::AddListener([&](std::string_view line) { logged.emplace_back(line); });
    // Verbose, so the more detailed lines are searched too.
    Log::SetVerbose(true);

    AdService& ads = Install(Policy("click,delay=0.1,seconds=1"));
    ads.SetSdkKey(Secret(key));
    ads.InitializeSdk();
    ads.LoadInterstitial(kInterstitial);
    ads.LoadRewardedAd(kRewarded);
    ads.CreateBanner(kBanner, AdService::BannerPosition::BottomCenter);
    ads.ShowBanner(kBanner);
    world.StepSeconds(0.6);
    // Shown first, so this is the ad that is up when the interstitial is asked for.
    ads.ShowRewardedAd(kRewarded);
    ads.ShowInterstitial(kInterstitial);  // refused: one is up
    // Longer than the one-second ad, so its close button is there to tap.
    world.StepSeconds(1.5);
    TapNamed("Close Ad");

    ads.ShowMediationDebugger();
    world.Step();
    ASSERT_TRUE(ads.isDebuggerShowing());
    // Copied while the debugger is open; the search at the end uses this copy after it has been
    // closed.
    const std::vector<std::string> rows = ads.DebuggerRows();
    // The refused show did not use up the loaded interstitial, while the rewarded ad that was
    // shown and closed is back to Idle.
    EXPECT_NE(std::find(rows.begin(), rows.end(), "Interstitial: Ready"), rows.end());
    EXPECT_NE(std::find(rows.begin(), rows.end(), "Rewarded: Idle"), rows.end());
    EXPECT_NE(std::find(rows.begin(), rows.end(), "Banner: Showing"), rows.end());
    EXPECT_NE(std::find(rows.begin(), rows.end(), "SDK key: (set, hidden)"), rows.end());
    TapNamed("Close Debugger");
    EXPECT_FALSE(ads.isDebuggerShowing());

    Log::SetVerbose(false);
    // The listener refers to the local `logged`, so it must be removed before the test returns.
    Log::RemoveListener(token);
    // With nothing logged, the search below would pass without proving anything.
    EXPECT_FALSE(logged.empty());
    for (const std::string& secret : {kInterstitial, kRewarded, kBanner, key}) {
        for (const auto& line : logged)
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
        for (const auto& row : rows)
            EXPECT_EQ(row.find(secret), std::string::npos) << row;
    }
}

TEST(AdServiceInstall, OneServicePerEngineGoneWithIt) {
    {
        TestWorld world;
        EXPECT_EQ(AdService::current(), nullptr);
        AdService& ads = AdService::Install(world.engine(), AdPolicy{});
        EXPECT_EQ(AdService::current(), &ads);
        // A second install creates no new service; it returns the existing one and gives it the
        // new policy.
        EXPECT_EQ(&AdService::Install(world.engine(), AdPolicy{.fillRate = 0}), &ads);
        EXPECT_EQ(ads.policy().fillRate, 0);
    }
    // The world, and its engine with it, ended with the block above, and current() no longer
    // points at the service.
    EXPECT_EQ(AdService::current(), nullptr);
}

TEST(AdPolicy, NamesAndSettings) {
    const AdPolicy plain = Policy("fill");
    EXPECT_EQ(plain.fillRate, 1);
    EXPECT_FALSE(plain.failDisplay || plain.closeEarly || plain.click || plain.consentApplies);
    EXPECT_EQ(Policy("no-fill").fillRate, 0);
    EXPECT_TRUE(Policy("gdpr").consentApplies);
    // A policy is a comma-separated list that begins with a name; settings written as key=value
    // follow it.
    const AdPolicy tuned = Policy("click,fill=0.5,delay=2,seconds=3");
    EXPECT_TRUE(tuned.click);
    EXPECT_EQ(tuned.fillRate, 0.5f);
    EXPECT_EQ(tuned.loadDelay, 2);
    EXPECT_EQ(tuned.adSeconds, 3);

    struct Bad {
        const char* text;
        const char* says;
    };
    // "fill" is both a name and a setting, told apart by the equals sign: "fill,fill=2" has a good
    // name and a share out of range. The nan row matters because comparisons with nan are false,
    // so a check that only looks for values below 0 or above 1 would let it through.
    const Bad bad[] = {
        {"", "empty"},
        {"filll", "unknown name \"filll\""},
        {"fill,delay=abc", "delay=abc is not seconds from 0 to 60"},
        {"fill,delay=-1", "delay=-1"},
        {"fill,fill=2", "fill=2 is not a share from 0 to 1"},
        {"fill,seconds=0", "seconds=0"},
        {"fill,fill=nan", "fill=nan"},
        {"fill,colour=red", "unknown setting \"colour\""},
        {"delay=2", "a name comes first"},
        {"fill,,click", "an empty part"},
        {"fill,delay=1,delay=2", "given twice"},
    };
    for (const auto& b : bad) {
        auto parsed = AdPolicy::Parse(b.text);
        ASSERT_FALSE(parsed.ok()) << b.text;
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the message begins with the quoted policy text.
        EXPECT_EQ(parsed.error().rfind(fmt::format("ad policy \"{}\": ", b.text), 0), 0u)
            << parsed.error();
        EXPECT_NE(parsed.error().find(b.says), std::string::npos) << parsed.error();
        // The message has to fit on one line.
        EXPECT_EQ(parsed.error().find('\n'), std::string::npos) << parsed.error();
    }
}

}  // namespace
}  // namespace br
