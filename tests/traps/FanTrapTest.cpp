// The fan: an enemy it catches is held once and torn apart on real time, whatever the time
// scale, until its hit points run out; a body with no parts or an enemy gone meanwhile do not
// break the series; the propeller spins whole turns from wherever it stopped, and the volume
// always comes home.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "combat/BlastRig.h"
#include "enemies/BlobLogics.h"
#include "enemies/Enemy.h"
#include "level/Level.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/Instantiate.h"
#include "platform/time/Time.h"
#include "platform/util/Rotation.h"
#include "support/TestWorld.h"
#include "traps/BreakObject.h"
#include "traps/FanTrap.h"
#include "traps/TrapActivator.h"
#include "traps/TrapRig.h"

namespace br {
namespace {

// A frame's overshoot of each real-time wait of a series, and one more for the frame seen.
double Slack(float maxHP) {
    return (maxHP + 3) / 60.0;
}

class FanTrapTest : public TrapRig {
protected:
    void SetUp() override {
        TrapRig::SetUp();
        set = NewSet();
        fan = static_cast<FanTrap*>(Fan(set).trap);
        Arm(set);
    }

    // An enemy out of the fan's way, started.
    Enemy& Bystander() {
        Enemy* enemy = SpawnEnemy(kSite + glm::vec3(8, 0, 8));
        world.Step(2);
        return *enemy;
    }
    int Kills() const { return Level::instance->countKillEnemy; }
    // Real seconds from now until the enemy is dead, or -1 when it lives past `limit`.
    double SecondsUntilDead(Enemy& enemy, double limit) {
        const double start = Time::unscaledTime;
        if (!world.StepUntil([&] { return enemy.dead; }, limit)) return -1;
        return Time::unscaledTime - start;
    }

