/*
 * Checks that a Spline converts distances into relative parameters, positions and orientations,
 * and that the CurvePath formulas meet their control points. The fixture makes one spline per
 * test, and each test gives it points before asking anything. Distances are in world units along
 * the curve, relative parameters run from 0 to 1, and values outside are clamped to the ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/object/GameObject.h"
#include "platform/tween/CurvePath.h"
#include "platform/tween/Spline.h"
#include "support/TestWorld.h"

namespace br {
namespace {

class SplineTest : public ::testing::Test {
protected:
    // Members are built in this order, so the world exists before the spline's object is created,
    // and goes after it is last used.
    TestWorld world{{.boot = false}};
    Spline* spline = GameObject::Create("Track")->AddComponent<Spline>();

    // The length of the curve up to a relative parameter, measured far finer than the spline's
    // own table.
    float FineLength(float relative) {
        // Adds up 4000 straight chords, which come very close to the arc length.
        float length = 0;
        glm::vec3 last = spline->GetPosition(0);
        for (int i = 1; i <= 4000; ++i) {
            const glm::vec3 p = spline->GetPosition(relative * float(i) / 4000);
            length += glm::length(p - last);
            last = p;
        }
        return length;
    }
};

TEST_F(SplineTest, DistancesRoundTripAlongACurve) {
    spline->SetPoints({{0, 0, 0}, {4, 0, 10}, {-3, 1, 20}, {5, 0, 30}, {0, 0, 42}});
    // The ends are 42 apart in a straight line, so a curve that swings sideways has to be longer.
    ASSERT_GT(spline->length(), 42);
    for (float d : {0.0f, 3.5f, 17.0f, 29.25f, spline->length() - 0.5f}) {
        const float relative = spline->DistanceToRelative(d);
        EXPECT_NEAR(FineLength(relative), d, 0.01f) << "at " << d;
        EXPECT_EQ(spline->GetPositionAtDistance(d), spline->GetPosition(relative));
    }
}

TEST_F(SplineTest, DistancesClampToTheEnds) {
    spline->SetPoints({{0, 0, 0}, {0, 0, 10}});
    EXPECT_EQ(spline->DistanceToRelative(-5), 0);
    EXPECT_EQ(spline->DistanceToRelative(500), 1);
    EXPECT_EQ(spline->GetPositionAtDistance(500), glm::vec3(0, 0, 10));
    EXPECT_EQ(spline->GetPositionAtDistance(-1), glm::vec3(0));
    EXPECT_NEAR(spline->GetPositionAtDistance(2.5f).z, 2.5f, 1e-4f);
}

TEST_F(SplineTest, OrientationFollowsTheTangent) {
    // A quarter circle from +z heading to +x heading.
    std::vector<glm::vec3> arc;
    // Nine points, 11.25 degrees apart, on a circle of radius 10. The heading at angle a is (sin
    // a, 0, cos a), so halfway, at 45 degrees, x is about 0.707.
    for (int i = 0; i <= 8; ++i) {
        const float a = glm::half_pi<float>() * float(i) / 8;
        arc.push_back({10 - 10 * std::cos(a), 0, 10 * std::sin(a)});
    }
    spline->SetPoints(arc);
    const glm::vec3 startAhead = spline->GetOrientation(0) * glm::vec3(0, 0, 1);
    const glm::vec3 endAhead = spline->GetOrientation(1) * glm::vec3(0, 0, 1);
    EXPECT_NEAR(startAhead.z, 1, 0.02f);
    EXPECT_NEAR(endAhead.x, 1, 0.02f);
    const glm::vec3 midAhead = spline->GetOrientation(0.5f) * glm::vec3(0, 0, 1);
    EXPECT_NEAR(midAhead.x, std::sqrt(0.5f), 0.02f);
    EXPECT_NEAR((spline->GetOrientation(0.5f) * glm::vec3(0, 1, 0)).y, 1, 1e-4f) << "upright";
}

TEST_F(SplineTest, ACurveOfNoLengthStaysPut) {
    // One point gives zero length, so there is no distance to divide by and no tangent to face:
    // the parameter stays 0 and the orientation is the identity (w comes first).
    spline->SetPoints({{1, 2, 3}});
    EXPECT_EQ(spline->GetPositionAtDistance(4), glm::vec3(1, 2, 3));
    EXPECT_EQ(spline->DistanceToRelative(4), 0);
    EXPECT_EQ(spline->GetOrientation(0.5f), glm::quat(1, 0, 0, 0));
}

TEST(CurvePathTest, TheCatmullRomCurvePassesThroughItsControls) {
    const glm::vec3 p0{-1, 0, 0}, p1{0, 0, 0}, p2{1, 1, 0}, p3{2, 0, 0};
    EXPECT_EQ(CurvePath::CatmullRom(0, p0, p1, p2, p3), p1);
    EXPECT_EQ(CurvePath::CatmullRom(1, p0, p1, p2, p3), p2);
    // The tangent at a control is half the chord of its neighbours.
    EXPECT_EQ(CurvePath::CatmullRomTangent(0, p0, p1, p2, p3), 0.5f * (p2 - p0));
}

}  // namespace
}  // namespace br
