// The laser on the gun of the weapon_shot mode: what its sphere cast hits, what it damages, the
// beam it draws and the crosshair point it keeps.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/IDamageable.h"
#include "combat/Laser.h"
#include "combat/WeaponHandler.h"
#include "combat/WeaponRig.h"
#include "core/UserInput.h"
#include "platform/app/Screen.h"
#include "platform/input/InputSystem.h"
#include "platform/object/Register.h"
#include "platform/physics/Collider.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/scene/Instantiate.h"
#include "platform/services/Haptics.h"

namespace br {

// Something the beam can damage; it keeps every hit it took.
class HitRecorder final : public Component, public IDamageable {
    BR_TYPE(HitRecorder)
public:
    struct Taken {
        Transform* target;
        Laser* laser;
        glm::vec3 point;
        Collider* collider;
        float damage;
    };
    // Grows for as long as the object lives and is not cleared between checks, so tests compare
    // sizes before and after.
    std::vector<Taken> hits;
    void TakeHit(Transform* targetHit, Laser* laser, glm::vec3 pointHit, Collider* collider,
                 float damage) override {
        hits.push_back({targetHit, laser, pointHit, collider, damage});
    }
};
BR_REGISTER_COMPONENT(HitRecorder)

// Counts the physics steps, to hold the beam's hits against.
class StepCounter final : public Component {
    BR_TYPE(StepCounter)
public:
    int steps = 0;
    // Frames and physics steps need not match one to one. The beam damages per step, so the tests
    // measure hits against this count and not against frames.
    void FixedUpdate() override { ++steps; }
};
BR_REGISTER_COMPONENT(StepCounter)

namespace {

constexpr int kEnemyLayer = 9;   // in the game's hit mask
constexpr int kPlayerLayer = 8;  // not in it

class LaserTest : public WeaponRig {
protected:
    LaserTest() {
        // Must come first: the laser is taken from the weapon handler once the rifle is in hand.
        Equip("Rifle");
        laser = weapons->laser.get();
        steps = GameObject::Create("Steps")->AddComponent<StepCounter>();
    }

    // The box is one unit deep, so its front face lies half a unit before its centre: a target at
    // z = 10 is struck at 9.5.
    HitRecorder* Target(const std::string& name, glm::vec3 position, int layer = kEnemyLayer) {
        return Box(name, position, {2, 2, 1}, layer)->AddComponent<HitRecorder>();
    }
    // Holds the beam for `frames` frames; the hits taken by `target` and the steps passed.
    std::pair<size_t, int> Hold(HitRecorder& target, int frames) {
        const size_t hitsBefore = target.hits.size();
        const int stepsBefore = steps->steps;
        for (int i = 0; i < frames; ++i) {
            // Repeated each frame with no movement, like a finger held still: the beam stays on
            // and the aim does not change.
            weapons->LaserStart(true, glm::vec3(0));
            world.Step();
        }
        return {target.hits.size() - hitsBefore, steps->steps - stepsBefore};
    }
    glm::vec3 Ahead(float distance) const {
        return laser->transform()->position() + distance * laser->transform()->forward();
    }

