// Barrels and charges: a barrel goes off once however often it is hit before it is gone, kills
// what stands in its radius and nothing beyond, breaks the glass in it, throws loose bodies out
// by their distance, and leaves a splat that fades out on its own; a charge goes off on its
// timer, and with nobody near still shakes, slows time and sounds, without a haptic knock.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "combat/BlastRig.h"
#include "core/AudioHandler.h"
#include "level/Follow.h"
#include "level/Level.h"
#include "level/WaypointsManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Physics.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/services/Haptics.h"
#include "platform/time/Time.h"
#include "ui/UIManager.h"

namespace br {
namespace {

// Fixture for the blast tests. Haptics and splats are read as running totals, so a test takes a
// reading before the blast and checks the difference, never an absolute count.
class ExplosionTest : public BlastRig {
protected:
    int Medium() const { return Haptics::count(HapticImpact::Medium); }
    // No step may come between the two calls: the second must reach a barrel that has already gone
    // off but still exists. The caller steps the world afterwards before asking whether the barrel
    // is gone.
    static void HitTwiceInOneFrame(ExplosionItem& barrel) {
        // As the beam does when a frame holds two physics steps: the barrel's destruction
        // waits for the frame's end.
        barrel.TakeHit(barrel.transform(), nullptr, barrel.transform()->position(), nullptr, 1);
        barrel.TakeHit(barrel.transform(), nullptr, barrel.transform()->position(), nullptr, 1);
    }
};

TEST_F(ExplosionTest, ABarrelHitTwiceInOneFrameExplodesOnceAndBreaksEachPaneInRangeOnce) {
    // Held by Ref, since the test looks at the barrel again after its destruction; the Ref then
    // tests false.
    Ref<ExplosionItem> barrel = Barrel(kSite);
    // With the default radius of 5, the panes' roots lie 2, about 3.2 and 12 from the barrel: two
    // inside and one well outside, even counting the pane's half width of 1.
    BreakObject* panes[] = {Pane(kSite + glm::vec3(2, 0, 0)), Pane(kSite + glm::vec3(-3, 0, 1)),
                            Pane(kSite + glm::vec3(12, 0, 0))};
    std::map<BreakObject*, int> breaks;
    // The pane is captured by value because the loop variable changes, the map by reference
    // because all panes count into it. A pane that never breaks has no entry and reads as 0.
    for (BreakObject* pane : panes)
        pane->onBreak.Subscribe([&breaks, pane] { ++breaks[pane]; });
    world.Step(2);
    const int medium = Medium(), splats = SplatsShowing();

    HitTwiceInOneFrame(*barrel);
    world.Step();
    EXPECT_FALSE(barrel) << "the barrel is gone";
    EXPECT_EQ(breaks[panes[0]], 1);
    EXPECT_EQ(breaks[panes[1]], 1);
    EXPECT_EQ(breaks[panes[2]], 0) << "out of its radius";
    EXPECT_EQ(SplatsShowing(), splats + 1) << "one splat";
    EXPECT_EQ(Medium(), medium + 2) << "the hit's knock and the splat's, once each";
}

TEST_F(ExplosionTest, TheBlastKillsEveryEnemyInItsRadiusOnceAndNoneBeyond) {
    Ref<Enemy> near = SpawnEnemy(kSite + glm::vec3(2, 0, 0));
    // At 4.5 this enemy stands just inside the radius of 5, while the one at 9 is clearly beyond
    // it.
    Ref<Enemy> edge = SpawnEnemy(kSite + glm::vec3(0, 0, -4.5f));
    Ref<Enemy> far = SpawnEnemy(kSite + glm::vec3(9, 0, 0));
    ASSERT_TRUE(near && edge && far);
    ExplosionItem* barrel = Barrel(kSite);
    world.Step(2);
    // Two enemies are in range, so three or more colliders mean at least one enemy is found more
    // than once. Without that, one death each would say nothing about duplicates.
    ASSERT_GT(Physics::OverlapSphere(kSite, 5, 1u << kEnemyLayer).size(), 2u)
        << "the enemies in range show the blast more than one collider each";
    std::map<Enemy*, int> deaths;
    const SubscriptionToken token =
        WaypointsManager::instance->enemyDead.Subscribe([&](Waypoint*, Enemy* e) { ++deaths[e]; });
    const int kills = Level::instance->countKillEnemy;

    barrel->OnExplosionItem(barrel->transform()->position());
    world.Step();
    // Ends the subscription before the local map it writes to goes out of scope.
    WaypointsManager::instance->enemyDead.Unsubscribe(token);
    EXPECT_EQ(deaths[near.get()], 1);
    EXPECT_EQ(deaths[edge.get()], 1);
    EXPECT_EQ(deaths[far.get()], 0);
    EXPECT_TRUE(far && !far->dead);
    EXPECT_EQ(Level::instance->countKillEnemy, kills + 2);
}

TEST_F(ExplosionTest, LooseBodiesFlyOutANearOneFasterAndNoneBeyondTheRadiusMoves) {
    ExplosionItem* barrel = Barrel(kSite);
    // From the blast's centre the bodies are about 1.6, 4.0 and 6.0 away. The last has a radius of
    // 0.25, so its surface stays near 5.8, outside the blast's 5.
    Rigidbody* near = LooseBody(kSite + glm::vec3(1.5f, 0.5f, 0));
    Rigidbody* far = LooseBody(kSite + glm::vec3(0, 0.5f, -4));
    Rigidbody* beyond = LooseBody(kSite + glm::vec3(-6, 0.5f, 0));
    world.Step(2);

    barrel->OnExplosionItem(barrel->transform()->position());
    world.Step();
    // The bodies have no gravity, so the speed after one step comes from the blast alone, and the
    // untouched body can be compared with exactly 0.
    const float nearSpeed = glm::length(near->velocity());
    const float farSpeed = glm::length(far->velocity());
    EXPECT_GT(farSpeed, 0);
    EXPECT_GT(nearSpeed, farSpeed);
    EXPECT_GT(glm::dot(near->velocity(), glm::vec3(1, 0, 0)), 0) << "away from the barrel";
    EXPECT_GT(glm::dot(far->velocity(), glm::vec3(0, 0, -1)), 0) << "away from the barrel";
    EXPECT_EQ(glm::length(beyond->velocity()), 0);
}

TEST_F(ExplosionTest, TheSplatFadesOutOnItsOwnWithTheBarrelLongGone) {
    Ref<ExplosionItem> barrel = Barrel(kSite);
    world.Step(2);
    const int splats = SplatsShowing();
    barrel->TakeHit(barrel->transform(), nullptr, kSite, nullptr, 1);
    world.Step();
    ASSERT_FALSE(barrel);
    EXPECT_EQ(SplatsShowing(), splats + 1);
    // 5 s shown and 1 s fading, in game time that the blast's slow motion holds back a little.
    world.StepSeconds(6.5);
    EXPECT_EQ(SplatsShowing(), splats) << "the splat is gone";
}

TEST_F(ExplosionTest, EachBarrelFadesInOnItsOwnCopyOfTheMaterial) {
    auto shared = std::make_shared<Material>(ShaderKind::Lit);
    ExplosionItem* first = Barrel(kSite);
    first->gameObject()->AddComponent<MeshRenderer>()->materials = {shared};
    world.Step();
    world.StepSeconds(1);
    ExplosionItem* second = Barrel(kSite + glm::vec3(0, 0, 6));
    second->gameObject()->AddComponent<MeshRenderer>()->materials = {shared};
    world.Step();
    // The amount falls to 0 as a barrel appears. The first has had over a second of its fade and
    // the second a single step, so one material shared by both could not meet both bounds below.
    const float firstAmount =
        first->GetComponent<MeshRenderer>()->materials[0]->GetFloat("_Amount");
    const float secondAmount =
        second->GetComponent<MeshRenderer>()->materials[0]->GetFloat("_Amount");
    EXPECT_LT(firstAmount, 1.2f) << "half way in";
    EXPECT_GT(secondAmount, 1.9f) << "just appeared";
    EXPECT_EQ(shared->GetFloat("_Amount"), 0) << "the shared asset is left alone";
    world.StepSeconds(ExplosionItem::kFadeInSeconds);
    EXPECT_EQ(second->GetComponent<MeshRenderer>()->materials[0]->GetFloat("_Amount"), 0)
        << "whole after its 2 s";
}

struct ChargeCase {
    const char* who;
    bool enemyNear;
};

TEST_F(ExplosionTest, AChargeKillsOnItsTimerAndWithNobodyNearStillShakesSlowsAndSounds) {
    const ChargeCase cases[] = {{"an enemy in range", true}, {"nobody in range", false}};
    ASSERT_TRUE(UIManager::instance && UIManager::instance->userCamera);
    ASSERT_TRUE(AudioHandler::instance);
    AudioHandler::soundsOn = true;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const ChargeCase& c = cases[i];
        SCOPED_TRACE(c.who);
        // The cases are 20 apart and the charge's radius is 3, so the second charge cannot reach
        // anything left from the first case.
        const glm::vec3 at = kSite + glm::vec3(0, 0, 20.f * float(i));
        Ref<Enemy> enemy = c.enemyNear ? SpawnEnemy(at + glm::vec3(1, 0, 0)) : nullptr;
        Ref<ExplosionShell> charge = Charge(at, 0.5f);
        world.Step(2);
        // Silences the source so that a sound still playing from before is not taken for this
        // charge's.
        AudioHandler::instance->soundSource->Stop();
        const int medium = Medium();
        // The wait of 0.4 s stays short of the 0.5 s delay; StepUntil gives false when the time
        // runs out first.
        ASSERT_FALSE(world.StepUntil([&] { return !charge; }, 0.4)) << "not before its time";
        if (enemy) {
            EXPECT_FALSE(enemy->dead);
        }

        float shake = 0, slowest = Time::timeScale;
        bool sounded = false;
        // The predicate returns false on purpose: the whole 0.6 s is run, past the moment of the
        // blast, and each call samples the peaks, since shake and slow motion may be over by the
        // end.
        world.StepUntil(
            [&] {
                shake = std::max(shake, glm::length(UIManager::instance->userCamera->shakeVector));
                slowest = std::min(slowest, Time::timeScale);
                sounded |= AudioHandler::instance->soundSource->isPlaying();
                return false;
            },
            0.6);
        EXPECT_FALSE(charge) << "it went off and is gone";
        if (enemy) {
            EXPECT_TRUE(enemy->dead);
        }
        EXPECT_GT(shake, 0);
        EXPECT_LT(slowest, 0.9f);
        EXPECT_TRUE(sounded);
        // An enemy's death knocks once more of its own.
        EXPECT_EQ(Medium() - medium, c.enemyNear ? 2 : 0);
        // Lets the shake and slow motion pass before the next case, whose slowest value starts
        // from the time scale it finds.
        world.StepSeconds(2);
    }
}

}  // namespace
}  // namespace br
