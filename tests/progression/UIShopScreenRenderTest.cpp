// The open shop drawn through a real OpenGL context at half the phone's size, looked at as a
// player would: the category tabs, nine icons on the page, and the skin's model in its picture;
// the burst of sparks a purchase throws out of the slot it bought.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "autoplay/Finger.h"
#include "platform/app/Screen.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Texture.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/util/Color.h"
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

constexpr int kWidth = 270, kHeight = 480;

Color At(const Texture& t, glm::vec2 screen) {
    const int px =
        std::clamp(int(screen.x / float(Screen::width) * float(t.width())), 0, t.width() - 1);
    const int py = std::clamp(int((1 - screen.y / float(Screen::height)) * float(t.height())), 0,
                              t.height() - 1);
    const uint8_t* p = &t.pixels()[size_t(py * t.width() + px) * 4];
    return Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1);
}

float Lightness(Color c) {
    return (c.r + c.g + c.b) / 3;
}

// Coarse colours seen on a grid over an element's rectangle: a blank plate shows one or two.
size_t ColoursOver(const Texture& t, const GameObject& element) {
    const auto* rect = RectTransform::Of(&element);
    const auto centre = Finger::ScreenCentre(element);
    if (!rect || !centre) return 0;
    const float scale = float(Screen::width) / 540;
    const glm::vec2 half = rect->rect().size() * 0.4f * scale;
    std::set<int> seen;
    for (float dx = -1; dx <= 1; dx += 0.1f)
        for (float dy = -1; dy <= 1; dy += 0.1f) {
            const Color c = At(t, *centre + glm::vec2(dx, dy) * half);
            seen.insert(int(c.r * 7) * 64 + int(c.g * 7) * 8 + int(c.b * 7));
        }
    return seen.size();
}

TEST(ShopScreenRender, TheOpenShopShowsItsTabsNineIconsAndThePreview) {
    RenderWorld render(kWidth, kHeight, 0, TestWorld::Options{.systems = true});
    ASSERT_TRUE(render.ready());
    TestWorld& world = render.world();
    world.LoadScene("Game");
    world.StepSeconds(1.0);
    UIShop& shop = *UIManager::instance->shop;
    Finger finger;
    ASSERT_TRUE(finger.Tap(*UIManager::instance->shopButton->gameObject()));
    world.StepSeconds(1.5);
    ASSERT_TRUE(shop.gameObject()->activeInHierarchy());
    // Still rays, so that two frames differ only by the model.
    Tweens::Kill(*shop.rays->transform());
    auto open = render.Frame();
    ASSERT_TRUE(open);

    // The lit tab is a white plate; the other a darker button.
    const auto lit = Finger::ScreenCentre(*shop.tabs[0]->activeTab);
    const auto other = Finger::ScreenCentre(*shop.tabs[1]->button->gameObject());
    ASSERT_TRUE(lit && other);
    EXPECT_GT(Lightness(At(*open, *lit + glm::vec2(0, 12))), 0.9f) << "the Blasters tab is lit";
    EXPECT_LT(Lightness(At(*open, *other + glm::vec2(0, 12))), 0.85f);

    // Each of the page's nine slots shows a picture, not an empty plate.
    const auto& slots = shop.GetActualPage().pageUI->slots;
    ASSERT_EQ(slots.size(), 9u);
    for (const Ref<UIShopSlot>& slot : slots)
        EXPECT_GE(ColoursOver(*open, *slot->icon->gameObject()), 3u) << slot->item->GetName();

    // The model is drawn inside the preview's picture: without it the picture changes.
    GameObject* picture = shop.activePreview ? GameObject::Find("Shop Preview") : nullptr;
    ASSERT_TRUE(picture);
    const size_t withModel = ColoursOver(*open, *picture);
    shop.activePreview->SetActive(false);
    world.Step();
    auto empty = render.Frame();
    ASSERT_TRUE(empty);
    const auto centre = Finger::ScreenCentre(*picture);
    ASSERT_TRUE(centre);
    int changed = 0;
    for (float dx = -40; dx <= 40; dx += 4)
        for (float dy = -40; dy <= 40; dy += 4) {
            const Color a = At(*open, *centre + glm::vec2(dx, dy));
            const Color b = At(*empty, *centre + glm::vec2(dx, dy));
            changed += std::abs(Lightness(a) - Lightness(b)) > 0.05f;
        }
    EXPECT_GT(changed, 10) << "the model shows in the middle of its picture";
    EXPECT_GT(withModel, 3u);
}

// The shop lies on an overlay canvas, so the purchase's burst must be drawn there: the sparks
// fly out of the bought slot and show on the screen where they are.
TEST(ShopScreenRender, APurchaseThrowsSparksOutOfTheBoughtSlot) {
    RenderWorld render(kWidth, kHeight, 0, TestWorld::Options{.systems = true});
    ASSERT_TRUE(render.ready());
    TestWorld& world = render.world();
    Prefs::SetInt("moneys", 5000);
    world.LoadScene("Game");
    world.StepSeconds(1.0);
    if (!UIEffects::instance) GameObject::Create("Effects")->AddComponent<UIEffects>();
    UIShop& shop = *UIManager::instance->shop;
    Finger finger;
    ASSERT_TRUE(finger.Tap(*UIManager::instance->shopButton->gameObject()));
    world.StepSeconds(1.5);
    ASSERT_TRUE(finger.Tap(*shop.buyButton->gameObject()));
    world.Step(2);
    ASSERT_TRUE(shop.isRunning);
    ASSERT_TRUE(world.StepUntil([&] { return !shop.isRunning; }, 10));
    world.StepSeconds(0.15);
    Tweens::Kill(*shop.rays->transform());

    auto with = render.Frame();
    ASSERT_TRUE(with);
    GameObject& burst = *shop.selectEffect->gameObject();
    ASSERT_TRUE(burst.activeInHierarchy());
    const auto from = Finger::ScreenCentre(burst);
    ASSERT_TRUE(from);
    ASSERT_TRUE(shop.currentPreviewSlot);
    const auto bought = Finger::ScreenCentre(*shop.currentPreviewSlot->gameObject());
    ASSERT_TRUE(bought);
    EXPECT_LT(glm::distance(*from, *bought), 4.0f) << "the burst starts on the bought slot";
    std::vector<glm::vec2> sparks;
    for (int i = 0; i < burst.transform()->childCount(); ++i) {
        const auto at = Finger::ScreenCentre(*burst.transform()->GetChild(i)->gameObject());
        ASSERT_TRUE(at);
        EXPECT_GT(glm::distance(*at, *from), 15.0f) << "spark " << i << " has flown out";
        sparks.push_back(*at);
    }
    ASSERT_GE(sparks.size(), 8u);
    burst.SetActive(false);
    auto without = render.Frame();
    ASSERT_TRUE(without);
    int seen = 0;
    for (glm::vec2 at : sparks)
        seen += std::abs(Lightness(At(*with, at)) - Lightness(At(*without, at))) > 0.05f;
    EXPECT_GE(seen, int(sparks.size()) / 2) << "the sparks are drawn over the shop";
}

}  // namespace
}  // namespace br
