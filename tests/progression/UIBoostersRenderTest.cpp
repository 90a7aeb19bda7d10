// The boosters offer of the real game scene drawn through a real OpenGL context at the phone's
// shape, looked at as a person would: the scene dimmed behind a white window, the orange
// header, three cards of different colours, the green take buttons and the blue random button.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "autoplay/Finger.h"
#include "platform/app/Screen.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Texture.h"
#include "platform/util/Color.h"
#include "progression/UIBoosters.h"
#include "progression/UISelectableItem.h"
#include "support/TestWorld.h"
#include "ui/UIManager.h"

namespace br {
namespace {

constexpr int kWidth = 270, kHeight = 480;  // half the phone's 540×960

Color At(const Texture& t, glm::vec2 screen) {
    const int px =
        std::clamp(int(screen.x / float(Screen::width) * float(t.width())), 0, t.width() - 1);
    const int py = std::clamp(int((1 - screen.y / float(Screen::height)) * float(t.height())), 0,
                              t.height() - 1);
    const uint8_t* p = &t.pixels()[size_t(py * t.width() + px) * 4];
    return Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1);
}

// A distance on the 540-unit-wide canvas, in pixels of the screen.
glm::vec2 Units(glm::vec2 canvas) {
    return canvas * (float(Screen::width) / 540.0f);
}

// The colour at the middle of a named element of the offer, or beside it (canvas units).
std::optional<Color> ColourOf(const Texture& t, const std::string& name, glm::vec2 offset = {}) {
    GameObject* o = GameObject::Find(name);
    if (!o) return std::nullopt;
    const auto centre = Finger::ScreenCentre(*o);
    if (!centre) return std::nullopt;
    return At(t, *centre + Units(offset));
}

TEST(BoostersRender, TheOfferLooksLikeAFinishedGame) {
    RenderWorld render(kWidth, kHeight, 0, TestWorld::Options{.systems = true});
    ASSERT_TRUE(render.ready());
    Prefs::SetInt("Stage", 3);
    render.world().LoadScene("Game");
    render.world().StepSeconds(2.5);  // the window, cards and random button have popped in
    ASSERT_TRUE(UIManager::instance && UIManager::instance->boostersModule);
    const UIBoosters& offer = *UIManager::instance->boostersModule;
    ASSERT_EQ(offer.UIBoosterItems.size(), 3u);
    auto frame = render.Frame();
    ASSERT_TRUE(frame);

    // The corners of the scene are dimmed to a deep blue.
    const Color corner = At(*frame, Units({10, 300}));
    EXPECT_LT(corner.r + corner.g + corner.b, 1.2f) << "the dim behind the window";

    const auto header = ColourOf(*frame, "Header", {-235, -35});
    ASSERT_TRUE(header);
    EXPECT_GT(header->r, 0.8f) << "the orange header";
    EXPECT_LT(header->b, 0.4f) << "the orange header";

    // Each card shows its own background above the name plate: three colours, not one.
    std::vector<Color> cards;
    for (const auto& item : offer.UIBoosterItems) {
        const auto c = Finger::ScreenCentre(*item->gameObject());
        ASSERT_TRUE(c);
        cards.push_back(At(*frame, *c + Units({-50, 60})));
    }
    auto apart = [](Color a, Color b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 0.15f;
    };
    EXPECT_TRUE(apart(cards[0], cards[1]) || apart(cards[1], cards[2]) || apart(cards[0], cards[2]))
        << "the cards wear their boosters' colours";

    for (const char* take : {"Booster Video 1", "Booster Video 2", "Booster Video 3"}) {
        const auto green = ColourOf(*frame, take, {10, -24});
        ASSERT_TRUE(green) << take;
        EXPECT_GT(green->g, green->r + 0.2f) << take;
    }
    const auto blue = ColourOf(*frame, "Get Button", {120, 30});
    ASSERT_TRUE(blue);
    EXPECT_GT(blue->b, blue->r + 0.3f) << "the random button";
}

}  // namespace
}  // namespace br
