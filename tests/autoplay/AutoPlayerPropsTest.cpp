// The built-in player among barrels and glass: it blows up a barrel once awake enemies stand in
// its blast, and it wins through a pane that stands in the way of its aim, all through the
// pointer. The barrel and the pane are put beside the first enemies that wake, as a stage
// would place them.

#include <gtest/gtest.h>

#include "autoplay/AutoPlayer.h"
#include "combat/ExplosionItem.h"
#include "combat/Fighter.h"
#include "combat/WeaponHandler.h"
#include "core/User.h"
#include "enemies/Armor.h"
#include "enemies/Enemy.h"
#include "level/Level.h"
#include "level/WaypointsManager.h"
#include "platform/object/GameObject.h"
#include "platform/object/Layers.h"
#include "platform/object/Ref.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/services/Reachability.h"
#include "support/TestWorld.h"
#include "traps/BreakObject.h"

namespace br {
namespace {

// The first enemy of the level to set off.
Enemy* FirstAwake() {
    if (!Level::instance) return nullptr;
    for (const Ref<ITargetable>& listed : Level::instance->allEnemies)
        if (auto* enemy = dynamic_cast<Enemy*>(listed.get());
            enemy && enemy->movementStarted && enemy->canMove && !enemy->dead)
            return enemy;
    return nullptr;
}

ExplosionItem* Barrel(glm::vec3 at) {
    GameObject* o = GameObject::Create("Barrel");
    o->SetActive(false);
    o->transform()->SetPosition(at);
    o->AddComponent<Rigidbody>();
    auto* box = o->AddComponent<BoxCollider>();
    box->size = {0.8f, 1.2f, 0.8f};
    box->center = {0, 0.6f, 0};
    auto* barrel = o->AddComponent<ExplosionItem>();
    barrel->enemyMask = Layers::GetMask({"Enemy"});
    barrel->breakObjectMask = Layers::GetMask({"Glass"});
    barrel->physicObjectMask = Layers::GetMask({"Default"});
    barrel->explosionRadius = 4;
    o->SetActive(true);
    return barrel;
}

// A pane 2 m wide, 2 m tall from `at`, facing `facing`, with two pieces.
BreakObject* Pane(glm::vec3 at, glm::vec3 facing) {
    GameObject* root = GameObject::Create("Pane");
    root->SetActive(false);
    root->transform()->SetPosition(at);
    root->transform()->SetRotation(glm::quatLookAt(-glm::normalize(facing), glm::vec3(0, 1, 0)));
    GameObject* model = GameObject::Create("Model", root->transform());
    model->SetLayer(Layers::NameToLayer("Glass"));
    auto* glass = model->AddComponent<BoxCollider>();
    glass->size = {2, 2, 0.1f};
    glass->center = {0, 1, 0};
    GameObject* broken = GameObject::Create("Broken", root->transform());
    broken->SetActive(false);
    auto* pane = root->AddComponent<BreakObject>();
    pane->model = model;
    pane->breakObject = broken;
    for (int i = 0; i < 2; ++i) {
        GameObject* piece = GameObject::Create("Piece", broken->transform());
        piece->transform()->SetLocalPosition({-0.5f + float(i), 1, 0});
        piece->AddComponent<BoxCollider>()->size = {1, 2, 0.1f};
        pane->breakParts.emplace_back(piece->AddComponent<Rigidbody>());
    }
    root->SetActive(true);
    return pane;
}

// A shield of `strength` before the enemy's body: a box model whose collider stops the beam, and
// two fragments, worn as the enemy wears its own when it starts.
Armor* Shield(Enemy& enemy, int strength, const std::shared_ptr<Material>& look) {
    GameObject* piece = GameObject::Create("Shield", enemy.transform());
    piece->SetActive(false);
    piece->SetLayer(Layers::NameToLayer("Enemy"));
    piece->transform()->SetLocalPosition({0, 0.8f, 0.6f});
    GameObject* model = GameObject::Create("Model", piece->transform());
    model->SetLayer(Layers::NameToLayer("Enemy"));
    model->AddComponent<MeshFilter>()->primitive = PrimitiveType::Box;
    model->AddComponent<MeshRenderer>()->materials = {look};
    model->AddComponent<BoxCollider>()->size = {1.4f, 1.8f, 0.2f};
    GameObject* broken = GameObject::Create("Broken", piece->transform());
    broken->SetActive(false);
    auto* armor = piece->AddComponent<Armor>();
    for (int i = 0; i < 2; ++i) {
        GameObject* fragment = GameObject::Create("Fragment", broken->transform());
        auto* box = fragment->AddComponent<BoxCollider>();
        box->size = glm::vec3(0.3f);
        box->isTrigger = true;
        auto* body = fragment->AddComponent<Rigidbody>();
        body->useGravity = false;
        armor->breakParts.emplace_back(body);
    }
    armor->model = model;
    armor->breakObject = broken;
    armor->twinkMat = look;
    enemy.shield = piece;
    enemy.withShield = true;
    enemy.shieldStrenght = strength;
    armor->strength = strength;
    piece->SetActive(true);
    return armor;
}

class AutoPlayPropsPlaced : public ::testing::Test {
protected:
    AutoPlayPropsPlaced() {
        Reachability::SetOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
        Prefs::SetInt("Stage", 0);
        world.LoadScene("Game");
        world.Step(2);
        EXPECT_TRUE(User::instance && User::instance->fighter);
    }
    ~AutoPlayPropsPlaced() override { Reachability::SetOverride(std::nullopt); }

