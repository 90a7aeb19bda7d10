// The finish screen of the real game scene drawn through a real OpenGL context, looked at as a
// player would: the skin bar under the reward, filled as far as its label says.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "core/User.h"
#include "platform/app/Screen.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureIO.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/util/Color.h"
#include "progression/UIFinish.h"
#include "progression/UISkinProgress.h"
#include "ui/UIManager.h"

namespace br {
namespace {

Color At(const Texture& t, glm::vec2 screenPoint) {
    const int px = std::clamp(int(screenPoint.x), 0, t.width() - 1);
    const int py = std::clamp(t.height() - 1 - int(screenPoint.y), 0, t.height() - 1);
    const uint8_t* p = &t.pixels()[size_t(py * t.width() + px) * 4];
    return Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1);
}

bool Green(Color c) {
    return c.g > c.r + 0.2f && c.g > c.b + 0.2f;
}

// A point of a rectangle on the screen, as shares of its width and height from its bottom left.
glm::vec2 PointOf(const RectTransform& rect, float x, float y) {
    glm::vec3 c[4];
    EXPECT_TRUE(rect.GetWorldCorners(c));
    return glm::vec2(c[0]) + (glm::vec2(c[2]) - glm::vec2(c[0])) * glm::vec2(x, y);
}

TEST(FinishRender, TheSkinBarFillsAsFarAsItsLabelSays) {
    RenderWorld render(270, 480, 0, TestWorld::Options{.systems = true});
    ASSERT_TRUE(render.ready());
    TestWorld& world = render.world();
    Prefs::SetInt("Stage", 2);  // level 3 of the five before the first level skin
    world.LoadScene("Game");
    world.StepSeconds(1.0);
    User::instance->RunGame();
    world.StepSeconds(1.0);
    User::instance->Finish(true);
    UIFinish& finish = *UIManager::instance->finishModule;
    UISkinProgress& bar = *finish.skinProgress;
    // Level 3 of the five to the first level skin: 40% before the win, 60% after it.
    world.StepSeconds(3.0);
    auto frame = render.Frame();
    ASSERT_TRUE(frame);
    if (const char* out = std::getenv("BR_RENDER_OUT"))
        (void)TextureIO::WritePng(std::string(out) + "/finish-skin-bar.png", *frame);

    EXPECT_EQ(bar.itemProgress->text, "60%");
    const RectTransform& fill = RectTransform::On(*bar.itemSliderFill->gameObject());
    EXPECT_TRUE(Green(At(*frame, PointOf(fill, 0.1f, 0.5f)))) << "the filled start of the bar";
    EXPECT_TRUE(Green(At(*frame, PointOf(fill, 0.3f, 0.5f))))
        << "a third of the way, before the label";
    EXPECT_FALSE(Green(At(*frame, PointOf(fill, 0.75f, 0.5f)))) << "the empty rest of the bar";
    // The skin's icon sits at the end of the bar, on its white badge.
    const RectTransform& badge = *RectTransform::On(*bar.itemIcon->gameObject()).parent();
    const Color white = At(*frame, PointOf(badge, 0.5f, 0.1f));
    EXPECT_GT(white.r + white.g + white.b, 2.4f) << "the icon's badge";
}

}  // namespace
}  // namespace br
