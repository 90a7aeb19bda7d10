// The upgrades screen as it is drawn: the card over the dimmed start menu, each upgrade's
// painted badge, the green buy button where the coins suffice and the grey one where they do
// not.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string_view>

#include "autoplay/Finger.h"
#include "core/User.h"
#include "platform/app/Screen.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Texture.h"
#include "platform/util/Color.h"
#include "progression/UIUpgradeSlot.h"
#include "progression/UpgradesUI.h"
#include "support/TestWorld.h"
#include "ui/UIManager.h"
#include "ui/UIPerfectButton.h"

namespace br {
namespace {

constexpr int kWidth = 270, kHeight = 480;  // half the phone's 540×960

Color At(const Texture& t, glm::vec2 screenPoint) {
    const int px =
        std::clamp(int(screenPoint.x / float(Screen::width) * float(t.width())), 0, t.width() - 1);
    const int py = std::clamp(int((1 - screenPoint.y / float(Screen::height)) * float(t.height())),
                              0, t.height() - 1);
    const uint8_t* p = &t.pixels()[size_t(py * t.width() + px) * 4];
    return Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1);
}

const GameObject* Child(const UpgradesUI& screen, std::string_view path) {
    const Transform* found = screen.transform()->Find(path);
    EXPECT_TRUE(found) << path;
    return found ? found->gameObject() : nullptr;
}

// The colour at `offset` screen pixels from the centre of `element`.
Color AtOffset(const Texture& t, const GameObject& element, glm::vec2 offset) {
    const auto centre = Finger::ScreenCentre(element);
    EXPECT_TRUE(centre) << element.name;
    return centre ? At(t, *centre + offset) : Color();
}

TEST(UpgradesRender, TheScreenShowsItsCardsBadgesAndButtons) {
    RenderWorld render(kWidth, kHeight, 0, TestWorld::Options{.systems = true});
    ASSERT_TRUE(render.ready());
    Prefs::SetInt("Stage", 8);
    Prefs::SetInt("moneys", 160);  // the first level of Attack_speed, not of Shots
    render.world().LoadScene("Game");
    render.world().StepSeconds(1.0);
    ASSERT_TRUE(UIManager::instance && UIManager::instance->upgrades);
    UpgradesUI& screen = *UIManager::instance->upgrades;
    const auto menu = render.Frame();
    ASSERT_TRUE(menu);
    screen.Show();
    render.world().StepSeconds(0.5);
    const auto shown = render.Frame();
    ASSERT_TRUE(shown);

    // The title's yellow letters across the top of the card.
    const GameObject* title = Child(screen, "Card/Title");
    ASSERT_TRUE(title);
    const auto titleAt = Finger::ScreenCentre(*title);
    ASSERT_TRUE(titleAt);
    int yellow = 0;
    for (float dx = -60; dx <= 60; dx += 1) {
        const Color c = At(*shown, *titleAt + glm::vec2(dx, 0));
        yellow += c.r > 0.8f && c.g > 0.7f && c.b < 0.45f;
    }
    EXPECT_GT(yellow, 10) << "UPGRADES in yellow";

    // Each badge is its own colour, read on its face beside the mark: orange, red, blue.
    const glm::vec2 face{-16, 6.5f};
    const char* badges[] = {"Card/Slot 1/Icon", "Card/Slot 2/Icon", "Card/Slot 3/Icon"};
    const Color orange = AtOffset(*shown, *Child(screen, badges[0]), face);
    const Color red = AtOffset(*shown, *Child(screen, badges[1]), face);
    const Color blue = AtOffset(*shown, *Child(screen, badges[2]), face);
    EXPECT_GT(orange.r, orange.b + 0.4f) << "attack speed badge";
    EXPECT_GT(orange.g, orange.b + 0.1f) << "attack speed badge";
    EXPECT_GT(red.r, red.g + 0.4f) << "damage badge";
    EXPECT_GT(blue.b, blue.r + 0.3f) << "shots badge";

    // 160 coins: the first button is green, the third (250) grey; read below the price.
    const glm::vec2 belowPrice{12, -14};
    const Color buy = AtOffset(*shown, *screen.slots[0]->perfectButton->gameObject(), belowPrice);
    const Color dear = AtOffset(*shown, *screen.slots[2]->perfectButton->gameObject(), belowPrice);
    EXPECT_GT(buy.g, buy.r + 0.2f) << "affordable";
    EXPECT_GT(buy.g, buy.b + 0.2f) << "affordable";
    EXPECT_LE(dear.g, dear.b) << "too dear: the blue-grey face";
    EXPECT_LT(dear.g, buy.g - 0.2f) << "too dear: not green";

    // Around the card the start menu is dimmed.
    const glm::vec2 corner{float(Screen::width) * 0.5f, float(Screen::height) * 0.04f};
    EXPECT_LT((At(*shown, corner).r + At(*shown, corner).g + At(*shown, corner).b),
              (At(*menu, corner).r + At(*menu, corner).g + At(*menu, corner).b) * 0.7f);
}

}  // namespace
}  // namespace br
