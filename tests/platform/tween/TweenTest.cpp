/*
 * Steps a tween system by hand and checks what the tweens write, when they end and which callbacks
 * run. A test makes tweens through the static Tweens calls, moves time on, then reads the animated
 * value, the handle and the names gathered in calls. A tween's first update passes no time, so
 * many tests open with Step(0) to use it up; without it the values expected later would lag by one
 * step.
 */
#include <gtest/gtest.h>

#include <memory>

#include "TweenFixture.h"
#include "platform/tween/AnimationCurve.h"

namespace br {
namespace {

using Calls = std::vector<std::string>;

class TweenTest : public TweenFixture {};

TEST_F(TweenTest, TheFrameATweenIsMadeInPassesNoTime) {
    Dial d;
    d.value = 2;
    TweenOf(d, 10, 1).OnStart(Note("start"));
    Step(0.25f);
    EXPECT_EQ(calls, Calls{"start"}) << "started in its first update";
    EXPECT_EQ(d.value, 2) << "but nothing elapsed";
    // The start value 2 is 8 short of the end, so a quarter of the second gives 2 + 8 * 0.25 = 4.
    Step(0.25f);
    EXPECT_EQ(d.value, 4);
    Step(0.75f);
    EXPECT_EQ(d.value, 10);
}

TEST_F(TweenTest, EveryValueTypeReachesItsEndAndBlendsOnTheWay) {
    float f = 0;
    int i = 0;
    glm::vec2 v2(0);
    glm::vec3 v3(0);
    glm::vec4 v4(0);
    glm::quat q(1, 0, 0, 0);
    Color c = Color::black();
    auto linear = [](Tween t) { t.SetEase(Ease::Linear); };
    // The setters capture locals by reference, so these tweens must finish before the test body
    // returns.
    linear(Tweens::To([&] { return f; }, [&](float v) { f = v; }, 4.0f, 1));
    linear(Tweens::To([&] { return i; }, [&](int v) { i = v; }, 5, 1));
    linear(Tweens::To([&] { return v2; }, [&](glm::vec2 v) { v2 = v; }, glm::vec2(2, -2), 1));
    linear(Tweens::To([&] { return v3; }, [&](glm::vec3 v) { v3 = v; }, glm::vec3(4, 0, 8), 1));
    linear(Tweens::To([&] { return v4; }, [&](glm::vec4 v) { v4 = v; }, glm::vec4(1), 1));
    linear(Tweens::To([&] { return q; }, [&](glm::quat v) { q = v; },
                      glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)), 1));
    linear(Tweens::To([&] { return c; }, [&](Color v) { c = v; }, Color::white(), 1));
    Step(0);
    Step(0.5f);
    EXPECT_EQ(f, 2);
    EXPECT_EQ(i, 3) << "2.5 rounds away from zero";
    EXPECT_EQ(v2, glm::vec2(1, -1));
    EXPECT_EQ(v3, glm::vec3(2, 0, 4));
    EXPECT_EQ(v4, glm::vec4(0.5f));
    EXPECT_NEAR(glm::degrees(glm::angle(q)), 45, 1e-3f);
    EXPECT_NEAR(c.r, 0.5f, 1e-6f);
    Step(0.5f);
    EXPECT_EQ(i, 5);
    EXPECT_EQ(c, Color::white());
    EXPECT_EQ(tweens.tweenCount(), 0) << "completed tweens die";
}

