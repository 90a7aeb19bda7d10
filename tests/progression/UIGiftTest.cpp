// The gift screens of the real finish screen, opened through the pointer and the local ad
// service: the ad on "gift", the reveal and its one close, the decline, a refused ad, the taps
// that come too late, and the coin gift.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "ads/AdsWorld.h"
#include "core/User.h"
#include "platform/anim/Animator.h"
#include "platform/object/GameObject.h"
#include "platform/object/Layers.h"
#include "platform/object/Transform.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Instantiate.h"
#include "platform/services/AdService.h"
#include "platform/services/AnalyticsService.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/UIExposedGift.h"
#include "progression/UIFinish.h"
#include "progression/UIShop.h"
#include "progression/UIShopItem.h"
#include "progression/UIShopSlot.h"
#include "progression/UISkinProgress.h"
#include "ui/UIManager.h"
#include "ui/UIPerfectButton.h"

namespace br {
namespace {

// The game scene's gift screen with the ad service in the behaviour a case asks for, and a
// level skin to give.
class GiftScene {
public:
    // The scene needs two frames before the ad manager is made, and the wait for the ads is capped
    // at 5 s. Its result is not checked here, so the setup goes on even under a policy that never
    // gets ready.
    explicit GiftScene(const std::string& policy) : ads(policy) {
        ads.world.LoadScene("Game");
        ads.world.Step(2);
        ads.MakeManager();
        ads.StepUntilReady(5);
        skin->onlyForPassedLevel = true;
        // The gift opens inside the finish screen, which has faded itself out by then.
        UIFinish& finish = *UIManager::instance->finishModule;
        // A gift under an inactive parent could not be active in the hierarchy, which the cases
        // check, so the finish object is switched on and only its canvas is made invisible and
        // deaf to taps.
        finish.gameObject()->SetActive(true);
        finish.canvas->SetAlpha(0);
        finish.canvas->interactable = false;
    }

    // Goes through the current UIManager at each call. A reference kept by a case belongs to the
    // manager of that moment, which matters in cases where the level restarts.
    UIExposedGift& gift() { return *UIManager::instance->finishModule->skinScreen; }

    // Subscribes before enabling, so no close can slip by uncounted. Each call adds one more
    // subscription: opening the same screen twice through here would count each of its closes
    // twice.
    void Open(UIGift& screen, Ref<ISkin> reward) {
        screen.onGiftClose.Subscribe([this] { ++closes; });
        screen.EnableGift(reward);
    }

    // Watches the ad to its end, closing its panel as a player does.
    bool WatchAd(UIGift& screen) {
        // The second name is tried only when the first press fails. It serves the gift from
        // MakeCoinGift, whose button is renamed and so is not found under the authored name.
        if (!ads.Press("Gift Ad Button") && !ads.Press(screen.adButton->gameObject()->name))
            return false;
        // The condition does work as well as test: every time it is evaluated it tries to close
        // the ad panel. It holds only when the service shows no ad and the screen has dropped its
        // request, and gives false after 30 s without that.
        return ads.StepUntil(
            [&] {
                ads.Press("Close Ad");
                return !AdService::Get().isShowingAd() && !screen.adRequested();
            },
            30);
    }

    // Counts rewarded ads started for a placement among the events from index `from` on. A case
    // passes the event count it took earlier to leave out older ads. The match is on the start of
    // the event, so text after the placement does not matter.
    int Placements(const std::string& placement, size_t from = 0) const {
        int n = 0;
        for (const std::string& e : ads.AdEvents(from))
            n += e.find("video_ads_started rewarded " + placement) == 0;
        return n;
    }

