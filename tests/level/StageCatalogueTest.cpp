#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/Fighter.h"
#include "core/User.h"
#include "enemies/BlobPrison.h"
#include "enemies/Enemy.h"
#include "enemies/Helicopter.h"
#include "enemies/Hostage.h"
#include "level/Level.h"
#include "level/Stage.h"
#include "level/StageManager.h"
#include "level/Waypoint.h"
#include "level/WaypointsManager.h"
#include "platform/content/Assets.h"
#include "platform/content/Prefab.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/Find.h"
#include "platform/scene/Instantiate.h"
#include "platform/time/Time.h"
#include "support/TestWorld.h"

namespace br {
namespace {

// The route as the manager builds it: its children, and their children, that are waypoints.
std::vector<Waypoint*> Route(const WaypointsManager& manager) {
    std::vector<Waypoint*> route;
    for (Transform* child : manager.transform()->children()) {
        if (auto* w = child->gameObject()->GetComponent<Waypoint>()) route.push_back(w);
        for (Transform* grandchild : child->children())
            if (auto* w = grandchild->gameObject()->GetComponent<Waypoint>()) route.push_back(w);
    }
    return route;
}

const std::vector<std::shared_ptr<Prefab>>& Pool(const WaypointsManager& m,
                                                 Settings::DifficultyStage d) {
    switch (d) {
        case Settings::DifficultyStage::Easy:
            return m.easyEnemyModules;
        case Settings::DifficultyStage::Medium:
            return m.mediumEnemyModules;
        default:
            return m.hardEnemyModules;
    }
}

// What a stage must hold to be played through: one level, a route that ends on the finish
// platform, enemy waves that can always be spawned, and a helicopter with its landing points.
void ExpectPlayable(GameObject& root) {
    EXPECT_NE(root.GetComponent<Stage>(), nullptr);
    EXPECT_EQ(root.GetComponentsInChildren<Level>(true).size(), 1u);
    const auto managers = root.GetComponentsInChildren<WaypointsManager>(true);
    ASSERT_EQ(managers.size(), 1u);
    const WaypointsManager& manager = *managers.front();

    const std::vector<Waypoint*> route = Route(manager);
    ASSERT_GE(route.size(), 6u);
    for (size_t i = route.size() - 3; i < route.size(); ++i)
        EXPECT_TRUE(route[i]->waypointType == Waypoint::Type::Finish)
            << route[i]->gameObject()->name << " is one of the last three, not a finish point";

    int enemyPoints = 0;
    for (Waypoint* w : route) {
        if (w->waypointType != Waypoint::Type::Enemy) continue;
        ++enemyPoints;
        const std::string& name = w->gameObject()->name;
        EXPECT_FALSE(w->enemyWaves.empty()) << name;
        EXPECT_TRUE(w->spawnPoint || w->transform()->Find("Spawn Point")) << name;
        if (w->typeModulePlace == Waypoint::TypeModulePlace::OnStage) {
            Transform* spawn = w->transform()->Find("Spawn Point");
            EXPECT_TRUE(spawn && spawn->childCount() > 0) << name << ": no placed module";
        }
        for (const auto& wave : w->enemyWaves) {
            if (wave.typeSelection == Waypoint::EnemyWave::TypeSelection::Selected) {
                EXPECT_NE(wave.selectedModule, nullptr) << name;
                continue;
            }
            const auto& pool = Pool(manager, wave.difficulty);
            EXPECT_FALSE(pool.empty()) << name;
            for (const auto& module : pool)
                EXPECT_NE(module, nullptr) << name;
        }
    }
    EXPECT_GE(enemyPoints, 1);

    const auto helicopters = root.GetComponentsInChildren<Helicopter>(true);
    ASSERT_EQ(helicopters.size(), 1u);
    const Helicopter& heli = *helicopters.front();
    ASSERT_TRUE(heli.parentTpPoints && heli.parentHsPoints);
    EXPECT_GE(heli.parentTpPoints->childCount(), 4);
    EXPECT_GE(heli.parentHsPoints->childCount(), 4);
}

TEST(StageCatalogue, EveryListedStageLoadsWithItsRouteWavesAndHelicopter) {
    TestWorld world;
    auto loaded = Assets::Get().Load<Prefab>("prefabs/StageManager");
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    const auto* manager = loaded.value()->root()->GetComponent<StageManager>();
    ASSERT_NE(manager, nullptr);

    struct PackRule {
        Settings::LocationType location;
        size_t stages;
        bool exact;  // league packs have exactly 22; the override pack at least this many
    };
    const PackRule packs[] = {
        {Settings::LocationType::Classic, 22, true},
        {Settings::LocationType::Desert, 22, true},
        {Settings::LocationType::Classic, 22, true},
        {Settings::LocationType::Classic, 2, false},
    };
    ASSERT_EQ(manager->stagesPacks.size(), std::size(packs));
    for (size_t p = 0; p < std::size(packs); ++p) {
        const auto& pack = manager->stagesPacks[p];
        SCOPED_TRACE("pack " + std::to_string(p));
        EXPECT_EQ(pack.locationType, packs[p].location);
        if (packs[p].exact)
            EXPECT_EQ(pack.stageData.size(), packs[p].stages);
        else
            EXPECT_GE(pack.stageData.size(), packs[p].stages);
        ASSERT_TRUE(pack.background);
        EXPECT_FALSE(pack.background->activeSelf()) << "a backdrop shows only on its levels";

        for (const auto& stage : pack.stageData) {
            // Loaded the way the stage manager loads it: by the resource name of its path.
            const std::string name = StageManager::ResourceName(stage.path);
            SCOPED_TRACE(name);
            auto prefab = Assets::Get().Load<Prefab>("Resources/" + name);
            ASSERT_TRUE(prefab.ok()) << prefab.error();
            ExpectPlayable(*prefab.value()->root());
        }
    }
}

// Stands in for the fighter for one frame, playing as a perfect shot would: every enemy that
// has started to move is beaten at once (a later wave's enemies chase the fighter on), and at an
// enemy waypoint every enemy and prison standing there goes until the waypoint lets it pass;
// otherwise it arrives at once.
void Answer(WaypointsManager& route) {
    for (Enemy* enemy : FindObjectsOfType<Enemy>())
        if (enemy->canMove && !enemy->dead) enemy->Dead();
    if (!route.onMove || !route.currentWaypoint) return;
    Waypoint& next = *route.currentWaypoint;
    if (next.waypointType == Waypoint::Type::Enemy && !(next.endWaves && next.isHostagesFree)) {
        for (Enemy* enemy : next.gameObject()->GetComponentsInChildren<Enemy>())
            if (!enemy->dead) enemy->Dead();
        for (const Ref<Hostage>& hostage : next.hostages)
            if (hostage && hostage->prison) hostage->prison->DestroyPrison();
        return;
    }
    if (User::instance->fighter)
        User::instance->fighter->transform()->SetPosition(next.transform()->position());
    route.onMove = false;
}

TEST(StageCatalogue, EveryStageIsWonByBeatingItsEnemies) {
    TestWorld world{{.systems = true}};
    auto loaded = Assets::Get().Load<Prefab>("prefabs/StageManager");
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    const auto packs = loaded.value()->root()->GetComponent<StageManager>()->stagesPacks;

    for (size_t p = 0; p < packs.size(); ++p) {
        for (size_t i = 0; i < packs[p].stageData.size(); ++i) {
            SCOPED_TRACE(packs[p].stageData[i].path);
            world.LoadScene("Game");
            User& user = *User::instance;
            StageManager& manager = *user.stageManager;
            // The stage the counter chose makes way for the one under test, chosen the same way.
            if (manager.currentStage) DestroyImmediate(manager.currentStage->gameObject());
            manager.InstantiateStage(0, int(p), 1, std::vector<int>{int(i)});
            ASSERT_TRUE(manager.currentStage);
            world.Step(2);
            WaypointsManager* route = WaypointsManager::instance;
            ASSERT_TRUE(route && Level::instance);
            ASSERT_TRUE(route->transform()->IsChildOf(*manager.currentStage->transform()));

            user.RunGame();
            world.Step();
            if (!route->onMove) route->GetNextWaypoint();  // as the fighter does when it starts
            const double end = Time::unscaledTime + 120;
            while (!(user.gameHasEnded && !user.gameIsRunning) && Time::unscaledTime < end) {
                Answer(*route);
                world.Step();
            }
            EXPECT_TRUE(user.gameHasEnded && !user.gameIsRunning) << "the level was not won";
            EXPECT_EQ(route->numberEnemyWaypoint, int(route->waypointsEnemies.size()));
            EXPECT_GT(Level::instance->countKillEnemy + Level::instance->diedBonusEnemiesCount, 0);
        }
    }
}

}  // namespace
}  // namespace br