TEST_F(TweenTest, LoopsRestartYoyoAndIncrement) {
    const struct {
        LoopType type;
        float at[5];  // values after 0.5 s, 1.25 s, 1.75 s, 2.5 s and 3.5 s
    } cases[] = {
        {LoopType::Restart, {5, 2.5f, 7.5f, 5, 10}},
        {LoopType::Yoyo, {5, 7.5f, 2.5f, 5, 10}},  // the third loop goes forwards again
        {LoopType::Incremental, {5, 12.5f, 17.5f, 25, 30}},
    };
    for (const auto& c : cases) {
        Dial d;
        TweenOf(d, 10, 1).SetLoops(3, c.type);
        Step(0);
        // The running totals are 0.5, 1.25, 1.75, 2.5 and 3.5 s. At 1.25 s the second loop is a
        // quarter done: Restart gives 2.5, Yoyo is back from 10 to 7.5, and Incremental adds the
        // finished loop for 12.5. The last step overshoots the 3 s total, and the value stays
        // where the third loop ends.
        const float steps[] = {0.5f, 0.75f, 0.5f, 0.75f, 1.0f};
        for (int k = 0; k < 5; ++k) {
            Step(steps[k]);
            EXPECT_FLOAT_EQ(d.value, c.at[k]) << "loop type " << int(c.type) << " step " << k;
        }
    }
    EXPECT_EQ(tweens.tweenCount(), 0);
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
    Dial d;
    Tween t = TweenOf(d, 1, 0.5f).SetLoops(-1, LoopType::Yoyo).OnComplete(Note("complete"));
    Step(0);
    Step(0.25f, 4001);  // 2000 loops and a quarter more
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(calls.empty());
    // 4001 steps make 1000.25 s, or 2000.5 loops of 0.5 s. An even number of finished loops means
    // the yoyo is going forwards again, so half a loop reads 0.5.
    EXPECT_EQ(t.CompletedLoops(), 2000);
    EXPECT_FLOAT_EQ(d.value, 0.5f);
    EXPECT_EQ(t.Duration(), std::numeric_limits<float>::infinity());
}

TEST_F(TweenTest, StepCompleteRunsOncePerLoopEvenWhenAFrameCrossesSeveral) {
    Dial d;
    int steps = 0;
    TweenOf(d, 1, 0.1f).SetLoops(5).OnStepComplete([&] { ++steps; }).OnComplete(Note("complete"));
    Step(0);
    // Crosses the loop ends at 0.1 and 0.2 s. The step after it crosses the other three, and the
    // final loop counts as a step too.
    Step(0.25f);
    EXPECT_EQ(steps, 2);
    Step(1);
    EXPECT_EQ(steps, 5);
    EXPECT_EQ(calls, Calls{"complete"});
}

TEST_F(TweenTest, ADelayWaitsAndTheStartValueIsReadWhenItEnds) {
    Dial d;
    TweenOf(d, 10, 1).SetDelay(0.5f).OnStart(Note("start"));
    Step(0);
    Step(0.25f);
    d.value = 6;  // something else moves the value while the tween waits
    // 0.375 s in all, still short of the 0.5 s delay. The next step reaches 0.75 s, which leaves
    // 0.25 s of movement: 6 + 4 * 0.25 = 7.
    Step(0.125f);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(d.value, 6) << "untouched during the delay";
    Step(0.375f);  // 0.25 s past the delay
    EXPECT_EQ(calls, Calls{"start"});
    EXPECT_EQ(d.value, 7) << "from 6, a quarter of the way to 10";
}

TEST_F(TweenTest, RelativeEndsAreOffsetsFromTheValueAtTheStart) {
    Dial d;
    d.value = 3;
    TweenOf(d, 4, 1).SetRelative();
    d.value = 5;  // changed after the tween was made, before it started
    // The start value is read in this update, as 5, so the end becomes 5 + 4 = 9; read at creation
    // it would have been 7.
    Step(0);
    Step(1);
    EXPECT_EQ(d.value, 9);
}

