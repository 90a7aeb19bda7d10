// The revive offer in the real game scene: one revive per level, the network it needs, the
// seven-second time-out with the decline held back for three, and a failed ad.

#include <gtest/gtest.h>

#include "ads/ADManager.h"
#include "core/User.h"
#include "platform/object/GameObject.h"
#include "platform/services/Reachability.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "progression/UIReviveScreen.h"
#include "support/TestWorld.h"
#include "ui/UIManager.h"

namespace br {

namespace {

// Drives the game scene's own revive screen and judges it by two counters: one raised by the
// user's level-failed event, the other by the callback handed over with a strike. SetUp loads and
// starts the game, then a test strikes, moves game time forward or calls the screen's handlers
// directly, and compares the counters. They are never reset within a test, so a second strike adds
// to what the first one left.
class ReviveScreen : public ::testing::Test {
protected:
    // The order matters: the network answer is fixed before the scene loads, and the screen is
    // looked up after two frames, when the user object exists. A failed ASSERT here makes gtest
    // skip the test body, so the raw pointers are not used while null.
    void SetUp() override {
        Reachability::SetOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
        world.LoadScene("Game");
        world.Step(2);
        ASSERT_TRUE(User::instance);
        user = User::instance;
        ASSERT_TRUE(user->UIManager && user->UIManager->reviveScreen);
        screen = user->UIManager->reviveScreen.get();
        user->onGameFailed.Subscribe([this] { ++failed; });
        user->RunGame();
        world.Step();
    }
    // The override is static state that outlives the fixture, so an offline test would otherwise
    // leave later tests in the same process without a network.
    void TearDown() override { Reachability::SetOverride(std::nullopt); }

    // The fighter is struck: the game manager asks for the offer.
    void Strike() {
        user->ShowRevive([this] { ++reviveFailed; });
    }
    bool open() const { return screen->gameObject()->activeSelf(); }
    bool declineUsable() const {
        return screen->noThanksButton && screen->noThanksButton->IsInteractable();
    }

    // The world owns the loaded scene; user and screen below are plain pointers into it and must
    // not be used after it is gone.
    TestWorld world{{.systems = true}};
    User* user = nullptr;
    UIReviveScreen* screen = nullptr;
    int failed = 0;
    int reviveFailed = 0;
};

TEST_F(ReviveScreen, WithoutNetworkTheLevelFailsAtOnce) {
    Reachability::SetOverride(NetworkReachability::NotReachable);
    EXPECT_FALSE(screen->isReviveReady());
    Strike();
    EXPECT_FALSE(open());
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(reviveFailed, 1);
}

TEST_F(ReviveScreen, UnansweredItIsLostAfterSevenSecondsAndDeclineWaitsThree) {
    Strike();
    ASSERT_TRUE(open());
    // The header shows the stage counted from one: currentStage 0 reads "LEVEL 1 FAILED".
    EXPECT_EQ(screen->header->text, "LEVEL " + std::to_string(user->currentStage + 1) + " FAILED");
    // The steps bracket the three-second limit: at 2.9 s decline is still held back, at 3.1 s it
    // must work.
    world.StepSeconds(2.9);
    EXPECT_FALSE(declineUsable());
    world.StepSeconds(0.2);
    EXPECT_TRUE(declineUsable());
    world.StepSeconds(3.7);  // 6.8 s
    EXPECT_EQ(failed, 0);
    EXPECT_TRUE(open());
    world.StepSeconds(0.3);  // 7.1 s
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(reviveFailed, 1);
    // Losing the level and hiding the screen are checked apart: the counters must have moved by
    // 7.1 s, while the screen has until 7.4 s to disappear.
    world.StepSeconds(0.3);
    EXPECT_FALSE(open());
}

TEST_F(ReviveScreen, DeclineLosesTheLevelOnce) {
    Strike();
    world.StepSeconds(3.5);
    ASSERT_TRUE(declineUsable());
    screen->noThanksButton->onClick.Raise();
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(reviveFailed, 1);
    EXPECT_FALSE(declineUsable());
    // This reaches 8.5 s, past the seven-second limit, so a time-out still running after the
    // decline would raise failed to 2.
    world.StepSeconds(5);  // the time-out is gone with it
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(open());
}

TEST_F(ReviveScreen, ARevivedFighterIsCountedAndASecondDeathFailsAtOnce) {
    Strike();
    world.StepSeconds(1);
    // Calling the callback with true takes the place of a watched advertisement, so no ad manager
    // is needed here.
    screen->Revive_Callback(true);
    EXPECT_EQ(screen->revivesCount, 1);
    EXPECT_TRUE(screen->reviveSucceded);
    EXPECT_FALSE(screen->isReviveReady());
    world.StepSeconds(3);
    EXPECT_FALSE(open());
    EXPECT_TRUE(user->gameIsRunning) << "the level goes on after the revive";
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(reviveFailed, 0);

    // With the one revive spent, the failure must arrive inside this call; no frame is stepped
    // before the checks.
    Strike();
    EXPECT_FALSE(open());
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(reviveFailed, 1);
    EXPECT_EQ(screen->revivesCount, 1);
}

TEST_F(ReviveScreen, AHostagesOfferAfterTheFightersReviveRunsNoEarlierCallback) {
    Strike();
    world.StepSeconds(1);
    screen->Revive_Callback(true);
    world.StepSeconds(3);
    ASSERT_TRUE(user->gameIsRunning);
    // A null callback must be accepted, and it must replace the fighter's: a callback kept from
    // the first strike would raise reviveFailed to 1.
    user->ShowRevive(nullptr);  // a hostage dies, with the revive spent
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(reviveFailed, 0) << "the fighter's callback answered its own death only";
}

TEST_F(ReviveScreen, AFailedAdLeavesTheOfferOpenWithoutItsTimeOut) {
    Strike();
    world.StepSeconds(1);
    // An ad manager with no rewarded ad to show answers at once that none was watched.
    GameObject::Create("Ads")->AddComponent<ADManager>();
    screen->Revive_Watch();
    EXPECT_TRUE(screen->group->interactable);
    // Eleven seconds after the strike the offer is still open, so the attempt to watch ended the
    // time-out for good and the player has to decline to lose the level.
    world.StepSeconds(10);
    EXPECT_TRUE(open());
    EXPECT_EQ(failed, 0);
    ASSERT_TRUE(declineUsable());
    screen->noThanksButton->onClick.Raise();
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(reviveFailed, 1);
}

}  // namespace

}  // namespace br
