/*
 * Checks the seeded generator behind Random, first against known output words and then by the
 * statistics of many draws. The generator is shared static state, so each test seeds it before
 * drawing and the results repeat from run to run. The order of draws matters for the same reason:
 * an added or removed draw shifts the ones after it. The statistical limits are several standard
 * deviations wide, yet narrow enough to show a skewed distribution.
 */
#include "platform/util/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <numeric>

namespace br {
namespace {

TEST(Random, SeedFortyTwoGivesThePublishedPcg32Sequence) {
    // The first outputs of the reference pcg32 demo (seed 42, stream 54). A bound of 2^30
    // keeps the top 30 bits of each output, so the draws can be read off the published words.
    const uint32_t reference[] = {0xa15c02b7, 0x7b47f409, 0xba1d3330,
                                  0x83d2f293, 0xbfa4784b, 0xcbed606e};
    Random::InitState(42);
    EXPECT_EQ(Random::seed(), 42u);
    // The first word 0xa15c02b7 becomes 0x285700ad. The words match in order only if a draw with
    // this bound uses up exactly one output.
    for (uint32_t word : reference)
        EXPECT_EQ(Random::Range(0, 1 << 30), int(word >> 2));
}

TEST(Random, TheSameSeedRepeatsEveryKindOfDraw) {
    // Reseeds, makes the same mix of draws and flattens them into one list of floats, so that two
    // runs can be compared whole. The integers are small enough for a float to hold exactly.
    auto draws = [](uint64_t seed) {
        Random::InitState(seed);
        std::vector<float> out;
        std::vector<int> deck(20);
        std::iota(deck.begin(), deck.end(), 0);
        for (int i = 0; i < 50; ++i) {
            out.push_back(float(Random::Range(-100, 100)));
            out.push_back(Random::Range(-2.0f, 8.0f));
            glm::vec2 c = Random::insideUnitCircle();
            glm::vec3 s = Random::onUnitSphere();
            glm::quat q = Random::rotation();
            out.insert(out.end(), {c.x, c.y, s.x, s.y, s.z, q.w, q.x, q.y, q.z});
        }
        Random::Shuffle(deck);
        out.insert(out.end(), deck.begin(), deck.end());
        return out;
    };
    EXPECT_EQ(draws(7), draws(7));
    EXPECT_NE(draws(7), draws(8));
}

TEST(Random, IntsStayInTheirHalfOpenRangeAndReachBothEnds) {
    struct Case {
        int min, max, lowest, highest;
    };
    // An empty range such as 7 to 7 returns its min. The rows at INT_MAX and INT_MIN catch
    // arithmetic that overflows near the limits of int.
    const Case cases[] = {
        {0, 6, 0, 5},
        {-3, 3, -3, 2},
        {0, 1, 0, 0},
        {7, 7, 7, 7},
        {5, 2, 3, 5},  // mirrored: min included, max left out
        {INT_MAX - 2, INT_MAX, INT_MAX - 2, INT_MAX - 1},
        {INT_MIN, INT_MIN + 2, INT_MIN, INT_MIN + 1},
    };
    Random::InitState(1);
    for (const auto& c : cases) {
        // Starting from the opposite extremes makes the first draw replace both values.
        int lowest = INT_MAX, highest = INT_MIN;
        // With at most six values in a range, 2000 draws practically cannot miss an end, and the
        // fixed seed makes the outcome repeatable.
        for (int i = 0; i < 2000; ++i) {
            int r = Random::Range(c.min, c.max);
            lowest = std::min(lowest, r);
            highest = std::max(highest, r);
        }
        EXPECT_EQ(lowest, c.lowest) << "Range(" << c.min << ", " << c.max << ")";
        EXPECT_EQ(highest, c.highest) << "Range(" << c.min << ", " << c.max << ")";
    }
    for (int i = 0; i < 2000; ++i) {
        // The width of this range is 2^32 - 1, which does not fit in an int.
        int r = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(r, INT_MAX);
    }
}

TEST(Random, FloatsStayWithinBothEnds) {
    struct Case {
        float min, max;
    };
    // Reversed and equal ends are allowed. From -3e38 to 3e38 the width is 6e38, more than a float
    // can hold, though both ends fit.
    const Case cases[] = {{0, 1}, {-5, 5}, {3, -2}, {1e-3f, 2e-3f}, {-3e38f, 3e38f}, {4, 4}};
    Random::InitState(2);
    for (const auto& c : cases) {
        float lo = std::min(c.min, c.max), hi = std::max(c.min, c.max);
        double mean = 0;
        for (int i = 0; i < 5000; ++i) {
            float r = Random::Range(c.min, c.max);
            ASSERT_GE(r, lo) << "Range(" << c.min << ", " << c.max << ")";
            ASSERT_LE(r, hi) << "Range(" << c.min << ", " << c.max << ")";
            mean += double(r) / 5000;
        }
        // The ends are halved before adding and widened to double. The tolerance is 2% of the
        // width, about five standard errors for 5000 draws, and the 1e-6 keeps it above zero when
        // the ends are equal.
        EXPECT_NEAR(mean, double(lo) / 2 + double(hi) / 2, (double(hi) - lo) * 0.02 + 1e-6)
            << "Range(" << c.min << ", " << c.max << ")";
    }
    for (int i = 0; i < 5000; ++i) {
        float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
}

TEST(Random, ShapesAreUniformOverTheirArea) {
    Random::InitState(3);
    constexpr int kDraws = 20000;
    glm::vec2 circleMean(0);
    glm::vec3 ballMean(0), sphereMean(0);
    int circleInner = 0, ballInner = 0;
    for (int i = 0; i < kDraws; ++i) {
        glm::vec2 c = Random::insideUnitCircle();
        ASSERT_LE(glm::length(c), 1.0f + 1e-6f);
        circleMean += c / float(kDraws);
        // The comparison adds 1 for a draw in the inner half of the radius and 0 otherwise.
        circleInner += glm::length(c) < 0.5f;

        glm::vec3 b = Random::insideUnitSphere();
        ASSERT_LE(glm::length(b), 1.0f + 1e-6f);
        ballMean += b / float(kDraws);
        ballInner += glm::length(b) < 0.5f;

        glm::vec3 s = Random::onUnitSphere();
        ASSERT_NEAR(glm::length(s), 1.0f, 1e-5f);
        sphereMean += s / float(kDraws);

        ASSERT_NEAR(glm::length(Random::rotation()), 1.0f, 1e-5f);
    }
    EXPECT_LT(glm::length(circleMean), 0.02f);
    EXPECT_LT(glm::length(ballMean), 0.02f);
    // The limit is wider here because points on the surface lie farther from the centre than
    // points inside, so their mean scatters more.
    EXPECT_LT(glm::length(sphereMean), 0.03f);
    // Uniform over the area, not over the radius: a quarter of the disc, an eighth of the ball.
    EXPECT_NEAR(circleInner / float(kDraws), 0.25f, 0.015f);
    EXPECT_NEAR(ballInner / float(kDraws), 0.125f, 0.01f);
}

TEST(Random, ShuffleGivesEveryOrderAlike) {
    Random::InitState(4);
    std::vector<int> deck(100);
    std::iota(deck.begin(), deck.end(), 0);
    std::vector<int> shuffled = deck;
    Random::Shuffle(shuffled);
    EXPECT_NE(shuffled, deck);
    std::vector<int> sorted = shuffled;
    std::sort(sorted.begin(), sorted.end());
    // Sorting back to the original deck proves that no card was lost or doubled.
    EXPECT_EQ(sorted, deck);

    // All six orders of three, equally often; a swap that skips the item itself would only
    // ever give the two rotations.
    std::map<std::vector<int>, int> seen;
    for (int i = 0; i < 6000; ++i) {
        std::vector<int> three = {0, 1, 2};
        Random::Shuffle(three);
        ++seen[three];
    }
    EXPECT_EQ(seen.size(), 6u);
    // Each order is expected 6000 / 6 = 1000 times with a standard deviation of about 29, so 150
    // is roughly five of them.
    for (const auto& [order, count] : seen)
        EXPECT_NEAR(count, 1000, 150);

    // The edge sizes: on an empty vector, size() - 1 would wrap round to a huge number.
    std::vector<int> empty, one = {9};
    Random::Shuffle(empty);
    Random::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{9});
}

}  // namespace
}  // namespace br
