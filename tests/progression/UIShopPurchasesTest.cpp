// The shop's purchases and unlocks: random purchases by weight at rising prices, paid at the
// end of the pick, video items, level items turned into video items, gifts by name with the
// shop closed, the level-item progress, the affordable pages, and the unlock reports.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/prefs/Prefs.h"
#include "platform/services/AnalyticsService.h"
#include "progression/ShopRig.h"

namespace br {
namespace {

// Exercises the ways an item can be gained: a random pick for coins or an advertisement, counted
// videos, and a grant by name. A random pick runs over several frames, so those tests call
// FinishPurchase before looking at the result, while videos and grants are checked straight after
// the call. Most tests build a fresh rig, load it and then change coins, weights or levels
// directly, because loading would otherwise decide those values.
int Owned(ShopRig& rig) {
    int owned = 0;
    for (const Ref<UIShopSlot>& slot : rig.shop->GetCategorySlots(0, false))
        owned += slot->item->unlocked ? 1 : 0;
    return owned;
}

// Steps until the running purchase has completed.
bool FinishPurchase(ShopRig& rig) {
    // A purchase is over when isRunning drops. The limit makes a stuck purchase return false
    // instead of hanging the test, so callers assert on the result.
    return rig.world.StepUntil([&] { return !rig.shop->isRunning; }, 10);
}

TEST(ShopPurchase, TheLowestWeightWinsWhateverTheShuffleAndTheShuffleBreaksTies) {
    ShopRig rig;
    rig.Load();
    std::set<std::string> winners;
    // If the tie is broken evenly, one item wins all twelve rounds with a chance of 2 × (1/2)^12,
    // or 1 in 2048, so seeing both winners is nearly certain.
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        // Blaster 3, Comet 1, Pulse 1, all locked.
        const std::pair<const char*, float> weights[] = {
            {"Blaster", 3}, {"Comet", 1}, {"Pulse", 1}};
        // Locking all three again undoes the round before, so the same choice is offered each time
        // and exactly one item may be owned afterwards.
        for (const auto& [name, weight] : weights) {
            rig.Item(name).unlocked = false;
            rig.Item(name).weight = weight;
        }
        rig.shop->Buy(false, false);
        ASSERT_TRUE(rig.shop->isRunning);
        ASSERT_TRUE(FinishPurchase(rig));
        std::vector<std::string> owned;
        for (const auto& [name, weight] : weights)
            if (rig.Item(name).unlocked) owned.push_back(name);
        ASSERT_EQ(owned.size(), 1u);
        EXPECT_NE(owned[0], "Blaster");
        winners.insert(owned[0]);
    }
    EXPECT_EQ(winners.size(), 2u) << "both weight-1 items win sometimes";
}

TEST(ShopPurchase, CoinsAreTakenAtTheEndOfThePickAndThePriceStopsAtTheLastEntry) {
    ShopRig rig;
    rig.Load();
    rig.user->moneys = 2000;
    // The first page starts at index 1: 600, and stays there.
    const int expectedCoins[] = {1400, 800};
    // The wallet goes 2000, 1400, 800. Five frames into a pick it must still hold the sum from
    // before it, which is expected + 600.
    for (int expected : expectedCoins) {
        rig.shop->Buy();
        ASSERT_TRUE(rig.shop->isRunning);
        rig.world.Step(5);
        EXPECT_EQ(rig.user->moneys, expected + 600) << "nothing is paid during the pick";
        ASSERT_TRUE(FinishPurchase(rig));
        EXPECT_EQ(rig.user->moneys, expected);
    }
    // Two purchases move the index from 1 to 3, and the price there is still 600.
    EXPECT_EQ(rig.shop->categories[0].pages[0].currentPriceID, 3);
    EXPECT_EQ(rig.shop->categories[0].pages[0].GetActualPrice(), 600);
    EXPECT_TRUE(rig.Item("Comet").unlocked);
    EXPECT_TRUE(rig.Item("Pulse").unlocked);
    EXPECT_EQ(Prefs::GetString("ShopDataPrices_Blasters"), "3,0,0,");
    EXPECT_EQ(Prefs::GetInt("moneys", -1), 800) << "the wallet is saved with the purchase";
}

TEST(ShopPurchase, TooFewCoinsBuyNothing) {
    ShopRig rig;
    rig.Load();
    // One coin short of the page's price of 600, so the purchase must be turned down inside the
    // call, before any frame runs.
    rig.user->moneys = 599;
    rig.shop->Buy();
    EXPECT_FALSE(rig.shop->isRunning);
    // These frames are enough for a pick wrongly started to finish and show itself in the coins,
    // the items or the price index.
    rig.world.Step(200);
    EXPECT_EQ(rig.user->moneys, 599);
    EXPECT_FALSE(rig.Item("Comet").unlocked);
    EXPECT_FALSE(rig.Item("Pulse").unlocked);
    EXPECT_EQ(rig.shop->categories[0].pages[0].currentPriceID, 1);
}

TEST(ShopPurchase, ASkinForAnAdvertisementRaisesThePriceAndCostsNoCoins) {
    ShopRig rig;
    rig.Load();
    rig.user->moneys = 50;
    rig.shop->GetSkinForADVideo();  // no ad manager: the reward is granted at once
    ASSERT_TRUE(FinishPurchase(rig));
    EXPECT_EQ(rig.user->moneys, 50);
    // The index moves from 1 to 2 just as for a paid pick, although the 50 coins are far below the
    // price and stay untouched.
    EXPECT_EQ(rig.shop->categories[0].pages[0].currentPriceID, 2);
    // The default Blaster and the one item just picked.
    EXPECT_EQ(Owned(rig), 2);
}

TEST(ShopPurchase, CoinsForAnAdvertisementAre200) {
    ShopRig rig;
    rig.Load();
    const int before = rig.user->moneys;
    rig.shop->GetMoneysForADVideo();
    EXPECT_EQ(rig.user->moneys, before + 200);
    // No SaveData call comes before this, so the reward itself must have stored the wallet.
    EXPECT_EQ(Prefs::GetInt("moneys", -1), before + 200);
}

// The stored videos text, and how many more advertisements are needed after loading it.
struct VideoCase {
    const char* stored;
    int adsToUnlock;
};

TEST(ShopVideoItems, AnItemUnlocksAndIsSelectedWhenItsAdvertisementsReachOrPassTheCount) {
    // The item needs three views: 3 - 0 = 3 and 3 - 2 = 1. A stored 5 is already past the count,
    // yet loading leaves the item locked and the next advertisement unlocks it.
    const VideoCase cases[] = {{"", 3}, {"B&2,", 1}, {"B&5,", 1}};
    for (const VideoCase& c : cases) {
        SCOPED_TRACE(c.stored);
        ShopRig rig;
        Prefs::SetString("ShopDataVideosWatched_Blasters", c.stored);
        rig.Load();
        // Watches all but the last advertisement, so the item can be checked as still locked just
        // before it unlocks. With a stored count of 2 or 5 the loop does nothing.
        for (int ad = 1; ad < c.adsToUnlock; ++ad)
            rig.shop->WatchItemVideo(rig.Slot("B"));
        EXPECT_FALSE(rig.Item("B").unlocked);
        rig.shop->WatchItemVideo(rig.Slot("B"));
        EXPECT_TRUE(rig.Item("B").unlocked);
        EXPECT_EQ(rig.shop->categories[0].selectedItem, "B");
    }
}

TEST(ShopLevelItems, ALevelItemDueAtOrBeforeTheLoadedStageNeedsOneAdvertisement) {
    for (int stage : {9, 10, 11}) {
        SCOPED_TRACE(stage);
        ShopRig rig;
        rig.Load(stage);
        UIShopItem& dragon = rig.Item("Dragon");  // due at 10
        // The two flags are exclusive and swap at the due stage: at 9 the item still waits for its
        // level, at 10 and 11 it is a video item.
        EXPECT_EQ(dragon.onlyForVideo, stage >= 10);
        EXPECT_EQ(dragon.onlyForPassedLevel, stage < 10);
        if (stage < 10) continue;
        EXPECT_EQ(dragon.requiredWatchedVideos, 1);
        rig.shop->WatchItemVideo(rig.Slot("Dragon"));
        EXPECT_TRUE(dragon.unlocked);
    }
}

// The levels and the owned flag are set on the two level items; the last two fields are the
// expected share already reached and the share one stage adds.
struct ProgressCase {
    const char* what;
    int skullLevel;
    bool skullOwned;
    int dragonLevel;
    int stage;
    float progress, perStage;
};

TEST(ShopLevelItems, TheProgressTowardsTheNextLevelItem) {
    // The progress leaves out the current stage's own step. From level 5 to 12 is 7 levels, so
    // stage 9 gives (9 - 1 - 5) / 7 = 3/7, and each stage adds 1/7. With nothing done, stage 3
    // gives (3 - 1) / 5 = 2/5. Stage 40 is capped at 1. Two items due at the same level leave a
    // span of 0, which counts as a single step instead of being divided by.
    const ProgressCase cases[] = {
        {"done up to 5, next at 12, stage 9", 5, true, 12, 9, 3.0f / 7, 1.0f / 7},
        {"nothing done: measured from level 0", 5, false, 12, 3, 2.0f / 5, 1.0f / 5},
        {"past the next level: full", 5, true, 12, 40, 1, 1.0f / 7},
        {"the next item due with the last one done: one step", 5, true, 5, 9, 0, 1},
    };
    for (const ProgressCase& c : cases) {
        SCOPED_TRACE(c.what);
        ShopRig rig;
        rig.Load();
        // Set after loading, so that these levels are not compared with the loaded stage and the
        // items stay level items.
        rig.Item("Skull").requiredLevelToPass = c.skullLevel;
        rig.Item("Skull").unlocked = c.skullOwned;
        rig.Item("Dragon").requiredLevelToPass = c.dragonLevel;
        const auto info = rig.shop->GetProgressInfoForCurrentLockedItem(c.stage);
        ASSERT_TRUE(info);
        // The target is the level item not yet owned: Dragon once Skull is owned, otherwise Skull.
        EXPECT_EQ(info->levelItemSlot, rig.Slot(c.skullOwned ? "Dragon" : "Skull"));
        EXPECT_FLOAT_EQ(info->currentProgress, c.progress);
        EXPECT_FLOAT_EQ(info->progressToAddPerStage, c.perStage);
    }

    ShopRig rig;
    rig.Load(20);  // both level items have turned into video items, which count as done
    EXPECT_FALSE(rig.shop->GetProgressInfoForCurrentLockedItem(21));
}

TEST(ShopGifts, AGrantByNameWithTheShopClosedKeepsEveryOtherOwnedList) {
    ShopRig rig;
    Prefs::SetString("ShopData_Blasters", "Blaster,Comet,");
    rig.Load();
    // The grant must work while the shop object is inactive, and its save must not lose the owned
    // list of the category it did not touch.
    rig.shop->gameObject()->SetActive(false);
    rig.shop->BuyInstant("Pebble", true, "level passed");
    EXPECT_EQ(Prefs::GetString("ShopData_Blasters"), "Blaster,Comet,");
    EXPECT_EQ(Prefs::GetString("ShopData_Shells"), "Ball,Pebble,");
    EXPECT_EQ(Prefs::GetString("SelectedShopSkin_Shells"), "Pebble");
}

TEST(ShopPages, APageIsAffordableWhenItsPriceIsBelowTheCoinsAndItHasSomethingToBuy) {
    // The comparison is strict: 300 coins do not count a page priced 300, but 301 do. Likewise 601
    // passes the price of 600 and 2501 that of 2500.
    const std::pair<int, int> coinsToPages[] = {{300, 0}, {301, 1}, {601, 2}, {2501, 3}};
    for (const auto& [coins, pages] : coinsToPages) {
        SCOPED_TRACE(coins);
        ShopRig rig;
        rig.Load();
        rig.user->moneys = coins;
        EXPECT_EQ(rig.shop->GetAvailablePages(), pages);
    }
    ShopRig rig;
    rig.Load();
    // Enough coins for all the pages, so that the count can fall from 3 to 2 just because one has
    // been emptied.
    rig.user->moneys = 100000;
    for (const char* name : {"Pebble", "Marble"})
        rig.shop->BuyInstant(name, false, "random_ads");
    EXPECT_EQ(rig.shop->GetAvailablePages(), 2) << "a page with nothing left is not counted";
}

TEST(ShopReports, EveryUnlockIsReportedWithItsNormalisedUnlockType) {
    ShopRig rig;
    // Installed before the shop loads, so that reports made from loading onwards are recorded.
    AnalyticsService& analytics = AnalyticsService::Install(rig.world.engine(), {});
    rig.Load(0);
    rig.user->moneys = 5000;
    rig.shop->Buy();
    ASSERT_TRUE(FinishPurchase(rig));
    rig.shop->GetSkinForADVideo();
    ASSERT_TRUE(FinishPurchase(rig));
    // Three advertisements but one unlock, so B must appear once in the reports.
    for (int i = 0; i < 3; ++i)
        rig.shop->WatchItemVideo(rig.Slot("B"));
    rig.shop->BuyInstant("Skull", true, "level passed");
    rig.shop->BuyInstant("Pebble", true, "levelPassed_ads");

    std::vector<std::string> reported;
    for (const AnalyticsService::Record& r : analytics.recorded()) {
        if (r.name != "skin_unlock") continue;
        std::string line;
        // The parameter values are joined with spaces in their stored order, which makes the order
        // part of what is checked; std::get would throw if a value were not text.
        for (const auto& [key, value] : r.parameters)
            line += (line.empty() ? "" : " ") + std::get<std::string>(value);
        reported.push_back(line);
    }
    // Names and unlock types are reported in lower case with underscores for spaces: "level
    // passed" becomes "level_passed" and "levelPassed_ads" becomes "levelpassed_ads".
    const std::vector<std::string> expected = {
        "weapon_skin comet blasters random_currency", "weapon_skin pulse blasters random_ads",
        "weapon_skin b blasters specific_ads",        "weapon_skin skull shells level_passed",
        "weapon_skin pebble shells levelpassed_ads",
    };
    EXPECT_EQ(reported, expected);
}

}  // namespace
}  // namespace br
