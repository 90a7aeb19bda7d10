// The cannon's shot: the camera shakes, time slows unless the ball is explosive, the ball
// leaves along the trap's forward at `power` and is gone a few seconds later, and an explosive
// ball's charge is armed. A ball that is no physics body is refused with its cannon.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "combat/ExplosionShell.h"
#include "core/NotYetBuilt.h"
#include "level/Follow.h"
#include "platform/content/Assets.h"
#include "platform/content/Prefab.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/time/Time.h"
#include "platform/util/Rotation.h"
#include "support/TestWorld.h"
#include "traps/CannonTrap.h"
#include "traps/TrapArena.h"
#include "ui/UIManager.h"

namespace br {
namespace {

struct ShotCase {
    CannonTrap::TypeShell type;
    bool slowsTime;
};

TEST(CannonTrap, ShakesTheCameraSlowsTimeUnlessExplosiveAndFiresAlongItsForward) {
    const ShotCase cases[] = {{CannonTrap::TypeShell::Default, true},
                              {CannonTrap::TypeShell::Explossion, false}};
    for (const ShotCase& c : cases) {
        SCOPED_TRACE(EnumNames<CannonTrap::TypeShell>::names[size_t(c.type)]);
        TestWorld world{{.systems = true}};
        TrapArena arena(world);
        // Turned to fire along +x, tilted up a little, as a cannon at the arena's edge.
        auto& cannon = arena.AddTrap<CannonTrap>("Cannon", {0, 0, 0}, Euler(-10, 90, 0));
        cannon.typeShell = c.type;
        cannon.shell = TrapArena::BallTemplate();
        if (c.type == CannonTrap::TypeShell::Explossion)
            cannon.shell->root()->AddComponent<ExplosionShell>()->explosionDelay = 0.5f;
        cannon.shellPos = &arena.AddPart(*cannon.transform(), "Muzzle", {0, 0.6f, 1.2f});
        cannon.cannon = &arena.AddPart(*cannon.transform(), "Barrel", {0, 0.6f, 0});
        cannon.power = 25;
        arena.Open();
        ASSERT_TRUE(UIManager::instance && UIManager::instance->userCamera);
        Follow& camera = *UIManager::instance->userCamera;

        arena.Press();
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
        EXPECT_EQ(NotYetBuilt::logged.contains("ExplosionShell.OnExplosionItem"),
                  c.type == CannonTrap::TypeShell::Explossion)
            << "an explosive ball's charge goes off";

        world.StepSeconds(CannonTrap::kShellLifetime + 2);
        EXPECT_FALSE(ball) << "a ball does not roll on for the rest of the level";
    }
}

struct TemplateCase {
    const char* file;
    bool loads;
};

TEST(CannonTrap, ACannonWhoseBallHasNoBodyIsRefusedAtLoad) {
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
