/*
 * Steps a TestWorld and reads back where a Follow component has put its own transform. The fixture
 * points the rig at a fighter standing at (3, 0, 5); each test then sets the modes and smoothing
 * times it needs and steps the world, because the movement happens during those steps. Shake is
 * the exception: it resets shakeVector within the call, before a frame has run.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "level/Follow.h"
#include "platform/object/GameObject.h"
#include "platform/time/Time.h"
#include "support/TestWorld.h"

namespace br {
namespace {

class FollowTest : public ::testing::Test {
protected:
    TestWorld world{{.boot = false}};
    Transform* fighter = GameObject::Create("Fighter")->transform();
    Follow* rig = GameObject::Create("Camera Rig")->AddComponent<Follow>();

    void SetUp() override {
        rig->target = Ref<Transform>(fighter);
        fighter->SetPosition({3, 0, 5});
    }
};

TEST_F(FollowTest, WithoutSmoothingTheRigSitsOnTheTargetPlusOffset) {
    rig->positionSmoothDamp = 0;
    rig->positionOffset = {0, 4, -6};
    world.Step(2);
    EXPECT_EQ(rig->transform()->position(), glm::vec3(3, 4, -1));

    rig->positionMode = Follow::PositionMode::localMode;
    fighter->SetEulerAngles({0, 90, 0});
    world.Step();
    glm::vec3 p = rig->transform()->position();
    // A quarter turn about y carries the offset's z onto x, so (0, 4, -6) becomes (-6, 4, 0), and
    // x ends at 3 - 6 = -3.
    EXPECT_NEAR(p.x, 3 - 6, 1e-4) << "the offset turns with the target";
    EXPECT_NEAR(p.z, 5, 1e-4);
}

TEST_F(FollowTest, SmoothingApproachesWithoutNaNEvenAtTimeScaleZero) {
    rig->rotationMode = Follow::RotationMode::manualMode;
    rig->targetEulerRotation = {20, 350, 0};
    rig->rotationSmoothDamp = 0;  // no smoothing time: the angle goes straight there
    world.StepSeconds(2);
    glm::vec3 p = rig->transform()->position();
    EXPECT_NEAR(glm::distance(p, glm::vec3(3, 0, 5)), 0, 0.01);
    EXPECT_NEAR(rig->transform()->eulerAngles().y, 350, 0.5);

    Time::timeScale = 0;
    world.Step(3);
    glm::vec3 e = rig->transform()->eulerAngles();
    EXPECT_FALSE(std::isnan(e.x) || std::isnan(e.y) || std::isnan(p.x));
}

TEST_F(FollowTest, RotationModeNoneNeverTurns) {
    rig->rotationMode = Follow::RotationMode::None;
    rig->targetEulerRotation = {0, 90, 0};
    fighter->SetEulerAngles({0, 45, 0});
    world.Step(30);
    // glm takes w first, so this is the identity rotation.
    EXPECT_EQ(rig->transform()->rotation(), glm::quat(1, 0, 0, 0));
}

TEST_F(FollowTest, ADelayedShakeStartsAtZeroAndANewOneReplacesIt) {
    rig->positionSmoothDamp = 0;
    // A non-zero start makes the reset visible; from zero, the next check would pass without one.
    rig->shakeVector = {1, 1, 0};
    rig->Shake(0.3f, 0.5f, 10, 0.2f);
    EXPECT_EQ(rig->shakeVector, glm::vec3(0)) << "reset at once";
    world.StepSeconds(0.15);
    EXPECT_EQ(rig->shakeVector, glm::vec3(0)) << "still in the delay";

    // The peak is kept because single frames may still fall in the delay or near a zero crossing.
    float largest = 0;
    for (int i = 0; i < 20; ++i) {
        world.Step();
        largest = std::max(largest, glm::length(rig->shakeVector));
        EXPECT_EQ(rig->shakeVector.z, 0) << "the z axis stays";
        EXPECT_LE(glm::length(rig->shakeVector), 0.3f * 1.5f);
    }
    EXPECT_GT(largest, 0.01f) << "it shook";

    rig->Shake(0.1f, 0.2f, 10, 0);  // replaces the running one
    world.StepSeconds(0.5);
    EXPECT_EQ(rig->shakeVector, glm::vec3(0)) << "ends at rest, and the first one is gone";
}

}  // namespace
}  // namespace br
