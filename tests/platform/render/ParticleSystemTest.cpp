/*
 * Drives particle systems directly with chosen Simulate steps and checks how many particles live,
 * where they are and what colour they have. The tests stop and clear a system before setting it
 * up, then start it with Play or feed it with Emit. Counts are exact, so the step lengths and
 * rates are part of what is tested.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/object/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "support/TestWorld.h"

namespace br {
namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    TestWorld world{{.boot = false}};
    ParticleSystem* Make(bool looping, float rate) {
        auto* o = GameObject::Create("Sparks");
        auto* ps = o->AddComponent<ParticleSystem>();
        // Stopping with true empties the system, so a test's counts start from zero particles.
        ps->Stop(true);
        ps->looping = looping;
        ps->rateOverTime = rate;
        ps->duration = 1;
        ps->startLifetime = {0.5f, 0.5f};
        ps->startSpeed = {2, 2};
        return ps;
    }
};

TEST_F(ParticleSystemTest, BurstsAndRateEmitOnTimeAndParticlesLiveTheirLifetime) {
    ParticleSystem* ps = Make(true, 20);
    ps->bursts = {{0, 30}, {0.5f, 5}};
    ps->Play();
    // Steps of 0.125, 0.25 and 0.5 are exact in binary, so the clock does not drift. The unspent
    // half particle must carry over: 7.5 are due by 0.375 s, which makes 7 by rate in all, 5 of
    // them new.
    ps->Simulate(0.125f);
    EXPECT_EQ(ps->particleCount(), 30 + 2) << "the burst at 0 and 2.5 of 20 a second";
    ps->Simulate(0.25f);
    EXPECT_EQ(ps->particleCount(), 32 + 5);
    ps->Simulate(0.25f);  // 0.625 s: the first 32 reached their half second of life
    EXPECT_EQ(ps->particleCount(), 5 + 5 + 5) << "five left, five by rate, the burst at 0.5 s";
    // By rate 22 are due by 1.125 s and 12 came earlier, so 10 are new: 8 before the loop's end
    // and 2 after. The 15 seen before have died.
    ps->Simulate(0.5f);  // 1.125 s: round the loop, with the burst at 0 again
    EXPECT_EQ(ps->particleCount(), 8 + 30 + 2);
    EXPECT_TRUE(ps->isPlaying());
    for (const Particle& p : ps->particles())
        EXPECT_LT(p.age, p.lifetime);
}

TEST(ParticleSystemSeed, TheSameSeedScattersTheSameParticlesInEveryRunOfAProcess) {
    // A screenshot or a test taken after another run in the same process must see the same.
    std::vector<glm::vec3> runs[2];
    for (auto& positions : runs) {
        TestWorld world{{.boot = false}};
        for (int system = 0; system < 2; ++system) {
            auto* ps = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
            ps->Stop(true);
            ps->startSpeed = {1, 5};
            ps->Emit(4);
            ps->Simulate(0.1f);
            for (const Particle& p : ps->particles())
                positions.push_back(p.position);
        }
    }
    // Two systems of four particles each; without this check two empty runs would compare equal.
    ASSERT_EQ(runs[0].size(), 8u);
    EXPECT_EQ(runs[0], runs[1]);
}

TEST_F(ParticleSystemTest, AOneShotStopsPlayingWhenItsLastParticleIsGone) {
    ParticleSystem* ps = Make(false, 0);
    ps->bursts = {{0, 10}};
    ps->Play();
    ps->Simulate(0.1f);
    EXPECT_EQ(ps->particleCount(), 10);
    // At 1.1 s the cycle of 1 s is over, and so is the particles' half second.
    ps->Simulate(1.0f);
    EXPECT_FALSE(ps->isEmitting()) << "one cycle and done";
    ps->Simulate(0.5f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_FALSE(ps->isPlaying());
    ps->Emit(3);
    EXPECT_EQ(ps->particleCount(), 3) << "Emit works while stopped";
    ps->maxParticles = 5;
    // Three are alive, so only two of these ten fit.
    ps->Emit(10);
    EXPECT_EQ(ps->particleCount(), 5) << "never more than maxParticles";
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, WorldParticlesStayBehindAMovingEmitterAndLocalOnesGoWithIt) {
    for (auto space : {ParticleSimulationSpace::World, ParticleSimulationSpace::Local}) {
        ParticleSystem* ps = Make(false, 0);
        ps->simulationSpace = space;
        ps->startSpeed = {0, 0};
        ps->shapeRadius = 0;
        ps->gravityModifier = 1;
        ps->startColor = Color(1, 0, 0);
        ps->startColor2 = Color(0, 0, 1);
        ps->startLifetime = {5, 5};
        // Emitted at the origin before the emitter moves to x = 10; with no speed and no radius,
        // only gravity moves them afterwards.
        ps->Emit(20);
        ps->transform()->SetPosition({10, 0, 0});
        ps->Simulate(0.5f);
        const Particle& p = ps->particles().front();
        const glm::vec3 world = space == ParticleSimulationSpace::World
                                    ? p.position
                                    : ps->transform()->TransformPoint(p.position);
        EXPECT_NEAR(world.x, space == ParticleSimulationSpace::World ? 0 : 10, 1e-4f);
        EXPECT_LT(world.y, -1.0f) << "gravity pulls it down";
        // The sum below is also 1 for pure red or pure blue, so at least one real blend is asked
        // for.
        bool mixed = false;
        for (const Particle& q : ps->particles()) {
            EXPECT_NEAR(q.color.r + q.color.b, 1, 1e-5f) << "a start colour between the two";
            mixed = mixed || (q.color.r > 0.05f && q.color.b > 0.05f);
        }
        EXPECT_TRUE(mixed);
    }
}

}  // namespace
}  // namespace br
