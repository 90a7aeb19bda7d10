// The chest room of the real game scene: reached after a win that earns a league key, played
// through the pointer and the local ad service. Taps that must do nothing, the best treasure's
// turns, a room with no skin to give, rubies paid, saved and flown to the counter, the two
// extra-keys ads, and the close that restarts the level.

#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <string>

#include "ads/AdsWorld.h"
#include "core/User.h"
#include "platform/input/InputSystem.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/UIBoosters.h"
#include "progression/UIChest.h"
#include "progression/UIChestRoom.h"
#include "progression/UIFinish.h"
#include "progression/UILeaguesProgress.h"
#include "progression/UIShop.h"
#include "progression/UIShopItem.h"
#include "progression/UIShopSlot.h"
#include "ui/UIEffects.h"
#include "ui/UIManager.h"
#include "ui/UIPerfectButton.h"

namespace br {
namespace {

// The game scene at a chosen stage counter, with the ad service in the behaviour a case asks.
class ChestScene {
public:
    // The `ads` member is built before this body runs, and the preferences are written before the
    // scene loads, so the scene starts with them in place. The manager is made only once the scene
    // is there. Whether an ad became ready within 5 s is not checked here, so a case that needs
    // one notices by itself.
    explicit ChestScene(int stage, const std::string& policy = "fill") : ads(policy) {
        Prefs::SetInt("Stage", stage);
        // This stage's boosters offer was answered: it would open over the room.
        Prefs::SetInt(UIBoosters::kShownKey, stage);
        ads.world.LoadScene("Game");
        ads.world.Step(2);
        ads.MakeManager();
        ads.StepUntilReady(5);
    }

    // Looked up at each call and not stored: a restart loads the scene again, and a reference a
    // case took earlier belongs to the scene before it.
    UIChestRoom& room() { return *UIManager::instance->chestRoom; }
    UIChest& chest(int i) { return *room().chests[size_t(i)]; }

    // Opens the room as the finish screen does, and waits until its chests may be opened.
    void Open() {
        // Subscribed before the room is activated, so its close is counted in `closes`. Call Open
        // once per scene, because a second call would add a second subscription.
        room().onChestRoomClose.Subscribe([this] { ++closes; });
        room().gameObject()->SetActive(true);
        // A failed ASSERT returns from this helper only; the calling case carries on with its next
        // line.
        ASSERT_TRUE(ads.StepUntil([&] { return room().ready; }, 2));
        ads.world.StepSeconds(0.3);  // the chests have popped in
    }

    // Presses and releases the pointer over the centre of `object`.
    void Tap(const GameObject& object) {
        const auto* rect = object.GetComponent<RectTransform>();
        glm::vec3 corners[4];
        ASSERT_TRUE(rect && rect->GetWorldCorners(corners));
        // Corners 0 and 2 lie on a diagonal, so their mean is the centre: (100, 200) and (300,
        // 260) give (200, 230).
        const glm::vec2 centre = glm::vec2(corners[0] + corners[2]) * 0.5f;
        // Press and release are pushed in separate frames, so each tap also moves the game on by
        // two frames. Cases that measure time count from there.
        InputSystem::Get().Push(PointerEvent{PointerEvent::Kind::Down, centre});
        ads.world.Step();
        InputSystem::Get().Push(PointerEvent{PointerEvent::Kind::Up, centre});
        ads.world.Step();
    }

    // Opens chest `i` once a won skin's popup (which covers the chests) has gone, and lets its
    // prize be paid.
    void OpenAndPay(int i) {
        // The wait's result is dropped: if the popup is still up after 5 s the tap is made anyway,
        // and the `isDone` check below reports the failure with the chest's number.
        ads.StepUntil([&] { return !room().treasurePopupGroup->gameObject()->activeSelf(); }, 5);
        Tap(*chest(i).gameObject());
        EXPECT_TRUE(chest(i).isDone) << "chest " << i;
        // A prize is paid 2 s after the tap, so 2.2 s leaves it paid when this returns.
        ads.world.StepSeconds(2.2);
    }

    // Watches the extra-keys ad to its end, closing its panel as a player does.
    bool WatchKeysAd() {
        if (!ads.StepUntil([&] { return room().offeringKeys(); }, 4)) return false;
        ads.world.StepSeconds(0.6);
        Tap(*room().GetKeyAD->gameObject());
        // No ad is on screen before the ad starts either, so `isShowingAd` alone would end the
        // wait too early. The request must also be settled and the keys back at a full turn's
        // number.
        return ads.StepUntil(
            [&] {
                ads.Press("Close Ad");
                return !AdService::Get().isShowingAd() && !room().adRequested() &&
                       room().collectedKeys == UIChestRoom::kKeysPerTurn;
            },
            30);
    }

