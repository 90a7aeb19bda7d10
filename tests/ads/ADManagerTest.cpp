// The ad manager against the local ad service: what a caller of a show gets back (once, and only
// when the game goes on), which analytics events a show sends, the cool-downs, the no-ads
// switch, the banner and the doubling load retries.

#include <gtest/gtest.h>

#include "ads/ADManager.h"
#include "ads/AdsWorld.h"
#include "core/User.h"
#include "platform/app/Engine.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"
#include "platform/tween/TweenSystem.h"
#include "platform/util/Log.h"

namespace br {

namespace {

// What a show's caller saw.
struct Answer {
    int calls = 0;
    bool result = false;
    bool frozenWhenCalled = false;  // the game was still held by the ad when the answer came
};

// Steps a shown ad to its end: presses "Close Ad" whenever it is up, until the answer came.
void PlayOut(AdsWorld& ads, const Answer& answer) {
    // The condition also does the pressing, so the button is tried at each check until it is up.
    // The outcome of StepUntil is not looked at here: if no answer comes, calls stays 0 and the
    // caller's own check on it fails.
    ads.StepUntil(
        [&] {
            if (answer.calls > 0) return true;
            ads.Press("Close Ad");
            return false;
        },
        30);
    ads.world.StepSeconds(3);  // room for a second, wrong answer
}

// Brings both kinds of show to one Answer. An interstitial's callback carries no result, so it is
// noted as true. The callback keeps a reference to the Answer, which must therefore outlive the
// show.
void Show(bool rewarded, const std::string& placement, Answer& answer) {
    auto note = [&answer](bool result) {
        ++answer.calls;
        answer.result = result;
        // Sampled inside the callback, because once PlayOut has returned the game runs again and
        // an answer given too early could no longer be told apart.
        answer.frozenWhenCalled = ADManager::isADRunning || Time::timeScale == 0;
    };
    if (rewarded)
        ADManager::ShowRewardedAd(note, placement);
    else
        ADManager::ShowInterstitialAd(placement, [note] { note(true); });
}

// Text that does not parse is recorded as a failure and a default policy is returned, so the test
// carries on to its other checks.
AdPolicy Policy(const char* text) {
    auto parsed = AdPolicy::Parse(text);
    EXPECT_TRUE(parsed.ok()) << text;
    return parsed.ok() ? parsed.value() : AdPolicy{};
}

// With both flags set, the matching case expects "clicked" and not "canceled": a click outranks an
// early close in the watch event.
AdPolicy ClickThenCloseEarly() {
    AdPolicy p;
    p.click = true;
    p.closeEarly = true;
    return p;
}

}  // namespace

TEST(ADManagerShows, EveryOutcomeAnswersOnceAfterTheGameGoesOnAndSendsItsEvents) {
    // The spaces at both ends join the parts of an event line, as in "video_ads_available
    // interstitial finish_screen success". The rewarded text also fixes how a placement is
    // written: "Video for booster" is expected as "video_for_booster".
    const std::string I = " interstitial finish_screen ", R = " rewarded video_for_booster ";
    struct Case {
        std::string name;
        AdPolicy policy;
        bool rewarded;
        bool result;  // of a rewarded show
        std::vector<std::string> events;
    };
    // The event lists are compared whole and in order. Each begins with availability; a show that
    // is not ready stops there, and one that fails to display counts as started but sends no watch
    // event.
    const Case cases[] = {
        {"interstitial watched",
         Policy("fill"),
         false,
         true,
         {"video_ads_available" + I + "success", "video_ads_started" + I + "start",
          "video_ads_watch" + I + "watched"}},
        {"interstitial not ready",
         Policy("no-fill"),
         false,
         true,
         {"video_ads_available" + I + "not_available"}},
        {"interstitial fails to display",
         Policy("fail-display"),
         false,
         true,
         {"video_ads_available" + I + "success", "video_ads_started" + I + "start"}},
        {"interstitial clicked",
         Policy("click"),
         false,
         true,
         {"video_ads_available" + I + "success", "video_ads_started" + I + "start",
          "video_ads_watch" + I + "clicked"}},
        {"rewarded watched",
         Policy("fill"),
         true,
         true,
         {"video_ads_available" + R + "success", "video_ads_started" + R + "start",
          "video_ads_watch" + R + "watched"}},
        {"rewarded not ready",
         Policy("no-fill"),
         true,
         false,
         {"video_ads_available" + R + "not_available"}},
        {"rewarded fails to display",
         Policy("fail-display"),
         true,
         false,
         {"video_ads_available" + R + "success", "video_ads_started" + R + "start"}},
        {"rewarded closed early",
         Policy("close-early"),
         true,
         false,
         {"video_ads_available" + R + "success", "video_ads_started" + R + "start",
          "video_ads_watch" + R + "canceled"}},
        {"rewarded clicked, closed without reward",
         ClickThenCloseEarly(),
         true,
         false,
         {"video_ads_available" + R + "success", "video_ads_started" + R + "start",
          "video_ads_watch" + R + "clicked"}},
    };
    // The key search below reads the log, so the detailed lines are switched on for it. The
    // setting is static and is put back after the loop.
    Log::SetVerbose(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsWorld ads(c.policy);
        ads.MakeManager();
        ads.world.StepSeconds(4);  // the service comes up and the first loads answer
        Answer answer;
        Show(c.rewarded, c.rewarded ? "Video for booster" : "finish_screen", answer);
        PlayOut(ads, answer);

        EXPECT_EQ(answer.calls, 1);
        if (c.rewarded) {
            EXPECT_EQ(answer.result, c.result);
        }
        EXPECT_FALSE(answer.frozenWhenCalled);
        EXPECT_EQ(ads.AdEvents(), c.events);
        EXPECT_FALSE(ADManager::isADRunning);
        EXPECT_EQ(Time::timeScale, 1);
        for (const std::string& secret :
             {std::string(AdsWorld::kInterstitialUnit), std::string(AdsWorld::kRewardedUnit),
              std::string(AdsWorld::kBannerUnit), AdsWorld::SdkKey()})
            EXPECT_FALSE(ads.AnyLineContains(secret)) << "a key reached the log";
    }
    Log::SetVerbose(false);
}

TEST(ADManagerShows, TheGameIsFrozenWhileAFullScreenAdIsUp) {
    AdsWorld ads("fill");
    ads.MakeManager();
    ASSERT_TRUE(ads.StepUntilReady());
    Answer answer;
    Show(true, "revive_screen", answer);
    ads.world.Step(2);
    EXPECT_TRUE(ADManager::isADRunning);
    EXPECT_EQ(Time::timeScale, 0);
    // The tween system has a time scale of its own, which has to stop and come back along with the
    // game's.
    EXPECT_EQ(Engine::Get().tweens().timeScale, 0);
    PlayOut(ads, answer);
    EXPECT_EQ(Engine::Get().tweens().timeScale, 1);
}

TEST(ADManagerShows, InterstitialCooldowns) {
    {
        SCOPED_TRACE("two requests 10 s apart");
        AdsWorld ads("fill");
        ads.MakeManager();
        ASSERT_TRUE(ads.StepUntilReady());
        Answer first, second;
        // Taken just before the request, so that the wait below can be cut to end 10 s after it
        // whatever the ad itself used up: if playing and reloading took 6 s, 4 s are stepped.
        const double shownAt = Time::unscaledTime;
        Show(false, "finish_screen", first);
        PlayOut(ads, first);
        // Gives the service time to load another ad, so that the refusal below comes from the
        // cool-down and not from an empty slot.
        ads.StepUntilReady();
        ads.world.StepSeconds(shownAt + 10 - Time::unscaledTime);
        const size_t before = ads.eventCount();
        Show(false, "fail_screen", second);
        EXPECT_EQ(second.calls, 1);
        EXPECT_EQ(ads.eventCount(), before);
        EXPECT_FALSE(AdService::Get().isShowingAd());
    }
    {
        SCOPED_TRACE("no ad ready still starts the 40 s");
        AdsWorld ads("no-fill");
        ads.MakeManager();
        ads.world.StepSeconds(2);
        Answer a, b, c;
        Show(false, "finish_screen", a);
        ads.world.StepSeconds(39);
        Show(false, "finish_screen", b);
        ads.world.StepSeconds(1.5);
        Show(false, "finish_screen", c);
        EXPECT_EQ(a.calls + b.calls + c.calls, 3);
        // The requests fall at 0, 39 and 40.5 s. The first and third get as far as asking for an
        // ad and send an event each; the second is inside the 40 s and sends none, though its
        // caller is answered too.
        EXPECT_EQ(ads.AdEvents(),
                  std::vector<std::string>(
                      2, "video_ads_available interstitial finish_screen not_available"));
    }
    {
        SCOPED_TRACE("a granted reward blocks interstitials for 30 s");
        AdsWorld ads("fill");
        ads.MakeManager();
        ASSERT_TRUE(ads.StepUntilReady());
        Answer reward;
        Show(true, "shop", reward);
        // The third event is the watch event, sent when the reward is granted while the ad is
        // still up. Stopping there gives the moment from which the 30 s are counted.
        ASSERT_TRUE(ads.StepUntil([&] { return ads.AdEvents().size() == 3; }, 20));
        const double rewardedAt = Time::unscaledTime;
        EXPECT_EQ(reward.calls, 0) << "no answer while the ad is still up";
        PlayOut(ads, reward);
        EXPECT_TRUE(reward.result);
        EXPECT_NEAR(ADManager::ADtimeStamp, rewardedAt + 30, 0.05);
        ads.StepUntilReady();
        // Tries the block from both sides: at 29.5 s after the reward the request goes on without
        // an ad or an event, and one second later, at 30.5 s, an interstitial is shown.
        ads.world.StepSeconds(rewardedAt + 29.5 - Time::unscaledTime);
        const size_t before = ads.eventCount();
        Answer early;
        Show(false, "finish_screen", early);
        EXPECT_EQ(early.calls, 1);
        EXPECT_EQ(ads.eventCount(), before);
        ads.world.StepSeconds(1);
        Answer later;
        Show(false, "finish_screen", later);
        EXPECT_TRUE(AdService::Get().isShowingAd());
        PlayOut(ads, later);
    }
}

TEST(ADManagerShows, WithAdsSwitchedOffEveryCallerGoesOnAtOnce) {
    AdsWorld ads("fill");
    ads.MakeManager(false);
    ads.world.StepSeconds(4);
    Answer rewarded, interstitial;
    Show(true, "gift", rewarded);
    Show(false, "finish_screen", interstitial);
    EXPECT_EQ(rewarded.calls, 1);
    EXPECT_TRUE(rewarded.result);
    EXPECT_EQ(interstitial.calls, 1);
    EXPECT_TRUE(ads.AdEvents().empty());
    // Under this policy an interstitial would have loaded in the seconds stepped above, so Idle
    // shows that none was asked for.
    EXPECT_EQ(AdService::Get().interstitialState(), AdService::AdState::Idle);
}

TEST(ADManagerShows, WithoutAManagerRewardsAreGrantedAndInterstitialsSkipped) {
    // No manager is made here, and the answers must arrive within the calls themselves, since the
    // world is not stepped afterwards.
    AdsWorld ads("fill");
    Answer rewarded, interstitial;
    Show(true, "gift", rewarded);
    Show(false, "finish_screen", interstitial);
    EXPECT_EQ(rewarded.calls, 1);
    EXPECT_TRUE(rewarded.result);
    EXPECT_EQ(interstitial.calls, 1);
}

TEST(ADManagerShows, ADuplicateRewardPaysOnce) {
    AdsWorld ads("fill");
    ADManager& manager = ads.MakeManager();
    ASSERT_TRUE(ads.StepUntilReady());
    Answer answer;
    Show(true, "chest_room", answer);
    ads.StepUntil([&] { return ads.AdEvents().size() == 3; }, 20);
    const float stamp = ADManager::ADtimeStamp;
    ads.world.StepSeconds(1);
    // The handler is called directly, one second after the real reward. Counting it again would
    // move the stamp on by that second and add a fourth event.
    manager.OnRewardedAdReceivedRewardEvent(AdsWorld::kRewardedUnit);  // the SDK says it again
    EXPECT_EQ(ADManager::ADtimeStamp, stamp);
    EXPECT_EQ(ads.AdEvents().size(), 3u);
    PlayOut(ads, answer);
    EXPECT_EQ(answer.calls, 1);
    manager.OnRewardedAdReceivedRewardEvent(AdsWorld::kRewardedUnit);  // and after the close
    EXPECT_EQ(ads.AdEvents().size(), 3u);
    EXPECT_EQ(answer.calls, 1);
}

TEST(ADManagerNoAds, AStoredSwitchHoldsFromTheStartAndSparesRewardedVideos) {
    AdsWorld ads("fill");
    // Stored before the manager is made, because the manager reads the switch as it starts.
    Prefs::SetInt("Noads", 1);
    ads.MakeManager();
    EXPECT_TRUE(ADManager::noadsEnabled) << "read when the manager starts";
    ASSERT_TRUE(ads.StepUntilReady());
    SceneManager::activeSceneChanged.Raise("Loading", "Game");
    // Both ways to a banner are tried, the scene switch and the direct call, and the switch has to
    // stop each of them.
    ADManager::instance->CreateBanner();
    ads.world.Step(5);
    EXPECT_FALSE(AdService::Get().isBannerShowing());
    EXPECT_FALSE(ADManager::instance->bannerShowed);

    Answer interstitial, rewarded;
    Show(false, "finish_screen", interstitial);
    EXPECT_EQ(interstitial.calls, 1);
    EXPECT_TRUE(ads.AdEvents().empty());
    Show(true, "Upgrades", rewarded);
    EXPECT_TRUE(AdService::Get().isShowingAd());
    PlayOut(ads, rewarded);
    EXPECT_TRUE(rewarded.result);

    ADManager::DisableNoAds();
    ads.world.StepSeconds(3);
    // The default of -1 tells a stored 0 from a key that was not written.
    EXPECT_EQ(Prefs::GetInt("Noads", -1), 0);
    // The banner comes back without another scene switch; buying the switch again then takes it
    // down within a few steps.
    EXPECT_TRUE(AdService::Get().isBannerShowing());
    ADManager::BuyNoAds();
    ads.world.Step(5);
    EXPECT_FALSE(AdService::Get().isBannerShowing());
    EXPECT_EQ(Prefs::GetInt("Noads", -1), 1);
}

TEST(ADManagerBanner, ComesWithTheFirstSwitchIntoTheGameScene) {
    AdsWorld ads("fill");
    ads.MakeManager();
    ads.world.StepSeconds(2);
    // A switch into some other scene must not bring the banner; the name of the scene entered
    // decides.
    SceneManager::activeSceneChanged.Raise("Loading", "Other");
    ads.world.Step(5);
    EXPECT_FALSE(AdService::Get().isBannerShowing());
    SceneManager::activeSceneChanged.Raise("Other", "Game");
    ads.world.StepSeconds(3);
    EXPECT_TRUE(AdService::Get().isBannerShowing());
    EXPECT_TRUE(ads.AnyLineContains("banner"));
    EXPECT_TRUE(ads.AdEvents().empty()) << "no run is going on: the banner counts nothing";
}

TEST(ADManagerLoading, FailedLoadsRetryAfterDoublingDelaysOfGameTime) {
    AdsWorld ads("no-fill,delay=1");
    ads.MakeManager();
    std::vector<double> failures;
    // Takes the listener off when the test ends, also when a failed ASSERT returns early. The
    // listener writes to a local of this test, so it must not outlast it.
    struct Listen {
        int token;
        ~Listen() { Log::RemoveListener(token); }
    } listen{Log::AddListener([&](std::string_view line) {
        if (line.starts_with("interstitial: load failed")) failures.push_back(Time::unscaledTime);
    })};
    ads.StepUntil([&] { return failures.size() == 4; }, 40);
    // An ASSERT, because the lines below index the list and would read past its end if fewer
    // failures had come.
    ASSERT_EQ(failures.size(), 4u);
    // Each try answers one second after it is made.
    EXPECT_NEAR(failures[1] - failures[0], 2 + 1, 0.05);
    EXPECT_NEAR(failures[2] - failures[1], 4 + 1, 0.05);
    EXPECT_NEAR(failures[3] - failures[2], 8 + 1, 0.05);
    // The waits so far were 2, 4 and 8 s, and the fourth failure has just announced the next
    // doubling.
    EXPECT_TRUE(ads.AnyLineContains("next try in 16 s"));

    ADManager::PauseGame();  // a frozen game holds the next try
    // Longer than the 16 s wait and the 1 s answer together, so a retry counted in unscaled time
    // would have failed again by now.
    ads.world.StepSeconds(30);
    EXPECT_EQ(failures.size(), 4u);
    ADManager::ContinueGame();
    // The held wait needs at most 16 s of game time and the answer 1 s more, which fits in the 20
    // allowed.
    ads.StepUntil([&] { return failures.size() == 5; }, 20);
    EXPECT_EQ(failures.size(), 5u);
}

TEST(ADManagerLoading, ARetryOutlivesTheRestartOfTheGameScene) {
    AdsWorld ads("no-fill,delay=0.5");
    int failures = 0;
    struct Listen {
        int token;
        ~Listen() { Log::RemoveListener(token); }
    } listen{Log::AddListener([&](std::string_view line) {
        if (line.starts_with("interstitial: load failed")) ++failures;
    })};
    // The manager of the loading scene, as the player's game has it.
    ads.world.LoadScene("Loading");
    // User::instance is awaited as well as the scene, since the restart below is called on it.
    ASSERT_TRUE(ads.StepUntil(
        [] { return SceneManager::GetActiveScene().name() == "Game" && User::instance; }, 10));

    // A load fails (both kinds fail together); the service would fill the next one, but the
    // level restarts while the retries wait.
    const int before = failures;
    // Waits for a failure newer than the count just taken, so the retries have only begun to wait
    // when the level restarts.
    ASSERT_TRUE(ads.StepUntil([&] { return failures > before; }, 40));
    AdService& service = AdService::Get();
    // Idle means that no load is under way for either kind, so an ad that becomes ready later must
    // come from a new request.
    EXPECT_EQ(service.interstitialState(), AdService::AdState::Idle);
    EXPECT_EQ(service.rewardedState(), AdService::AdState::Idle);
    // The policy changes before the restart while nothing is loading. From here a load succeeds,
    // and both kinds can become ready only if something still asks for them in the restarted
    // scene.
    service.SetPolicy(Policy("fill,delay=0.5"));
    User::instance->Restart();

    EXPECT_TRUE(ads.StepUntilReady(40)) << "both kinds load after the restart";
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Game");
}

}  // namespace br
