// The trap button: what a beam resting on it fires, when it resets, how canRepeat and
// onlyOneUse change that, its once-per-press shake, slow motion and pitch, and content that
// lacks its button or its traps.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/AudioHandler.h"
#include "level/Follow.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/services/Haptics.h"
#include "platform/time/Time.h"
#include "platform/util/Log.h"
#include "traps/TrapRig.h"
#include "ui/UIManager.h"

namespace br {
namespace {

// Adds to the rig a running list of trap starts. Nothing clears the list within a test, so a test
// with several presses compares the counts taken before and after each one.
class TrapActivatorTest : public TrapRig {
protected:
    // How many times each trap's motion started, through the hub.
    std::vector<Trap*> started;
    // The base set-up runs first, because the subscription goes through TrapsManager::instance.
    // The handler adds one entry for every start, so a trap that starts twice is listed twice.
    void SetUp() override {
        TrapRig::SetUp();
        TrapsManager::instance->onActivateTrap.Subscribe([this](Trap* t) { started.push_back(t); });
    }
    int Starts(const Trap* trap) const {
        return int(std::count(started.begin(), started.end(), trap));
    }
};

TEST_F(TrapActivatorTest, ABeamRestingOnAnIdleButtonFiresItOnceAndLaterHitsOnlyBuzz) {
    TrapSet set = NewSet();
    Placed knife = Knife(set);
    Transform* lever = GameObject::Create("Lever", set.button->transform())->transform();
    // The lever begins a quarter turn away from identity, so the push to identity further down is
    // a real movement. The part and its flag are set before Arm wakes the set.
    lever->SetLocalEulerAngles({-90, 0, 0});
    set.button->levelArm = lever;
    set.button->pushLevelArm = true;
    Arm(set);
    TrapActivator& button = *set.button;
    const glm::vec3 rest = button.button->transform()->localScale();
    const int buzz = Haptics::count(HapticImpact::Medium);
    constexpr int kSteps = 40;
    float popped = 0;
    // Every pass hits the button before it steps, so the first hit presses it and the other 39
    // land on a lit button. The largest scale seen is kept because the pop is over before the loop
    // ends. Its crest can fall between two steps, hence the wider tolerance on the peak.
    for (int i = 0; i < kSteps; ++i) {
        Beam(button);
        world.Step();
        popped = std::max(popped, button.button->transform()->localScale().x);
    }
    EXPECT_NEAR(popped, rest.x * 1.3f, 0.02f) << "it pops";
    EXPECT_NEAR(button.button->transform()->localScale().x, rest.x, 1e-4f) << "and settles";
    world.StepSeconds(0.5);
    // A quaternion and its negative are the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(lever->localRotation(), glm::quat(1, 0, 0, 0))), 1, 1e-4f)
        << "the lever is pushed";
    EXPECT_TRUE(button.isPressed);
    EXPECT_EQ(button.button->sharedMaterial(), pressed);
    EXPECT_EQ(Starts(knife.trap), 1);
    EXPECT_EQ(Haptics::count(HapticImpact::Medium) - buzz, kSteps) << "one buzz per beam step";

    ASSERT_TRUE(world.StepUntil([&] { return !button.isPressed; }, 20)) << "the button resets";
    EXPECT_EQ(button.button->sharedMaterial(), idle);
    world.StepSeconds(1);
    // The starting angle of -90 is read back as 270, since -90 + 360 = 270.
    EXPECT_NEAR(lever->localEulerAngles().x, 270, 0.1f) << "the lever is back";
    EXPECT_EQ(Starts(knife.trap), 1);
    Beam(button);
    world.Step(2);
    EXPECT_EQ(Starts(knife.trap), 2) << "an idle button fires again";
}

// Three spikes with delays of 0, 0.6 and 1.4 seconds end one after another, which separates an
// early end from the last one.
TEST_F(TrapActivatorTest, ItResetsOnlyAfterItsLastRepeatTrapEndsAndAtTheEndOfATurn) {
    TrapSet set = NewSet();
    std::vector<Trap*> spikes;
    for (float delay : {0.f, 0.6f, 1.4f}) {
        Trap* spike = Spike(set).trap;
        spike->delayStart = delay;
        spikes.push_back(spike);
    }
    Arm(set);
    TrapActivator& button = *set.button;
    std::vector<Trap*> ended;
    // The checks sit inside the end event because the state is gone a moment later. Even the last
    // end must still find TWKill false here, and only after the event has run may it be true.
    for (Trap* s : spikes)
        s->onEndTrapActivate.Subscribe([&](Trap* t) {
            ended.push_back(t);
            // When a trap ends the button is still lit, and no earlier end has asked it to stop.
            EXPECT_TRUE(button.isPressed);
            EXPECT_FALSE(button.TWKill) << ended.size() << " ended";
        });
    Beam(button);
    // The wait stops at the step in which the third end arrives. No step follows before the next
    // checks, so they see the button between being asked to stop and stopping.
    ASSERT_TRUE(world.StepUntil([&] { return ended.size() == spikes.size(); }, 10));
    EXPECT_EQ(ended, spikes) << "they end in the order of their delays";
    EXPECT_TRUE(button.TWKill) << "the last end asks the spin to stop";
    EXPECT_TRUE(button.isPressed) << "the spin finishes its turn first";
    EXPECT_TRUE(button.TWrotate.IsActive());
    ASSERT_TRUE(world.StepUntil([&] { return !button.isPressed; }, 3));
    const glm::quat rest = button.button->transform()->localRotation();
    EXPECT_NEAR(std::abs(glm::dot(rest, glm::quat(1, 0, 0, 0))), 1, 1e-4f) << "back at rest";
    EXPECT_FALSE(button.TWrotate.IsActive());
}

// The last three fields are expected results: whether the first press resets, and whether each
// trap starts once more on the second press. A row that does not reset leaves the test before
// spikeAgain and knifeAgain are read.
struct RepeatCase {
    const char* name;
    bool canRepeat;
    bool oneUse;  // both traps onlyOneUse
    bool resets;
    bool spikeAgain;
    bool knifeAgain;
};

TEST_F(TrapActivatorTest, CanRepeatAndOnlyOneUseDecideTheResetAndTheNextPress) {
    const RepeatCase cases[] = {
        {"a button that cannot repeat stays lit", false, false, false, false, false},
        {"reusable traps: the reset waits for both", true, false, true, true, true},
        {"one-use traps: the first end resets, a spent spike is skipped, a knife fires again", true,
         true, true, false, true},
    };
    for (const RepeatCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The row's index is its distance from the start of the array, so c has to stay a
        // reference into cases. Sites lie 30 units apart: the third row is built at z + 60, clear
        // of the sets before it.
        TrapSet set = NewSet(kSite + glm::vec3(0, 0, 30.f * float(&c - cases)));
        Trap* spike = Spike(set).trap;
        Trap* knife = Knife(set).trap;
        // The flags must be set before Arm, as repeatTraps is already filled when Arm returns. Two
        // reusable traps give a size of 2, even where canRepeat is false, and two one-use traps
        // give 0.
        spike->onlyOneUse = knife->onlyOneUse = c.oneUse;
        set.button->canRepeat = c.canRepeat;
        Arm(set);
        TrapActivator& button = *set.button;
        EXPECT_EQ(button.repeatTraps.size(), c.oneUse ? 0u : 2u);

        Beam(button);
        ASSERT_TRUE(WaitForEnd(*knife));
        // The knife's end alone is not enough: the spike may still be moving and the spin has a
        // turn to finish. For the row that cannot repeat, the same two seconds show that no late
        // reset comes.
        world.StepSeconds(2);
        EXPECT_EQ(!button.isPressed, c.resets);
        EXPECT_EQ(button.button->sharedMaterial(), c.resets ? idle : pressed);
        if (!c.resets) {
            EXPECT_TRUE(button.TWrotate.IsActive()) << "it spins on";
            continue;
        }
        // The second press is measured as a difference. With one-use traps the spike stays at its
        // count, while the knife goes up by one.
        const int spikeStarts = Starts(spike), knifeStarts = Starts(knife);
        Beam(button);
        world.Step(2);
        EXPECT_EQ(Starts(spike) - spikeStarts, c.spikeAgain ? 1 : 0);
        EXPECT_EQ(Starts(knife) - knifeStarts, c.knifeAgain ? 1 : 0);
        // Lets the second press run out before the next row is built. The outcome is not checked
        // here.
        world.StepUntil([&] { return !button.isPressed; }, 15);
    }
}

TEST_F(TrapActivatorTest, OnePressShakesOrSlowsOnceAndTheNextPressShakesAgain) {
    ASSERT_TRUE(UIManager::instance && UIManager::instance->userCamera);
    Follow& camera = *UIManager::instance->userCamera;
    TrapSet set = NewSet();
    Trap* first = Spike(set).trap;  // a spike asks for its shake as it rises
    Trap* second = Spike(set).trap;
    second->delayStart = 1;
    Arm(set);
    TrapActivator& button = *set.button;
    // Steps until the camera is displaced or the time is up, and returns at the first
    // displacement. The shake may therefore still be running when this returns true.
    const auto shakes = [&](double seconds) {
        bool shook = false;
        world.StepUntil([&] { return (shook = shook || camera.shakeVector != glm::vec3(0)); },
                        seconds);
        return shook;
    };

    Beam(button);
    EXPECT_TRUE(shakes(0.4)) << "the first spike shakes the camera";
    EXPECT_EQ(Starts(first), 1);
    // Waiting for the second spike's start, a full second of delay, gives the first shake time to
    // die away. Otherwise its remains would be taken for a second shake.
    ASSERT_TRUE(world.StepUntil([&] { return Starts(second) == 1; }, 2));
    EXPECT_FALSE(shakes(0.5)) << "the second spike of the press gets none";
    // The press has already used its one effect, so this request must leave the time scale at 1.
    button.StartSlowmotion(0.2f, 1, false, 0);
    world.Step(3);
    EXPECT_FLOAT_EQ(Time::timeScale, 1) << "slow motion shares the shake's guard";

    ASSERT_TRUE(world.StepUntil([&] { return !button.isPressed; }, 10));
    Beam(button);
    EXPECT_TRUE(shakes(0.4)) << "the next press shakes again";
}

// The same press is timed twice on the real clock, at full and at half game speed. A motion on
// game time doubles in length, while one on real time keeps its length.
TEST_F(TrapActivatorTest, TheSpinKeepsItsPaceUnderSlowMotionWhileThePopSlowsDown) {
    TrapSet set = NewSet();
    Knife(set);
    Arm(set);
    TrapActivator& button = *set.button;
    Transform& face = *button.button->transform();
    // Real seconds to the end of the pop and to the end of the spin's first turn.
    const auto press = [&] {
        const double start = Time::unscaledTime;
        double popped = 0, turned = 0;
        bool grown = false;
        Beam(button);
        world.StepUntil(
            [&] {
                const float scale = face.localScale().x;
                // The scale equals startScale before the pop too, so the end of the pop counts
                // only once the face has been seen above 1.2 times its size. The pop peaks near
                // 1.3, so that mark is always passed.
                grown = grown || scale > button.startScale.x * 1.2f;
                if (grown && !popped && scale == button.startScale.x)
                    popped = Time::unscaledTime - start;
                // Zero stands for "not yet seen", so each time is written once and the wait ends
                // when both are known.
                if (!turned && button.TWrotate.CompletedLoops() >= 1)
                    turned = Time::unscaledTime - start;
                return popped && turned;
            },
            5);
        // The button must be idle again before the next measurement, or the second beam would find
        // it lit and start neither motion.
        button.DisableButton();
        world.StepUntil([&] { return !button.isPressed; }, 10);
        return std::pair{popped, turned};
    };
    const auto [popped, turned] = press();
    User::instance->Slowmotion(0.5f, 0, false, 0, false);
    const auto [slowPopped, slowTurned] = press();
    // The time scale is shared by the whole game, so it is put back before the results are
    // checked.
    User::instance->Slowmotion(1, 0, false, 0, false);
    EXPECT_NEAR(popped, 0.4, 0.05);
    EXPECT_NEAR(slowPopped, 0.8, 0.05) << "the pop runs on game time";
    EXPECT_NEAR(turned, 1, 0.05) << "a turn at 360 degrees a second";
    EXPECT_NEAR(slowTurned, turned, 0.05) << "the spin runs on real time";
}

TEST_F(TrapActivatorTest, UsePitchBendsTheEffectsOncePerPressAndComesBack) {
    ASSERT_TRUE(AudioHandler::instance && AudioHandler::instance->master);
    AudioMixer& mixer = *AudioHandler::instance->master;
    // The value starts at -1, which no check below accepts, so a parameter that cannot be read
    // fails the test.
    const auto pitch = [&] {
        float v = -1;
        EXPECT_TRUE(mixer.GetFloat("masterPitch", v)) << "the mixer exposes masterPitch";
        return v;
    };
    TrapSet set = NewSet();
    Knife(set);
    Arm(set);
    TrapActivator& button = *set.button;
    Beam(button);
    // The first reading, after 0.2 seconds, falls within the 0.4 seconds asked for. The last one
    // comes after more than 0.7 seconds, when the pitch must have returned to 1.
    button.UsePitch(0.5f, 0.4f);
    world.StepSeconds(0.2);
    EXPECT_NEAR(pitch(), 0.5f, 1e-3f);
    // A pitch of 2 would be plain to see if this second call counted. It must also leave the
    // return of the first one undisturbed.
    button.UsePitch(2, 0);
    world.Step(3);
    EXPECT_NEAR(pitch(), 0.5f, 1e-3f) << "once per press";
    world.StepSeconds(0.5);
    EXPECT_NEAR(pitch(), 1, 1e-3f);
}

TEST_F(TrapActivatorTest, TheLoopClipAndItsFadeComeOncePerPress) {
    ASSERT_TRUE(AudioHandler::instance && AudioHandler::instance->soundLoopSource);
    AudioSource& loop = *AudioHandler::instance->soundLoopSource;
    TrapSet set = NewSet();
    Knife(set);
    Arm(set);
    TrapActivator& button = *set.button;
    Beam(button);
    button.PlayTrapClip("fan_start");
    EXPECT_TRUE(loop.isPlaying());
    // The source is stopped by hand so that a second clip would show itself by starting it again.
    loop.Stop();
    button.PlayTrapClip("fan_start");
    EXPECT_FALSE(loop.isPlaying()) << "one loop clip per press";

    // The loop is started directly on the source, because the button has already spent its clip
    // for this press. The fade has a guard of its own and still works. The look at 0.2 seconds
    // falls inside the fade, the one at 0.4 seconds after its end.
    loop.Play();
    button.FadeSoundOut(0.2f, 0.1f);
    world.StepSeconds(0.2);
    EXPECT_LT(loop.volume(), 1);
    EXPECT_TRUE(loop.isPlaying());
    world.StepSeconds(0.2);
    EXPECT_FALSE(loop.isPlaying()) << "faded out and stopped";
    EXPECT_FLOAT_EQ(loop.volume(), 1) << "ready for the next loop";
    loop.Play();
    // This fade would be finished well within the 0.3 seconds, so a source that still plays shows
    // that the call was ignored.
    button.FadeSoundOut(0.1f, 0);
    world.StepSeconds(0.3);
    EXPECT_TRUE(loop.isPlaying()) << "one fade per press";
    loop.Stop();
}

TEST_F(TrapActivatorTest, ContentWithoutItsPartsSaysSoOnceAndDoesNothing) {
    std::vector<std::string> lines;
    // Listening begins before anything is built, so messages given while the parts wake are caught
    // as well. Each line is copied into a string, since the view need not outlive the call.
    const int token = Log::AddListener([&](std::string_view l) { lines.emplace_back(l); });

    TrapSet set = NewSet();
    Trap* knife = Knife(set).trap;
    set.button->button = nullptr;
    GameObject* loose = GameObject::Create("Loose Volume");
    // The object is inactive while it is put together, so the volume wakes with its collider
    // already in place and only its Trap lacking.
    loose->SetActive(false);
    loose->AddComponent<BoxCollider>()->isTrigger = true;
    loose->AddComponent<TrapTrigger>();
    loose->SetActive(true);
    Arm(set);
    // Ten hits and steps give a repeated complaint the chance to show, and the counts below still
    // expect one line each.
    for (int i = 0; i < 10; ++i) {
        Beam(*set.button);
        world.Step();
    }
    Log::RemoveListener(token);
    EXPECT_TRUE(knife->isReady) << "the button fires nothing";
    EXPECT_FALSE(set.button->isPressed);
    EXPECT_FALSE(loose->GetComponent<BoxCollider>()->enabled());
    const auto count = [&](std::string_view what) {
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(what) != std::string::npos;
        });
    };
    EXPECT_EQ(count("trap button Trap Button: no button"), 1);
    EXPECT_EQ(count("trap volume Loose Volume: no Trap"), 1);
}

}  // namespace
}  // namespace br