    // Steps `seconds`, closing every interstitial that shows meanwhile.
    void CloseAdsFor(double seconds) {
        // The condition returns false each time, so this runs for the whole of `seconds`; it is a
        // timed wait and not a search for a state.
        ads.StepUntil(
            [&] {
                ads.Press("Close Ad");
                return false;
            },
            seconds);
    }

    int Placements(const std::string& placement) const {
        int n = 0;
        // Only events that begin with this text count, each adding one. With "chest_room", an
        // event "video_ads_started rewarded chest_room start" matches, and one that merely
        // contains the words further on does not.
        for (const std::string& e : ads.AdEvents())
            n += e.find("video_ads_started rewarded " + placement) == 0;
        return n;
    }

    // No weapon skin is owned: the room finds no best treasure.
    void LockEveryWeapon() {
        for (const Ref<UIShopSlot>& slot : UIManager::instance->shop->GetCategorySlots(0, false))
            slot->item->unlocked = false;
    }

    int rubies() const { return User::instance->secondoryMoneys; }

    AdsWorld ads;
    // Closes heard since Open. It stays 0 in a case that reaches the room without calling Open.
    int closes = 0;
};

TEST(UIChestRoom, TapsBeforeReadyWithoutAKeyAndTwiceDoNothing) {
    ChestScene scene(5);
    UIChestRoom& room = scene.room();
    // Activated directly, because Open would wait until the room is ready and this case needs the
    // time before that.
    room.gameObject()->SetActive(true);
    ASSERT_EQ(room.chests.size(), size_t(UIChestRoom::kChests));
    scene.ads.world.StepSeconds(0.9);
    scene.Tap(*scene.chest(0).gameObject());
    EXPECT_FALSE(scene.chest(0).isDone) << "before the room is ready";
    EXPECT_EQ(room.collectedKeys, 3);

    scene.ads.world.StepSeconds(1.0);
    ASSERT_TRUE(room.ready);
    scene.Tap(*scene.chest(0).gameObject());
    EXPECT_TRUE(scene.chest(0).isDone);
    EXPECT_EQ(room.collectedKeys, 2);
    // The keys run 3, 2, then still 2 after this repeated tap. Chests 1 and 2 take the last two,
    // which leaves none for chest 3 below.
    scene.Tap(*scene.chest(0).gameObject());
    EXPECT_EQ(room.collectedKeys, 2) << "an open chest is opened once";

    scene.OpenAndPay(1);
    scene.OpenAndPay(2);
    ASSERT_EQ(room.collectedKeys, 0);
    scene.Tap(*scene.chest(3).gameObject());
    EXPECT_FALSE(scene.chest(3).isDone) << "without a key";
}

TEST(UIChestRoom, BeforeStageNineTheFirstTurnEndsWithTheBestTreasure) {
    ChestScene scene(5);
    scene.Open();
    UIChestRoom& room = scene.room();
    ASSERT_TRUE(room.bestTreasure) << "the default weapon is owned";
    EXPECT_TRUE(room.bestTreasureIcon->gameObject()->activeSelf());
    EXPECT_FALSE(room.bestRubies->gameObject()->activeSelf());
    int given = 0;
    for (int i = 0; i < 3; ++i) {
        // Which of the three chests gives the skin is left open, so the flag is compared before
        // and after each one to find the chest that turned it on.
        const bool before = room.bestRewardDone;
        scene.OpenAndPay(i);
        if (room.bestRewardDone && !before) {
            ++given;
            EXPECT_FALSE(scene.chest(i).goldText->gameObject()->activeSelf()) << "a skin's picture";
            EXPECT_EQ(scene.chest(i).goldIcon->sprite, room.bestTreasure->item->unlockedIcon);
        }
    }
    EXPECT_EQ(given, 1) << "by the third chest at the latest, and once";
    EXPECT_TRUE(room.bestTreasure->item->unlocked);
}

TEST(UIChestRoom, TheLastTurnsFirstChestGivesTheBestTreasure) {
    ChestScene scene(10);
    scene.Open();
    UIChestRoom& room = scene.room();
    ASSERT_TRUE(room.bestTreasure);
    // Set by hand after the room has opened, which reaches the last turn without playing two turns
    // and watching two ads.
    room.attempt = UIChestRoom::kLastTurn;
    scene.OpenAndPay(4);
    EXPECT_TRUE(room.bestRewardDone);
    EXPECT_EQ(scene.chest(4).chestTreasure.count, 0) << "the skin, not rubies";
    // This check falls about 2.7 s after the tap, counting the 2.2 s in OpenAndPay, and the next
    // one about 5.7 s after it, past the popup's 2.5 s.
    scene.ads.world.StepSeconds(0.5);
    EXPECT_TRUE(room.treasurePopupGroup->gameObject()->activeSelf()) << "the won skin's popup";
    scene.ads.world.StepSeconds(3.0);
    EXPECT_FALSE(room.treasurePopupGroup->gameObject()->activeSelf()) << "closed after 2.5 s";
}

TEST(UIChestRoom, WithNoSkinToGiveEveryChestGivesRubiesSavedAndFlownToTheCounter) {
    ChestScene scene(5);
    // Done before the room opens, so that it finds no owned weapon when it looks for its best
    // treasure.
    scene.LockEveryWeapon();
    scene.Open();
    UIChestRoom& room = scene.room();
    EXPECT_FALSE(room.bestTreasure);
    EXPECT_TRUE(room.bestRubies->gameObject()->activeSelf());
    room.attempt = UIChestRoom::kLastTurn;  // the turn that always wants the best treasure
    const int before = scene.rubies();
    scene.Tap(*scene.chest(0).gameObject());
    const int count = scene.chest(0).chestTreasure.count;
    EXPECT_GE(count, 5);
    EXPECT_LE(count, 50);
    EXPECT_EQ(scene.chest(0).goldText->text, std::to_string(count));
    // 1.9 s and then 0.2 s more put one check on each side of the 2 s payment, so a payment that
    // is early or late by more than about 0.1 s fails.
    scene.ads.world.StepSeconds(1.9);
    EXPECT_EQ(scene.rubies(), before) << "paid 2 s after the tap";
    scene.ads.world.StepSeconds(0.2);
    EXPECT_EQ(scene.rubies(), before + count);
    // The default of -1 cannot be mistaken for a balance, so a value that was not written shows up
    // as such.
    EXPECT_EQ(Prefs::GetInt("secondoryMoneys", -1), before + count) << "saved in that frame";
    int flying = 0;
    // An entry may be null or inactive; only icons that are active at this moment are counted.
    for (const Ref<Image>& icon : UIEffects::instance->flyingIcons())
        flying += icon && icon->gameObject()->activeSelf();
    EXPECT_GT(flying, 0) << "rubies fly to the counter";
    scene.ads.world.StepSeconds(0.4);
    EXPECT_EQ(scene.chest(0).goldText->text, "0") << "the chest's text counts down";

    for (int i = 1; i < 3; ++i) {
        scene.OpenAndPay(i);
        ASSERT_TRUE(scene.chest(i).isDone) << "chest " << i;
        EXPECT_GE(scene.chest(i).chestTreasure.count, 5);
    }
    EXPECT_FALSE(room.bestRewardDone);
    // The exact sum of the three prizes also catches a prize that is paid twice or left out.
    EXPECT_EQ(scene.rubies(), before + count + scene.chest(1).chestTreasure.count +
                                  scene.chest(2).chestTreasure.count);
}

TEST(UIChestRoom, TwoExtraKeysAdsThenTheRoomClosesAndTheLevelRestarts) {
    ChestScene scene(10);
    scene.Open();
    UIChestRoom& room = scene.room();
    // Kept only to compare addresses: a restart creates a new User, so a changed pointer means the
    // scene was loaded again.
    const User* before = User::instance;
    int chest = 0;
    for (int turn = 0; turn < 3; ++turn) {
        SCOPED_TRACE(turn);
        EXPECT_EQ(room.attempt, turn);
        // `chest` runs on across the turns, 0 to 2, 3 to 5 and 6 to 8, since chests opened in an
        // earlier turn stay open. Ads come after the first two turns only, hence two placements
        // below.
        for (int k = 0; k < 3; ++k)
            scene.OpenAndPay(chest++);
        if (turn < 2) {
            ASSERT_TRUE(scene.WatchKeysAd());
        }
    }
    EXPECT_EQ(scene.Placements("chest_room"), 2);
    EXPECT_TRUE(room.bestRewardDone) << "the last turn gives it at the latest";
    ASSERT_TRUE(scene.ads.StepUntil([&] { return scene.closes == 1; }, 5)) << "closes by itself";
    EXPECT_EQ(User::instance->collectedKeys, 0);
    EXPECT_FALSE(room.offeringKeys());
    // Gives the room time to go inactive after its close event, and gives a second event the
    // chance to show in `closes`.
    scene.ads.world.StepSeconds(1.5);
    EXPECT_FALSE(room.gameObject()->activeSelf());
    EXPECT_EQ(scene.closes, 1);
    EXPECT_EQ(User::instance, before) << "nothing restarts a room opened by hand";
}

TEST(UIChestRoom, ResetKeepsTheExtraKeysButtonAwayMidTurn) {
    ChestScene scene(10);
    scene.Open();
    UIChestRoom& room = scene.room();
    for (int i = 0; i < 3; ++i)
        scene.OpenAndPay(i);
    ASSERT_TRUE(scene.ads.StepUntil([&] { return room.GetKeyAD->isPlaying; }, 4));
    room.Reset();
    // Stepping on after the Reset shows that nothing still under way brings the button back.
    scene.ads.world.StepSeconds(2.0);
    EXPECT_FALSE(room.GetKeyAD->isPlaying);
    EXPECT_NEAR(room.GetKeyAD->transform()->localScale().x, 0, 1e-4);
}

TEST(UIChestRoom, TheDeclineComesAfterThreeSecondsAndClosesTheRoomOnce) {
    ChestScene scene(10);
    scene.Open();
    UIChestRoom& room = scene.room();
    Button& decline = *room.noThanksButton();
    EXPECT_FALSE(decline.IsInteractable()) << "hidden during the turn";
    for (int i = 0; i < 3; ++i)
        scene.OpenAndPay(i);
    ASSERT_TRUE(scene.ads.StepUntil([&] { return room.offeringKeys(); }, 4));
    // 2.5 s after the offer the decline must still be locked; 1.2 s later, at 3.7 s, it is past
    // the three seconds and must answer.
    scene.ads.world.StepSeconds(2.5);
    EXPECT_FALSE(decline.IsInteractable());
    scene.ads.world.StepSeconds(1.2);
    ASSERT_TRUE(decline.IsInteractable());
    scene.Tap(*decline.gameObject());
    // The second tap lands while the room is already closing and must not raise another close.
    scene.Tap(*decline.gameObject());
    scene.ads.world.StepSeconds(1.5);
    EXPECT_EQ(scene.closes, 1);
    EXPECT_EQ(scene.Placements("chest_room"), 0);
}

// The whole way: the finish screen of a key-earning win opens the room, and its close restarts.
TEST(UIChestRoom, AKeyWinGoesThroughTheRoomAndItsCloseRestarts) {
    struct Case {
        int stage;
        bool opens;
    };
    // Stages 5 and 10 earn a key and lead to the room; stage 3 earns none, so its win restarts
    // straight away.
    for (const Case c : {Case{5, true}, Case{10, true}, Case{3, false}}) {
        SCOPED_TRACE(c.stage);
        ChestScene scene(c.stage);
        UIFinish& finish = *UIManager::instance->finishModule;
        EXPECT_EQ(UIManager::instance->leaguesProgress->isKeyLevel(), c.opens);
        const User* before = User::instance;
        finish.FinishMenu();
        // Long enough for the decline of a bonus win, which is locked for the first 4 s, while any
        // interstitial is closed on the way.
        scene.CloseAdsFor(4.8);
        // A bonus win hides the win button and is left through its decline instead.
        if (finish.isBonus())
            finish.noThanks->onClick.Raise();
        else
            finish.winButton->onClick.Raise();
        scene.CloseAdsFor(1.0);
        if (!c.opens) {
            EXPECT_TRUE(scene.ads.StepUntil([&] { return User::instance != before; }, 5));
            continue;
        }
        // An interstitial may still come up between the finish screen and the room, so closing
        // goes on until the chests can be opened.
        ASSERT_TRUE(scene.ads.StepUntil(
            [&] {
                scene.ads.Press("Close Ad");
                return scene.room().ready;
            },
            10));
        EXPECT_EQ(User::instance, before) << "the room waits for the player";
        for (int i = 0; i < 3; ++i)
            scene.OpenAndPay(i);
        ASSERT_TRUE(scene.ads.StepUntil([&] { return scene.room().offeringKeys(); }, 4));
        // The decline answers only 3 s after the keys offer appears; a tap before that would leave
        // the room open.
        scene.ads.world.StepSeconds(3.2);
        scene.Tap(*scene.room().noThanksButton()->gameObject());
        EXPECT_TRUE(scene.ads.StepUntil([&] { return User::instance != before; }, 4));
    }
}

}  // namespace
}  // namespace br
