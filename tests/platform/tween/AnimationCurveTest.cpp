#include <gtest/gtest.h>

#include <limits>

#include "platform/tween/AnimationCurve.h"

namespace br {
namespace {

TEST(AnimationCurve, HermiteSegmentsFollowTheTangents) {
    // From (0, 0) leaving with slope 2 to (2, 1) arriving with slope -1, then flat to (3, 1).
    AnimationCurve curve({{0, 0, 0, 2}, {2, 1, -1, 0}, {3, 1, 0, 0}});
    const struct {
        float time, expected;
    } cases[] = {
        {0, 0},
        // s = 0.5 on a span of 2: h00 0.5, h10 0.125, h01 0.5, h11 -0.125.
        {1, 0.125f * 2 * 2 + 0.5f * 1 + -0.125f * 2 * -1},
        // s = 0.25: h10 0.140625, h01 0.15625, h11 -0.046875.
        {0.5f, 0.140625f * 2 * 2 + 0.15625f + -0.046875f * 2 * -1},
        {2, 1},
        {2.5f, 1},
        {-1, 0},  // before the first key: its value
        {9, 1},   // after the last: its value
    };
    for (const auto& c : cases)
        EXPECT_NEAR(curve.Evaluate(c.time), c.expected, 1e-5f) << c.time;
}

TEST(AnimationCurve, HelpersMakeTheShapesTheyName) {
    AnimationCurve line = AnimationCurve::Linear(1, 10, 3, 20);
    EXPECT_NEAR(line.Evaluate(2), 15, 1e-5f);
    EXPECT_NEAR(line.Evaluate(1.5f), 12.5f, 1e-5f);

    AnimationCurve s = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_NEAR(s.Evaluate(0.5f), 0.5f, 1e-6f);
    EXPECT_NEAR(s.Evaluate(0.25f), 0.15625f, 1e-6f);  // smoothstep: 3s² - 2s³
    EXPECT_LT(s.Evaluate(0.05f), 0.05f) << "leaves flat";

    EXPECT_EQ(AnimationCurve::Constant(0, 1, 7).Evaluate(0.3f), 7);
    EXPECT_EQ(AnimationCurve().Evaluate(0.3f), 0) << "a curve without keys reads 0";
}

TEST(AnimationCurve, AnInfiniteTangentHoldsTheLeftValue) {
    const float inf = std::numeric_limits<float>::infinity();
    AnimationCurve steps({{0, 1, 0, inf}, {1, 5, inf, 0}});
    EXPECT_EQ(steps.Evaluate(0.99f), 1);
    EXPECT_EQ(steps.Evaluate(1), 5);
}

TEST(AnimationCurve, AddKeyKeepsTimeOrderAndReplacesAKeyAtTheSameTime) {
    AnimationCurve c;
    c.AddKey(2, 20);
    c.AddKey(0, 0);
    EXPECT_EQ(c.AddKey(1, 10), 1);
    EXPECT_EQ(c.AddKey(1, 11), 1);
    ASSERT_EQ(c.keys.size(), 3u);
    EXPECT_EQ(c.keys[0].time, 0);
    EXPECT_EQ(c.keys[1].value, 11);
    EXPECT_EQ(c.keys[2].time, 2);
}

}  // namespace
}  // namespace br