    Laser* laser = nullptr;
    StepCounter* steps = nullptr;
};

TEST_F(LaserTest, ADragTurnsTheHandsSoThatTheBeamHitsTheTargetOnTheRightEveryStep) {
    ASSERT_NE(laser, nullptr);
    // atan(5.13 / 14.1) is about 20 degrees. The left target mirrors it, so a drag taken with the
    // wrong sign would hit that one instead.
    HitRecorder* right = Target("Right", {5.13f, 1, 14.1f});  // 20 degrees right of the hands
    HitRecorder* left = Target("Left", {-5.13f, 1, 14.1f});
    Screen::width = 540;
    Screen::height = 960;
    user->gameIsRunning = true;
    auto* input = GameObject::Create("User Input")->AddComponent<UserInput>();
    // There is no fighter in this rig, so the test itself connects the drag to the hands and the
    // beam. The release arrives as `held` false, and that is what switches the laser off.
    input->onDrag.Subscribe([this](bool held, glm::vec2 delta) {
        weapons->LocalRotateHands(held, glm::vec3(delta, 0));
        weapons->LaserStart(held, glm::vec3(delta, 0));
    });
    auto script = InputSystem::Get().LoadScript(TestWorld::Fixture("combat/aim-right.txt"));
    ASSERT_TRUE(script.ok()) << script.error();

    world.Step(40);  // the hands have settled on the aim
    EXPECT_NEAR(weapons->lookPoint.y, 20, 1e-3);
    EXPECT_TRUE(laser->enableLaser);
    // Counting starts only now, because the beam was still sweeping towards the target in the
    // steps before.
    const size_t settledHits = right->hits.size();
    const int settledSteps = steps->steps;
    world.Step(40);
    ASSERT_GT(settledHits, 0u);
    EXPECT_EQ(right->hits.size() - settledHits, size_t(steps->steps - settledSteps))
        << "one hit a physics step";
    EXPECT_TRUE(left->hits.empty());
    const HitRecorder::Taken& last = right->hits.back();
    EXPECT_EQ(last.laser, laser);
    EXPECT_EQ(last.damage, 1);
    EXPECT_EQ(last.target, right->transform());
    EXPECT_NE(last.collider, nullptr);

    // 40 + 40 + 12 is frame 92, two past the release.
    world.Step(12);  // past the release at frame 90
    EXPECT_FALSE(laser->enableLaser);
    const size_t releasedHits = right->hits.size();
    world.Step(20);
    EXPECT_EQ(right->hits.size(), releasedHits) << "no hits once the finger is up";
    EXPECT_FALSE(laser->beamEnd);
}

struct InTheWay {
    const char* name;
    int layer;
    bool blocks;
};

TEST_F(LaserTest, TheBeamStopsAtTheNearestColliderOfTheHitMask) {
    const InTheWay cases[] = {
        {"wall of the hit mask", 10, true},
        {"body on a layer outside the mask", kPlayerLayer, false},
    };
    // Shared by both cases; Hold returns differences, so hits from the first do not count in the
    // second.
    HitRecorder* target = Target("Target", {0, 1, 12});
    for (const InTheWay& c : cases) {
        GameObject* wall = Box(c.name, {0, 1, 6}, {4, 4, 0.5f}, c.layer);
        // One frame lets the physics take in the new wall before hits are counted.
        world.Step();
        auto [hits, stepsHeld] = Hold(*target, 20);
        EXPECT_GT(stepsHeld, 0) << c.name;
        EXPECT_EQ(hits, c.blocks ? 0u : size_t(stepsHeld)) << c.name;
        const float landsAt =
            glm::distance(laser->crossHairPosition, laser->transform()->position());
        // The wall is 0.5 deep around z = 6, so its front is at 5.75; the target's front is at 12
        // - 0.5 = 11.5. The crosshair lands on whichever the beam reaches first.
        EXPECT_NEAR(laser->crossHairPosition.z, c.blocks ? 5.75f : 11.5f, 0.15f)
            << c.name << ", " << landsAt << " ahead";
        // The drawn beam stops one unit short of where it lands.
        EXPECT_NEAR(laser->beamEnd->transform()->position().z, laser->crossHairPosition.z - 1,
                    0.15f)
            << c.name;
        // Beam off and wall gone at once, so the next case starts with a clear line to the target.
        weapons->LaserStart(false, glm::vec3(0));
        DestroyImmediate(wall);
    }
}

TEST_F(LaserTest, ADamageableAboveTheHitObjectTakesTheHitAndAnObjectWithoutOneIsLeftAlone) {
    GameObject* enemy = GameObject::Create("Enemy");
    // The recorder sits on the parent, which has no collider. The beam can only strike the arm and
    // has to look up the hierarchy for something to damage.
    auto* recorder = enemy->AddComponent<HitRecorder>();
    GameObject* arm = Box("Arm", {0, 1, 10}, {2, 2, 1}, kEnemyLayer);
    arm->transform()->SetParent(enemy->transform());
    world.Step();
    auto [hits, stepsHeld] = Hold(*recorder, 10);
    EXPECT_EQ(hits, size_t(stepsHeld));
    ASSERT_FALSE(recorder->hits.empty());
    EXPECT_EQ(recorder->hits.back().target, arm->transform()) << "the part hit, not the owner";

    // Plain scenery stops the beam and nothing happens to it.
    weapons->LaserStart(false, glm::vec3(0));
    DestroyImmediate(enemy);
    Box("Crate", {0, 1, 10}, {2, 2, 1}, kEnemyLayer);
    world.Step();
    // Hold needs a recorder to count on, and the crate has none, so the same loop is written out
    // here.
    for (int i = 0; i < 10; ++i) {
        weapons->LaserStart(true, glm::vec3(0));
        world.Step();
    }
    EXPECT_NEAR(laser->crossHairPosition.z, 9.5f, 0.15f);
}

TEST_F(LaserTest, WithTheBeamOffNothingIsDamagedButTheCrosshairFollowsTheAim) {
    HitRecorder* target = Target("Target", {0, 1, 10});
    // LaserStart is not called at all: the cast that places the crosshair runs without the beam,
    // and only the damage depends on it.
    world.Step(10);
    EXPECT_TRUE(target->hits.empty());
    EXPECT_NEAR(laser->crossHairPosition.z, 9.5f, 0.15f);

    DestroyImmediate(target->gameObject());
    world.Step(3);
    EXPECT_LT(
        glm::distance(laser->crossHairPosition, weapons->weaponBulletStart->position() +
                                                    100.0f * weapons->weaponBulletStart->forward()),
        0.01f)
        << "nothing in range: the crosshair sits 100 units ahead of the muzzle";
}

TEST_F(LaserTest, AnEmptyBeamIsDrawnAHundredUnitsLongWithAScrollingTexture) {
    world.Step(2);
    const int before = Haptics::count(HapticImpact::Light);
    // The target is straight ahead, but at 80 units the beam does not reach it. It is there
    // because Hold needs a recorder.
    Hold(*Target("Far away", {0, 1, 80}), 6);
    EXPECT_EQ(Haptics::count(HapticImpact::Light), before) << "no ticks without a hit";
    ASSERT_TRUE(laser->beamEnd && laser->beamStart && laser->line);
    EXPECT_LT(glm::distance(laser->beamEnd->transform()->position(), Ahead(100)), 0.01f);
    EXPECT_LT(glm::distance(laser->beamStart->transform()->position(), Ahead(0)), 0.01f);
    // The line's points are local to the beam object, so the end is taken to world space before
    // comparing.
    const glm::vec3 lineEnd = laser->beam->transform()->TransformPoint(laser->line->GetPosition(1));
    EXPECT_LT(glm::distance(lineEnd, Ahead(100)), 0.01f);
    Material* material = laser->line->material();
    ASSERT_NE(material, nullptr);
    // The texture repeats along the length: 100 units divided by the length of one repeat. A
    // longer beam gets more repeats, not stretched ones.
    EXPECT_NEAR(material->mainTextureScale.x, 100 / laser->textureLengthScale, 1e-3);
    const float offset = material->mainTextureOffset.x;
    Hold(*Target("Still far", {3, 1, 80}), 3);
    EXPECT_NE(material->mainTextureOffset.x, offset) << "the texture scrolls";
}

TEST_F(LaserTest, AHeldBeamTicksTheHapticsEveryTenthOfASecondOrSo) {
    HitRecorder* target = Target("Target", {0, 1, 10});
    world.Step();
    const int before = Haptics::count(HapticImpact::Light);
    auto [hits, stepsHeld] = Hold(*target, 60);
    const int ticks = Haptics::count(HapticImpact::Light) - before;
    EXPECT_EQ(hits, size_t(stepsHeld));
    // One tick, then a wait of 0.1 s counted down in steps: one tick every five or six steps.
    EXPECT_GE(ticks, stepsHeld / 6);
    EXPECT_LE(ticks, stepsHeld / 5 + 1);
}

TEST_F(LaserTest, SwitchingOnTwiceMakesOneBeamAndOffTwiceRemovesItOnce) {
    laser->ChangeLaserState(true);
    // Copies of the references, taken before the second call, so they go on naming the first set
    // of objects whatever the laser's own fields become.
    const Ref<GameObject> firstStart = laser->beamStart, firstEnd = laser->beamEnd,
                          firstBeam = laser->beam;
    laser->ChangeLaserState(true);
    EXPECT_EQ(laser->beamStart, firstStart);
    EXPECT_EQ(laser->beamEnd, firstEnd);
    EXPECT_EQ(laser->beam, firstBeam);
    // Destruction can wait until the end of the frame. Stepping first makes sure the second call
    // did not quietly mark the first set for removal.
    world.Step();
    EXPECT_TRUE(firstStart && firstEnd && firstBeam);
    laser->ChangeLaserState(false);
    laser->ChangeLaserState(false);
    world.Step();
    EXPECT_FALSE(laser->enableLaser);
    // A reference to a destroyed object tests false, so this checks the objects themselves and not
    // only the laser's fields.
    EXPECT_FALSE(firstStart || firstEnd || firstBeam);
}

TEST_F(LaserTest, ALaserDestroyedWhileFiringTakesItsEndFlareWithIt) {
    weapons->LaserStart(true, glm::vec3(0));
    world.Step();
    // Copied out first, because the laser and its fields are gone by the time the flare is
    // checked.
    Ref<GameObject> flare = laser->beamEnd;
    ASSERT_TRUE(flare);
    Destroy(laser->gameObject());
    world.Step();
    EXPECT_FALSE(flare) << "the end flare hangs free in the world and must go with the laser";
}

}  // namespace
}  // namespace br
