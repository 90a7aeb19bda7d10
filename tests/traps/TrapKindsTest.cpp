// The trap kinds in play: what each kills and leaves alone, when its volumes are live, how the
// swings turn on each side, and which motions slow motion lengthens.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/time/Time.h"
#include "traps/TrapRig.h"

namespace br {
namespace {

// A trap kind of the table: how the rig builds it.
struct KindRow {
    const char* name;
    // Builds the trap in a given set and returns it with two spots relative to the site: one
    // inside its sweep and one beside it.
    TrapRig::Builder build;
    bool slowsTime;  // a kill slows the game down
    // Real seconds a victim may take to die once the motion has ended (a fan's catch is torn
    // apart on its own time).
    double dyingSeconds = 0;
};

// A row's place in this list also sets its site, 30 units along z for each index, so the fan at
// index 6 stands at z + 180.
std::vector<KindRow> SevenKinds() {
    return {
        {"knife", [](TrapRig& r, TrapRig::TrapSet& s) { return r.Knife(s); }, true},
        {"axe", [](TrapRig& r, TrapRig::TrapSet& s) { return r.Axe(s); }, true},
        {"hammer", [](TrapRig& r, TrapRig::TrapSet& s) { return r.Hammer(s); }, true},
        {"press", [](TrapRig& r, TrapRig::TrapSet& s) { return r.Press(s); }, false},
        {"spike", [](TrapRig& r, TrapRig::TrapSet& s) { return r.Spike(s); }, false},
        {"cannon", [](TrapRig& r, TrapRig::TrapSet& s) { return r.Cannon(s); }, true},
        {"fan", [](TrapRig& r, TrapRig::TrapSet& s) { return r.Fan(s); }, true, 3},
    };
}

class TrapKindsTest : public TrapRig {};

// Each kind gets two presses: the first with an enemy in the sweep and another beside it, the
// second with a body there that is no enemy. The kill count must rise by one over both.
TEST_F(TrapKindsTest, EachKindKillsWhatItsSweepMeetsOnceAndLeavesTheRestAlone) {
    const std::vector<KindRow> kinds = SevenKinds();
    for (size_t i = 0; i < kinds.size(); ++i) {
        const KindRow& kind = kinds[i];
        SCOPED_TRACE(kind.name);
        const glm::vec3 site = kSite + glm::vec3(0, 0, 30.f * float(i));
        TrapSet set = NewSet(site);
        Placed placed = kind.build(*this, set);
        Arm(set);
        Trap& trap = *placed.trap;
        Collider* volume = trap.GetComponentInChildren<TrapTrigger>(true)->GetComponent<Collider>();
        Enemy* victim = SpawnEnemy(site + placed.inSweep);
        Enemy* bystander = SpawnEnemy(site + placed.beside);
        ASSERT_TRUE(victim && bystander);
        world.Step(2);
        EXPECT_FALSE(volume->enabled()) << "off before the press";

        int routeDeaths = 0;
        auto& route = WaypointsManager::instance->enemyDead;
        // Only the victim's death is counted, and the handler refers to variables of this pass. It
        // is therefore unsubscribed before the pass ends.
        const SubscriptionToken token = route.Subscribe([&](Waypoint*, Enemy* e) {
            if (e == victim) ++routeDeaths;
        });
        const int kills = Level::instance->countKillEnemy;
        bool live = false, ended = false;
        float slowest = 1;
        trap.onEndTrapActivate.Subscribe([&](Trap*) { ended = true; });
        Beam(*set.button);
        // The volume and the time scale are sampled at every step, because both are back to normal
        // or changing again by the time the motion ends. One live sample is enough, and the lowest
        // time scale is kept.
        world.StepUntil(
            [&] {
                live = live || volume->enabled();
                slowest = std::min(slowest, Time::timeScale);
                return ended;
            },
            20);
        ASSERT_TRUE(ended);
        EXPECT_TRUE(live) << "live during the motion";
        EXPECT_FALSE(volume->enabled()) << "off once it has ended";
        // Only the fan uses this wait, up to 3 seconds, and it stops as soon as the victim is
        // dead. The other kinds must have killed by the end of their motion.
        world.StepUntil([&] { return victim->dead; }, kind.dyingSeconds);
        EXPECT_TRUE(victim->dead);
        EXPECT_FALSE(bystander->dead);
        EXPECT_EQ(Level::instance->countKillEnemy, kills + 1);
        EXPECT_EQ(routeDeaths, 1);
        // The comparison works both ways: a kind that slows time must go below 0.5, and one that
        // does not must never get there.
        EXPECT_EQ(slowest < 0.5f, kind.slowsTime) << "the slowest time scale was " << slowest;
        // Ends any slow motion left by the kill, so that it reaches neither the second press nor
        // the next kind.
        User::instance->Slowmotion(1, 0, false, 0, false);

        // Next press, with a body that is no enemy where the victim stood.
        ASSERT_TRUE(world.StepUntil([&] { return !set.button->isPressed; }, 10));
        GameObject* stranger = Stranger(site + placed.inSweep);
        int firstEffects = 0;
        // Subscribed only after the kill, so the count covers the second press alone.
        trap.onFirstTriggerEffect.Subscribe([&] { ++firstEffects; });
        // The end handler from the first press is still subscribed, so clearing the flag is enough
        // to wait for the second end.
        ended = false;
        Beam(*set.button);
        ASSERT_TRUE(world.StepUntil([&] { return ended; }, 20));
        EXPECT_TRUE(stranger->activeSelf());
        EXPECT_EQ(firstEffects, 0) << "no effect at all on what is no enemy";
        EXPECT_EQ(Level::instance->countKillEnemy, kills + 1);
        EXPECT_FALSE(bystander->dead);
        route.Unsubscribe(token);
    }
}

TEST_F(TrapKindsTest, TheSpikesColliderIsLiveOnlyWhileItRises) {
    TrapSet set = NewSet();
    auto* spike = static_cast<SpikeTrap*>(Spike(set).trap);
    Arm(set);
    ASSERT_TRUE(spike->spikeCollider);
    EXPECT_FALSE(spike->spikeCollider->enabled());
    Beam(*set.button);
    // Starts low so that the first sample sets the mark, from which any real rise is then
    // measured.
    float highest = -10;
    bool liveRising = false, liveUpOrSinking = false, ended = false;
    spike->onEndTrapActivate.Subscribe([&](Trap*) { ended = true; });
    world.StepUntil(
        [&] {
            const float y = spike->spike->localPosition().y;
            const bool on = spike->spikeCollider->enabled();
            // A new highest point means the spike is rising. Any other sample counts as standing
            // or sinking, but only after it has been more than 0.5 above its low position. With a
            // low position of -1, for example, still frames at -1 are ignored until it has passed
            // -0.5.
            if (y > highest + 1e-4f) {
                liveRising = liveRising || on;
                highest = y;
            } else if (highest > spike->downPos.y + 0.5f) {
                liveUpOrSinking = liveUpOrSinking || on;
            }
            return ended;
        },
        5);
    ASSERT_TRUE(ended);
    EXPECT_NEAR(highest, spike->upPos, 1e-3f);
    EXPECT_TRUE(liveRising);
    EXPECT_FALSE(liveUpOrSinking);
    EXPECT_NEAR(spike->spike->localPosition().y, spike->downPos.y, 1e-4f);
}

// The turn about x of a swinging part, in degrees, from where its local up points.
float TurnAboutX(const Transform& t) {
    const glm::vec3 up = t.localRotation() * glm::vec3(0, 1, 0);
    return glm::degrees(std::atan2(up.z, up.y));
}

struct SwingCase {
    const char* name;
    bool left;
    float halfway;  // degrees about x when the first half ends
    float end;      // and when the swing ends, in (-180, 180]
};

TEST_F(TrapKindsTest, EachSwingTurnsAsItsSideSays) {
    const SwingCase cases[] = {
        {"right knife", false, -90, 180}, {"left knife", true, 90, 180},
        {"right axe", false, 90, 0},      {"left axe", true, -90, 180},
        {"right hammer", false, 90, 0},   {"left hammer", true, -90, 0},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const SwingCase& c = cases[i];
        SCOPED_TRACE(c.name);
        TrapSet set = NewSet(kSite + glm::vec3(0, 0, 30.f * float(i)));
        // Cuts the side and the space off the name: 5 characters for "left ", 6 for "right ".
        // "left axe" gives "axe".
        const std::string kind = std::string(c.name).substr(c.left ? 5 : 6);
        Placed placed = kind == "knife" ? Knife(set) : kind == "axe" ? Axe(set) : Hammer(set);
        auto& swing = static_cast<SwingingTrap&>(*placed.trap);
        // Exactly one of the three casts fits the trap just built. The side comes straight from
        // the flag, so right is value 0 and left is value 1 in each enum. It is set before Arm
        // wakes the trap.
        if (auto* k = dynamic_cast<KnifeTrap*>(&swing)) k->side = KnifeTrap::Side(c.left);
        if (auto* a = dynamic_cast<AxeTrap*>(&swing)) a->side = AxeTrap::Side(c.left);
        if (auto* h = dynamic_cast<HammerTrap*>(&swing)) h->side = HammerTrap::Side(c.left);
        Arm(set);

        Beam(*set.button);
        world.Step();  // the motion starts in the frame after the press
        const double start = Time::time;
        float halfway = 0;
        bool ended = false;
        swing.onEndTrapActivate.Subscribe([&](Trap*) { ended = true; });
        world.StepUntil(
            [&] {
                if (Time::time - start <= swing.speedRotate)
                    halfway = TurnAboutX(*swing.axisRotate);
                return ended;
            },
            10);
        ASSERT_TRUE(ended);
        EXPECT_NEAR(halfway, c.halfway, 2.5f);
        const float end = TurnAboutX(*swing.axisRotate);
        // The difference is wrapped to a full turn, because 180 and -180 are the same pose. An end
        // of -179.8 against 180 gives -359.8, which wraps to 0.2 and passes.
        EXPECT_NEAR(std::remainder(end - c.end, 360.f), 0, 0.5f) << "ended at " << end;
    }
}

struct PaceCase {
    const char* name;
    bool swing;  // on game time; the others on real time
    TrapRig::Builder build;
};

TEST_F(TrapKindsTest, SlowMotionLengthensASwingButNotAPressOrASpike) {
    const PaceCase cases[] = {
        {"press", false, [](TrapRig& r, TrapRig::TrapSet& s) { return r.Press(s); }},
        {"spike", false, [](TrapRig& r, TrapRig::TrapSet& s) { return r.Spike(s); }},
        {"hammer", true, [](TrapRig& r, TrapRig::TrapSet& s) { return r.Hammer(s); }},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const PaceCase& c = cases[i];
        SCOPED_TRACE(c.name);
        TrapSet set = NewSet(kSite + glm::vec3(0, 0, 30.f * float(i)));
        Trap& trap = *c.build(*this, set).trap;
        Arm(set);
        // Times one press on the real clock, from the beam to the trap's end. The wait for the
        // button comes after the time is taken, so it does not count, yet the next call finds an
        // idle button.
        const auto realSeconds = [&] {
            const double start = Time::unscaledTime;
            Beam(*set.button);
            EXPECT_TRUE(WaitForEnd(trap));
            const double took = Time::unscaledTime - start;
            world.StepUntil([&] { return !set.button->isPressed; }, 10);
            return took;
        };
        const double normal = realSeconds();
        // At half speed a motion on game time should take twice as long. The check asks for more
        // than 1.8 times, so a swing of 1 second must take over 1.8, while the others may differ
        // by 0.05 seconds at most.
        User::instance->Slowmotion(0.5f, 0, false, 0, false);
        const double slowed = realSeconds();
        // Full speed is restored before the checks, so the next case measures its normal time
        // correctly.
        User::instance->Slowmotion(1, 0, false, 0, false);
        if (c.swing)
            EXPECT_GT(slowed, normal * 1.8) << normal << " s, then " << slowed << " s";
        else
            EXPECT_NEAR(slowed, normal, 0.05) << normal << " s, then " << slowed << " s";
    }
}

}  // namespace
}  // namespace br
