/*
 * Checks when routines resume and when they are stopped, by having a component write down the
 * frame number around its waits. A routine runs to its first wait inside StartRoutine, so the
 * tests read the entry made at the start, step the world, then read the entry made on resuming.
 * RoutineScheduler's count shows how many routines are still held after their owner is disabled,
 * deactivated or destroyed.
 */
#include <gtest/gtest.h>

#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/scene/Instantiate.h"
#include "platform/time/Time.h"
#include "support/TestWorld.h"

namespace br {
namespace {

// Runs one routine and writes down the frame at which each step resumed.
class Stepper final : public Component {
    BR_TYPE(Stepper)
public:
    std::vector<uint64_t> frames;
    bool flag = false;

    // Takes a plain function pointer, so only lambdas without captures fit. The wait is made
    // inside the routine when it is reached, after the first frame number is written down.
    Routine Waits(WaitFor (*make)()) {
        frames.push_back(Time::frameCount);
        co_await make();
        frames.push_back(Time::frameCount);
    }
    Routine Forever() {
        for (;;) {
            frames.push_back(Time::frameCount);
            // The wait hands control back; without it the loop would never return to the caller.
            co_await Wait::Seconds(0);
        }
    }
    Routine Child() {
        co_await Wait::Seconds(0.1f);
        frames.push_back(Time::frameCount);
    }
    // Leaves two entries, the child's and then its own.
    Routine Parent() {
        co_await Child();
        frames.push_back(Time::frameCount);
    }
    // The co_return makes this a coroutine, though it finishes without waiting.
    Routine Immediate() { co_return; }
    Routine WaitsOnImmediate() {
        co_await Immediate();
        frames.push_back(Time::frameCount);
    }
};

class RoutineTest : public ::testing::Test {
protected:
    // Must stay above `stepper`: members are initialised in this order, and the object is created
    // in this world.
    TestWorld world{{.boot = false}};
    Stepper* stepper = GameObject::Create("stepper")->AddComponent<Stepper>();
};

TEST_F(RoutineTest, EveryWaitResumesInALaterFrame) {
    struct Case {
        const char* name;
        WaitFor (*make)();
    };
    const Case cases[] = {
        {"Seconds(0)", [] { return Wait::Seconds(0); }},
        {"RealSeconds(0)", [] { return Wait::RealSeconds(0); }},
        {"NextFrame", [] { return Wait::NextFrame(); }},
        {"Until(true)", [] { return Wait::Until([] { return true; }); }},
        {"While(false)", [] { return Wait::While([] { return false; }); }},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so entry 0 is the frame of the start and entry 1 the frame of
        // resuming.
        stepper->frames.clear();
        stepper->StartRoutine(stepper->Waits(c.make));
        ASSERT_EQ(stepper->frames.size(), 1u) << c.name << " ran to its wait at once";
        world.Step();
        ASSERT_EQ(stepper->frames.size(), 2u) << c.name;
        EXPECT_EQ(stepper->frames[1], stepper->frames[0] + 1) << c.name;
    }
}

TEST_F(RoutineTest, ALoopOfZeroWaitsTakesOneFramePerTurn) {
    stepper->StartRoutine(stepper->Forever());
    world.Step(5);
    // One entry from the start itself and one for each of the five steps.
    EXPECT_EQ(stepper->frames.size(), 6u);
}

TEST_F(RoutineTest, ScaledWaitsFreezeAtTimeScaleZeroAndRealOnesGoOn) {
    Time::timeScale = 0;
    stepper->StartRoutine(stepper->Waits([] { return Wait::Seconds(0.5f); }));
    auto* other = GameObject::Create("real")->AddComponent<Stepper>();
    other->StartRoutine(other->Waits([] { return Wait::RealSeconds(0.5f); }));
    // One second is well past both half-second waits, so only the kind of clock decides which
    // routine resumes.
    world.StepSeconds(1.0);
    EXPECT_EQ(stepper->frames.size(), 1u) << "scaled time stood still";
    EXPECT_EQ(other->frames.size(), 2u) << "real time went on";
    Time::timeScale = 1;
    // The scaled wait still has its whole 0.5 s to run, as no scaled time has passed; the extra
    // 0.05 s leaves a few frames of room.
    world.StepSeconds(0.55);
    EXPECT_EQ(stepper->frames.size(), 2u);
}

TEST_F(RoutineTest, WaitsOnAnotherRoutine) {
    stepper->StartRoutine(stepper->Parent());
    // The child's 0.1 s ends within this time, with frames left over for the parent to resume in.
    world.StepSeconds(0.2);
    ASSERT_EQ(stepper->frames.size(), 2u);
    EXPECT_GT(stepper->frames[1], stepper->frames[0]) << "the parent resumes after the child";

    stepper->frames.clear();
    stepper->StartRoutine(stepper->WaitsOnImmediate());
    EXPECT_TRUE(stepper->frames.empty()) << "a child that finished at once still costs a frame";
    world.Step();
    EXPECT_EQ(stepper->frames.size(), 1u);
}

TEST_F(RoutineTest, StopWhenTheOwnerIsDisabledDeactivatedOrDestroyed) {
    auto& scheduler = RoutineScheduler::Get();
    stepper->StartRoutine(stepper->Forever());
    stepper->SetEnabled(false);
    EXPECT_EQ(scheduler.count(), 0u);

    stepper->SetEnabled(true);
    stepper->StartRoutine(stepper->Forever());
    stepper->gameObject()->SetActive(false);
    EXPECT_EQ(scheduler.count(), 0u);
    // The result of a refused start converts to false.
    EXPECT_FALSE(stepper->StartRoutine(stepper->Forever())) << "no routine on an inactive owner";

    stepper->gameObject()->SetActive(true);
    stepper->StartRoutine(stepper->Forever());
    stepper->StartRoutine(stepper->Parent());
    // Forever, Parent and the Child it waits on are counted separately: 1 + 1 + 1.
    EXPECT_EQ(scheduler.count(), 3u) << "a routine and a parent waiting on its child";
    stepper->StopAllRoutines();
    EXPECT_EQ(scheduler.count(), 0u);

    stepper->StartRoutine(stepper->Forever());
    Destroy(stepper->gameObject());
    // Destroying is checked after a step, whereas disabling and deactivating above empty the
    // scheduler within the call.
    world.Step();
    EXPECT_EQ(scheduler.count(), 0u);
}

TEST_F(RoutineTest, FixedStepAndEndOfFrameWaits) {
    // A step of 0.01 s is shorter than the frame, so the single Step below is sure to reach a
    // fixed step; with a longer one a frame could pass without any.
    Time::fixedDeltaTime = 0.01f;  // slow motion's step: about two per 1/60 s frame
    stepper->StartRoutine(stepper->Waits([] { return Wait::FixedStep(); }));
    world.Step();
    EXPECT_EQ(stepper->frames.size(), 2u);
    stepper->frames.clear();
    stepper->StartRoutine(stepper->Waits([] { return Wait::EndOfFrame(); }));
    world.Step();
    ASSERT_EQ(stepper->frames.size(), 2u);
}

}  // namespace

BR_REGISTER_COMPONENT(Stepper)

}  // namespace br
