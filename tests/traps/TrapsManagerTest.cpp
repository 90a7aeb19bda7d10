// The trap hub across the life of its scene: it is the instance only while it lives, volumes
// bind to the hub of their own scene whatever order they wake in, and a stage reloaded
// through the game manager's restart still has traps that kill.

#include <gtest/gtest.h>

#include "platform/scene/Instantiate.h"
#include "platform/scene/SceneManager.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "traps/TrapRig.h"

namespace br {
namespace {

class TrapsManagerTest : public TrapRig {
protected:
    // A press with an enemy walking into its ram as it comes out; whether the enemy died.
    bool PressKillsAWalker(glm::vec3 site) {
        TrapSet set = NewSet(site);
        Placed press = Press(set);
        Arm(set);
        Enemy* walker = SpawnEnemy(site + press.beside);
        world.Step();
        Beam(*set.button);
        Tweens::Move(*walker->transform(), site + press.inSweep, 1.5f);
        WaitForEnd(*press.trap);
        return walker->dead;
    }
};

TEST_F(TrapsManagerTest, TheHubIsTheInstanceOnlyWhileItLives) {
    TrapsManager* sceneHub = TrapsManager::instance;
    auto* second = GameObject::Create("Second Hub")->AddComponent<TrapsManager>();
    EXPECT_EQ(TrapsManager::instance, second) << "the newest hub";
    Destroy(sceneHub->gameObject());
    world.Step();
    EXPECT_EQ(TrapsManager::instance, second) << "a hub that is no longer the instance leaves it";
    Destroy(second->gameObject());
    world.Step();
    EXPECT_EQ(TrapsManager::instance, nullptr);

    StartGame();
    ASSERT_TRUE(world.engine().scenes().LoadNow(0).ok()) << world.engine().scenes().lastError();
    world.Step();
    EXPECT_EQ(TrapsManager::instance, nullptr) << "its scene has gone";
}

TEST_F(TrapsManagerTest, AVolumeThatWakesBeforeTheHubOfItsStageStillGoesLive) {
    Destroy(TrapsManager::instance->gameObject());
    world.Step();
    ASSERT_EQ(TrapsManager::instance, nullptr);

    // A stage whose traps come before its hub, as a stage file may list them.
    GameObject* stage = GameObject::Create("Stage");
    stage->SetActive(false);
    TrapSet set = NewSet();
    Placed knife = Knife(set);
    set.traps->SetParent(stage->transform());
    set.button->transform()->SetParent(stage->transform());
    set.traps->gameObject()->SetActive(true);
    set.button->gameObject()->SetActive(true);
    GameObject::Create("Hub", stage->transform())->AddComponent<TrapsManager>();
    stage->SetActive(true);
    world.Step();

    Enemy* victim = SpawnEnemy(kSite + knife.inSweep);
    world.Step();
    Beam(*set.button);
    ASSERT_TRUE(WaitForEnd(*knife.trap));
    EXPECT_TRUE(victim->dead);
}

TEST_F(TrapsManagerTest, ATrapStillKillsAfterTheStageIsReloadedThroughRestart) {
    EXPECT_TRUE(PressKillsAWalker(kSite));
    User* before = User::instance;
    User::instance->Restart();
    ASSERT_TRUE(world.StepUntil([&] { return User::instance && User::instance != before; }, 5));
    world.Step(2);
    ASSERT_TRUE(TrapsManager::instance);
    EXPECT_TRUE(PressKillsAWalker(kSite + glm::vec3(0, 0, 30)));
}

}  // namespace
}  // namespace br
