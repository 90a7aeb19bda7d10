// The whole loop as a person plays it, headless: the loading scene and its consent panel, the
// start screen, a level, the revive offer, the finish and fail screens, the ads in between and
// the restart into the next level. Every button is pressed through the pointer, where a finger
// would press it, and only once a person could (it shows, it takes presses, nothing covers it);
// the enemies are beaten by the test's stand-in for the aim.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ads/ADManager.h"
#include "ads/AdsWorld.h"
#include "autoplay/Finger.h"
#include "core/User.h"
#include "level/Level.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/AdService.h"
#include "platform/services/AnalyticsService.h"
#include "platform/time/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Selectable.h"
#include "progression/UIChestRoom.h"
#include "progression/UIFinish.h"
#include "progression/UIReviveScreen.h"
#include "support/Playthrough.h"
#include "ui/UIManager.h"

namespace br {

namespace {

class PlayLoop : public ::testing::Test {
protected:
    void Start(const std::string& policy, std::filesystem::path dataDir = {}) {
        ads = std::make_unique<AdsWorld>(policy, std::move(dataDir));
    }

    // The game scene on its own, with the ad manager the loading scene would have left.
    User& StartGame() {
        ads->MakeManager();
        ads->world.LoadScene("Game");
        ads->world.Step(2);
        EXPECT_TRUE(User::instance);
        return *User::instance;
    }

    template <class Pred>
    bool StepUntil(Pred done, double seconds = 60) {
        return ads->StepUntil(done, seconds);
    }

    // The active object of that name a finger could press now, or null.
    static GameObject* Pressable(const std::string& name) {
        GameObject* object = GameObject::Find(name);
        if (!object || !object->activeInHierarchy()) return nullptr;
        if (auto* selectable = object->GetComponent<Selectable>();
            selectable && !selectable->IsInteractable())
            return nullptr;
        const auto centre = Finger::ScreenCentre(*object);
        return centre && Finger::Reaches(*object, *centre) ? object : nullptr;
    }

    // Waits until the button can be pressed, then taps it.
    bool PressWhenReady(const std::string& name, double seconds = 30) {
        if (!StepUntil([&] { return Pressable(name) != nullptr; }, seconds)) return false;
        Finger finger;
        const bool tapped = finger.Tap(*Pressable(name));
        ads->world.Step(2);
        return tapped;
    }

    // A full-screen ad runs its countdown; the player closes it.
    bool WatchAd() { return PressWhenReady("Close Ad", 20); }

    void BeatTheEnemies() { GameObject::Create("Killer")->AddComponent<TestEnemyKiller>(); }

    static UIFinish& Finish() { return *UIManager::instance->finishModule; }
    static bool Showing(const Ref<GameObject>& panel) {
        return panel && panel->activeInHierarchy();
    }

    // The scene reloads for the next attempt: a new game manager.
    // A win that earns a league key goes through the chest room on its way: it is declined as
    // soon as its chests may be opened.
    bool StepUntilRestarted(const User* before, double seconds = 20) {
        return StepUntil(
            [&] {
                UIChestRoom* room =
                    UIManager::instance ? UIManager::instance->chestRoom.get() : nullptr;
                if (room && room->ready && room->gameObject()->activeSelf() && !room->closing())
                    room->CloseChestRoom();
                return User::instance && User::instance != before;
            },
            seconds);
    }

    std::vector<std::string> Names(const AnalyticsService::Parameters& parameters) {
        std::vector<std::string> names;
        for (const auto& [name, value] : parameters)
            names.push_back(name);
        return names;
    }

    const AnalyticsService::Record* LastEvent(const std::string& name) {
        const auto& recorded = AnalyticsService::current()->recorded();
        for (auto it = recorded.rbegin(); it != recorded.rend(); ++it)
            if (it->name == name) return &*it;
        return nullptr;
    }

