// The cannon's shot: the camera shakes, time slows unless the ball is explosive, the ball
// leaves along the trap's forward at `power` and is gone a few seconds later, and an explosive
// ball's charge goes off on its timer. A ball that is no physics body is refused with its cannon.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "combat/ExplosionShell.h"
#include "level/Follow.h"
#include "platform/content/Assets.h"
#include "platform/content/Prefab.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/time/Time.h"
#include "platform/util/Rotation.h"
#include "support/TestWorld.h"
#include "traps/CannonTrap.h"
#include "traps/TrapRig.h"
#include "ui/UIManager.h"

namespace br {
namespace {

struct ShotCase {
    CannonTrap::TypeShell type;
    bool slowsTime;
};

class CannonTrapTest : public TrapRig {};

TEST_F(CannonTrapTest, ShakesTheCameraSlowsTimeUnlessExplosiveAndFiresAlongItsForward) {
    const ShotCase cases[] = {{CannonTrap::TypeShell::Default, true},
                              {CannonTrap::TypeShell::Explossion, false}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const ShotCase& c = cases[i];
        SCOPED_TRACE(EnumNames<CannonTrap::TypeShell>::names[size_t(c.type)]);
        TrapSet set = NewSet(kSite + glm::vec3(0, 0, 30.f * float(i)));
        auto& cannon = static_cast<CannonTrap&>(*Cannon(set, c.type).trap);
        // Turned to fire along +x and tilted up a little, so forward is no axis of the world.
        cannon.transform()->SetLocalRotation(Euler(-10, 90, 0));
        cannon.power = 25;
        if (c.type == CannonTrap::TypeShell::Explossion)
            // Later than the second watched below, so the charge's own slow motion is not
            // taken for the cannon's.
            cannon.shell->root()->AddComponent<ExplosionShell>()->explosionDelay = 1.5f;
        Arm(set);
        ASSERT_TRUE(UIManager::instance && UIManager::instance->userCamera);
        Follow& camera = *UIManager::instance->userCamera;

        Beam(*set.button);
        Ref<GameObject> ball;
        ASSERT_TRUE(world.StepUntil(
            [&] {
                ball = GameObject::Find("Cannon Ball");
                return bool(ball);
            },
            1));
        const glm::vec3 velocity = ball->GetComponent<Rigidbody>()->velocity();
        const glm::vec3 expected = cannon.transform()->forward() * float(cannon.power);
        EXPECT_NEAR(glm::distance(velocity, expected), 0, 0.5f)
            << velocity.x << " " << velocity.y << " " << velocity.z;

        float shake = 0, slowest = Time::timeScale;
        world.StepUntil(
            [&] {
                shake = std::max(shake, glm::length(camera.shakeVector));
                slowest = std::min(slowest, Time::timeScale);
                return false;
            },
            1);
        EXPECT_GT(shake, 0) << "the camera shook";
        EXPECT_EQ(slowest < 0.9f, c.slowsTime) << "slowest time scale " << slowest;
        world.StepSeconds(1);
        EXPECT_EQ(!ball, c.type == CannonTrap::TypeShell::Explossion)
            << "an explosive ball's charge goes off and takes the ball with it";

        world.StepSeconds(CannonTrap::kShellLifetime + 2);
        EXPECT_FALSE(ball) << "a ball does not roll on for the rest of the level";
    }
}

TEST_F(CannonTrapTest, ASpentOneUseCannonKeepsItsVolumeLiveAndNeverFiresAgain) {
    TrapSet set = NewSet();
    auto& cannon = static_cast<CannonTrap&>(*Cannon(set).trap);
    cannon.onlyOneUse = true;
    Arm(set);
    Collider* volume = cannon.GetComponentInChildren<TrapTrigger>(true)->GetComponent<Collider>();
    int shots = 0;
    TrapsManager::instance->onActivateTrap.Subscribe([&](Trap* t) { shots += t == &cannon; });

    ASSERT_TRUE(FireAndWait(*set.button)) << "the button resets on the first trap's end";
    Beam(*set.button);  // finds no ready trap, so nothing ends and the button stays lit
    world.StepSeconds(2);
    EXPECT_EQ(shots, 1);
    EXPECT_FALSE(cannon.isReady);
    EXPECT_TRUE(volume->enabled()) << "its volume stays switched on";
}

struct TemplateCase {
    const char* file;
    bool loads;
};

TEST(CannonTrapContent, ACannonWhoseBallHasNoBodyIsRefusedAtLoad) {
    const TemplateCase cases[] = {{"Cannon.json", true},
                                  {"Cannon With A Bodiless Ball.json", false}};
    TestWorld world{{.assets = TestWorld::Fixture("traps"), .boot = false}};
    for (const TemplateCase& c : cases) {
        SCOPED_TRACE(c.file);
        auto loaded = Assets::Get().Load<Prefab>(c.file);
        EXPECT_EQ(loaded.ok(), c.loads) << (loaded.ok() ? "" : loaded.error());
        if (!loaded.ok()) {
            EXPECT_NE(loaded.error().find(c.file), std::string::npos) << loaded.error();
            EXPECT_NE(loaded.error().find("/fields/shell"), std::string::npos) << loaded.error();
        }
    }
}

}  // namespace
}  // namespace br
