#include <gtest/gtest.h>

#include "UIFixture.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"

namespace br {
namespace {

// A 400×400 view in the middle of the window over a column 1200 high, its top at the view's top.
class UIScrollRectTest : public UIFixture {
protected:
    UIScrollRectTest() {
        Canvas& canvas = MakeCanvas();
        RectTransform& view = MakeRect(canvas, "view", {0, 0}, {400, 400});
        view.gameObject()->AddComponent<Image>();
        view.gameObject()->AddComponent<RectMask2D>();
        scroll = view.gameObject()->AddComponent<ScrollRect>();
        scroll->horizontal = false;
        content = &MakeRect(view, "content", {0, 0}, {0, 1200});
        content->anchorMin = {0, 1};
        content->anchorMax = {1, 1};
        content->pivot = {0.5f, 1};
        scroll->content = content;
        Step();
    }
    // The finger moves `perFrame` pixels a frame for `frames` frames; Flick then lets go.
    glm::vec2 Drag(glm::vec2 from, float perFrame, int frames) {
        Press(from);
        glm::vec2 at = from;
        for (int i = 0; i < frames; ++i)
            Move(at += glm::vec2(0, perFrame));
        return at;
    }
    void Flick(glm::vec2 from, float perFrame, int frames) {
        Release(Drag(from, perFrame, frames));
    }
    float top() const { return content->anchoredPosition.y; }

    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    const glm::vec2 middle{270, 480};
};

TEST_F(UIScrollRectTest, AFlickCoastsAndSlowsToAStop) {
    const glm::vec2 at = Drag(middle, 20, 10);
    EXPECT_NEAR(top(), 200, 0.01f) << "the content stays under the finger";
    Release(at);
    const float speed = scroll->velocity().y;
    EXPECT_GT(speed, 500) << "units a second, upwards";

    float last = top(), lastSpeed = speed;
    for (int i = 0; i < 30; ++i) {
        Step();
        EXPECT_GT(top(), last) << "frame " << i << ": still coasting up";
        EXPECT_LT(scroll->velocity().y, lastSpeed) << "frame " << i << ": ever slower";
        last = top();
        lastSpeed = scroll->velocity().y;
    }
    Step(600);
    EXPECT_EQ(scroll->velocity().y, 0) << "it comes to rest";
    EXPECT_LE(top(), 800.5f) << "and rests within the content";
    EXPECT_GE(top(), 0);
}

TEST_F(UIScrollRectTest, PulledPastTheEdgeItStretchesAndSpringsBack) {
    // Dragged down at the top: 150 pixels of finger pull the content less than that.
    const glm::vec2 at = Drag(middle, -10, 15);
    const float pulled = top();
    EXPECT_LT(pulled, 0) << "past the top edge";
    EXPECT_GT(pulled, -120) << "with resistance";
    Release(at);
    Step(60);  // elasticity 0.1 s: a second is ample
    EXPECT_NEAR(top(), 0, 0.5f) << "back within bounds";
    EXPECT_EQ(scroll->velocity().y, 0);

    // A hard flick to the far end overshoots, then settles at the bottom edge.
    Flick(middle, 60, 20);
    Step(120);
    EXPECT_NEAR(top(), 800, 0.5f);
}

TEST_F(UIScrollRectTest, ClampedStopsAtTheEdgeAndSnappingCentresAChild) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    Flick(middle, -15, 10);
    EXPECT_NEAR(top(), 0, 1e-3f) << "clamped never goes past the edge";

    // Pages of 400: after a flick the view settles with a page centred.
    for (int i = 0; i < 3; ++i) {
        RectTransform& page = MakeRect(*content, "page", {0, -200 - 400.0f * float(i)}, {400, 400});
        page.anchorMin = page.anchorMax = {0.5f, 1};
    }
    scroll->snapToChildren = true;
    Flick(middle, 25, 6);
    Step(240);
    EXPECT_NEAR(std::fmod(top() + 1, 400.0f) - 1, 0, 0.5f) << "top " << top();
    EXPECT_EQ(scroll->velocity().y, 0);

    scroll->SetNormalizedPosition({0, 0});
    EXPECT_NEAR(top(), 800, 0.01f) << "0 shows the bottom";
    EXPECT_NEAR(scroll->normalizedPosition().y, 0, 1e-4f);
}

}  // namespace
}  // namespace br