    // The level reports carry their parameters in this order, a finish with its result.
    void ExpectLevelReports(const std::string& result, int progress) {
        const std::vector<std::string> start = {"level_number", "level_name", "level_count",
                                                "level_diff",   "level_loop", "level_random",
                                                "level_type",   "game_mode"};
        std::vector<std::string> finish = start;
        finish.insert(finish.end(), {"result", "time", "progress", "continue"});
        const auto* started = LastEvent("level_start");
        const auto* finished = LastEvent("level_finish");
        ASSERT_TRUE(started && finished);
        EXPECT_EQ(Names(started->parameters), start);
        EXPECT_EQ(Names(finished->parameters), finish);
        EXPECT_EQ(std::get<std::string>(finished->parameters[8].second), result);
        EXPECT_EQ(std::get<int>(finished->parameters[10].second), progress);
        EXPECT_GE(AnalyticsService::current()->flushCount(), 2) << "both level reports flush";
    }

    std::unique_ptr<AdsWorld> ads;
};

std::filesystem::path FreshDataDir(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() / ("br-playloop-" + name);
    std::filesystem::remove_all(dir);
    return dir;
}

TEST_F(PlayLoop, AFirstStartPassesTheConsentWinsLevelOneAndKeepsItsCoins) {
    const auto dir = FreshDataDir("first-start");
    Start("gdpr", dir);
    ads->world.LoadScene("Loading");
    ASSERT_TRUE(PressWhenReady("Agree Button", 10)) << "the consent panel asks first";
    ASSERT_TRUE(StepUntil([] { return User::instance != nullptr; }, 20))
        << "the game scene comes in once the player agreed";
    ads->world.Step(2);
    User& user = *User::instance;
    EXPECT_EQ(user.moneys, 150);
    EXPECT_TRUE(AdService::current()->HasUserConsent());

    ASSERT_TRUE(PressWhenReady("Play"));
    EXPECT_TRUE(user.gameIsRunning);
    BeatTheEnemies();
    ASSERT_TRUE(StepUntil([] { return Showing(Finish().winScreen); }, 120));
    const int reward = Finish().getMoneysReward();
    EXPECT_GT(reward, 0);
    // A normal win asks for an interstitial at once: the player waits it out and closes it.
    ASSERT_TRUE(WatchAd());
    ASSERT_TRUE(PressWhenReady("Win Button"));
    ExpectLevelReports("win", 100);
    ASSERT_TRUE(StepUntilRestarted(&user));
    EXPECT_EQ(User::instance->currentStage, 1) << "the next level";
    EXPECT_EQ(User::instance->moneys, 150 + reward);

    ads.reset();  // the program ends; what it saved is on disk
    Prefs reread(dir);
    EXPECT_EQ(Prefs::GetInt("moneys", 0), 150 + reward);
    EXPECT_EQ(Prefs::GetInt("Stage", 0), 1);
}

TEST_F(PlayLoop, TheBonusLevelPaysFiveTimesForARewardedAd) {
    const auto dir = FreshDataDir("bonus");
    Start("fill", dir);
    Prefs::SetInt("Stage", 5);  // the sixth level of the first league
    User& user = StartGame();
    ASSERT_TRUE(user.isBonusLevel()) << "stage counter " << user.currentStage;
    ASSERT_TRUE(PressWhenReady("Play"));
    BeatTheEnemies();
    ASSERT_TRUE(StepUntil([] { return Showing(Finish().winScreen); }, 120));
    ASSERT_TRUE(PressWhenReady("Bonus Button", 10));
    ASSERT_TRUE(WatchAd());
    ASSERT_TRUE(StepUntilRestarted(&user)) << "the paid offer goes on to the next level";
    const int total = UIFinish::kBonusMultiplier * UIFinish::kBonusLevelCoins;
    EXPECT_EQ(User::instance->moneys, 150 + total);

    ads.reset();
    Prefs reread(dir);
    EXPECT_EQ(Prefs::GetInt("moneys", 0), 150 + total);
}

TEST_F(PlayLoop, OneReviveForAnAdThenTheSecondStrikeFailsTheLevel) {
    Start("fill");
    Prefs::SetInt("Stage", 2);  // a stage with two enemy waypoints
    User& user = StartGame();
    ASSERT_TRUE(PressWhenReady("Play"));
    UIReviveScreen& revive = *UIManager::instance->reviveScreen;

    // Nobody aims: the first wave walks up and strikes.
    ASSERT_TRUE(PressWhenReady("Revive Button", 60)) << "the revive offer";
    ASSERT_TRUE(WatchAd());
    ASSERT_TRUE(StepUntil([&] { return user.gameIsRunning; }, 10)) << "the level goes on";
    EXPECT_EQ(revive.revivesCount, 1);

    // The next strike finds the revive used: the fail panel, without a second offer.
    ASSERT_TRUE(StepUntil([] { return Showing(Finish().failScreen); }, 120));
    EXPECT_FALSE(revive.gameObject()->activeInHierarchy() && revive.group &&
                 revive.group->alpha() > 0.5f);
    EXPECT_EQ(revive.revivesCount, 1);
    ExpectLevelReports("lose", Level::instance->ProgressPercent());
    EXPECT_EQ(std::get<int>(LastEvent("level_finish")->parameters[11].second), 1)
        << "the continue count";
    ASSERT_TRUE(PressWhenReady("Lose Button", 10));
    ASSERT_TRUE(StepUntilRestarted(&user));
    EXPECT_EQ(User::instance->currentStage, 2) << "the same level again";
}

TEST_F(PlayLoop, AdsThatFailToDisplayNeverHoldTheFinishScreen) {
    Start("fail-display");
    Prefs::SetInt("Stage", 5);
    User& user = StartGame();
    ASSERT_TRUE(PressWhenReady("Play"));
    BeatTheEnemies();
    ASSERT_TRUE(StepUntil([] { return Showing(Finish().winScreen); }, 120));
    ASSERT_TRUE(StepUntil(
        [] { return AdService::current()->rewardedState() == AdService::AdState::Ready; }, 10));

    // The rewarded ad of the offer does not show: the offer stays, the decline is usable.
    ASSERT_TRUE(PressWhenReady("Bonus Button", 10));
    ads->world.StepSeconds(1);
    EXPECT_FALSE(ADManager::isADRunning);
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_TRUE(Showing(Finish().winScreen));
    EXPECT_EQ(User::instance, &user);
    GameObject* bonus = GameObject::Find("Bonus Button");
    ASSERT_TRUE(bonus);
    auto* button = bonus->GetComponent<Selectable>();
    ASSERT_TRUE(Pressable("Bonus Button"))
        << "the offer is open again: active " << bonus->activeInHierarchy() << " interactable "
        << (button && button->IsInteractable());

    // The decline asks for an interstitial before the restart; it fails too, and the restart
    // still comes.
    ASSERT_TRUE(PressWhenReady("No Thanks", 10));
    ASSERT_TRUE(StepUntilRestarted(&user, 10));
    EXPECT_EQ(User::instance->moneys, 150 + UIFinish::kBonusLevelCoins);
}

TEST_F(PlayLoop, WithNoAdsBoughtNoInterstitialOrBannerEverShows) {
    Start("fill");
    Prefs::SetInt("Noads", 1);
    User& user = StartGame();
    ASSERT_TRUE(PressWhenReady("Play"));
    BeatTheEnemies();
    ASSERT_TRUE(StepUntil([] { return Showing(Finish().winScreen); }, 120));
    EXPECT_FALSE(AdService::current()->isShowingAd());
    ASSERT_TRUE(PressWhenReady("Win Button"));
    ASSERT_TRUE(StepUntilRestarted(&user));
    ads->world.StepSeconds(3);
    EXPECT_FALSE(AdService::current()->isBannerShowing());
    for (const std::string& event : ads->AdEvents())
        EXPECT_EQ(event.find("interstitial"), std::string::npos) << event;
    for (const std::string& event : ads->AdEvents())
        EXPECT_EQ(event.find("banner"), std::string::npos) << event;
}

}  // namespace

}  // namespace br
