// The built-in player and its finger against the real game scene, headless: everything they do
// goes through the pointer, so what they achieve is what a person's finger would.

#include <gtest/gtest.h>

#include "autoplay/AutoPlayer.h"
#include "autoplay/Finger.h"
#include "core/User.h"
#include "level/Level.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/Reachability.h"
#include "platform/time/Time.h"
#include "platform/ui/RectTransform.h"
#include "progression/UIShop.h"
#include "support/TestWorld.h"
#include "ui/UIEffects.h"
#include "ui/UIManager.h"

namespace br {
namespace {

class AutoPlay : public ::testing::Test {
protected:
    void SetUp() override {
        world.LoadScene("Game");
        world.Step(2);
        ASSERT_TRUE(User::instance);
    }

    template <class Pred>
    bool StepUntil(Pred done, double seconds) {
        return world.StepUntil(done, seconds);
    }

    TestWorld world{{.systems = true}};
};

TEST_F(AutoPlay, FingerPressesPlayThroughThePointer) {
    GameObject* play = GameObject::Find("Play");
    ASSERT_TRUE(play);
    ASSERT_TRUE(Finger::ScreenCentre(*play));
    // The start menu fades in; a press lands once it shows.
    world.StepSeconds(1);
    EXPECT_TRUE(Finger::Reaches(*play, *Finger::ScreenCentre(*play)));
    EXPECT_FALSE(User::instance->gameIsRunning);

    Finger finger;
    ASSERT_TRUE(finger.Tap(*play));
    world.Step(3);
    EXPECT_TRUE(User::instance->gameIsRunning);
    EXPECT_FALSE(finger.held());
}

TEST_F(AutoPlay, PlayerStartsTheRunAndItsBeamKills) {
    AutoPlayer& player = AutoPlayer::Install(world.engine(), {.printLevels = false});
    ASSERT_TRUE(StepUntil([] { return User::instance->gameIsRunning; }, 5))
        << "the player presses Play within a few seconds";
    ASSERT_TRUE(Level::instance);
    EXPECT_TRUE(
        StepUntil([] { return Level::instance && Level::instance->countKillEnemy > 0; }, 60))
        << "the aim reaches the enemies and the beam beats one";
    EXPECT_FALSE(player.stuck);
}

// With coins enough the start menu's shop marker pulses: the player opens the shop, buys with
// coins, waits for the pick, turns a page with a drag, leaves by the exit button and plays.
TEST(AutoPlayShop, ThePlayerVisitsTheShopWhenItsMarkerPulses) {
    TestWorld world{{.systems = true}};
    Prefs::SetInt("moneys", 5000);
    world.LoadScene("Game");
    world.Step(2);
    GameObject::Create("Effects")->AddComponent<UIEffects>();
    UIShop& shop = *UIManager::instance->shop;
    ASSERT_TRUE(shop.shopButtonMarker->gameObject()->activeSelf());

    AutoPlayer& player = AutoPlayer::Install(world.engine(), {.printLevels = false});
    bool sawPick = false;
    ASSERT_TRUE(world.StepUntil(
        [&] {
            sawPick = sawPick || shop.isRunning;
            return User::instance->gameIsRunning;
        },
        30));
    EXPECT_TRUE(sawPick) << "a purchase was animated";
    EXPECT_LT(User::instance->moneys, 5000);
    EXPECT_NE(Prefs::GetString("ShopData_Blasters", ""), "Blaster,") << "a second blaster is owned";
    EXPECT_EQ(shop.currentPage, 1) << "a page was turned";
    EXPECT_FALSE(shop.gameObject()->activeSelf());
    EXPECT_FALSE(player.stuck);
}

}  // namespace
}  // namespace br

namespace br {
namespace {

// The built-in player wins a stage of each look the campaign shows: the first league's, the
// desert's, a bonus stage's and the third league's.
TEST(AutoPlayLocations, TheBuiltInPlayerWinsAStageOfEachLocation) {
    struct Case {
        int stageCounter;
        const char* where;
    };
    const Case cases[] = {{0, "Classic"}, {11, "Desert"}, {16, "a bonus stage"}, {22, "League 3"}};
    Reachability::SetOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    for (const Case& c : cases) {
        TestWorld world{{.systems = true}};
        Prefs::SetInt("Stage", c.stageCounter);
        world.LoadScene("Game");
        world.Step(2);
        ASSERT_TRUE(User::instance) << c.where;
        AutoPlayer& player = AutoPlayer::Install(world.engine(), {.printLevels = false});
        world.StepUntil([&] { return player.levelsEnded > 0; }, 150);
        EXPECT_EQ(player.wins, 1) << c.where << ": " << player.stuckReason;
        EXPECT_FALSE(player.stuck) << c.where;
    }
    Reachability::SetOverride(std::nullopt);
}

}  // namespace
}  // namespace br