TEST_F(TweenTest, SpeedBasedTweensTakeTheirDurationFromTheDistance) {
    Dial d;
    d.value = 2;
    Tween t = TweenOf(d, 10, 4).SetSpeedBased();  // 4 units per second over 8 units
    EXPECT_EQ(t.Duration(), 0) << "not known before the start";
    Step(0);
    EXPECT_EQ(t.Duration(), 2);
    Step(1);
    EXPECT_EQ(d.value, 6);
    Step(1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, KillAndCompleteRunTheRightCallbacks) {
    const struct {
        const char* name;
        void (*operation)(Tween);
        Calls expected;
        float value;
    } cases[] = {
        {"Kill", [](Tween t) { t.Kill(); }, {"kill"}, 2.5f},
        {"Kill(true)", [](Tween t) { t.Kill(true); }, {"complete", "kill"}, 10},
        {"Complete", [](Tween t) { t.Complete(); }, {"complete", "kill"}, 10},
    };
    for (const auto& c : cases) {
        calls.clear();
        Dial d;
        Tween t = TweenOf(d, 10, 1).OnComplete(Note("complete")).OnKill(Note("kill"));
        Step(0);
        Step(0.25f);
        // The value stands at 2.5 here. A plain kill leaves it there, while the other two write
        // the end value and report completion before the kill.
        c.operation(t);
        EXPECT_EQ(calls, c.expected) << c.name;
        EXPECT_EQ(d.value, c.value) << c.name;
        EXPECT_FALSE(t.IsActive()) << c.name;
    }
}

TEST_F(TweenTest, CompletingAnEndlessTweenEndsItsCurrentLoop) {
    Dial d;
    Tween t = TweenOf(d, 10, 1).SetLoops(-1, LoopType::Yoyo).OnComplete(Note("complete"));
    Step(0);
    Step(1.5f);  // half way back in the second loop
    // With no last loop to jump to, Complete finishes the loop under way: the value was at 5 on
    // its way back to 0.
    t.Complete();
    EXPECT_EQ(d.value, 0) << "the second loop of a yoyo ends at the start";
    EXPECT_EQ(calls, Calls{"complete"});
}

TEST_F(TweenTest, AHandleToADeadTweenDoesNothing) {
    Dial d;
    Tween t = TweenOf(d, 10, 1).OnKill(Note("kill"));
    t.Kill();
    t.Kill();
    t.Complete();
    t.Play();
    t.Restart();
    // Setters still chain on a dead handle, but the callback given here must not run, so calls
    // keeps its single entry.
    t.SetDelay(1).SetLoops(3).OnComplete(Note("complete"));
    EXPECT_EQ(calls, Calls{"kill"});
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_FALSE(Tween().IsActive());

    // The slot goes to the next tween; the old handle still reads dead.
    Tween next = TweenOf(d, 1, 1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(next.IsActive());
}

TEST_F(TweenTest, UnscaledTweensGoOnAtTimeScaleZeroWhileScaledOnesFreeze) {
    Dial scaled, unscaled;
    TweenOf(scaled, 1, 1);
    TweenOf(unscaled, 1, 1).SetUpdate(true);
    Step(0);
    StepScaled(0.5f, 0);
    EXPECT_EQ(scaled.value, 0);
    EXPECT_EQ(unscaled.value, 0.5f);
    bool called = false;
    Tweens::DelayedCall(0.25f, [&] { called = true; });  // real time unless told otherwise
    // Two frames are needed: the delayed call's first update passes no time, and the second brings
    // its 0.25 s.
    StepScaled(0.25f, 0);
    StepScaled(0.25f, 0);
    EXPECT_TRUE(called);
}

TEST_F(TweenTest, PerTweenAndGlobalTimeScalesMultiply) {
    Dial slow, fast;
    TweenOf(slow, 1, 1).SetTimeScale(0.5f);
    TweenOf(fast, 1, 1).SetTimeScale(2);
    Step(0);
    tweens.timeScale = 0.5f;
    Step(0.5f);
    // The factors multiply over the 0.5 s step: 0.5 * 0.5 * 0.5 = 0.125 for the slow tween, 0.5 *
    // 0.5 * 2 = 0.5 for the fast one.
    EXPECT_EQ(slow.value, 0.125f);
    EXPECT_EQ(fast.value, 0.5f);
    tweens.timeScale = 0;
    Step(0.5f);
    EXPECT_EQ(fast.value, 0.5f) << "a global scale of 0 stops everything";
}

TEST_F(TweenTest, PauseHoldsATweenAndPlayGoesOn) {
    Dial d;
    Tween t = TweenOf(d, 1, 1);
    Step(0);
    Step(0.25f);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    Step(0.5f);
    EXPECT_EQ(d.value, 0.25f);
    // Paused time is not caught up, and resuming costs no empty frame: 0.25 from before plus 0.25
    // now makes 0.5.
    t.Play();
    Step(0.25f);
    EXPECT_EQ(d.value, 0.5f);
}

TEST_F(TweenTest, RestartRewindsTheValueAndWaitsForTheDelayAgain) {
    Dial d;
    d.value = 1;
    Tween t = TweenOf(d, 5, 1).SetDelay(0.25f).OnStart(Note("start"));
    Step(0);
    Step(0.75f);
    EXPECT_EQ(d.value, 3);
    // Restart writes the start value back at once, without waiting for a step.
    t.Restart();
    EXPECT_EQ(d.value, 1);
    Step(0.25f);
    EXPECT_EQ(d.value, 1) << "in the delay again";
    // The step before used up the delay exactly, so this one gives 1 + 4 * 0.25 = 2. A restarted
    // tween gets no new update without time.
    Step(0.25f);
    EXPECT_EQ(d.value, 2);
    EXPECT_EQ(calls, Calls{"start"}) << "OnStart runs once";
}

TEST_F(TweenTest, KillByTargetAndByIdReachOnlyTheirTweens) {
    Dial a, b;
    Tween a1 = TweenOf(a, 1, 1).SetId(7);
    Tween a2 = TweenOf(a, 1, 1).SetId("door");
    Tween b1 = TweenOf(b, 1, 1).SetId(7);
    TweenOf(b, 1, 1).SetId("door").OnComplete(Note("b2 complete"));
    Tween free = Tweens::DelayedCall(5, [] {});
    EXPECT_TRUE(Tweens::IsTweening(a));

    EXPECT_EQ(Tweens::Kill(a), 2);
    EXPECT_FALSE(a1.IsActive() || a2.IsActive());
    EXPECT_FALSE(Tweens::IsTweening(a));
    // a1 had the id 7 as well but died with its target's tweens, which leaves b1 alone to count.
    EXPECT_EQ(Tweens::Kill(7), 1);
    EXPECT_FALSE(b1.IsActive());
    // Passing true completes before killing. No step has run yet, and the end value 1 is written
    // all the same.
    EXPECT_EQ(Tweens::Kill("door", true), 1);
    EXPECT_EQ(calls, Calls{"b2 complete"});
    EXPECT_EQ(b.value, 1);
    EXPECT_TRUE(free.IsActive());
    EXPECT_EQ(Tweens::KillAll(), 1);
    EXPECT_EQ(tweens.tweenCount(), 0);
}

TEST_F(TweenTest, ATweenOnADestroyedTargetDiesWithoutTouchingIt) {
    auto d = std::make_unique<Dial>();
    int writes = 0;
    Dial* raw = d.get();
    // The lambdas hold a plain pointer that dangles once the Dial is gone. SetTarget ties the
    // tween to the object's life, so that it dies before they are called again.
    Tween t = Tweens::To([raw] { return raw->value; },
                         [raw, &writes](float v) {
                             ++writes;
                             raw->Set(v);
                         },
                         1.0f, 1)
                  .SetTarget(raw)
                  .OnUpdate(Note("update"))
                  .OnComplete(Note("complete"))
                  .OnKill(Note("kill"));
    Step(0);
    Step(0.25f);
    int before = writes;
    // Drops the update notes made so far; anything found later came after the destruction, and
    // even OnKill must stay silent.
    calls.clear();
    d.reset();
    Step(0.25f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(writes, before);
    EXPECT_TRUE(calls.empty()) << "no callback runs for a dead target";
}

TEST_F(TweenTest, CompletingATweenWhoseTargetIsGoneKillsItSilently) {
    auto d = std::make_unique<Dial>();
    Tween t = TweenOf(*d, 1, 1).OnComplete(Note("complete"));
    Step(0);
    d.reset();
    t.Complete();  // before the next update notices
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(calls.empty());
}

TEST_F(TweenTest, CallbacksMayKillTheirOwnTweenAndMakeNewOnes) {
    Dial d;
    // Declared before it is assigned, so that the update callback can capture the handle it kills.
    Tween t;
    t = TweenOf(d, 1, 1).OnUpdate([&] {
        if (d.value >= 0.5f) t.Kill();
    });
    t.OnKill([&] { TweenOf(d, 0, 0.5f).OnComplete(Note("second done")); });
    Step(0);
    // Sets off the whole chain: the value reaches 0.5, OnUpdate kills the tween, and OnKill makes
    // another from inside the running update. The next 0.5 s step completes that one, so it needs
    // no extra step without time.
    Step(0.5f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(tweens.tweenCount(), 1);
    Step(0.5f);
    EXPECT_EQ(calls, Calls{"second done"});
    EXPECT_EQ(d.value, 0);
}

TEST_F(TweenTest, OfTwoTweensOnOneValueTheLaterWins) {
    Dial d;
    TweenOf(d, 10, 1);
    TweenOf(d, -10, 1);
    Step(0);
    Step(0.5f);
    EXPECT_EQ(d.value, -5);
}

TEST_F(TweenTest, LateTweensMoveOnlyInTheLatePhase) {
    Dial d;
    TweenOf(d, 1, 1).SetUpdate(TweenUpdate::Late);
    // Uses up the first update in the tween's own phase; Step drives the Normal phase and would
    // not reach it.
    tweens.Update(TweenUpdate::Late, 0, 0);
    Step(0.5f);
    EXPECT_EQ(d.value, 0);
    tweens.Update(TweenUpdate::Late, 0.5f, 0.5f);
    EXPECT_EQ(d.value, 0.5f);
}

TEST_F(TweenTest, AnAuthoredCurveEasesATween) {
    Dial d;
    // Over a time range of its own (0 to 2): stretched over the tween's second.
    AnimationCurve curve({{0, 0, 0, 0}, {1, 0.8f, 0, 0}, {2, 1, 0, 0}});
    // Half of the tween's second falls on curve time 1, where the key holds 0.8, so the value is
    // 10 * 0.8 = 8.
    TweenOf(d, 10, 1).SetEase(curve);
    Step(0);
    Step(0.5f);
    EXPECT_NEAR(d.value, 8, 1e-5f);
}

TEST_F(TweenTest, SnappingWritesWholeUnits) {
    glm::vec3 v(0);
    Tweens::To([&] { return v; }, [&](glm::vec3 x) { v = x; }, glm::vec3(10, -10, 3), 1)
        .SetEase(Ease::Linear)
        .SetSnapping();
    Step(0);
    // Unrounded, the components would be 3.75, -3.75 and 1.125.
    Step(0.375f);
    EXPECT_EQ(v, glm::vec3(4, -4, 1));
}

TEST_F(TweenTest, GrowingPastTheCapacityWritesOneLine) {
    // While this second system exists, tweens made through Tweens go to it, as its count of 100
    // shows. The 65th outgrows the 64 slots, and one doubling to 128 holds the rest.
    TweenSystem small(64, 64);
    std::vector<std::string> lines;
    int token = Log::AddListener([&](std::string_view line) { lines.emplace_back(line); });
    Dial d;
    for (int i = 0; i < 100; ++i)
        TweenOf(d, 1, 1);
    // Done before the assertions, because a failing ASSERT returns at once and would leave a
    // listener referring to a destroyed vector.
    Log::RemoveListener(token);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("grew to 128"), std::string::npos) << lines[0];
    EXPECT_EQ(small.tweenCount(), 100);
    EXPECT_EQ(small.tweenCapacity(), 128);
}

}  // namespace
}  // namespace br
