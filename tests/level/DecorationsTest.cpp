// The small moving decorations of a stage: the tap hint and its demonstration walk, the guide
// arrows and the finish carousel.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/Settings.h"
#include "core/User.h"
#include "level/Arrows.h"
#include "level/FinishCarousel.h"
#include "level/StartCursorTarget.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Find.h"
#include "platform/scene/Instantiate.h"
#include "platform/ui/CanvasGroup.h"
#include "support/TestWorld.h"

namespace br {
namespace {

// The hint as the stage carries it, in the real game scene.
class StartCursorTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.LoadScene("Game");
        world.Step(2);
        ASSERT_TRUE(User::instance && User::instance->settings);
        ASSERT_TRUE(StartCursorTarget::instance) << "the first stage carries a hint";
        cursor = StartCursorTarget::instance;
    }

    TestWorld world{{.systems = true}};
    // Owned by the scene; it dangles once a test destroys the hint's object.
    StartCursorTarget* cursor = nullptr;
};

TEST_F(StartCursorTest, TheHintFadesInAndIsGoneWithinHalfASecondOfTheRun) {
    world.StepSeconds(0.5);
    ASSERT_TRUE(cursor->clickAnimationGroup);
    EXPECT_FLOAT_EQ(cursor->clickAnimationGroup->alpha(), 1);
    EXPECT_TRUE(cursor->sequence.IsActive()) << "the press loop runs until the level does";

    User::instance->RunGame();
    // Half way through the fade: partly transparent, but the object must still be active.
    world.StepSeconds(0.25);
    EXPECT_TRUE(cursor->gameObject()->activeSelf());
    EXPECT_LT(cursor->clickAnimationGroup->alpha(), 1);
    // Brings the total to 0.52 s, just past the half second allowed.
    world.StepSeconds(0.27);
    EXPECT_FALSE(cursor->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(cursor->clickAnimationGroup->alpha(), 0);
}

TEST_F(StartCursorTest, TheDemonstrationCycleGoesOnFromCallToCall) {
    // The cycle's position lives in the user's settings, not in the cursor, so it survives from
    // level to level. Step 0 queues the head three times, step 1 the right leg three times, and
    // step 3 the right hand four times before going back to 0.
    User::instance->settings->randomLoop = 0;
    cursor->AddPosition();
    ASSERT_EQ(cursor->points.size(), 5u);
    ASSERT_EQ(cursor->random.size(), 3u);
    for (const auto& p : cursor->random)
        EXPECT_EQ(p, cursor->head);
    EXPECT_EQ(User::instance->settings->randomLoop, 1);
    EXPECT_TRUE(cursor->walking());

    // The walk sits on the head's x and y and keeps its own depth.
    const float z = cursor->transform()->position().z;
    world.Step(3);
    const glm::vec3 head = cursor->head->position(), at = cursor->transform()->position();
    EXPECT_NEAR(at.x, head.x, 1e-4);
    EXPECT_NEAR(at.y, head.y, 1e-4);
    EXPECT_FLOAT_EQ(at.z, z);

    cursor->AddPosition();  // as the next level of the run would
    ASSERT_EQ(cursor->random.size(), 6u);
    // The first three entries stay, and the new ones are added after them.
    for (size_t i = 3; i < 6; ++i)
        EXPECT_EQ(cursor->random[i], cursor->rLeg);
    EXPECT_EQ(User::instance->settings->randomLoop, 2);

    // Two legs from the head to itself, then the third, to the right leg: a second of travel
    // and a second of rest for each.
    world.StepSeconds(4.5);
    // Two legs take 4 s, so the third is about half a second into its travel. The few steps
    // already played put it slightly past the middle, which the tolerance of 0.1 allows for.
    const glm::vec3 halfway = cursor->transform()->position();
    // The travel is over by now and the cursor is resting, so the position can be compared
    // closely.
    world.StepSeconds(0.8);
    const glm::vec3 leg = cursor->rLeg->position();
    EXPECT_NEAR(cursor->transform()->position().x, leg.x, 0.02);
    EXPECT_NEAR(cursor->transform()->position().y, leg.y, 0.02);
    EXPECT_NEAR(halfway.y, (head.y + leg.y) / 2, 0.1) << "linear, half way after half a second";

    // Jumps over step 2 to test the wrap-around: 6 queued entries plus 4 make 10, and the counter
    // returns to 0.
    User::instance->settings->randomLoop = 3;
    cursor->AddPosition();
    EXPECT_EQ(cursor->random.size(), 10u) << "the last step adds the right hand four times";
    EXPECT_EQ(cursor->random.back(), cursor->rHand);
    EXPECT_EQ(User::instance->settings->randomLoop, 0);
}

// A counter outside the known steps must be left as it is, with nothing queued and the cursor
// unmoved.
TEST_F(StartCursorTest, AStepOutsideTheCycleAddsNothingAndStartsNoWalk) {
    User::instance->settings->randomLoop = 7;
    const glm::vec3 before = cursor->transform()->position();
    cursor->AddPosition();
    EXPECT_TRUE(cursor->random.empty());
    EXPECT_FALSE(cursor->walking());
    EXPECT_EQ(User::instance->settings->randomLoop, 7);
    world.Step(5);  // would never come back if the walk spun on nothing
    EXPECT_EQ(cursor->transform()->position(), before);
}

TEST_F(StartCursorTest, TheInstanceGoesWithItsObject) {
    Destroy(cursor->gameObject());
    // Destruction takes effect during a step, so the instance is checked only afterwards.
    world.Step();
    EXPECT_EQ(StartCursorTarget::instance, nullptr);
}

// Builds rows of arrows by hand in a bare world, so the timing can be checked without a stage.
class ArrowsTest : public ::testing::Test {
protected:
    // Arrows 1..n in authored order, each with its own material at alpha 0.
    std::vector<MeshRenderer*> MakeRow(Arrows& row, int n) {
        std::vector<MeshRenderer*> out;
        for (int i = 0; i < n; ++i) {
            auto* r = GameObject::Create("Arrow", row.transform())->AddComponent<MeshRenderer>();
            auto m = std::make_shared<Material>();
            m->color = Color(1, 0.7f, 0.2f, 0);
            r->SetSharedMaterial(m);
            // The row and the returned list share one order, so index i means the same arrow in
            // both.
            row.arrows.emplace_back(r);
            out.push_back(r);
        }
        return out;
    }
    static float Alpha(MeshRenderer* r) { return r->material()->color.a; }

    TestWorld world{{.boot = false}};
};

TEST_F(ArrowsTest, FiveArrowsLightFromTheLastOneTenthOfASecondApart) {
    auto* row = GameObject::Create("Help Arrows")->AddComponent<Arrows>();
    const auto arrows = MakeRow(*row, 5);
    world.Step();
    ASSERT_TRUE(row->sequence().IsActive());
    // Five arrows start 0.1 s apart, the last of them at 0.4 s, and that one needs another 0.4 s
    // to light up and fade.
    EXPECT_NEAR(row->sequence().Duration(false), 0.8, 1e-4) << "one pass";

    // The time of the pass at which each arrow first shows.
    float lit[5] = {-1, -1, -1, -1, -1};
    // Samples every frame of the first pass and keeps only the first moment each arrow is visible;
    // -1 means not seen yet.
    while (row->sequence().CompletedLoops() == 0) {
        world.Step();
        const float t = row->sequence().Elapsed(false);
        for (int i = 0; i < 5; ++i)
            if (lit[i] < 0 && Alpha(arrows[size_t(i)]) > 0) lit[i] = t;
    }
    // Arrow 5 (i = 4) is due at 0 s and arrow 1 at 0.4 s. The tolerance is one and a half frames
    // at 60 per second, since lighting is only noticed on a frame.
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(lit[i], (4 - i) * 0.1f, 1.5 / 60) << "arrow " << i + 1;
    for (auto* a : arrows)
        EXPECT_LT(Alpha(a), 0.1f) << "up and down again";

    world.StepSeconds(0.12);
    EXPECT_GT(Alpha(arrows[4]), 0) << "the next pass";
}

// An empty row must not start a looping sequence with nothing in it.
TEST_F(ArrowsTest, NoArrowsNoSequence) {
    auto* row = GameObject::Create("Help Arrows")->AddComponent<Arrows>();
    world.Step(3);
    EXPECT_FALSE(row->sequence().IsActive());
}

// The shipped stages: the level hides the guide arrows after the first three levels.
TEST(ArrowsStageTest, TheGuideArrowsShowOnTheFirstThreeLevelsOnly) {
    for (const auto& [stage, shown] : {std::pair{2, true}, std::pair{3, false}}) {
        TestWorld world{{.systems = true}};
        Prefs::SetInt("Stage", stage);
        world.LoadScene("Game");
        world.Step(2);
        Arrows* row = FindObjectOfType<Arrows>(true);
        ASSERT_TRUE(row) << "stage counter " << stage;
        EXPECT_EQ(row->gameObject()->activeInHierarchy(), shown) << "stage counter " << stage;
        EXPECT_EQ(row->sequence().IsActive(), shown) << "stage counter " << stage;
    }
}

TEST(FinishCarouselTest, TurnsBackwardsForeverAndForgetsItselfWhenGone) {
    TestWorld world{{.boot = false}};
    auto* carousel = GameObject::Create("Finish Carousel")->AddComponent<FinishCarousel>();
    Transform* turning = GameObject::Create("Turntable", carousel->transform())->transform();
    carousel->main = Ref<Transform>(turning);
    // The instance is set as soon as the component is added, before any step.
    EXPECT_EQ(FinishCarousel::instance, carousel);

    world.Step();
    world.StepSeconds(3.5 * 1.25);  // a turn and a quarter
    // A turn takes 3.5 s, so 1.25 turns backwards is -450 degrees, the same as -90. That swings
    // the z axis round to (-1, 0, 0).
    const glm::vec3 forward = turning->rotation() * glm::vec3(0, 0, 1);
    // At about 103 degrees per second, 0.06 allows for roughly two frames of drift.
    EXPECT_NEAR(forward.x, -1, 0.06) << "a quarter turn the negative way about y";
    EXPECT_NEAR(forward.z, 0, 0.06);

    Destroy(carousel->gameObject());
    world.Step();
    EXPECT_EQ(FinishCarousel::instance, nullptr);
}

}  // namespace
}  // namespace br
