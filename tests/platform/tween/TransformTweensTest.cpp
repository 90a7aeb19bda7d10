/*
 * Checks the tween shortcuts for transforms against real game objects: moves, turns, jumps, paths,
 * shakes and the ties between a tween and an object's life. Two clocks are in play. The tweens
 * advance only when the fixture steps its own tween system, while the world is stepped just where
 * a destroyed object has to go away. A test makes its objects, creates tweens, steps by zero so
 * that they read their start values, and then steps to the times it checks. Most frame lengths are
 * binary fractions, so they add up without rounding.
 */
#include <gtest/gtest.h>

#include "platform/object/GameObject.h"
#include "platform/scene/Instantiate.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/util/Mathf.h"
#include "platform/util/Random.h"
#include "platform/util/Rotation.h"
#include "support/Recorder.h"
#include "support/TestWorld.h"

namespace br {
namespace {

// Real game objects from a running engine; the tweens run in a system of the test's own,
// stepped in exact fractions of a second.
class TransformTweensTest : public ::testing::Test {
protected:
    // Passes the same length as scaled and unscaled time, so a tween moves alike on either clock.
    void Step(float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i)
            tweens.Update(TweenUpdate::Normal, dt, dt);
    }
    Transform& Make(const char* name, glm::vec3 at = glm::vec3(0), Transform* parent = nullptr) {
        GameObject* o = GameObject::Create(name, parent);
        o->transform()->SetLocalPosition(at);
        return *o->transform();
    }
    static ::testing::AssertionResult Near(glm::vec3 a, glm::vec3 b, float tolerance = 1e-4f) {
        // Compares axis by axis, so the tolerance is a box around the point and not a distance.
        if (glm::all(glm::lessThanEqual(glm::abs(a - b), glm::vec3(tolerance))))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x << ", " << b.y
               << ", " << b.z << ")";
    }
    // The yaw a transform has turned through over a tween, summed frame by frame.
    float YawTurned(Transform& t, Tween tween) {
        float turned = 0;
        // The tween takes its start rotation here, before the first yaw is read.
        Step(0);
        float last = t.eulerAngles().y;
        while (tween.IsActive()) {
            Step(1.0f / 64);
            float now = t.eulerAngles().y;
            // The yaw wraps at 360, so the shortest difference is added instead of a plain
            // subtraction. A turn of 720 degrees in 64 frames moves 11.25 per frame, and the wrap
            // from 348.75 to 0 counts as +11.25. A frame must turn less than 180 degrees for this
            // to hold.
            turned += Mathf::DeltaAngle(last, now);
            last = now;
        }
        return turned;
    }

