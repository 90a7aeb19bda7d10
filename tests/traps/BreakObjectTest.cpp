// Glass: the beam breaks a pane once and then passes where it stood, a fan or a blast breaks an
// intact pane, the pieces burst out and shrink away after 7 s of real time, and the sound is
// one of the pane's keys, or none for an empty list.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "combat/BlastRig.h"
#include "core/AudioHandler.h"
#include "core/Settings.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/time/Time.h"
#include "traps/FanTrap.h"

namespace br {
namespace {

// Keeps two questions apart: BeamMeets asks what a cast would touch and changes nothing, while
// Beam delivers a hit without casting. The rig from BlastRig supplies the world, the panes and the
// barrels.
class BreakObjectTest : public BlastRig {
protected:
    // What the beam's cast from in front of the pane meets first.
    static GameObject* BeamMeets(const BreakObject& pane) {
        RaycastHit hit;
        // Starts 3 in front of the pane and 1 up, and the cast runs 6 along -z, so it ends 3
        // behind the pane: for a pane at z = 0, from z = 3 to z = -3. Anything else on the hit
        // mask in that stretch would be reported instead.
        const glm::vec3 at = pane.transform()->position() + glm::vec3(0, 1, 3);
        if (!Physics::SphereCast(at, 0.1f, {0, 0, -1}, hit, 6, Settings::GetSettings().hitMask))
            return nullptr;
        return hit.gameObject;
    }
    // Calls TakeHit directly, so the hit arrives even when the intact model is already inactive,
    // which the repeated hits on a broken pane depend on.
    static void Beam(BreakObject& pane) {
        pane.TakeHit(pane.model->transform(), nullptr, pane.transform()->position(), nullptr, 1);
    }
};

TEST_F(BreakObjectTest, TheBeamBreaksAPaneOnceAndThenPassesWhereItStood) {
    BreakObject* pane = Pane(kSite);
    int breaks = 0;
    pane->onBreak.Subscribe([&] { ++breaks; });
    world.Step(2);
    // Also proves that the cast reaches the pane at all; without it, the null expected after the
    // break could come from a cast that misses.
    ASSERT_EQ(BeamMeets(*pane), pane->model.get()) << "the intact pane stops the beam";

    // Five hits on five successive frames must still count as one break, so the last four have to
    // be ignored.
    for (int step = 0; step < 5; ++step) {
        Beam(*pane);
        world.Step();
    }
    EXPECT_EQ(breaks, 1);
    EXPECT_TRUE(pane->isBreak);
    EXPECT_FALSE(pane->model->activeSelf());
    EXPECT_TRUE(pane->breakObject->activeSelf());
    EXPECT_EQ(BeamMeets(*pane), nullptr) << "neither the broken pane nor its pieces stop it";
    for (const Ref<Rigidbody>& piece : pane->breakParts) {
        EXPECT_EQ(piece->transform()->parent(), nullptr) << "the pieces are loose";
        // The two speeds are added so that a piece may fly, spin or do both; only one wholly at
        // rest fails.
        EXPECT_GT(glm::length(piece->velocity()) + glm::length(piece->angularVelocity()), 0);
    }
}

struct BreakerCase {
    const char* by;
    // Takes the rig as an argument because the table's lambdas capture nothing and have no fixture
    // of their own to call.
    std::function<void(BlastRig&, BreakObject&)> reach;
};

TEST_F(BreakObjectTest, AFanAndABlastEachBreakAnIntactPane) {
    const BreakerCase cases[] = {
        {"a fan",
         [](BlastRig& rig, BreakObject& pane) {
             TrapSet set = rig.NewSet(pane.transform()->position() + glm::vec3(0, 0, 5));
             auto* fan = static_cast<FanTrap*>(rig.Fan(set).trap);
             rig.Arm(set);
             // The effect is triggered by hand on the pane's model, so neither a press of the
             // button nor the fan's volume reaching 5 units plays a part.
             fan->TriggerEffect(pane.model.get());
         }},
        {"a blast",
         [](BlastRig&, BreakObject& pane) {
             // Stands 2 from the pane and is set off directly, so the pane breaks only if the
             // blast itself reaches it.
             ExplosionItem* barrel = Barrel(pane.transform()->position() + glm::vec3(0, 0, 2));
             barrel->OnExplosionItem(barrel->transform()->position());
         }},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].by);
        // The second pane stands 30 further along z, away from what the first case left behind.
        BreakObject* pane = Pane(kSite + glm::vec3(0, 0, 30.f * float(i)));
        world.Step(2);
        cases[i].reach(*this, *pane);
        world.Step();
        EXPECT_TRUE(pane->isBreak);
        EXPECT_FALSE(pane->model->activeSelf());
    }
}

TEST_F(BreakObjectTest, PiecesShrinkAfterSevenRealSecondsAndThePaneGoes) {
    BreakObject* pane = Pane(kSite);
    world.Step(2);
    Time::timeScale = 0.5f;  // real time, not game time, sets the wait
    pane->Break();
    // StepSeconds counts unscaled time, so with a delay of 7 this stops at 6.8 real seconds, only
    // 3.4 of game time.
    world.StepSeconds(BreakObject::kShrinkDelay - 0.2);
    for (const Ref<Rigidbody>& piece : pane->breakParts)
        EXPECT_EQ(piece->transform()->localScale(), glm::vec3(1)) << "whole until then";
    EXPECT_TRUE(pane->gameObject()->activeSelf());

    // The limit tells the clocks apart: 6.8 + 4 = 10.8 real seconds are 5.4 game seconds at half
    // speed, too few for a 7 s wait on game time to end.
    EXPECT_TRUE(world.StepUntil([&] { return !pane->gameObject()->activeSelf(); }, 4));
    for (const Ref<Rigidbody>& piece : pane->breakParts) {
        // Checked before the piece is used, as a destroyed one would leave the reference empty.
        ASSERT_TRUE(piece) << "the tiny pieces stay in the world";
        EXPECT_EQ(piece->transform()->localScale(), glm::vec3(BreakObject::kShrunkScale));
    }
}

struct SoundCase {
    std::vector<std::string> keys;
    // Whether the shared sound source is playing straight after the break.
    bool sounds;
};

TEST_F(BreakObjectTest, ABreakPlaysOneOfItsKnownKeysAndNothingForNoneOrAnUnknownOne) {
    const SoundCase cases[] = {{{}, false}, {{"explosion"}, true}, {{"no such sound"}, false}};
    ASSERT_TRUE(AudioHandler::instance);
    // With sounds on, silence in a case comes from its keys and not from the setting.
    AudioHandler::soundsOn = true;
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].keys.empty() ? "no keys" : cases[i].keys.front());
        BreakObject* pane = Pane(kSite + glm::vec3(0, 0, 10.f * float(i)), cases[i].keys);
        world.Step(2);
        // All cases share one source, so the explosion of the second could still be playing when
        // the third expects silence.
        AudioHandler::instance->soundSource->Stop();
        pane->Break();
        // Read before the next frame, so the sound has to start within Break itself.
        EXPECT_EQ(AudioHandler::instance->soundSource->isPlaying(), cases[i].sounds);
        world.Step();
    }
}

}  // namespace
}  // namespace br
