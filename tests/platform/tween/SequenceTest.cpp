/*
 * Builds sequences of tweens, gaps and callbacks, steps them by hand and checks values and
 * callback order at chosen times. The fixture supplies the tween system, the step function and the
 * list of notes that the callbacks append to. Each test first steps by zero, which starts the
 * sequence and runs what sits at time 0, and later steps add up to a position on the timeline.
 * Once started, a sequence owns its tweens and its layout is fixed, and several tests depend on
 * that.
 */
#include <gtest/gtest.h>

#include <memory>

#include "TweenFixture.h"

namespace br {
namespace {

using Calls = std::vector<std::string>;

class SequenceTest : public TweenFixture {};

TEST_F(SequenceTest, AppendJoinInsertIntervalAndCallbacksLandWhereTheySay) {
    Dial a, b, c;
    Sequence s = Tweens::NewSequence()
                     .AppendCallback(Note("at 0"))
                     .Append(TweenOf(a, 1, 1))   // 0 to 1
                     .Join(TweenOf(b, 1, 0.5f))  // 0 to 0.5
                     .AppendInterval(0.5f)       // 1 to 1.5
                     .AppendCallback(Note("at 1.5"))
                     .Append(TweenOf(c, 1, 1).SetDelay(0.25f))  // 1.75 to 2.75
                     .InsertCallback(0.5f, Note("at 0.5"))
                     .OnComplete(Note("complete"));
    // The appended parts add up: 1 + 0.5 + 0.25 of delay + 1 = 2.75. The joined tween and the
    // inserted callback lie inside that span and add nothing.
    EXPECT_EQ(s.Duration(), 2.75f);
    Step(0);
    EXPECT_EQ(calls, Calls{"at 0"});
    Step(0.5f);
    EXPECT_EQ(a.value, 0.5f);
    EXPECT_EQ(b.value, 1);
    EXPECT_EQ(calls, (Calls{"at 0", "at 0.5"}));
    Step(1);
    EXPECT_EQ(a.value, 1);
    EXPECT_EQ(c.value, 0) << "still before its delay";
    EXPECT_EQ(calls, (Calls{"at 0", "at 0.5", "at 1.5"}));
    // Now at 2.0, which is 0.25 s after the delayed tween began at 1.75.
    Step(0.5f);
    EXPECT_EQ(c.value, 0.25f);
    Step(1);
    EXPECT_EQ(c.value, 1);
    EXPECT_EQ(calls.back(), "complete");
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(tweens.tweenCount(), 0) << "the sequence's tweens die with it";
}

TEST_F(SequenceTest, InsertAndPrependIntervalMoveThingsOnTheTimeline) {
    Dial a, b;
    // The prepended gap moves what is already there, so b runs from 0.5 to 1 and a from 1.5 to
    // 2.5. The callback is inserted afterwards and therefore stays at 0.
    Tweens::NewSequence()
        .Insert(1, TweenOf(a, 1, 1))
        .Insert(0, TweenOf(b, 1, 0.5f))
        .PrependInterval(0.5f)
        .InsertCallback(0, Note("at 0"));
    Step(0);
    Step(0.75f);
    EXPECT_EQ(b.value, 0.5f);
    EXPECT_EQ(a.value, 0);
    // At 1.75 in total, a quarter of the way into a.
    Step(1);
    EXPECT_EQ(a.value, 0.25f);
    EXPECT_EQ(calls, Calls{"at 0"});
}

TEST_F(SequenceTest, ATweenLaterInTheSequenceStartsFromWhereTheEarlierLeftTheValue) {
    Dial d;
    Tweens::NewSequence().Append(TweenOf(d, 10, 1)).Append(TweenOf(d, 0, 1));
    Step(0);
    // Half way through the second tween, from 10 down to 0. Had its start been read at creation,
    // it would go from 0 to 0.
    Step(1.5f);
    EXPECT_EQ(d.value, 5) << "the second tween read 10 when it started, not the 0 of before";
}

TEST_F(SequenceTest, RestartLoopsRewindAndFireTheirCallbacksEachTime) {
    Dial d;
    int steps = 0;
    Tweens::NewSequence()
        .AppendCallback(Note("begin"))
        .Append(TweenOf(d, 4, 1))
        .SetLoops(3)
        .OnStepComplete([&] { ++steps; })
        .OnComplete(Note("complete"));
    Step(0);
    Step(1.25f);
    EXPECT_EQ(d.value, 1) << "a quarter into the second loop, from the start again";
    EXPECT_EQ(calls, (Calls{"begin", "begin"}));
    EXPECT_EQ(steps, 1);
    // One step from 1.25 to 3.25 passes the end of the second loop and the whole third one. The
    // callbacks in between must still run, once each and in order, with the completion last.
    Step(2);
    EXPECT_EQ(d.value, 4);
    EXPECT_EQ(calls, (Calls{"begin", "begin", "begin", "complete"}));
    EXPECT_EQ(steps, 3);
}

TEST_F(SequenceTest, YoyoLoopsPlayTheTimelineBackwards) {
    Dial a, b;
    Tweens::NewSequence()
        .Append(TweenOf(a, 1, 1))
        .Append(TweenOf(b, 1, 1))
        .SetLoops(2, LoopType::Yoyo);
    Step(0);
    Step(1.5f);
    EXPECT_EQ(a.value, 1);
    EXPECT_EQ(b.value, 0.5f);
    // The full run is 4 s. On the way back, time 2.5 mirrors to 4 - 2.5 = 1.5 on the timeline.
    Step(1);  // back half way through the second tween
    EXPECT_EQ(b.value, 0.5f);
    EXPECT_EQ(a.value, 1);
    Step(1);  // 0.5 s into the first tween, backwards
    EXPECT_EQ(b.value, 0);
    EXPECT_EQ(a.value, 0.5f);
    Step(1);
    EXPECT_EQ(a.value, 0);
}

TEST_F(SequenceTest, ASequenceGoesIntoAnotherLikeATween) {
    Dial a, b;
    Sequence inner = Tweens::NewSequence().Append(TweenOf(a, 1, 1)).SetLoops(2);
    // The inner sequence lasts 2 s with its loops and fills 0.5 to 2.5. At 1.75 it is 1.25 into
    // itself, so 0.25 into its second loop; at 2.75 the tween after it has run for 0.25.
    Tweens::NewSequence().AppendInterval(0.5f).Append(inner).Append(TweenOf(b, 1, 1));
    Step(0);
    Step(1.75f);
    EXPECT_EQ(a.value, 0.25f) << "the second loop of the inner sequence";
    Step(1);
    EXPECT_EQ(a.value, 1);
    EXPECT_EQ(b.value, 0.25f);
}

TEST_F(SequenceTest, TheSequenceEaseBendsTheWholeTimeline) {
    Dial a;
    Tweens::NewSequence().Append(TweenOf(a, 1, 1)).SetEase(Ease::InQuad);
    Step(0);
    Step(0.5f);
    // The ease acts on the sequence's position: 0.5² = 0.25, which the tween inside then plays.
    EXPECT_EQ(a.value, 0.25f);
}

TEST_F(SequenceTest, KillingASequenceKillsItsTweensBeforeIt) {
    Dial a;
    Tween child = TweenOf(a, 1, 1).OnKill(Note("child killed"));
    Sequence s = Tweens::NewSequence().Append(child).OnKill(Note("sequence killed"));
    Step(0);
    EXPECT_TRUE(child.IsActive());
    EXPECT_TRUE(child.IsPlaying());
    s.Kill();
    EXPECT_EQ(calls, (Calls{"child killed", "sequence killed"}));
    EXPECT_FALSE(child.IsActive());
}

TEST_F(SequenceTest, ATweenInsideASequenceIsPlayedOnlyByIt) {
    Dial a;
    Tween child = TweenOf(a, 1, 1).SetId(3);
    Sequence s = Tweens::NewSequence().Append(child);
    Step(0);
    // Both calls on the child do nothing while a sequence holds it; the checks after the next step
    // show it alive and still moving.
    child.Kill();
    child.Pause();
    EXPECT_EQ(Tweens::Kill(3), 0) << "kill by id sees the sequence, not its tweens";
    EXPECT_EQ(Tweens::Kill(a), 0);
    Step(0.5f);
    EXPECT_TRUE(child.IsActive());
    EXPECT_EQ(a.value, 0.5f);
    // Had the loops been accepted, the duration would read 4.
    s.SetLoops(4);  // too late: the sequence has started
    EXPECT_EQ(s.Duration(), 1);
}

TEST_F(SequenceTest, WhatCannotGoIntoASequenceIsRefused) {
    Dial a;
    Tween started = TweenOf(a, 1, 1);
    Step(0);
    // A tween that is already running and an empty handle are both dropped, as is the sequence
    // itself on the next line, so the length stays 0.
    Sequence s = Tweens::NewSequence().Append(started).Append(Tween());
    s.Append(s);
    EXPECT_EQ(s.Duration(), 0);
    // Endless loops would give the sequence no end, so just one pass of 2 s is counted.
    Tween endless = TweenOf(a, 1, 2).SetLoops(-1);
    s.Append(endless);
    EXPECT_EQ(s.Duration(), 2) << "an endless tween plays once inside a sequence";
    Step(0);
    s.Append(TweenOf(a, 1, 1));
    EXPECT_EQ(s.Duration(), 2) << "a started sequence is fixed";
}

TEST_F(SequenceTest, ATweenWhoseTargetDiesDropsOutAndTheSequencePlaysOn) {
    auto doomed = std::make_unique<Dial>();
    Dial kept;
    Sequence s = Tweens::NewSequence()
                     .Append(TweenOf(*doomed, 1, 1))
                     .Join(TweenOf(kept, 1, 1))
                     .OnComplete(Note("complete"));
    Step(0);
    Step(0.25f);
    // The target goes away in mid-tween. The next step must drop that tween without writing to it,
    // and the sequence still completes at 1 s.
    doomed.reset();
    Step(0.25f);
    EXPECT_EQ(kept.value, 0.5f);
    Step(0.5f);
    EXPECT_EQ(calls, Calls{"complete"});
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, AnEmptySequenceRunsItsCallbacksAndCompletesAtOnce) {
    Tweens::NewSequence().AppendCallback(Note("a")).AppendCallback(Note("b")).OnComplete(
        Note("complete"));
    // With a length of 0, a single zero step starts the sequence, runs both callbacks in the order
    // added and ends it.
    Step(0);
    EXPECT_EQ(calls, (Calls{"a", "b", "complete"}));
    EXPECT_EQ(tweens.sequenceCount(), 0);
}

}  // namespace
}  // namespace br