    // Declared before the tween system, so it is built first and destroyed last, and the objects
    // outlive the tweens that point at them.
    TestWorld world{{.boot = false}};
    TweenSystem tweens;
};

TEST_F(TransformTweensTest, MovesWriteWorldOrLocalPositions) {
    Transform& parent = Make("parent", {10, 0, 0});
    Transform& child = Make("child", {0, 1, 0}, &parent);
    // The child starts at world (10, 1, 0), since its parent stands at x = 10. Half way to x = 0
    // is 5, and at the end its local x must be 0 - 10 = -10.
    Tweens::Move(child, {0, 1, 0}, 1).SetEase(Ease::Linear);
    Step(0);
    Step(0.5f);
    EXPECT_TRUE(Near(child.position(), {5, 1, 0}));
    Step(0.5f);
    EXPECT_TRUE(Near(child.localPosition(), {-10, 1, 0}));

    Tweens::LocalMove(child, {0, 3, 0}, 1).SetEase(Ease::Linear);
    // Runs together with the child's local move. The parent's motion must not show up in the
    // child's local position.
    Tweens::MoveZ(parent, 4, 1).SetEase(Ease::Linear);
    Step(0);
    Step(1);
    EXPECT_TRUE(Near(child.localPosition(), {0, 3, 0}));
    EXPECT_TRUE(Near(parent.position(), {10, 0, 4})) << "MoveZ leaves X and Y alone";
}

TEST_F(TransformTweensTest, FastBeyond360TurnsThroughTheAnglesAsGiven) {
    // The last column is the yaw really travelled, with its sign, which the final rotation alone
    // can't tell: 720 and 0 look the same once the turn is over.
    const struct {
        RotateMode mode;
        float endYaw, turned;
    } cases[] = {
        {RotateMode::FastBeyond360, 720, 720},
        {RotateMode::FastBeyond360, -450, -450},
        {RotateMode::Fast, 720, 0},    // already there
        {RotateMode::Fast, 270, -90},  // the short way round
        {RotateMode::LocalAxisAdd, 400, 400},
        {RotateMode::WorldAxisAdd, -200, -200},
    };
    for (const auto& c : cases) {
        Transform& t = Make("turner");
        Tween turn = Tweens::Rotate(t, glm::vec3(0, c.endYaw, 0), 1, c.mode).SetEase(Ease::Linear);
        EXPECT_NEAR(YawTurned(t, turn), c.turned, 0.05f)
            << "mode " << int(c.mode) << " to " << c.endYaw;
    }
}

TEST_F(TransformTweensTest, AxisAddModesTurnFromTheCurrentRotation) {
    Transform& local = Make("local");
    local.SetRotation(Euler(90, 0, 0));  // pitched nose-down: its own Y now lies along world Z
    // The turn is applied on the right of the start rotation here, about the object's own Y, and
    // on the left for the world mode below. From a pitched start the two give different results,
    // which an unrotated start would hide.
    Tweens::Rotate(local, glm::vec3(0, 90, 0), 1, RotateMode::LocalAxisAdd);
    Transform& world = Make("world");
    world.SetRotation(Euler(90, 0, 0));
    Tweens::Rotate(world, glm::vec3(0, 90, 0), 1, RotateMode::WorldAxisAdd);
    Step(0);
    Step(1);
    EXPECT_LT(Angle(local.rotation(), Euler(90, 0, 0) * Euler(0, 90, 0)), 0.01f);
    EXPECT_LT(Angle(world.rotation(), Euler(0, 90, 0) * Euler(90, 0, 0)), 0.01f);
}

TEST_F(TransformTweensTest, LookAtTurnsToFaceThePointAsSeenAtTheStart) {
    Transform& t = Make("looker", {0, 0, 5});
    Tweens::LookAt(t, {5, 0, 5}, 1);
    Step(0);
    Step(1);
    // From (0, 0, 5) the point (5, 0, 5) lies straight along +X.
    EXPECT_TRUE(Near(t.forward(), {1, 0, 0}));
}

TEST_F(TransformTweensTest, ScaleAndJump) {
    Transform& t = Make("hopper");
    Tweens::Scale(t, 3, 1).SetEase(Ease::Linear);
    // Two hops of height 2 share the second, so each takes 0.5 s. At 0.25 s the first is at its
    // top, with a quarter of the 4 units covered.
    Tweens::Jump(t, {4, 0, 0}, 2, 2, 1).SetEase(Ease::Linear);
    Step(0);
    Step(0.25f);
    EXPECT_TRUE(Near(t.localScale(), glm::vec3(1.5f)));
    EXPECT_TRUE(Near(t.position(), {1, 2, 0})) << "the top of the first hop";
    Step(0.25f);
    EXPECT_TRUE(Near(t.position(), {2, 0, 0})) << "landed between the hops";
    Step(0.5f);
    EXPECT_TRUE(Near(t.position(), {4, 0, 0}));
}

TEST_F(TransformTweensTest, ALinearPathRunsThroughItsWaypointsAtAnEvenSpeed) {
    Transform& t = Make("walker");
    // The path begins at the object's own position, the origin, which is not in the list. Its two
    // legs of 4 units take 2 s, so it moves 4 units per second and reaches the corner after 1 s.
    Tween walk = Tweens::Path(t, {{0, 0, 4}, {4, 0, 4}}, 2, PathType::Linear, PathMode::Full3D)
                     .SetEase(Ease::Linear);
    Step(0);
    Step(0.5f);
    EXPECT_TRUE(Near(t.position(), {0, 0, 2}));
    EXPECT_TRUE(Near(t.forward(), {0, 0, 1}));
    Step(0.5f);
    EXPECT_TRUE(Near(t.position(), {0, 0, 4}));
    Step(0.5f);
    EXPECT_TRUE(Near(t.position(), {2, 0, 4}));
    EXPECT_TRUE(Near(t.forward(), {1, 0, 0}, 1e-3f));
    Step(0.5f);
    EXPECT_TRUE(Near(t.position(), {4, 0, 4}));
    EXPECT_FALSE(walk.IsActive());
}

TEST_F(TransformTweensTest, ACatmullRomPathCurvesThroughEveryWaypoint) {
    Transform& t = Make("flyer", {0, 0, 0});
    const std::vector<glm::vec3> points = {{2, 0, 3}, {5, 1, 2}, {6, 0, -2}};
    Tweens::Path(t, points, 1, PathType::CatmullRom).SetEase(Ease::Linear);
    // Starts far above any real distance, so the first frame replaces it.
    std::vector<float> closest(points.size(), 1e9f);
    Step(0);
    // A frame rarely lands right on a waypoint, so the closest pass is kept. The straight legs add
    // up to about 11.2 units, roughly 0.011 per frame, which is fine enough for the 0.02 limit.
    for (int i = 0; i < 1024; ++i) {
        Step(1.0f / 1024);
        for (size_t p = 0; p < points.size(); ++p)
            closest[p] = std::min(closest[p], glm::length(t.position() - points[p]));
    }
    for (size_t p = 0; p < points.size(); ++p)
        EXPECT_LT(closest[p], 0.02f) << "waypoint " << p;
    EXPECT_TRUE(Near(t.position(), points.back()));
}

TEST_F(TransformTweensTest, PathsMayBeRelativeSpeedBasedAndStayUpright) {
    Transform& t = Make("climber", {1, 0, 1});
    Tween climb = Tweens::Path(t, {{0, 3, 4}}, 2.5f, PathType::Linear, PathMode::TopDown2D)
                      .SetRelative()
                      .SetSpeedBased()  // 2.5 units per second over 5 units
                      .SetEase(Ease::Linear);
    // The length is known only once the tween has started: the offset (0, 3, 4) is 5 units long,
    // and at 2.5 units per second it takes 2 s.
    Step(0);
    EXPECT_EQ(climb.Duration(), 2);
    Step(1);
    EXPECT_TRUE(Near(t.position(), {1, 1.5f, 3}));
    // The path climbs along (0, 0.6, 0.8), but the top-down mode drops the height from the facing.
    EXPECT_TRUE(Near(t.forward(), {0, 0, 1})) << "turned about Y only";
}

TEST_F(TransformTweensTest, ShakesAndPunchesComeHome) {
    Random::InitState(3);
    Transform& t = Make("shaken", {1, 2, 3});
    t.SetLocalEulerAngles({0, 30, 0});
    // Snapping gives whole numbers, and the start is whole as well, so the shake can end exactly
    // where it began.
    Tween shake = Tweens::ShakePosition(t, 0.5f, 2, 10, 90, true);
    Tweens::ShakeRotation(t, 0.5f, 20);
    Tweens::PunchScale(t, glm::vec3(0.5f), 0.5f);
    Step(0);
    // The three tweens all last 0.5 s, so waiting for this one finishes the others too.
    while (shake.IsActive()) {
        Step(1.0f / 64);
        EXPECT_EQ(t.localPosition(), glm::round(t.localPosition())) << "snapped";
    }
    EXPECT_EQ(t.localPosition(), glm::vec3(1, 2, 3));
    EXPECT_LT(Angle(t.localRotation(), Euler(0, 30, 0)), 0.01f);
    EXPECT_TRUE(Near(t.localScale(), glm::vec3(1)));
}

TEST_F(TransformTweensTest, ATweenOfADestroyedObjectDiesWithoutTouchingIt) {
    Transform& t = Make("doomed");
    // The callback fails the test if it runs: a tween whose target has been destroyed ends
    // silently.
    Tween move = Tweens::Move(t, {5, 0, 0}, 1).OnKill([] { ADD_FAILURE() << "no callbacks"; });
    Step(0);
    Step(0.25f);
    Destroy(t.gameObject());
    world.Step();  // destruction happens at the end of the frame
    Step(0.25f);
    EXPECT_FALSE(move.IsActive());
}

TEST_F(TransformTweensTest, KillByTargetFindsTheTransformsTweens) {
    Transform& a = Make("a");
    Transform& b = Make("b");
    Tween ta = Tweens::Move(a, {1, 0, 0}, 1);
    Tween tb = Tweens::Scale(b, 2, 1);
    // Neither tween has been stepped yet, so this also shows that a tween can be found by its
    // target before it starts. The result is the number killed.
    EXPECT_EQ(Tweens::Kill(a), 1);
    EXPECT_FALSE(ta.IsActive());
    EXPECT_TRUE(tb.IsActive());
}

TEST_F(TransformTweensTest, ALinkedComponentKillsOrPausesItsTweenWhenSwitchedOff) {
    Transform& t = Make("linked");
    auto* rec = t.gameObject()->AddComponent<Recorder>();
    float paused = 0, killed = 0;
    bool killNoted = false;
    // These tweens drive local floats and have no target object, so the link to the component is
    // all that ties them to its life.
    Tween pausing = Tweens::To([&] { return paused; }, [&](float v) { paused = v; }, 1.0f, 1)
                        .SetEase(Ease::Linear)
                        .SetLink(rec, LinkBehaviour::PauseOnDisable);
    Tween killing = Tweens::To([&] { return killed; }, [&](float v) { killed = v; }, 1.0f, 1)
                        .SetEase(Ease::Linear)
                        .SetLink(rec, LinkBehaviour::KillOnDisable)
                        .OnKill([&] { killNoted = true; });
    Step(0);
    Step(0.25f);
    rec->SetEnabled(false);
    // Time passes while the component is off. The paused value has to stay at the 0.25 it had
    // reached.
    Step(0.25f);
    EXPECT_EQ(paused, 0.25f);
    EXPECT_FALSE(killing.IsActive());
    EXPECT_TRUE(killNoted) << "switched off, not destroyed: OnKill runs";
    rec->SetEnabled(true);
    // Goes on from 0.25 to 0.5; the time spent switched off is not made up.
    Step(0.25f);
    EXPECT_EQ(paused, 0.5f);

    // The component goes away when the world steps, and the next tween step notices. The value
    // stays at 0.5, where a living tween would have reached 0.75.
    Destroy(rec);
    world.Step();
    Step(0.25f);
    EXPECT_FALSE(pausing.IsActive()) << "destroying the link kills";
    EXPECT_EQ(paused, 0.5f);
}

}  // namespace
}  // namespace br
