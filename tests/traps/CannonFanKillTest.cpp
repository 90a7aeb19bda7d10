// The cannon's and the fan's volumes in play: a press of the button sends the kill through the
// volume to the enemy standing in its sweep, once, while one beside it and a loose body that is
// no enemy are left alone; and the volumes are live only while the trap moves.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "enemies/Enemy.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/util/Rotation.h"
#include "support/TestWorld.h"
#include "traps/CannonTrap.h"
#include "traps/FanTrap.h"
#include "traps/TrapActivator.h"
#include "traps/TrapArena.h"

namespace br {
namespace {

// A trap set up in the arena, its volume, and where its sweep passes.
struct Built {
    Trap* trap;
    Collider* volume;
    glm::vec3 inSweep;
    glm::vec3 besideSweep;
};

// Fires across the path (+x); its volume lies along the line of fire.
Built Cannon(TrapArena& arena) {
    auto& cannon = arena.AddTrap<CannonTrap>("Cannon", {0, 0, 0}, Euler(0, 90, 0));
    cannon.shell = TrapArena::BallTemplate();
    cannon.shellPos = &arena.AddPart(*cannon.transform(), "Muzzle", {0, 0.6f, 1.2f});
    cannon.cannon = &arena.AddPart(*cannon.transform(), "Barrel", {0, 0.6f, 0});
    cannon.power = 20;
    Collider& volume = arena.AddVolume(*cannon.transform(), {0, 1, 4}, {1.6f, 2, 6});
    return {&cannon, &volume, {4, 0, 0}, {4, 0, 3}};
}

// Blows across the path (+x); its volume slides from its rest behind the fan to the far side.
Built Fan(TrapArena& arena) {
    auto& fan = arena.AddTrap<FanTrap>("Fan", {0, 0, 0}, Euler(0, -90, 0));
    fan.bodyPropeller = &arena.AddPart(*fan.transform(), "Body", {0, 1, 0});
    fan.propeller = &arena.AddPart(*fan.bodyPropeller, "Propeller", {0, 0, 0});
    Collider& volume = arena.AddVolume(*fan.transform(), {0, 1, 0}, {2, 2, 1});
    fan.triggerTrap = volume.transform();
    volume.transform()->SetLocalPosition({0, 0, FanTrap::kTriggerRestZ});
    volume.gameObject()->AddComponent<Rigidbody>()->isKinematic = true;
    return {&fan, &volume, {2, 0, 0}, {2, 0, 3}};
}

struct KindCase {
    const char* kind;
    std::function<Built(TrapArena&)> build;
};

TEST(CannonFanKill, AnEnemyInTheSweepDiesOnceAndTheRestIsLeftAlone) {
    const KindCase cases[] = {{"cannon", Cannon}, {"fan", Fan}};
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.kind);
        TestWorld world{{.systems = true}};
        TrapArena arena(world);
        const Built built = c.build(arena);
        arena.Open();
        Enemy& struck = arena.SpawnEnemy(built.inSweep);
        Enemy& spared = arena.SpawnEnemy(built.besideSweep);
        struck.maxHP = 2;  // the fan tears it apart in 0.3 s rather than 15
        Ref<GameObject> crate = &arena.SpawnCrate(built.inSweep + glm::vec3(1, 0.3f, 0));
        EXPECT_FALSE(built.volume->enabled()) << "off before the press";

        const int kills = arena.kills();
        int onDead = 0;
        struck.onDeadEnemy.Subscribe([&] { ++onDead; });
        arena.Press();
        bool liveWhileMoving = false;
        world.StepUntil(
            [&] {
                liveWhileMoving |= built.volume->enabled();
                return !built.trap->isReady && built.volume->enabled();
            },
            2);
        world.StepUntil([&] { return built.trap->isReady; }, 10);

        EXPECT_TRUE(liveWhileMoving);
        EXPECT_TRUE(built.trap->isReady) << "the motion ended";
        EXPECT_FALSE(built.volume->enabled()) << "off once the motion ended";
        world.StepSeconds(1);
        EXPECT_TRUE(struck.dead);
        EXPECT_EQ(onDead, 1);
        EXPECT_EQ(arena.kills(), kills + 1) << "one kill for the level";
        EXPECT_EQ(arena.routeDeaths(), 1) << "one enemyDead for the route";
        EXPECT_FALSE(spared.dead);
        EXPECT_FALSE(spared.cancelTrigger);
        ASSERT_TRUE(crate);
        EXPECT_TRUE(crate->activeSelf());
    }
}

}  // namespace
}  // namespace br
