/*
 * Checks the Mathf helpers with small tables of inputs and expected results, one loop per table,
 * so a failure prints the inputs of its case. The scalar and vector overloads are tested side by
 * side. SmoothDamp takes up most of the tests: it reads the position and the velocity that the
 * previous call left behind, so those tests feed each result back in for many frames instead of
 * judging a single call. Time::deltaTime is the one piece of global state touched here, and it is
 * put back after use.
 */
#include "platform/util/Mathf.h"

#include <gtest/gtest.h>

#include <cmath>

namespace br {
namespace {

// Passed as the explicit time step, so the damping tests do not depend on what Time::deltaTime
// holds.
constexpr float kStep = 1.0f / 60.0f;

TEST(Mathf, RepeatAndPingPongWrapNegativeValuesAndWholePeriods) {
    struct Case {
        float t, length, repeat, pingPong;
    };
    // Repeat wraps into [0, length), while PingPong wraps over twice the length and folds the
    // second half back. For t 5.5 and length 3, Repeat leaves 2.5 and PingPong gives 6 - 5.5 =
    // 0.5. For t -1 they give 2 and 1.
    const Case cases[] = {
        {0, 3, 0, 0},  {1, 3, 1, 1},           {5.5f, 3, 2.5f, 0.5f},
        {3, 3, 0, 3},  {6, 3, 0, 0},           {-1, 3, 2, 1},
        {-3, 3, 0, 3}, {-0.5f, 3, 2.5f, 0.5f}, {720.5f, 360, 0.5f, 0.5f},
        {2, 0, 0, 0},  // an empty range gives 0, not NaN
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Mathf::Repeat(c.t, c.length), c.repeat, 1e-5f)
            << "t " << c.t << " length " << c.length;
        EXPECT_NEAR(Mathf::PingPong(c.t, c.length), c.pingPong, 1e-5f)
            << "t " << c.t << " length " << c.length;
    }
    // Just below a whole period, rounding must not leave the half-open range.
    EXPECT_LT(Mathf::Repeat(-1e-7f, 360), 360.0f);
}

TEST(Mathf, AnglesTakeTheShortWayRound) {
    struct Case {
        float from, to, delta, halfway;
    };
    // The halfway angle is from plus half of delta and is not wrapped back: 350 to 10 has delta 20
    // and gives 360, -720 to 30 gives -705. An exact half turn counts as +180 whether the target
    // is 180 or -180.
    const Case cases[] = {
        {0, 90, 90, 45},    {350, 10, 20, 360}, {10, 350, -20, 0},    {0, 180, 180, 90},
        {0, -180, 180, 90}, {0, 270, -90, -45}, {-720, 30, 30, -705}, {30, 30 + 3 * 360, 0, 30},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Mathf::DeltaAngle(c.from, c.to), c.delta, 1e-4f) << c.from << " to " << c.to;
        EXPECT_NEAR(Mathf::LerpAngle(c.from, c.to, 0.5f), c.halfway, 1e-4f)
            << c.from << " to " << c.to;
    }
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(0, 90, 2), 90);  // t is clamped
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 5), 355);
    // The 20 degrees left are less than the step of 30, so the result is 10 itself and not the
    // equivalent 370.
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 30), 10);  // lands on the target as given
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(10, 350, 5), 5);
}

