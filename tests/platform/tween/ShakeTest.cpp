/*
 * Plays shake and punch tweens on a plain vector and checks how far it strays and where it comes
 * to rest. Offsets are measured from a fixed copy of the starting point after each small frame.
 * Shakes draw on the shared random generator, so each shake test seeds it first to get the same
 * run each time. The punch has no seed because its path is worked out exactly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TweenFixture.h"
#include "platform/util/Random.h"

namespace br {
namespace {

class ShakeTest : public TweenFixture {
protected:
    // Plays a tween of `v` to its end in 1/64 s frames, calling `check` after each.
    template <class F>
    void PlayOut(Tween t, F check) {
        // Starts the tween before any time passes. The loop below ends only when the tween does,
        // so an endless one must not be passed in.
        Step(0);
        while (t.IsActive()) {
            Step(1.0f / 64);
            check();
        }
    }
    glm::vec3 v{1, 2, 3};
    const glm::vec3 start{1, 2, 3};
    // Both functions work on the member above, so a test can reset or move the vector before a
    // tween starts.
    std::function<glm::vec3()> get = [this] { return v; };
    std::function<void(glm::vec3)> set = [this](glm::vec3 x) { v = x; };
};

TEST_F(ShakeTest, AShakeStaysWithinItsStrengthAndEndsAtTheStart) {
    Random::InitState(5);
    float farthest = 0;
    PlayOut(Tweens::Shake(get, set, 1, 0.5f), [&] {
        float d = glm::length(v - start);
        EXPECT_LE(d, 0.5f + 1e-5f);
        farthest = std::max(farthest, d);
    });
    EXPECT_GT(farthest, 0.25f) << "it does shake";
    EXPECT_EQ(v, start);
}

TEST_F(ShakeTest, AVectorStrengthBoundsEachAxisAndAZeroAxisStaysStill) {
    Random::InitState(6);
    glm::vec3 farthest(0);
    PlayOut(Tweens::Shake(get, set, 1, glm::vec3(2, 0, 0.5f), 20, 180), [&] {
        glm::vec3 d = glm::abs(v - start);
        EXPECT_LE(d.x, 2 + 1e-5f);
        // Compared exactly: with a strength of 0 the axis must not move even by a rounding error.
        EXPECT_EQ(d.y, 0);
        EXPECT_LE(d.z, 0.5f + 1e-5f);
        farthest = glm::max(farthest, d);
    });
    EXPECT_GT(farthest.x, 1);
    EXPECT_EQ(v, start);
}

TEST_F(ShakeTest, FadingOutShrinksTheSwingsTowardsTheEnd) {
    Random::InitState(7);
    float early = 0, late = 0;
    Tween t = Tweens::Shake(get, set, 1, 1, 10, 90, false, true);
    PlayOut(t, [&] {
        float d = glm::length(v - start), e = t.Elapsed();
        // The middle of the shake is left out, so that the two groups lie well apart in time.
        if (e < 0.3f)
            early = std::max(early, d);
        else if (e > 0.7f)
            late = std::max(late, d);
    });
    EXPECT_LT(late, early);
}

TEST_F(ShakeTest, TheSameSeedShakesTheSameWay) {
    std::vector<glm::vec3> first, second;
    for (auto* record : {&first, &second}) {
        // Seed and vector are both reset for each run; a leftover in either one would make the
        // recordings differ.
        Random::InitState(99);
        v = start;
        PlayOut(Tweens::Shake(get, set, 0.5f, 1), [&] { record->push_back(v); });
    }
    EXPECT_EQ(first, second);
}

TEST_F(ShakeTest, SnappedShakesWriteWholeUnits) {
    Random::InitState(8);
    v = glm::vec3(0);
    PlayOut(Tweens::Shake(get, set, 1, 3, 10, 90, true), [&] {
        EXPECT_EQ(v, glm::round(v));
        // Rounding moves an axis by at most 0.5, so a point by at most 0.5 * √3, about 0.87.
        EXPECT_LE(glm::length(v), 3 + 0.9f);  // rounding may carry a point past by under a unit
    });
    EXPECT_EQ(v, glm::vec3(0));
}

TEST_F(ShakeTest, APunchSwingsOutAlongItsDirectionBackPastTheStartAndHome) {
    // Both start at 0, the rest position. The back-swing should reach -2 * 2/3 * 0.5, about -0.67.
    float most = 0, least = 0;
    PlayOut(Tweens::Punch(get, set, glm::vec3(0, 2, 0), 1, 4, 0.5f), [&] {
        glm::vec3 d = v - start;
        EXPECT_EQ(d.x, 0);
        EXPECT_EQ(d.z, 0);
        most = std::max(most, d.y);
        least = std::min(least, d.y);
    });
    EXPECT_FLOAT_EQ(most, 2);
    // The back-swing is the second offset of four: 2/3 of the punch, times the elasticity.
    EXPECT_NEAR(least, -2 * (2.0f / 3) * 0.5f, 1e-5f);
    EXPECT_EQ(v, start);
}

}  // namespace
}  // namespace br
