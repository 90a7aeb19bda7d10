// A level of an upgrade for a rewarded ad, with the ad service in the loop: a watched ad grants
// the level and reports "upgrades" as its placement; one closed early grants nothing and gives the
// button back.

#include <gtest/gtest.h>

#include <string>

#include "ads/AdsWorld.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "progression/UIUpgradeSlot.h"
#include "progression/Upgrade.h"
#include "progression/UpgradesUI.h"
#include "ui/UIManager.h"

namespace br {
namespace {

TEST(UpgradesAd, AWatchedAdGrantsOneLevelAndAFailedOneNothing) {
    struct Case {
        const char* policy;
        int levelAfter;
        const char* result;
    };
    const Case cases[] = {
        {"fill", 1, "result: watched"},
        {"close-early", 0, "result: canceled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.policy);
        AdsWorld ads(c.policy);
        ads.MakeManager();
        Prefs::SetInt("Stage", 8);
        ads.world.LoadScene("Game");
        ads.world.Step(2);
        ASSERT_TRUE(ads.StepUntilReady());
        UpgradesUI& screen = *UIManager::instance->upgrades;
        screen.randomVideoUpgrades = {1};
        screen.Show();
        ads.world.StepSeconds(1.5);
        screen.PurchaseUpgrade(1);
        ads.StepUntil(
            [&] {
                ads.Press("Close Ad");
                return ads.AnyLineContains("video_ads_watch");
            },
            30);
        ads.world.StepSeconds(1);
        EXPECT_EQ(screen.upgrades[1]->currentLevel, c.levelAfter);
        int reported = 0;  // the analytics line of the ad's end, its placement normalised
        for (const std::string& line : ads.lines)
            reported += line.find("video_ads_watch") != std::string::npos &&
                        line.find("placement: upgrades") != std::string::npos &&
                        line.find(c.result) != std::string::npos;
        EXPECT_EQ(reported, 1);
        if (c.levelAfter == 0) {
            EXPECT_TRUE(screen.slots[1]->isAdLookActive()) << "still offered";
            EXPECT_TRUE(screen.slots[1]->button().interactable) << "the button is given back";
        } else {
            EXPECT_FALSE(screen.slots[1]->isAdLookActive()) << "the offer is used";
        }
    }
}

}  // namespace
}  // namespace br