    AdsWorld ads;
    // A bare item made here, not one from the shop. Cases hand the gift its raw pointer, so the
    // item is kept alive by this member for as long as the scene object lives.
    std::shared_ptr<UIShopItem> skin = std::make_shared<UIShopItem>();
    int closes = 0;
};

TEST(UIExposedGift, TheSkinShowsFromTheStartAndAWatchedAdRevealsItAndClosesOnce) {
    GiftScene scene("fill");
    UIExposedGift& gift = scene.gift();
    scene.Open(gift, Ref<ISkin>(scene.skin.get()));
    scene.ads.world.Step();
    EXPECT_TRUE(gift.gameObject()->activeInHierarchy());
    EXPECT_TRUE(gift.treasureIcon->gameObject()->activeSelf()) << "the skin shows at once";
    EXPECT_FALSE(gift.RubiesIcon->gameObject()->activeSelf());
    EXPECT_NEAR(gift.treasureCanvas->alpha(), 1, 1e-3);
    EXPECT_FALSE(gift.noThanks->IsInteractable()) << "no decline in the first 3 s";

    // A box that takes its time to open: the decline's 3 s come while it opens.
    gift.showDelay = 2.5f;
    scene.ads.world.StepSeconds(1.0);
    // Marks where the log stands before the ad, so that the count below sees just this one.
    const size_t from = scene.ads.eventCount();
    ASSERT_TRUE(scene.WatchAd(gift));
    EXPECT_EQ(scene.Placements("gift", from), 1);
    // The game stands still under the ad: 2.2 s more make 3.2 s of the offer.
    scene.ads.world.StepSeconds(2.2);
    // 2.2 s after the ad is still inside the 2.5 s of showDelay set above, so the taps below hit
    // the gap between the watched ad and the reveal.
    ASSERT_FALSE(gift.opened) << "still opening";
    // After a watched ad the decline never comes back, and a tap on it changes nothing.
    EXPECT_FALSE(gift.noThanks->IsInteractable());
    // The result of the press is left unchecked on purpose: what counts is that no close follows.
    scene.ads.Press("Gift No Thanks");
    EXPECT_EQ(scene.closes, 0);
    ASSERT_TRUE(scene.ads.world.StepUntil([&] { return gift.opened; }, 3)) << "the reveal";
    EXPECT_EQ(scene.closes, 0);
    // 2.6 s is just past the 2.5 s the screen stays up after the reveal.
    scene.ads.world.StepSeconds(2.6);
    EXPECT_EQ(scene.closes, 1) << "closed 2.5 s after the reveal";
    // Calls the method directly, past the buttons, then gives a late second close a full second to
    // show up in the count.
    gift.Close();
    scene.ads.world.StepSeconds(1.0);
    EXPECT_EQ(scene.closes, 1) << "a second close is ignored";
    EXPECT_FALSE(gift.gameObject()->activeSelf());
}

TEST(UIExposedGift, TheBoxHopsOnTheScreenUntilItsAdThenItsLidPopsOffInABurst) {
    GiftScene scene("fill");
    UIExposedGift& gift = scene.gift();
    ASSERT_TRUE(gift.gift && gift.giftAnimator && gift.openGiftFX) << "the box is authored";
    scene.Open(gift, Ref<ISkin>(scene.skin.get()));
    scene.ads.world.StepSeconds(0.6);
    Transform* lid = gift.gift->transform()->Find("Gift Box/Box/Lid");
    ASSERT_NE(lid, nullptr) << "the model's lid is a part of its own";
    EXPECT_TRUE(gift.gift->activeInHierarchy());
    EXPECT_TRUE(gift.giftAnimator->GetCurrentAnimatorStateInfo(0).IsName("giftJump"));
    // Every part of the model on the layer the gift's preview camera draws.
    for (Transform* t : {gift.gift->transform(), lid, lid->GetChild(0)})
        EXPECT_EQ(t->gameObject()->layer(), Layers::NameToLayer("UI")) << t->gameObject()->name;
    // Local height, so the lift is measured against the lid's parent and not against the movement
    // of the whole box.
    const float restY = lid->localPosition().y;

    ASSERT_TRUE(scene.WatchAd(gift));
    scene.ads.world.StepSeconds(0.4);
    // While the animator blends, the state it is heading for is reported as the next one, not the
    // current one, so either answer means the box is opening.
    EXPECT_TRUE(gift.giftAnimator->GetCurrentAnimatorStateInfo(0).IsName("open") ||
                gift.giftAnimator->GetNextAnimatorStateInfo(0).IsName("open"));
    EXPECT_GT(lid->localPosition().y, restY + 0.1f) << "the lid lifts off";
    EXPECT_FALSE(gift.openGiftFX->isPlaying()) << "the burst waits for the reveal";
    ASSERT_TRUE(scene.ads.world.StepUntil([&] { return gift.opened; }, 3));
    // The burst is looked for one frame after `opened` turns true, not in the same frame.
    scene.ads.world.Step();
    EXPECT_GT(gift.openGiftFX->particleCount(), 0) << "the opening burst";
    scene.ads.world.StepSeconds(2.0);
    EXPECT_FALSE(gift.gift->activeSelf()) << "the opened box goes once the skin shows";
}

TEST(UIExposedGift, ASkinWithAModelShowsItIn3DThroughItsOwnPreviewCamera) {
    GiftScene scene("fill");
    UIExposedGift& gift = scene.gift();
    UIShop& shop = *UIManager::instance->shop;
    ASSERT_TRUE(shop.GetItemSlot("Dragon"));
    // The precondition of the whole case: a skin without a model shows its icon instead, as the
    // bare item of GiftScene does in the first case.
    ASSERT_TRUE(shop.GetItemSlot("Dragon")->item->GetPreview()) << "a skin with a model";
    scene.Open(gift, Ref<ISkin>(shop.GetItemSlot("Dragon")->item.get()));
    scene.ads.world.Step();
    ASSERT_TRUE(gift.temporalTreasurePreview) << "the model, not the icon";
    EXPECT_FALSE(gift.treasureIcon->gameObject()->activeSelf());
    Transform& model = *gift.temporalTreasurePreview->transform();
    EXPECT_EQ(model.parent(), gift.treasurePreviewHolder.get());
    scene.ads.world.StepSeconds(1.3);
    EXPECT_NEAR(model.localScale().x, 200, 1e-2) << "grown from 0 to 200";
    // Seen by the gift's own camera, which draws into a texture the shop's never touches.
    const glm::vec3 at = model.position();
    // The distance is taken in world space from the point (10000, 10000, 10000). A model near the
    // origin would be about 17320 away and pass; one within 5000 of that point would fail.
    EXPECT_GT(glm::distance(at, glm::vec3(10000)), 5000) << "far from the shop's preview";

    ASSERT_TRUE(scene.WatchAd(gift));
    ASSERT_TRUE(scene.ads.world.StepUntil([&] { return gift.opened; }, 3));
    // Read as soon as the reveal is seen, so the grant cannot be waiting for the screen to close.
    EXPECT_TRUE(shop.GetItemSlot("Dragon")->item->unlocked);
    // Long enough for the 2.5 s after the reveal and the fade that follows.
    scene.ads.world.StepSeconds(3.5);
    EXPECT_FALSE(gift.temporalTreasurePreview) << "the model goes with the screen";
}

// Both policies end in the same decline; the refused ad only adds a detour before it. Each round
// builds its own scene, so the count of closes starts from 0.
TEST(UIExposedGift, DeclinedOrRefusedTheGiftGrantsNothing) {
    for (const char* policy : {"fill", "no-fill"}) {
        SCOPED_TRACE(policy);
        GiftScene scene(policy);
        UIExposedGift& gift = scene.gift();
        scene.Open(gift, Ref<ISkin>(scene.skin.get()));
        scene.ads.world.StepSeconds(1.0);
        // Wrapped in a string to compare the text; two char pointers would compare addresses.
        if (std::string(policy) == "no-fill") {
            // A refused ad gives the controls back at once; the offer stays.
            gift.WatchAD();
            scene.ads.world.StepSeconds(0.5);
            EXPECT_FALSE(gift.adRequested());
            EXPECT_TRUE(gift.buttonCanvas->interactable);
            EXPECT_TRUE(gift.gameObject()->activeSelf());
        }
        // Takes the offer past the 3 s before the decline wakes: 1.0 + 2.5 = 3.5 s under "fill",
        // and 1.0 + 0.5 + 2.5 = 4.0 s under "no-fill".
        scene.ads.world.StepSeconds(2.5);
        ASSERT_TRUE(gift.noThanks->IsInteractable());
        ASSERT_TRUE(scene.ads.Press("Gift No Thanks"));
        // A second tap at once, while the screen is closing; it must not raise another close.
        scene.ads.Press("Gift No Thanks");
        scene.ads.world.StepSeconds(3.5);
        EXPECT_EQ(scene.closes, 1);
        EXPECT_FALSE(gift.opened);
        EXPECT_FALSE(gift.gameObject()->activeSelf());
    }
}

TEST(UIExposedGift, TheFinishScreenRestartsTheLevelWhenTheGiftCloses) {
    GiftScene scene("fill");
    UIFinish& finish = *UIManager::instance->finishModule;
    // A restart shows as a new User. The old pointer is only compared, never followed, so it does
    // not matter that its object may be gone by then.
    const User* before = User::instance;
    // Goes in through the finish screen rather than GiftScene::Open, because it is that screen's
    // own answer to the close that is under test.
    finish.GetTreasure(Ref<ISkin>(scene.skin.get()));
    scene.ads.world.StepSeconds(3.5);
    EXPECT_EQ(User::instance, before) << "the gift waits for the player";
    ASSERT_TRUE(scene.ads.Press("Gift No Thanks"));
    EXPECT_TRUE(scene.ads.world.StepUntil([&] { return User::instance != before; }, 3));
}

// Counts the skin_unlock reports for one skin. The parameter values are joined with spaces in
// recorded order, so for "dragon" a report matches only as "weapon_skin dragon blasters
// levelpassed_ads": a value missing, added or moved makes it not count. A value that is not a
// string would throw.
int Reports(const std::string& skin) {
    int n = 0;
    for (const AnalyticsService::Record& r : AnalyticsService::current()->recorded()) {
        if (r.name != "skin_unlock") continue;
        std::string line;
        for (const auto& [key, value] : r.parameters)
            line += (line.empty() ? "" : " ") + std::get<std::string>(value);
        n += line == "weapon_skin " + skin + " blasters levelpassed_ads";
    }
    return n;
}

TEST(UIExposedGift, TheWinOfALevelSkinsLevelOpensTheGiftAndAWatchedAdGivesTheSkinOnce) {
    // The declined round expects a locked skin and no reports, so it relies on its new AdsWorld
    // starting without what the watched round stored.
    for (bool watched : {true, false}) {
        SCOPED_TRACE(watched ? "watched" : "declined");
        AdsWorld ads("fill");
        // Set before the scene loads, so that the game starts on that level.
        Prefs::SetInt("Stage", 4);  // level 5 is Dragon's
        ads.world.LoadScene("Game");
        ads.world.Step(2);
        ads.MakeManager();
        ASSERT_TRUE(ads.StepUntilReady(5));
        User::instance->RunGame();
        ads.world.StepSeconds(0.5);
        User::instance->Finish(true);
        UIFinish& finish = *UIManager::instance->finishModule;
        UIExposedGift& gift = *finish.skinScreen;
        // The win's interstitial comes first; the game stands still under it.
        ASSERT_TRUE(ads.StepUntil(
            [&] {
                // Pressed on each check, since the moment the interstitial appears is not known;
                // the wait ends when the gift is on the screen.
                ads.Press("Close Ad");
                return gift.gameObject()->activeInHierarchy();
            },
            30))
            << "the bar fills and hands over to the gift";
        EXPECT_EQ(finish.skinProgress->itemProgress->text, "100%");
        EXPECT_EQ(gift.treasureNameText->text, "Dragon");
        UIShop& shop = *UIManager::instance->shop;
        ASSERT_TRUE(shop.GetItemSlot("Dragon"));
        EXPECT_FALSE(shop.GetItemSlot("Dragon")->item->unlocked);
        const User* before = User::instance;
        if (watched) {
            ASSERT_TRUE(ads.Press("Gift Ad Button"));
            // Stops at the reveal instead of using a full watch-and-close wait, so the checks
            // below run before the screen closes and the level restarts.
            ASSERT_TRUE(ads.StepUntil(
                [&] {
                    ads.Press("Close Ad");
                    return gift.opened;
                },
                30));
            // Granted in the frame of the reveal: owned, selected and stored.
            EXPECT_TRUE(shop.GetItemSlot("Dragon")->item->unlocked);
            EXPECT_EQ(Prefs::GetString("SelectedShopSkin_Blasters"), "Dragon");
            EXPECT_EQ(Reports("dragon"), 1);
        } else {
            ads.world.StepSeconds(3.2);
            ASSERT_TRUE(ads.Press("Gift No Thanks"));
        }
        // 6 s leaves room for the slower round, where the gift stays 2.5 s after the reveal before
        // it closes.
        ASSERT_TRUE(ads.StepUntil([&] { return User::instance != before; }, 6)) << "restarted";
        ads.world.Step(2);
        // Fetched again through the manager: the level has restarted, and the shop reference taken
        // above belongs to the game before it. This also shows that the result outlives the
        // restart.
        Ref<UIShopSlot> dragon = UIManager::instance->shop->GetItemSlot("Dragon");
        ASSERT_TRUE(dragon);
        EXPECT_EQ(dragon->item->unlocked, watched);
        EXPECT_EQ(Reports("dragon"), watched ? 1 : 0) << "granted once";
        if (watched) {
            EXPECT_EQ(Prefs::GetString("SelectedShopSkin_Blasters"), "Dragon");
        } else {
            // Passed without it: the shop offers it for one ad from now on.
            EXPECT_TRUE(dragon->item->switchedFromLevelToVideo);
            EXPECT_EQ(dragon->item->requiredWatchedVideos, 1);
        }
    }
}

// A plain gift (a coin gift when it has no skin) made from the finish screen's layout.
UIGift& MakeCoinGift(UIExposedGift& exposed) {
    // The copy sits under the same parent as the original, so it is laid out and shown in the same
    // screen. Its fields are then taken from the copied component, not from `exposed`.
    GameObject* copy = Instantiate(*exposed.gameObject(), exposed.transform()->parent());
    UIExposedGift* from = copy->GetComponent<UIExposedGift>();
    UIGift* gift = copy->AddComponent<UIGift>();
    gift->group = from->group;
    gift->header = from->header;
    gift->buttonCanvas = from->buttonCanvas;
    gift->adButton = from->adButton;
    gift->noThanks = from->noThanks;
    gift->itemFX = from->itemFX;
    gift->treasureCanvas = from->treasureCanvas;
    gift->treasureIcon = from->treasureIcon;
    gift->RubiesIcon = from->RubiesIcon;
    gift->rubiesCountGroup = from->rubiesCountGroup;
    gift->rays = from->rays;
    gift->rubiesText = from->rubiesText;
    gift->treasureNameText = from->treasureNameText;
    gift->treasureTextCanvas = from->treasureTextCanvas;
    gift->showDelay = from->showDelay;
    // Must come after the last field is read from `from`. It goes at once, so the object is left
    // with the plain gift alone before any frame runs.
    DestroyImmediate(from);
    copy->name = "Coin Gift";
    // A name of its own lets a press by name tell this button from the one on the original screen;
    // WatchAd finds it through its second try.
    gift->adButton->gameObject()->name = "Coin Gift Ad Button";
    return *gift;
}

TEST(UIGift, ACoinGiftShowsItsAmountAndPaysItOnce) {
    GiftScene scene("fill");
    UIGift& gift = MakeCoinGift(scene.gift());
    scene.Open(gift, nullptr);
    scene.ads.world.StepSeconds(0.5);
    // The case does not fix the amount, only its range with both ends allowed, and every later
    // check is made against the amount the gift holds.
    EXPECT_GE(gift.moneysCount, UIGift::kMinCoins);
    EXPECT_LE(gift.moneysCount, UIGift::kMaxCoins);
    EXPECT_EQ(gift.rubiesText->text, "+" + std::to_string(gift.moneysCount));
    EXPECT_FALSE(gift.treasureIcon->gameObject()->activeSelf());

    User& user = *User::instance;
    const int before = user.moneys;
    ASSERT_TRUE(scene.WatchAd(gift));
    // Covers the reveal, the payment and the close in one wait.
    scene.ads.world.StepSeconds(4.0);
    EXPECT_EQ(user.moneys, before + gift.moneysCount);
    EXPECT_EQ(scene.closes, 1);
    gift.Close();
    // Opening the gift again after it has closed must neither pay nor raise a second close; 4 s
    // gives both the time to happen.
    gift.OpenGift(true);
    scene.ads.world.StepSeconds(4.0);
    EXPECT_EQ(user.moneys, before + gift.moneysCount) << "paid once";
    EXPECT_EQ(scene.closes, 1);
}

}  // namespace
}  // namespace br