TEST(Mathf, InterpolationAndSteppingStayWithinTheirEnds) {
    struct Case {
        float a, b, value, inverse;
    };
    // Swapped ends work too: 2.5 between 10 and 0 is (2.5 - 10) / (0 - 10) = 0.75. Values outside
    // the ends are clamped to 0 or 1.
    const Case inverse[] = {
        {0, 10, 5, 0.5f}, {10, 0, 2.5f, 0.75f}, {-10, 10, 0, 0.5f},
        {0, 10, 20, 1},   {0, 10, -5, 0},       {3, 3, 3, 0},  // equal ends: 0, not NaN
    };
    for (const auto& c : inverse)
        EXPECT_FLOAT_EQ(Mathf::InverseLerp(c.a, c.b, c.value), c.inverse)
            << c.a << ".." << c.b << " at " << c.value;

    struct Step {
        float current, target, maxDelta, result;
    };
    // A negative maxDelta moves away from the target: 0 towards 10 by -2 gives -2.
    const Step steps[] = {
        {0, 10, 3, 3},    {0, 10, 20, 10}, {10, 0, 3, 7},
        {-5, -10, 2, -7}, {4, 4, 1, 4},    {0, 10, -2, -2},
    };
    for (const auto& s : steps)
        EXPECT_FLOAT_EQ(Mathf::MoveTowards(s.current, s.target, s.maxDelta), s.result)
            << s.current << " to " << s.target << " by " << s.maxDelta;

    // The offset has length 5, so one unit along it is (3/5, 4/5, 0).
    glm::vec3 partway = Mathf::MoveTowards(glm::vec3(0), glm::vec3(3, 4, 0), 1);
    EXPECT_NEAR(partway.x, 0.6f, 1e-6f);
    EXPECT_NEAR(partway.y, 0.8f, 1e-6f);
    // Exact equality holds because a step longer than the distance returns the target, with no
    // normalizing that could round.
    EXPECT_EQ(Mathf::MoveTowards(glm::vec3(0), glm::vec3(3, 4, 0), 10), glm::vec3(3, 4, 0));

    EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, 1.5f), 4);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(2, 4, 1.5f), 5);
    // SmoothStep eases t with 3t² - 2t³: for 0.25 that is 0.1875 - 0.03125 = 0.15625.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(2, 4, 0.25f), 2 + 2 * 0.15625f);
    EXPECT_FLOAT_EQ(Mathf::Clamp(1.5f, 0, 1), 1);
    EXPECT_EQ(Mathf::Clamp(-4, 0, 10), 0);
    // Zero counts as positive, so a direction taken from Sign is never 0.
    EXPECT_EQ(Mathf::Sign(0), 1);
    EXPECT_TRUE(Mathf::Approximately(0.1f + 0.2f, 0.3f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
}

// Steps SmoothDamp at 60 frames a second and checks every frame: never past the target, never
// faster than the limit, and close to the target in the end.
TEST(Mathf, SmoothDampConvergesWithoutOvershootWithinTheSpeedLimit) {
    struct Case {
        float from, to, smoothTime, maxSpeed;
    };
    const Case cases[] = {
        {0, 10, 0.3f, Mathf::Infinity},
        {10, -5, 0.3f, Mathf::Infinity},
        {0, 100, 0.5f, 20},
        {-3, 3, 1.0f, 2},
        {0, 10, 0.0f, Mathf::Infinity},  // no smoothing at all
        {0, 1, 0.05f, Mathf::Infinity},
    };
    for (const auto& c : cases) {
        float x = c.from, velocity = 0;
        // Multiplying by the direction lets one comparison serve both ways of travel: going from
        // 10 to -5, a next of -5.1 gives -0.1 * -1 = 0.1 and fails.
        float direction = Mathf::Sign(c.to - c.from);
        // Twenty seconds leave room for the speed-limited cases: 100 units at 20 a second need at
        // least five.
        for (int frame = 0; frame < 60 * 20; ++frame) {
            float next = Mathf::SmoothDamp(x, c.to, velocity, c.smoothTime, c.maxSpeed, kStep);
            ASSERT_LE((next - c.to) * direction, 0)
                << "overshoot, case to " << c.to << " frame " << frame;
            // The small factor allows for rounding. With an infinite limit this accepts any finite
            // step.
            ASSERT_LE(std::abs(next - x) / kStep, c.maxSpeed * 1.0001f) << "case to " << c.to;
            ASSERT_TRUE(std::isfinite(velocity));
            x = next;
        }
        EXPECT_NEAR(x, c.to, 1e-3f) << "from " << c.from << " smoothTime " << c.smoothTime;
    }

    // The target is 50 units away, so at 10 a second the trip takes at least five of the ten
    // seconds. The limit applies to the length of the movement, not to each axis by itself.
    const glm::vec3 start(0), target(30, 40, 0);
    glm::vec3 p = start, velocity(0);
    for (int frame = 0; frame < 60 * 10; ++frame) {
        glm::vec3 next = Mathf::SmoothDamp(p, target, velocity, 0.4f, 10, kStep);
        ASSERT_LE(glm::length(next - p) / kStep, 10 * 1.0001f) << "frame " << frame;
        // The offset from the target must still point back towards the start. A negative dot
        // product means the point has passed the plane through the target.
        ASSERT_GE(glm::dot(next - target, start - target), 0) << "overshoot, frame " << frame;
        p = next;
    }
    EXPECT_LT(glm::length(p - target), 1e-3f);
}

TEST(Mathf, SmoothDampStopsOnATargetItReachesAtSpeed) {
    // Arriving fast at a target just ahead is where the spring alone would swing past it.
    float x = 0, velocity = 0;
    for (int frame = 0; frame < 20; ++frame)
        x = Mathf::SmoothDamp(x, 10, velocity, 0.3f, Mathf::Infinity, kStep);
    // Makes sure the setup is fast enough: one more frame at this speed covers over twice the 0.05
    // left to the new target.
    ASSERT_GT(velocity * kStep, 0.1f);
    EXPECT_EQ(Mathf::SmoothDamp(x, x + 0.05f, velocity, 0.3f, Mathf::Infinity, kStep), x + 0.05f);
    // The velocity must be cleared with the landing, or the next call would carry the value on
    // past the target.
    EXPECT_EQ(velocity, 0);

    glm::vec3 p(0), v3(0);
    for (int frame = 0; frame < 20; ++frame)
        p = Mathf::SmoothDamp(p, glm::vec3(0, 0, 10), v3, 0.3f, Mathf::Infinity, kStep);
    glm::vec3 ahead = p + glm::vec3(0, 0, 0.05f);
    EXPECT_EQ(Mathf::SmoothDamp(p, ahead, v3, 0.3f, Mathf::Infinity, kStep), ahead);
    EXPECT_EQ(v3, glm::vec3(0));
}

TEST(Mathf, SmoothDampHoldsStillAtZeroDeltaTimeAndCarriesOn) {
    // A paused frame at the target used to divide zero by zero into the velocity.
    float velocity = 0;
    EXPECT_FLOAT_EQ(Mathf::SmoothDamp(5, 5, velocity, 0.3f, Mathf::Infinity, 0), 5);
    EXPECT_EQ(velocity, 0);

    float x = 0;
    velocity = 0;
    // Builds up a speed first, so that the zero-length frames below have a velocity to preserve.
    for (int frame = 0; frame < 10; ++frame)
        x = Mathf::SmoothDamp(x, 10, velocity, 0.3f, 50, kStep);
    float heldAt = x, heldVelocity = velocity;
    for (int frame = 0; frame < 10; ++frame)
        x = Mathf::SmoothDamp(x, 10, velocity, 0.3f, 50, 0);
    // Exact equality, since even a tiny drift per zero-length frame would add up over a long
    // pause.
    EXPECT_EQ(x, heldAt);
    EXPECT_EQ(velocity, heldVelocity);

    glm::vec3 v3(0), p(1, 2, 3);
    EXPECT_EQ(Mathf::SmoothDamp(p, p, v3, 0.3f, Mathf::Infinity, 0), p);
    EXPECT_EQ(v3, glm::vec3(0));

    // Without a deltaTime argument the frame's scaled delta is used.
    float saved = Time::deltaTime;
    // Time::deltaTime is global, so the saved value goes back before the checks and later tests
    // see it unchanged.
    Time::deltaTime = kStep;
    float a = 0, b = 0;
    float fromFrame = Mathf::SmoothDamp(heldAt, 10, a, 0.3f);
    float explicitStep = Mathf::SmoothDamp(heldAt, 10, b, 0.3f, Mathf::Infinity, kStep);
    Time::deltaTime = saved;
    EXPECT_EQ(fromFrame, explicitStep);
    // Equality alone would also hold if neither call moved, so this shows that a step was really
    // taken.
    EXPECT_GT(fromFrame, heldAt);
}

TEST(Mathf, SmoothDampAngleCrossesZeroTheShortWay) {
    struct Case {
        float from, to;
    };
    // Each pair is 20 degrees apart across the wrap, at 0 or at 180. From -170 to 170 the short
    // way runs downwards, to about -190.
    const Case cases[] = {{350, 10}, {10, 350}, {-170, 170}};
    for (const auto& c : cases) {
        float angle = c.from, velocity = 0;
        float direction = Mathf::Sign(Mathf::DeltaAngle(c.from, c.to));
        for (int frame = 0; frame < 60 * 5; ++frame) {
            float next =
                Mathf::SmoothDampAngle(angle, c.to, velocity, 0.3f, Mathf::Infinity, kStep);
            ASSERT_GE((next - angle) * direction, 0)
                << c.from << " to " << c.to << " frame " << frame;
            angle = next;
        }
        // The angle is left unwrapped and ends near 370 for a target of 10, so the distance has to
        // be measured with DeltaAngle.
        EXPECT_NEAR(Mathf::DeltaAngle(angle, c.to), 0, 1e-3f) << c.from << " to " << c.to;
        EXPECT_NEAR(std::abs(angle - c.from), 20, 1e-3f) << "turned the long way";
    }
}

TEST(Mathf, VectorAnglesProjectionAndLength) {
    const glm::vec3 forward(0, 0, 1), right(1, 0, 0), up(0, 1, 0);
    EXPECT_NEAR(Mathf::Angle(forward, right), 90, 1e-4f);
    EXPECT_NEAR(Mathf::Angle(forward, -forward), 180, 1e-4f);
    EXPECT_NEAR(Mathf::Angle(glm::vec3(2, 0, 2), forward), 45, 1e-4f);
    EXPECT_EQ(Mathf::Angle(glm::vec3(0), forward), 0);
    // A positive yaw turns forward onto right in this left-handed space.
    EXPECT_NEAR(Mathf::SignedAngle(forward, right, up), 90, 1e-4f);
    EXPECT_NEAR(Mathf::SignedAngle(right, forward, up), -90, 1e-4f);
    EXPECT_NEAR(Mathf::SignedAngle(forward, right, -up), -90, 1e-4f);

    // The normal has length 2 on purpose: the dot product 10 must be divided by the squared length
    // 4, which removes 10 / 4 * 2 = 5 from y. A zero normal leaves the vector as it was.
    glm::vec3 flat = Mathf::ProjectOnPlane(glm::vec3(3, 5, -2), glm::vec3(0, 2, 0));
    EXPECT_EQ(flat, glm::vec3(3, 0, -2));
    EXPECT_EQ(Mathf::ProjectOnPlane(glm::vec3(3, 5, -2), glm::vec3(0)), glm::vec3(3, 5, -2));

    EXPECT_NEAR(glm::length(Mathf::ClampMagnitude(glm::vec3(30, 40, 0), 5)), 5, 1e-5f);
    EXPECT_EQ(Mathf::ClampMagnitude(glm::vec3(3, 4, 0), 5), glm::vec3(3, 4, 0));
}

}  // namespace
}  // namespace br