    TrapSet set;
    FanTrap* fan = nullptr;
};

TEST_F(FanTrapTest, AnEnemyTouchingTwiceIsCaughtOnceAndDiesOnRealTime) {
    Enemy& enemy = Bystander();
    enemy.maxHP = 4;
    int hits = 0, firstEffects = 0;
    enemy.blobLogics->onHitPart.Subscribe([&] { ++hits; });
    fan->onFirstTriggerEffect.Subscribe([&] { ++firstEffects; });
    Time::timeScale = 0.25f;  // as under a trap's slow motion

    fan->TriggerEffect(enemy.gameObject());
    const double caught = Time::unscaledTime;
    world.Step(3);
    fan->TriggerEffect(enemy.gameObject());
    EXPECT_TRUE(enemy.cancelTrigger);

    ASSERT_GT(SecondsUntilDead(enemy, 5), 0) << "it died";
    const double expected = FanTrap::kSecondsBeforeTearing + 4 * FanTrap::kSecondsPerTear;
    const double sinceCaught = Time::unscaledTime - caught;
    EXPECT_GE(sinceCaught, expected - 1e-6);
    EXPECT_LE(sinceCaught, expected + Slack(4));
    EXPECT_EQ(hits, 4) << "one series of blob hits, one per hit point";
    EXPECT_EQ(firstEffects, 1);
}

TEST_F(FanTrapTest, GlassInTheWindBreaksAndIsOtherwiseLeftAlone) {
    BreakObject* pane = BlastRig::Pane(kSite + glm::vec3(0, 0, -2));
    world.Step();
    int firstEffects = 0, breaks = 0;
    fan->onFirstTriggerEffect.Subscribe([&] { ++firstEffects; });
    pane->onBreak.Subscribe([&] { ++breaks; });
    fan->TriggerEffect(pane->model.get());
    EXPECT_EQ(breaks, 1);
    EXPECT_TRUE(pane->isBreak);
    EXPECT_FALSE(pane->model->activeSelf()) << "the intact model made way for its pieces";
    EXPECT_EQ(firstEffects, 0);
    EXPECT_FALSE(fan->isTrigger);
}

struct BodyCase {
    const char* body;
    std::function<void(Enemy&)> strip;
};

TEST_F(FanTrapTest, ABodyWithoutPartsStillWaitsOutItsHitPointsBeforeDying) {
    const BodyCase cases[] = {
        {"no blob parts", [](Enemy& e) { e.blobLogics->blobParts.clear(); }},
        {"no blob", [](Enemy& e) { e.blobLogics = {}; }},
    };
    for (const BodyCase& c : cases) {
        SCOPED_TRACE(c.body);
        Enemy& enemy = Bystander();
        enemy.maxHP = 3;
        c.strip(enemy);
        fan->StartRoutine(fan->DelayDead(&enemy));
        const double toDeath = SecondsUntilDead(enemy, 2);
        EXPECT_GE(toDeath, 3 * FanTrap::kSecondsPerTear - 1e-6);
        EXPECT_LE(toDeath, 3 * FanTrap::kSecondsPerTear + Slack(3));
    }
}

struct GoneCase {
    const char* how;
    std::function<void(Enemy&)> remove;
};

TEST_F(FanTrapTest, AnEnemyGoneWhileHeldEndsTheSeries) {
    const GoneCase cases[] = {
        {"destroyed", [](Enemy& e) { Destroy(e.gameObject()); }},
        {"killed by something else", [](Enemy& e) { e.Dead(); }},
    };
    for (const GoneCase& c : cases) {
        SCOPED_TRACE(c.how);
        Enemy& enemy = Bystander();
        enemy.maxHP = 20;
        int hits = 0;
        enemy.blobLogics->onHitPart.Subscribe([&] { ++hits; });
        fan->StartRoutine(fan->DelayDead(&enemy));
        world.StepSeconds(0.5);
        const int hitsBefore = hits, kills = Kills();
        EXPECT_GT(hitsBefore, 0);
        c.remove(enemy);
        const int killsAfterRemoval = Kills(), hitsAfterRemoval = hits;
        world.StepSeconds(4);
        EXPECT_LE(killsAfterRemoval, kills + 1);
        EXPECT_EQ(Kills(), killsAfterRemoval) << "the fan kills nothing more";
        EXPECT_EQ(hits, hitsAfterRemoval) << "and tears nothing more";
    }
}

// Turns about z from one frame to the next, the short way round.
float TurnedSince(float before, float now) {
    return std::remainder(now - before, 360.0f);
}

TEST_F(FanTrapTest, EachLoopOfTheSpinTurnsAWholeTurnFromWhereTheLastFiringStopped) {
    // Left part-way round, as a firing cut short by its real-time end leaves it.
    fan->propeller->SetLocalEulerAngles({0, 0, 200});
    for (int firing = 0; firing < 2; ++firing) {
        SCOPED_TRACE(firing == 0 ? "first firing" : "second firing");
        ASSERT_TRUE(world.StepUntil([&] { return fan->isReady && !set.button->isPressed; }, 5));
        const float stoppedAt = fan->propeller->localEulerAngles().z;
        Beam(*set.button);
        // Counted from the first frame the blades move, so the press and the trap's start
        // do not count as time spent turning.
        float turned = 0, scaledSeconds = 0, last = stoppedAt;
        bool spinning = false;
        world.StepUntil(
            [&] {
                const float now = fan->propeller->localEulerAngles().z;
                const float step = TurnedSince(last, now);
                if (spinning) {
                    turned += step;
                    scaledSeconds += Time::deltaTime;
                }
                spinning |= step != 0;
                last = now;
                return fan->isReady;
            },
            3);
        ASSERT_TRUE(fan->isReady) << "the fan stopped";
        const float expected = 360 * scaledSeconds / fan->timeRotate360;
        EXPECT_NEAR(turned, expected, 360 * (3 / 60.0f) / fan->timeRotate360)
            << "over " << scaledSeconds << " s of game time";
    }
}

TEST_F(FanTrapTest, TheVolumeComesToRestAtItsRestEvenWhenItsSlideOutlastsTheFan) {
    fan->timeTriggerCollMove = 4;  // still sliding when the fan's 1.5 real seconds are up
    Beam(*set.button);
    ASSERT_TRUE(world.StepUntil([&] { return !fan->isReady; }, 1));
    ASSERT_TRUE(world.StepUntil([&] { return fan->isReady; }, 3));
    world.StepSeconds(0.3);
    EXPECT_FLOAT_EQ(fan->triggerTrap->localPosition().z, FanTrap::kTriggerRestZ);
    world.StepSeconds(5);
    EXPECT_FLOAT_EQ(fan->triggerTrap->localPosition().z, FanTrap::kTriggerRestZ);
}

}  // namespace
}  // namespace br
