// The shop's screen in the real game scene, pressed through the pointer as a player would:
// opening on the stored selection, the tabs, the pages by arrow, flick and slow drag, the
// purchase that holds the pages still, and the second tap that closes.

#include <gtest/gtest.h>

#include <string>

#include "autoplay/Finger.h"
#include "core/User.h"
#include "platform/content/Assets.h"
#include "platform/content/Prefab.h"
#include "platform/object/GameObject.h"
#include "platform/object/Layers.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Instantiate.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "progression/UIShop.h"
#include "progression/UIShopItem.h"
#include "progression/UIShopPage.h"
#include "progression/UIShopSlot.h"
#include "progression/UIShopTab.h"
#include "support/TestWorld.h"
#include "ui/UIEffects.h"
#include "ui/UIManager.h"
#include "ui/UIPerfectButton.h"

namespace br {
namespace {

class ShopScreen : public ::testing::Test {
protected:
    UIShop& StartGame() {
        world.LoadScene("Game");
        world.Step(2);
        EXPECT_TRUE(UIManager::instance && UIManager::instance->shop);
        return *UIManager::instance->shop;
    }

    // The start menu's shop button, pressed; the shop has faded in.
    UIShop& OpenShop() {
        UIShop& shop = StartGame();
        Press(*UIManager::instance->shopButton->gameObject());
        world.StepSeconds(1.0);  // faded in, the slots popped in
        EXPECT_TRUE(shop.gameObject()->activeInHierarchy());
        return shop;
    }

    void Press(const GameObject& o) {
        ASSERT_TRUE(finger.Tap(o)) << o.name << " has no place on the screen";
        world.Step(2);
    }

    // A drag across the strip: `steps` moves of `perStep` pixels (negative: to the left), one
    // a frame, then the finger lifts.
    void Drag(UIShop& shop, float perStep, int steps) {
        glm::vec2 at = *Finger::ScreenCentre(*shop.scroll->gameObject());
        finger.Down(at);
        world.Step();
        for (int i = 0; i < steps; ++i) {
            at.x += perStep;
            finger.Move(at);
            world.Step();
        }
        finger.Up();
        world.Step();
    }

    // A copy of the game's shop whose catalogue `reshape` changes before it loads, opened.
    template <class Reshape>
    UIShop& OpenReshapedShop(Reshape reshape) {
        StartGame();
        auto prefab = Assets::Get().Load<Prefab>("prefabs/ui/Shop");
        EXPECT_TRUE(prefab.ok()) << prefab.error();
        GameObject* copy = Instantiate(*prefab.value(), UIManager::instance->transform());
        copy->SetActive(false);
        UIShop& shop = *copy->GetComponent<UIShop>();
        reshape(shop);
        shop.PreloadAllCategories(0);
        shop.Show();
        world.StepSeconds(1.0);
        return shop;
    }

    static float StripX(UIShop& shop) { return shop.pagesRect->anchoredPosition.x; }
    static float PagePosition(UIShop& shop, int page) {
        return shop.GetActualCategory().pages[page].pageUI->pagePosition;
    }

