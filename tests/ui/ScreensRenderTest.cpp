// The start menu and the in-run display of the real game scene, drawn through a real OpenGL
// context (SDL's offscreen driver) at the phone's size, checked the way a person would look at
// them: is there a picture, is the hint readable, is the top bar there.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "autoplay/Finger.h"
#include "core/User.h"
#include "platform/app/Screen.h"
#include "platform/object/GameObject.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Texture.h"
#include "platform/util/Color.h"
#include "support/TestWorld.h"
#include "ui/UIGame.h"
#include "ui/UIManager.h"

namespace br {
namespace {

constexpr int kWidth = 270, kHeight = 480;  // half the phone's 540×960

// The whole game (systems and all) drawing into an offscreen window.
class ScreensRender : public ::testing::Test {
protected:
    void SetUp() override {
        render_ =
            std::make_unique<RenderWorld>(kWidth, kHeight, 0, TestWorld::Options{.systems = true});
        ASSERT_TRUE(render_->ready());
    }

    TestWorld& world() { return render_->world(); }
    std::shared_ptr<Texture> Frame() { return render_->Frame(); }

    // The colour at a share of the frame, x from the left and y from the top.
    static Color At(const Texture& t, float x, float yFromTop) {
        const int px = std::min(t.width() - 1, int(x * float(t.width())));
        const int py = std::min(t.height() - 1, int(yFromTop * float(t.height())));
        const uint8_t* p = &t.pixels()[size_t(py * t.width() + px) * 4];
        return Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1);
    }
    static float Lightness(Color c) { return (c.r + c.g + c.b) / 3; }

    // Share of a band of rows (as shares of the height, from the top) whose pixels pass `test`.
    template <class Test>
    static float Share(const Texture& t, float top, float bottom, Test test) {
        int hits = 0, all = 0;
        for (float y = top; y < bottom; y += 0.002f)
            for (float x = 0.05f; x < 0.95f; x += 0.005f, ++all)
                hits += test(At(t, x, y));
        return float(hits) / float(all);
    }
    static bool White(Color c) { return Lightness(c) > 0.9f; }
    // The deep blue of the interface's letter outlines, which nothing in the stages wears.
    static bool OutlineBlue(Color c) { return c.b > 0.65f && c.g < 0.5f && c.r < 0.35f; }

    // How many distinct coarse colours the frame holds: a blank or single-colour frame has one.
    static size_t Colours(const Texture& t) {
        std::set<int> seen;
        for (float y = 0; y < 1; y += 0.02f)
            for (float x = 0; x < 1; x += 0.02f) {
                const Color c = At(t, x, y);
                seen.insert(int(c.r * 7) * 64 + int(c.g * 7) * 8 + int(c.b * 7));
            }
        return seen.size();
    }

private:
    std::unique_ptr<RenderWorld> render_;
};

TEST_F(ScreensRender, TheStartMenuAndTheRunLookLikeAGame) {
    world().LoadScene("Game");
    world().StepSeconds(1.0);  // the black cover has cleared
    auto menu = Frame();
    ASSERT_TRUE(menu);
    EXPECT_GT(Colours(*menu), 12u) << "the start menu is a picture, not a blank";
    // "TAP TO PLAY": light letters low on the screen, over the stage.
    EXPECT_GT(Share(*menu, 0.87f, 0.94f, White), 0.05f);
    EXPECT_GT(Share(*menu, 0.87f, 0.94f, OutlineBlue), 0.01f);
    // The middle of the screen shows the stage, not the interface: not black, not white.
    const float middle = Lightness(At(*menu, 0.5f, 0.55f));
    EXPECT_GT(middle, 0.1f);
    EXPECT_LT(middle, 0.97f);

    ASSERT_TRUE(User::instance);
    User::instance->RunGame();
    world().StepSeconds(1.0);
    auto run = Frame();
    ASSERT_TRUE(run);
    EXPECT_GT(Colours(*run), 12u);
    EXPECT_LT(Share(*run, 0.87f, 0.94f, OutlineBlue), 0.002f) << "the hint went with the menu";
    // The top bar: the white pause button at the top left and the blue level badge in the
    // middle.
    const Color pause = At(*run, 60.0f / 540, 60.0f / 960);
    EXPECT_GT(Lightness(pause), 0.9f) << "pause button";
    const Color badge = At(*run, 234.0f / 540, 60.0f / 960);  // beside the number
    EXPECT_GT(badge.b, badge.r + 0.2f) << "level badge";
    ASSERT_TRUE(UIManager::instance && UIManager::instance->gameModule);
    EXPECT_TRUE(UIManager::instance->gameModule->gameObject()->activeInHierarchy());

    // The finish screen once its timeline has run: the stage dimmed behind it, the header in
    // white letters near the top, the green continue button below the reward.
    User::instance->Finish(true);
    world().StepSeconds(3.0);
    auto finish = Frame();
    ASSERT_TRUE(finish);
    EXPECT_GT(Colours(*finish), 12u);
    EXPECT_LT(Lightness(At(*finish, 0.5f, 0.6f)), middle) << "the stage is dimmed";
    EXPECT_GT(Share(*finish, 0.15f, 0.3f, White), 0.02f) << "the header";
    GameObject* button = GameObject::Find("Win Button");
    ASSERT_TRUE(button);
    const auto centre = Finger::ScreenCentre(*button);
    ASSERT_TRUE(centre);
    const Color green =
        At(*finish, centre->x / float(Screen::width), 1 - centre->y / float(Screen::height));
    EXPECT_GT(green.g, green.r + 0.2f) << "the continue button";
    EXPECT_GT(green.g, green.b + 0.2f) << "the continue button";
}

}  // namespace
}  // namespace br