    // Plays until the first enemy sets off and returns it.
    Enemy* UntilAnEnemyWakes(AutoPlayer& player) {
        Enemy* enemy = nullptr;
        world.StepUntil([&] { return (enemy = FirstAwake()) || player.levelsEnded > 0; }, 60);
        return enemy;
    }

    glm::vec3 Gun() const {
        return User::instance->fighter->weaponHandler->weaponBulletStart->position();
    }

    TestWorld world{{.systems = true}};
};

TEST_F(AutoPlayPropsPlaced, ShootsABarrelAmongAwakeEnemiesAndWins) {
    AutoPlayer& player = AutoPlayer::Install(world.engine(), {.printLevels = false});
    Enemy* enemy = UntilAnEnemyWakes(player);
    ASSERT_TRUE(enemy) << "no enemy woke";
    // Beside the enemy, on the side away from the fighter's line of fire.
    const glm::vec3 at = enemy->transform()->position();
    const glm::vec3 towards =
        glm::normalize(glm::vec3(at.x, 0, at.z) - glm::vec3(Gun().x, 0, Gun().z));
    Ref<GameObject> barrel(
        Barrel(at + glm::vec3(-towards.z, 0, towards.x) * 1.5f + glm::vec3(0, 0.5f, 0))
            ->gameObject());
    int kills = 0;
    WaypointsManager::instance->enemyDead.Subscribe([&](Waypoint*, Enemy*) { ++kills; });
    // The kills of the frame the barrel goes off in are its blast's.
    int blastKills = -1, killsBefore = 0;
    world.StepUntil(
        [&] {
            if (!barrel && blastKills < 0) blastKills = kills - killsBefore;
            killsBefore = kills;
            return !barrel || player.levelsEnded > 0;
        },
        30);
    ASSERT_FALSE(barrel) << "the barrel was never shot";
    world.StepUntil([&] { return player.levelsEnded > 0; }, 150);
    EXPECT_EQ(player.wins, 1) << player.stuckReason;
    EXPECT_GE(blastKills, 1) << "the barrel went off with no enemy in its blast";
}

TEST_F(AutoPlayPropsPlaced, WinsThroughAPaneInTheWayOfItsAim) {
    AutoPlayer& player = AutoPlayer::Install(world.engine(), {.printLevels = false});
    Enemy* enemy = UntilAnEnemyWakes(player);
    ASSERT_TRUE(enemy) << "no enemy woke";
    // Across the line from the gun to the enemy, a third of the way there, its middle at the
    // gun's height.
    const glm::vec3 gun = Gun();
    const glm::vec3 target = enemy->GetTargetPosition();
    const glm::vec3 across = glm::mix(gun, target, 1.0f / 3) - glm::vec3(0, 1, 0);
    const glm::vec3 facing = glm::normalize(glm::vec3(gun.x - target.x, 0, gun.z - target.z));
    Ref<BreakObject> pane(Pane(across, facing));
    world.StepUntil([&] { return player.levelsEnded > 0; }, 150);
    EXPECT_EQ(player.wins, 1) << player.stuckReason;
    ASSERT_TRUE(pane);
    EXPECT_TRUE(pane->isBreak) << "the pane was never beamed";
}

TEST_F(AutoPlayPropsPlaced, BeamsShieldsUntilTheyBreakAndWins) {
    AutoPlayer& player = AutoPlayer::Install(world.engine(), {.printLevels = false});
    ASSERT_TRUE(UntilAnEnemyWakes(player)) << "no enemy woke";
    // Every enemy of the level, the one that set off too, carries a shield of a second's beam.
    const auto look = std::make_shared<Material>();
    std::vector<Ref<Armor>> shields;
    for (const Ref<ITargetable>& listed : Level::instance->allEnemies)
        if (auto* enemy = dynamic_cast<Enemy*>(listed.get()); enemy && !enemy->dead)
            shields.emplace_back(Shield(*enemy, 50, look));
    ASSERT_FALSE(shields.empty());
    world.StepUntil([&] { return player.levelsEnded > 0; }, 150);
    EXPECT_EQ(player.wins, 1) << player.stuckReason;
    const auto broken = std::ranges::count_if(
        shields, [](const Ref<Armor>& shield) { return !shield || shield->broken(); });
    EXPECT_EQ(size_t(broken), shields.size()) << "a shield was never beamed through";
}

}  // namespace
}  // namespace br
