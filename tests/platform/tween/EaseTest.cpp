/*
 * Pins the easing curves to known numbers, so a change to a formula shows up as a wrong sample.
 * One table covers the default shapes, a second covers custom overshoot, amplitude and period, and
 * two loops walk the whole enum for the end points and the names. The functions under test keep no
 * state between calls here, so the cases can stand in any order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/tween/Ease.h"

namespace br {
namespace {

// One point on a curve: the ease, the time from 0 to 1 and the value it should give there.
struct EaseSample {
    Ease ease;
    float t, expected;
};

// Values from Penner's original (t, b, c, d) formulas with b = 0, c = 1, d = 1 and the
// default shapes: overshoot 1.70158, elastic amplitude 1 and period 0.3 (0.45 for InOut).
TEST(Ease, MatchesThePennerFormulasAtSamplePoints) {
    // The In, Out and InOut forms are tied together, which helps when adding rows. InQuad at 0.25
    // is 0.25² = 0.0625, OutQuad is 1 - 0.75² = 0.4375, and InOutQuad is half of InQuad at 0.5, so
    // 0.125. Elastic and Bounce use less regular times so that the samples fall in different
    // swings and arcs. Back and Elastic rows go below 0 or above 1, so results must not be
    // clamped.
    const EaseSample cases[] = {
        {Ease::Linear, 0.25f, 0.25f},           {Ease::Linear, 0.8f, 0.8f},
        {Ease::InSine, 0.25f, 0.076120f},       {Ease::InSine, 0.50f, 0.292893f},
        {Ease::InSine, 0.75f, 0.617317f},       {Ease::OutSine, 0.25f, 0.382683f},
        {Ease::OutSine, 0.50f, 0.707107f},      {Ease::OutSine, 0.75f, 0.923880f},
        {Ease::InOutSine, 0.25f, 0.146447f},    {Ease::InOutSine, 0.50f, 0.500000f},
        {Ease::InOutSine, 0.75f, 0.853553f},    {Ease::InQuad, 0.25f, 0.062500f},
        {Ease::InQuad, 0.50f, 0.250000f},       {Ease::InQuad, 0.75f, 0.562500f},
        {Ease::OutQuad, 0.25f, 0.437500f},      {Ease::OutQuad, 0.50f, 0.750000f},
        {Ease::OutQuad, 0.75f, 0.937500f},      {Ease::InOutQuad, 0.25f, 0.125000f},
        {Ease::InOutQuad, 0.50f, 0.500000f},    {Ease::InOutQuad, 0.75f, 0.875000f},
        {Ease::InCubic, 0.25f, 0.015625f},      {Ease::InCubic, 0.50f, 0.125000f},
        {Ease::InCubic, 0.75f, 0.421875f},      {Ease::OutCubic, 0.25f, 0.578125f},
        {Ease::OutCubic, 0.50f, 0.875000f},     {Ease::OutCubic, 0.75f, 0.984375f},
        {Ease::InOutCubic, 0.25f, 0.062500f},   {Ease::InOutCubic, 0.50f, 0.500000f},
        {Ease::InOutCubic, 0.75f, 0.937500f},   {Ease::InQuart, 0.25f, 0.003906f},
        {Ease::InQuart, 0.50f, 0.062500f},      {Ease::InQuart, 0.75f, 0.316406f},
        {Ease::OutQuart, 0.25f, 0.683594f},     {Ease::OutQuart, 0.50f, 0.937500f},
        {Ease::OutQuart, 0.75f, 0.996094f},     {Ease::InOutQuart, 0.25f, 0.031250f},
        {Ease::InOutQuart, 0.50f, 0.500000f},   {Ease::InOutQuart, 0.75f, 0.968750f},
        {Ease::InQuint, 0.25f, 0.000977f},      {Ease::InQuint, 0.50f, 0.031250f},
        {Ease::InQuint, 0.75f, 0.237305f},      {Ease::OutQuint, 0.25f, 0.762695f},
        {Ease::OutQuint, 0.50f, 0.968750f},     {Ease::OutQuint, 0.75f, 0.999023f},
        {Ease::InOutQuint, 0.25f, 0.015625f},   {Ease::InOutQuint, 0.50f, 0.500000f},
        {Ease::InOutQuint, 0.75f, 0.984375f},   {Ease::InExpo, 0.25f, 0.005524f},
        {Ease::InExpo, 0.50f, 0.031250f},       {Ease::InExpo, 0.75f, 0.176777f},
        {Ease::OutExpo, 0.25f, 0.823223f},      {Ease::OutExpo, 0.50f, 0.968750f},
        {Ease::OutExpo, 0.75f, 0.994476f},      {Ease::InOutExpo, 0.25f, 0.015625f},
        {Ease::InOutExpo, 0.50f, 0.500000f},    {Ease::InOutExpo, 0.75f, 0.984375f},
        {Ease::InCirc, 0.25f, 0.031754f},       {Ease::InCirc, 0.50f, 0.133975f},
        {Ease::InCirc, 0.75f, 0.338562f},       {Ease::OutCirc, 0.25f, 0.661438f},
        {Ease::OutCirc, 0.50f, 0.866025f},      {Ease::OutCirc, 0.75f, 0.968246f},
        {Ease::InOutCirc, 0.25f, 0.066987f},    {Ease::InOutCirc, 0.50f, 0.500000f},
        {Ease::InOutCirc, 0.75f, 0.933013f},    {Ease::InElastic, 0.20f, -0.001953f},
        {Ease::InElastic, 0.45f, 0.011049f},    {Ease::InElastic, 0.60f, -0.031250f},
        {Ease::InElastic, 0.90f, -0.250000f},   {Ease::OutElastic, 0.20f, 1.125000f},
        {Ease::OutElastic, 0.45f, 1.044194f},   {Ease::OutElastic, 0.60f, 0.984375f},
        {Ease::OutElastic, 0.90f, 0.998047f},   {Ease::InOutElastic, 0.20f, -0.003906f},
        {Ease::InOutElastic, 0.45f, 0.043412f}, {Ease::InOutElastic, 0.60f, 1.117462f},
        {Ease::InOutElastic, 0.90f, 0.999661f}, {Ease::InBack, 0.25f, -0.064137f},
        {Ease::InBack, 0.50f, -0.087698f},      {Ease::InBack, 0.75f, 0.182590f},
        {Ease::OutBack, 0.25f, 0.817410f},      {Ease::OutBack, 0.50f, 1.087697f},
        {Ease::OutBack, 0.75f, 1.064137f},      {Ease::InOutBack, 0.25f, -0.099682f},
        {Ease::InOutBack, 0.50f, 0.500000f},    {Ease::InOutBack, 0.75f, 1.099682f},
        {Ease::InBounce, 0.20f, 0.060000f},     {Ease::InBounce, 0.45f, 0.249844f},
        {Ease::InBounce, 0.60f, 0.090000f},     {Ease::InBounce, 0.90f, 0.924375f},
        {Ease::OutBounce, 0.20f, 0.302500f},    {Ease::OutBounce, 0.45f, 0.818906f},
        {Ease::OutBounce, 0.60f, 0.772500f},    {Ease::OutBounce, 0.90f, 0.988125f},
        {Ease::InOutBounce, 0.20f, 0.113750f},  {Ease::InOutBounce, 0.45f, 0.462188f},
        {Ease::InOutBounce, 0.60f, 0.651250f},  {Ease::InOutBounce, 0.90f, 0.970000f},
    };
    // Shape and period are left out, so this also pins their default values. The tolerance leaves
    // room for expected values written with six decimals.
    for (const auto& c : cases)
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 2e-5f) << EaseName(c.ease) << " at " << c.t;
}

TEST(Ease, EveryEaseStartsAtZeroAndEndsAtOne) {
    // Relies on the enumerators running without gaps from 0 and on InOutBounce being the last. An
    // ease added after it would not be visited by this loop or by the one over the names.
    for (int i = 0; i <= int(Ease::InOutBounce); ++i) {
        Ease e = Ease(i);
        // The tight tolerance matters for the exponential eases: the plain power 2^(10(t - 1)) is
        // about 0.00098 at t = 0, which would fail here, so the end has to be exact.
        EXPECT_NEAR(Evaluate(e, 0), 0, 1e-6f) << EaseName(e);
        EXPECT_NEAR(Evaluate(e, 1), 1, 1e-6f) << EaseName(e);
    }
}

TEST(Ease, BackAndElasticFollowTheirShapeParameters) {
    // The shape is the overshoot for Back and the amplitude for Elastic. Back has no period, so
    // its rows pass 0. For OutBack at 0.5 with overshoot 3, u = -0.5 and u² * (4u + 3) + 1 = 0.25
    // * 1 + 1 = 1.25.
    const struct {
        Ease ease;
        float t, shape, period, expected;
    } cases[] = {
        {Ease::OutBack, 0.5f, 3.0f, 0, 1.25f},
        {Ease::InBack, 0.25f, 0.5f, 0, -0.0078125f},
        {Ease::InOutBack, 0.3f, 2.5f, 0, -0.1665f},
        {Ease::OutElastic, 0.2f, 2.0f, 0.5f, 1.456773f},
        {Ease::InElastic, 0.7f, 1.5f, 0.2f, -0.125f},
        // An amplitude under 1 would never reach the end; it reads as 1.
        {Ease::InOutElastic, 0.4f, 0.5f, 0.3f, -0.0625f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Evaluate(c.ease, c.t, c.shape, c.period), c.expected, 2e-5f)
            << EaseName(c.ease) << " at " << c.t << " shape " << c.shape;
}

TEST(Ease, NamesReadBackAndUnknownNamesAreRefused) {
    for (int i = 0; i <= int(Ease::InOutBounce); ++i) {
        auto parsed = ParseEase(EaseName(Ease(i)));
        // Has to be an ASSERT, because the next line reads the optional and must not run when it
        // is empty.
        ASSERT_TRUE(parsed.has_value()) << i;
        EXPECT_EQ(*parsed, Ease(i));
    }
    // Matching is case-sensitive, and an empty name is refused too instead of falling back to some
    // default ease.
    EXPECT_FALSE(ParseEase("outquad").has_value());
    EXPECT_FALSE(ParseEase("").has_value());
}

}  // namespace
}  // namespace br
