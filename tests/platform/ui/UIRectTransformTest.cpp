#include <gtest/gtest.h>

#include "UIFixture.h"

namespace br {
namespace {

class UIRectTransformTest : public UIFixture {};

struct ScreenCase {
    int width, height;
    // Pixel rectangles (left, bottom, right, top) of the four elements below.
    glm::vec4 stretched, corner, footer, fromCentre;
};

glm::vec4 PixelRect(const RectTransform& r) {
    glm::vec3 c[4];
    EXPECT_TRUE(r.GetWorldCorners(c));
    return {c[0].x, c[0].y, c[2].x, c[2].y};
}

TEST_F(UIRectTransformTest, AnchorsAndPivotsFollowTheWindow) {
    Canvas& canvas = MakeCanvas();
    // Stretched over the canvas, 10 in from the left, 20 up, 30 from the right, 40 down.
    RectTransform& stretched = MakeRect(canvas, "stretched", {0, 0}, {0, 0});
    stretched.anchorMin = {0, 0};
    stretched.anchorMax = {1, 1};
    stretched.SetOffsetMin({10, 20});
    stretched.SetOffsetMax({-30, -40});
    // 100×50 hung from the top-right corner by its own top-right corner, 10 in.
    RectTransform& corner = MakeRect(canvas, "corner", {-10, -10}, {100, 50});
    corner.anchorMin = corner.anchorMax = corner.pivot = {1, 1};
    // A bar along the bottom, 10 in from each side, 80 high, 5 up.
    RectTransform& footer = MakeRect(canvas, "footer", {0, 5}, {-20, 80});
    footer.anchorMin = {0, 0};
    footer.anchorMax = {1, 0};
    footer.pivot = {0.5f, 0};
    // 50×50 with its bottom-left corner at the centre.
    RectTransform& fromCentre = MakeRect(canvas, "fromCentre", {0, 0}, {50, 50});
    fromCentre.pivot = {0, 0};

    const ScreenCase cases[] = {
        {540,
         960,
         {10, 20, 510, 920},
         {430, 900, 530, 950},
         {10, 5, 530, 85},
         {270, 480, 320, 530}},
        {1080,
         1920,
         {20, 40, 1020, 1840},
         {860, 1800, 1060, 1900},
         {20, 10, 1060, 170},
         {540, 960, 640, 1060}},
        // Landscape: the whole 540×960 must fit, so the height sets the scale (0.75) and the
        // canvas grows wide.
        {1280,
         720,
         {7.5f, 15, 1257.5f, 690},
         {1197.5f, 675, 1272.5f, 712.5f},
         {7.5f, 3.75f, 1272.5f, 63.75f},
         {640, 360, 677.5f, 397.5f}},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        Screen::width = c.width;
        Screen::height = c.height;
        Step();
        const std::pair<RectTransform*, glm::vec4> expected[] = {{&stretched, c.stretched},
                                                                 {&corner, c.corner},
                                                                 {&footer, c.footer},
                                                                 {&fromCentre, c.fromCentre}};
        for (auto& [rect, want] : expected) {
            const glm::vec4 got = PixelRect(*rect);
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR(got[k], want[k], 1e-2f) << rect->name() << " edge " << k;
        }
        // The Transform follows: under a screen canvas its position is the pivot in pixels.
        EXPECT_NEAR(corner.transform()->position().x, c.corner.z, 1e-2f);
        EXPECT_NEAR(corner.transform()->position().y, c.corner.w, 1e-2f);
    }
    EXPECT_NEAR(stretched.rect().width, 1280 / 0.75f - 40, 1e-2f) << "canvas units, not pixels";

    // A screen point lands in an element's own space, with the pivot at the origin.
    glm::vec2 local;
    ASSERT_TRUE(corner.ScreenPointToLocal({1272.5f, 712.5f}, local));
    EXPECT_NEAR(local.x, 0, 1e-3f);
    EXPECT_NEAR(local.y, 0, 1e-3f);
    EXPECT_TRUE(corner.ContainsScreenPoint({1230, 700}));
    EXPECT_FALSE(corner.ContainsScreenPoint({1230, 600}));
}

TEST_F(UIRectTransformTest, EdgeHelpersAndWorldCanvasesPlaceRectangles) {
    Canvas& canvas = MakeCanvas();
    RectTransform& r = MakeRect(canvas, "r", {0, 0}, {0, 0});
    r.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 15, 60);
    r.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 5, 200);
    EXPECT_EQ(PixelRect(r), glm::vec4(5, 960 - 75, 205, 960 - 15));
    r.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    EXPECT_FLOAT_EQ(r.rect().width, 100);
    r.Stretch(8);
    EXPECT_EQ(PixelRect(r), glm::vec4(8, 8, 532, 952));

    // A health bar over a character: 200×40 canvas units at 1/100 scale, 2 up.
    GameObject* over = GameObject::Create("overhead");
    over->transform()->SetPosition({1, 2, 3});
    over->transform()->SetLocalScale(glm::vec3(0.01f));
    auto* world = over->AddComponent<Canvas>();
    world->renderMode = RenderMode::WorldSpace;
    world->rectTransform()->sizeDelta = {200, 40};
    RectTransform& bar = MakeRect(*world, "bar", {0, 0}, {0, 0});
    bar.Stretch(10);
    glm::vec3 c[4];
    ASSERT_TRUE(bar.GetWorldCorners(c));
    EXPECT_NEAR(glm::distance(c[0], glm::vec3(0.1f, 1.9f, 3)), 0, 1e-4f);
    EXPECT_NEAR(glm::distance(c[2], glm::vec3(1.9f, 2.1f, 3)), 0, 1e-4f);
}

}  // namespace
}  // namespace br
