// The built-in player in the chest room of the real game scene, through the pointer and the
// local ad service: it opens chests while keys are left, takes the extra-keys ad once, and then
// declines, which closes the room.

#include <gtest/gtest.h>

#include <string>

#include "ads/AdsWorld.h"
#include "autoplay/AutoPlayer.h"
#include "core/User.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/Prefs.h"
#include "progression/UIChest.h"
#include "progression/UIChestRoom.h"
#include "ui/UIManager.h"

namespace br {
namespace {

TEST(AutoPlayChestRoom, ThePlayerOpensChestsTakesTheKeysAdOnceAndDeclines) {
    AdsWorld ads("fill");
    Prefs::SetInt("Stage", 10);
    ads.world.LoadScene("Game");
    ads.world.Step(2);
    ads.MakeManager();
    ads.StepUntilReady(5);
    UIChestRoom& room = *UIManager::instance->chestRoom;
    int closes = 0;
    room.onChestRoomClose.Subscribe([&] { ++closes; });
    AutoPlayer& player = AutoPlayer::Install(ads.world.engine(), {.printLevels = false});
    room.gameObject()->SetActive(true);
    ASSERT_TRUE(ads.StepUntil([&] { return closes > 0; }, 90))
        << "turn " << room.attempt << ", keys " << room.collectedKeys << ", offering "
        << room.offeringKeys() << ", ad asked " << room.adRequested();
    int opened = 0;
    for (const Ref<UIChest>& chest : room.chests)
        opened += chest->isDone;
    EXPECT_EQ(opened, 6) << "two turns of three keys";
    int placements = 0;
    for (const std::string& e : ads.AdEvents())
        placements += e.find("video_ads_started rewarded chest_room") == 0;
    EXPECT_EQ(placements, 1);
    EXPECT_EQ(room.attempt, 1);
    EXPECT_FALSE(player.stuck);
}

}  // namespace
}  // namespace br

namespace br {
namespace {

// The whole bonus level: won, its offer taken, then the room, then the next level.
TEST(AutoPlayChestRoom, TheBonusLevelsWinGoesThroughTheRoomToTheNextLevel) {
    AdsWorld ads("fill");
    Prefs::SetInt("Stage", 5);
    ads.world.LoadScene("Game");
    ads.world.Step(2);
    ads.MakeManager();
    ads.StepUntilReady(5);
    const User* before = User::instance;
    UIChestRoom* room = UIManager::instance->chestRoom.get();
    int closes = 0;
    room->onChestRoomClose.Subscribe([&] { ++closes; });
    AutoPlayer& player = AutoPlayer::Install(ads.world.engine(), {.printLevels = false});
    ASSERT_TRUE(ads.StepUntil([&] { return User::instance != before; }, 240))
        << "room up "
        << (UIManager::instance->chestRoom == room && room->gameObject()->activeSelf()) << ", turn "
        << room->attempt << ", keys " << room->collectedKeys << ", offering "
        << room->offeringKeys() << ", ad asked " << room->adRequested();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(User::instance->currentStage, 6);
    EXPECT_FALSE(player.stuck);
}

}  // namespace
}  // namespace br
