// The shop's rewarded advertisements through the real ad manager: coins and random skins on the
// "shop" placement, video items on "Shop_Epic_Category", each reward paid once.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ADManager.h"
#include "ads/AdsWorld.h"
#include "core/User.h"
#include "platform/object/GameObject.h"
#include "progression/UIShop.h"

namespace br {
namespace {

// Plays rewarded advertisements to their end and checks both the wallet and the advertisement
// events they leave. The ad manager must be ready before the shop asks for a reward, and again
// before the second request. A full event text is matched, so a reward reported on the wrong
// placement does not count.
bool HasEvent(const std::vector<std::string>& events, const std::string& event) {
    for (const std::string& e : events)
        if (e == event) return true;
    return false;
}

TEST(ShopAds, CoinsForAnAdvertisementAndVideoItemsUseTheirPlacementsAndPayOnce) {
    AdsWorld ads("fill");
    ads.MakeManager();
    ASSERT_TRUE(ads.StepUntilReady());
    User& user = *GameObject::Create("Game Manager")->AddComponent<User>();
    UIShop& shop = *GameObject::Create("Shop")->AddComponent<UIShop>();

    const int before = user.moneys;
    // Remembering the event count limits the later search to events of this advertisement; it is
    // taken afresh before the second one.
    size_t from = ads.eventCount();
    shop.GetMoneysForADVideo();
    // The close button is pressed on every poll, since the moment it appears is not known; the
    // wait ends as soon as the wallet changes.
    ASSERT_TRUE(ads.StepUntil(
        [&] {
            ads.Press("Close Ad");
            return user.moneys != before;
        },
        30));
    // The extra three seconds give a second payment time to show: the wallet must have grown by
    // exactly 200, not 400.
    ads.world.StepSeconds(3);
    EXPECT_EQ(user.moneys, before + 200);
    EXPECT_TRUE(HasEvent(ads.AdEvents(from), "video_ads_watch rewarded shop watched"));

    ASSERT_TRUE(ads.StepUntilReady());
    from = ads.eventCount();
    // With no slot given, the test looks just at the placement reported and at the coins, which a
    // video item must leave alone.
    shop.WatchItemVideo(nullptr);
    ads.StepUntil(
        [&] {
            ads.Press("Close Ad");
            return HasEvent(ads.AdEvents(from),
                            "video_ads_watch rewarded shop_epic_category watched");
        },
        30);
    EXPECT_TRUE(
        HasEvent(ads.AdEvents(from), "video_ads_watch rewarded shop_epic_category watched"));
    EXPECT_EQ(user.moneys, before + 200);
}

}  // namespace
}  // namespace br