    TestWorld world{{.systems = true}};
    Finger finger;
};

TEST_F(ShopScreen, OpensOnTheStoredSelectionWithItsPreview) {
    Prefs::SetString("ShopData_Blasters", "Blaster,Comet,");
    Prefs::SetString("SelectedShopSkin_Blasters", "Comet");
    UIShop& shop = OpenShop();

    EXPECT_EQ(shop.currentCategory, 0);
    EXPECT_EQ(shop.currentPage, 0);
    ASSERT_TRUE(shop.currentPreviewSlot);
    EXPECT_EQ(shop.currentPreviewSlot->item->GetName(), "Comet");
    EXPECT_TRUE(shop.currentPreviewSlot->selected);
    ASSERT_TRUE(shop.activePreview);
    EXPECT_EQ(shop.activePreview->transform()->parent(), shop.previewHolder.get());
    EXPECT_EQ(shop.activePreview->layer(), Layers::NameToLayer("UI"));
}

TEST_F(ShopScreen, TabsShowTheirCategory) {
    UIShop& shop = OpenShop();
    ASSERT_EQ(shop.tabs.size(), 2u);
    UIShopTab& shells = *shop.tabs[1];
    EXPECT_FALSE(shells.activeTab->activeSelf());
    Press(*shells.button->gameObject());

    EXPECT_EQ(shop.currentCategory, 1);
    EXPECT_TRUE(shells.activeTab->activeSelf());
    EXPECT_TRUE(shop.tabs[0]->button->gameObject()->activeSelf());
    EXPECT_TRUE(shop.categories[1].pages[0].pageUI->gameObject()->activeSelf());
    EXPECT_FALSE(shop.categories[0].pages[0].pageUI->gameObject()->activeSelf());
    ASSERT_TRUE(shop.currentPreviewSlot);
    EXPECT_EQ(shop.currentPreviewSlot->item->GetName(), "Ball");
}

// With the first category switched off its tab is missing, and the shop opens on the second
// category with the second category's tab lit: tabs belong to categories, not to places in
// the row.
TEST_F(ShopScreen, TabsFollowTheirCategoryWhenTheFirstIsDisabled) {
    UIShop& shop = OpenReshapedShop([](UIShop& s) { s.categories[0].disabled = true; });
    ASSERT_EQ(shop.tabs.size(), 2u);
    EXPECT_FALSE(shop.tabs[0]) << "no tab for the disabled category";
    ASSERT_TRUE(shop.tabs[1]);
    EXPECT_EQ(shop.currentCategory, 1);
    EXPECT_TRUE(shop.tabs[1]->activeTab->activeSelf());
    EXPECT_TRUE(shop.categories[1].pages[0].pageUI->gameObject()->activeInHierarchy());
    ASSERT_TRUE(shop.currentPreviewSlot);
    EXPECT_EQ(shop.currentPreviewSlot->item->GetName(), "Ball");
}

TEST_F(ShopScreen, ACategoryOfOnePageHasNoTogglesAndNoArrows) {
    UIShop& shop = OpenReshapedShop([](UIShop& s) { s.categories[0].pages.resize(1); });
    for (const Ref<Toggle>& toggle : shop.toggles)
        EXPECT_FALSE(toggle->gameObject()->activeSelf());
    EXPECT_FALSE(shop.leftPageArrow->interactable);
    EXPECT_FALSE(shop.rightPageArrow->interactable);
    shop.NextPage();
    world.StepSeconds(0.5);
    EXPECT_EQ(shop.currentPage, 0);
}

TEST_F(ShopScreen, ArrowsStepThePagesAndHideAtTheEnds) {
    UIShop& shop = OpenShop();
    auto shown = [](Button* arrow) { return arrow->interactable; };
    EXPECT_FALSE(shown(shop.leftPageArrow.get()));
    EXPECT_TRUE(shown(shop.rightPageArrow.get()));

    Press(*shop.rightPageArrow->gameObject());
    world.StepSeconds(0.5);
    EXPECT_EQ(shop.currentPage, 1);
    EXPECT_FLOAT_EQ(StripX(shop), PagePosition(shop, 1));
    EXPECT_TRUE(shop.toggles[1]->isOn());
    EXPECT_TRUE(shown(shop.leftPageArrow.get()));

    Press(*shop.rightPageArrow->gameObject());
    world.StepSeconds(0.5);
    EXPECT_EQ(shop.currentPage, 2);
    EXPECT_FALSE(shown(shop.rightPageArrow.get())) << "no page after the last";

    Press(*shop.leftPageArrow->gameObject());
    world.StepSeconds(0.5);
    EXPECT_EQ(shop.currentPage, 1);
}

// A quick flick turns the page though the strip is still nearer the old one; a slow drag
// settles on the page nearest to where it was let go.
TEST_F(ShopScreen, AFlickTurnsThePageASlowDragSnapsToTheNearest) {
    struct Case {
        const char* what;
        float perStep;
        int steps;
        int page;
    };
    const Case cases[] = {
        {"a flick to the left", -20, 4, 1},
        {"a slow short drag to the left", -5, 30, 0},
        {"a slow long drag to the left", -5, 60, 1},
    };
    for (const Case& c : cases) {
        UIShop& shop = OpenShop();
        Drag(shop, c.perStep, c.steps);
        world.StepSeconds(0.5);
        EXPECT_EQ(shop.currentPage, c.page) << c.what;
        EXPECT_FLOAT_EQ(StripX(shop), PagePosition(shop, c.page)) << c.what;
    }
}

TEST_F(ShopScreen, ThePagesHoldStillDuringAPurchase) {
    Prefs::SetInt("moneys", 5000);
    UIShop& shop = OpenShop();
    // The pick animation's player, which the game scene gains with its effects layer.
    if (!UIEffects::instance) GameObject::Create("Effects")->AddComponent<UIEffects>();
    Press(*shop.buyButton->gameObject());
    ASSERT_TRUE(shop.isRunning);

    Press(*shop.rightPageArrow->gameObject());
    shop.NextPage();
    world.StepSeconds(0.5);
    EXPECT_EQ(shop.currentPage, 0);
    EXPECT_FLOAT_EQ(StripX(shop), 0);
    world.StepUntil([&] { return !shop.isRunning; }, 5);
    Press(*shop.rightPageArrow->gameObject());
    world.StepSeconds(0.5);
    EXPECT_EQ(shop.currentPage, 1) << "the arrows answer again once the pick is over";
}

TEST_F(ShopScreen, ASecondTapOnTheSelectedSkinClosesTheShop) {
    UIShop& shop = OpenShop();
    UIShopSlot* selected = shop.currentPreviewSlot.get();
    ASSERT_TRUE(selected && selected->selected);
    Press(*selected->gameObject());
    EXPECT_FALSE(shop.gameObject()->activeSelf());
}

// Each slot shows where its item stands: owned, for sale, due at a level, or for videos; a
// page of items from elsewhere offers no purchase and says why.
TEST_F(ShopScreen, SlotsShowTheirItemsStateAndTheLegendsPageOffersNoPurchase) {
    UIShop& shop = OpenShop();
    auto slot = [&](const char* name) { return shop.GetItemSlot(name); };
    EXPECT_EQ(slot("Blaster")->icon->sprite, slot("Blaster")->item->unlockedIcon);
    EXPECT_EQ(slot("Comet")->icon->sprite, slot("Comet")->item->lockedIcon);
    EXPECT_TRUE(slot("Dragon")->levelRequiredGroup->gameObject()->activeSelf());
    EXPECT_EQ(slot("Dragon")->levelRequiredText->text, "LVL5");
    EXPECT_FALSE(slot("Phoenix")->levelRequiredGroup->gameObject()->activeSelf());
    EXPECT_TRUE(slot("Phoenix")->videoFlagGroup->gameObject()->activeSelf());
    EXPECT_EQ(slot("Phoenix")->videosText->text, "0/2");
    EXPECT_EQ(slot("Phoenix")->icon->sprite, slot("Phoenix")->item->unlockedIcon)
        << "a video item shows its picture while locked";
    EXPECT_TRUE(slot("Phoenix")->lockedImage->gameObject()->activeSelf());

    shop.NextPage();
    shop.NextPage();
    world.StepSeconds(1.0);
    EXPECT_EQ(shop.currentPage, 2);
    EXPECT_FLOAT_EQ(shop.buttonGroup->alpha(), 0);
    EXPECT_FALSE(shop.buttonGroup->blocksRaycasts);
    EXPECT_FLOAT_EQ(shop.lockedText->color().a, 1);
}

// A tap on a locked video item previews it and offers its advertisement; a second tap takes
// the offer back and shows the selected skin again.
TEST_F(ShopScreen, ALockedVideoItemIsPreviewedUntilTappedAgain) {
    UIShop& shop = OpenShop();
    shop.NextPage();
    shop.NextPage();
    world.StepSeconds(1.0);
    Ref<UIShopSlot> phoenix = shop.GetItemSlot("Phoenix");
    GameObject& custom = *shop.customEventButton->gameObject();

    Press(*phoenix->gameObject());
    world.StepSeconds(0.5);
    EXPECT_TRUE(custom.activeSelf());
    ASSERT_TRUE(shop.currentPreviewSlot);
    EXPECT_EQ(shop.currentPreviewSlot->item->GetName(), "Phoenix");

    Press(*phoenix->gameObject());
    world.StepSeconds(0.5);
    EXPECT_FALSE(custom.activeSelf());
    ASSERT_TRUE(shop.currentPreviewSlot);
    EXPECT_EQ(shop.currentPreviewSlot->item->GetName(), "Blaster");
    EXPECT_FALSE(phoenix->selected);
}

// A stored selection that names no item shows no model, not the one of the tab seen before.
TEST_F(ShopScreen, ASelectionOfNoItemShowsNoPreview) {
    Prefs::SetString("SelectedShopSkin_Blasters", "Gone");
    UIShop& shop = OpenShop();
    EXPECT_FALSE(shop.activePreview);
    Press(*shop.tabs[1]->button->gameObject());
    ASSERT_TRUE(shop.activePreview) << "the Shells tab shows Ball";
    Press(*shop.tabs[0]->button->gameObject());
    world.Step();
    EXPECT_FALSE(shop.activePreview);
    EXPECT_FALSE(shop.currentPreviewSlot);
}

}  // namespace
}  // namespace br
