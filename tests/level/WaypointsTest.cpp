/*
 * Tests a stage's route and the enemy points along it. A fixture route is loaded, its manager
 * raises targets as events, and RouteWalker answers them in the fighter's place by clearing onMove
 * on arrival. Tests kill enemies or free hostages to open an enemy point, then look at the
 * recorded events, arrivals, counters and log lines. The game manager and the level are inactive
 * objects reached through their static instances, so a test sets the running, ended and dead flags
 * itself. A route must be followed before the walk starts, or its first events are missed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "combat/Fighter.h"
#include "core/Settings.h"
#include "core/User.h"
#include "enemies/Enemy.h"
#include "enemies/Hostage.h"
#include "level/Level.h"
#include "level/Waypoint.h"
#include "level/WaypointsManager.h"
#include "platform/content/Assets.h"
#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"
#include "platform/util/Log.h"
#include "support/TestWorld.h"

namespace br {

// Walks the route the way the fighter does: it heads for each target as the route raises it,
// waits at an enemy point until the waves are over and the hostages are free, then arrives.
class RouteWalker final : public Component {
    BR_TYPE(RouteWalker)
public:
    // Events record what the route raised, in order; arrivals record the points where the walker
    // reported back. A point that is still being fought over is in the first list and not yet in
    // the second.
    std::vector<std::string> events;
    std::vector<std::string> arrivals;
    Ref<Waypoint> target;

    void Follow(WaypointsManager& route) {
        // Following another route replaces the one that Update looks at. The handlers capture this
        // walker, so it has to outlive the routes it follows; the fixture keeps its object across
        // scene loads.
        route_ = &route;
        route.OnWaypointTrigger.Subscribe([this](Waypoint* w) {
            target = w;
            events.push_back("go " + w->gameObject()->name);
        });
        route.OnWaypointFirstOnFinishPlatform.Subscribe(
            [this](Waypoint* w) { events.push_back("platform " + w->gameObject()->name); });
        route.OnWaypointFinish.Subscribe(
            [this](Waypoint* w) { events.push_back("finish " + w->gameObject()->name); });
        // This event may carry no waypoint, which is recorded as "look -" instead of reading a
        // name through null.
        route.LookWaypointTrigger.Subscribe(
            [this](Waypoint* w) { events.push_back("look " + (w ? w->gameObject()->name : "-")); });
    }

    void Update() override {
        // onMove is the handshake between the two sides: the route sets it when it sends the
        // walker to a target, and the walker clears it to say that it has arrived. Leaving early
        // keeps it set, so the walker simply asks again next frame.
        if (!route_ || !route_->onMove || !target) return;
        // Both conditions are needed: a point whose enemies are beaten still holds the walker
        // while a hostage is bound, and the other way round.
        if (target->waypointType == Waypoint::Type::Enemy &&
            !(target->endWaves && target->isHostagesFree))
            return;
        arrivals.push_back(target->gameObject()->name);
        route_->onMove = false;
    }

private:
    Ref<WaypointsManager> route_;
};

BR_REGISTER_COMPONENT(RouteWalker)

namespace {

// Collects log lines for as long as it lives. The line buffer is declared before the token, so it
// exists by the time the listener can be called, and the destructor removes the listener because
// that listener holds a pointer to this object.
struct LogLines {
    std::vector<std::string> lines;
    int token = Log::AddListener([this](std::string_view line) { lines.emplace_back(line); });
    ~LogLines() { Log::RemoveListener(token); }
    bool Has(std::string_view part) const {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
};

// Looks at direct children only and skips those without an Enemy, such as the banner in the Trio
// module. No module gives an empty list, so callers can pass a current module that was never made.
std::vector<Enemy*> EnemiesOf(const GameObject* module) {
    std::vector<Enemy*> out;
    if (!module) return out;
    for (Transform* child : module->transform()->children())
        if (Enemy* e = child->gameObject()->GetComponent<Enemy>()) out.push_back(e);
    return out;
}

int ModulesUnder(const Waypoint& w) {
    // A point without a spawn point gives -1, which keeps it apart from a spawn point that holds
    // no module yet, which gives 0.
    return w.spawnPoint ? w.spawnPoint->transform()->childCount() : -1;
}

// Holds the cast that the route tests share. The world is declared first and therefore destroyed
// last, so the log listener is already gone when the world is torn down. Lines logged while the
// world is being built are not collected.
class RouteTest : public ::testing::Test {
protected:
    TestWorld world{{.assets = TestWorld::Fixture("route")}};
    LogLines log;
    User* user = nullptr;
    Level* level = nullptr;
    Fighter* fighter = nullptr;
    RouteWalker* walker = nullptr;

    // The game manager and the level stay asleep, so only the route runs; they survive a
    // scene load like the rest of the test's cast.
    void SetUp() override {
        GameObject* game = GameObject::Create("Game");
        // Switching the object off has to come before adding the components, since a component
        // added to an active object would wake at once.
        game->SetActive(false);
        user = game->AddComponent<User>();
        level = game->AddComponent<Level>();
        // The instances are set by hand because these two components stay asleep, and the route's
        // code needs a user and a level to work with.
        User::instance = user;
        Level::instance = level;
        GameObject* body = GameObject::Create("Fighter");
        fighter = body->AddComponent<Fighter>();
        walker = body->AddComponent<RouteWalker>();
        user->fighter = fighter;
        // Some tests load a scene, which would otherwise destroy the objects behind the pointers
        // kept in the fixture.
        SceneManager::DontDestroyOnLoad(*game);
        SceneManager::DontDestroyOnLoad(*body);
    }
    void TearDown() override {
        // These are process-wide: an instance left behind would point into a destroyed world, and
        // a time scale of 0 would freeze the next test.
        User::instance = nullptr;
        Level::instance = nullptr;
        Time::timeScale = 1;
    }

    WaypointsManager* Load(const std::string& route) {
        // A failed load is reported with EXPECT because the fatal ASSERT macros cannot be used in
        // a function that returns a value. The caller gets null instead.
        auto prefab = Assets::Get().Load<Prefab>("Resources/Routes/" + route);
        EXPECT_TRUE(prefab.ok()) << (prefab.ok() ? "" : prefab.error());
        if (!prefab.ok()) return nullptr;
        Instantiate(*prefab.value());
        // The manager's instance is set as soon as the prefab is instantiated, so the walker can
        // subscribe before the first frame runs and miss nothing raised in it.
        if (WaypointsManager::instance) walker->Follow(*WaypointsManager::instance);
        world.Step();  // the stage's first frame: its waypoints start listening
        return WaypointsManager::instance;
    }

    // The frame after the death lets the point and the walker react before the next expectation.
    // Tests that need several deaths in one frame call Dead directly.
    void Kill(Enemy* enemy) {
        enemy->Dead();
        world.Step();
    }
};

// ---- building the route ------------------------------------------------------------------

TEST_F(RouteTest, BuildingOrdersNamesAndMarksTheFinishPlatform) {
    ASSERT_TRUE(world.engine().scenes().LoadNow(0).ok());
    WaypointsManager* route = WaypointsManager::instance;
    ASSERT_NE(route, nullptr);
    std::vector<std::string> names;
    for (const Ref<Waypoint>& w : route->waypoints)
        names.push_back(w->gameObject()->name);
    // Plain, enemy and finish points are numbered separately, so the fifth point is "Waypoint
    // Enemy 2". The points inside the group node take their place in the middle of the order, as
    // if they stood directly under the route.
    const std::vector<std::string> expected = {
        "Waypoint 1",        "Waypoint Enemy 1",  "Bridge",  // a finish point early keeps its name
        "Waypoint 2",        "Waypoint Enemy 2",             // the two inside the group node
        "Waypoint 3",        "Waypoint Finish 1", "Waypoint Finish 2",
        "Waypoint Finish 3", "Waypoint Finish 4"};
    EXPECT_EQ(names, expected);
    ASSERT_EQ(route->waypointsEnemies.size(), 2u);
    EXPECT_EQ(route->waypointsEnemies[0], route->waypoints[1]);
    EXPECT_EQ(route->waypointsEnemies[1], route->waypoints[4]);
    EXPECT_EQ(route->currentWaypoint, route->waypoints[0]);
    EXPECT_EQ(route->lookWaypoint, route->waypoints[1]);
    // The finish platform starts at the third point from the end: index 7 of ten. That is
    // "Waypoint Finish 2", since this route ends in four finish points and the first of them lies
    // before the platform.
    EXPECT_EQ(route->firstWaypointOnFinishPlatform, route->waypoints[7]);
}

TEST_F(RouteTest, ARouteOfFewerThanThreeWaypointsSaysSoAndStillWalks) {
    WaypointsManager* route = Load("Short");
    ASSERT_NE(route, nullptr);
    EXPECT_TRUE(log.Has("Short/Route: a route needs at least 3 waypoints")) << "names the stage";
    // The platform needs a third point from the end, and a route of two has none, so the field
    // stays empty while the walk itself goes on.
    EXPECT_FALSE(route->firstWaypointOnFinishPlatform);
    user->gameIsRunning = true;
    route->GetNextWaypoint();
    world.Step(10);
    EXPECT_EQ(walker->arrivals,
              (std::vector<std::string>{"Waypoint Finish 1", "Waypoint Finish 2"}));
    // There is no point after the last, so the look stays on the last one instead of moving to
    // nothing.
    EXPECT_EQ(walker->events.back(), "look Waypoint Finish 2");
    EXPECT_EQ(route->GetCurrentWaypoint(), nullptr) << "past the end";
    // Rebuilding without a parent must stop before the old list is cleared; the two waypoints
    // found earlier are still there afterwards.
    route->parentWaypoints = nullptr;
    route->UpdateWaypointsStage();
    EXPECT_TRUE(log.Has("parent waypoints = null !"));
    EXPECT_EQ(route->waypoints.size(), 2u) << "the route it had stays";

    GameObject* bare = GameObject::Create("Bare");
    // The object is active, so the manager builds its empty route during this call, and the
    // messages are in the log before a frame has run.
    auto* empty = bare->AddComponent<WaypointsManager>();
    EXPECT_TRUE(log.Has("Bare: a route needs at least 3 waypoints"));
    EXPECT_TRUE(log.Has("found 0"));
    // Asking an empty route for its next point must neither index into the empty list nor leave a
    // current point behind.
    empty->GetNextWaypoint();
    world.Step(3);
    EXPECT_EQ(empty->GetCurrentWaypoint(), nullptr);
    EXPECT_EQ(empty->GetCurrentEnemyWaypoint(), nullptr);
}

TEST_F(RouteTest, BrokenWavesAreRefusedAtLoadNamingTheField) {
    // The last case has a point with a single wave, so 0 is the only index it accepts, which is
    // what "below 1" in the message says.
    const std::pair<const char*, const char*> cases[] = {
        {"broken/No Module", "selectedModule: a module for a wave of the Selected kind"},
        {"broken/No Waves", "enemyWaves: at least one wave"},
        {"broken/Wave Past End", "numberWave: the index of one of the point's waves (below 1)"},
    };
    for (const auto& [file, expected] : cases) {
        auto prefab = Assets::Get().Load<Prefab>(file);
        ASSERT_FALSE(prefab.ok()) << file;
        EXPECT_NE(prefab.error().find(expected), std::string::npos) << prefab.error();
        // The message must also name the file, because a wrong field alone does not tell which
        // route to open.
        EXPECT_NE(prefab.error().find(file), std::string::npos) << prefab.error();
    }
}

// ---- walking -----------------------------------------------------------------------------

TEST_F(RouteTest, TheWalkRaisesItsEventsInOrderAndEndsPastTheLastPoint) {
    ASSERT_TRUE(world.engine().scenes().LoadNow(0).ok());
    WaypointsManager* route = WaypointsManager::instance;
    walker->Follow(*route);
    route->GetNextWaypoint();
    user->gameIsRunning = true;
    // The walk is over when there is no current waypoint. The limit of 200 frames turns a walk
    // that gets stuck into a failed comparison instead of a test that never ends.
    for (int frame = 0; frame < 200 && route->GetCurrentWaypoint(); ++frame) {
        // The enemies are struck down once the walker has been sent to their point, so the fight
        // ends while it is waiting there.
        if (route->onMove && walker->target &&
            walker->target->waypointType == Waypoint::Type::Enemy)
            for (Enemy* e : EnemiesOf(walker->target->currentModule.get()))
                e->Dead();
        world.Step();
    }
    // Each target is followed by a look at the point after it. The two special events come between
    // them: "platform" at the third point from the end and "finish" at the last one, whose look
    // falls back on itself.
    const std::vector<std::string> expected = {"go Waypoint 1",
                                               "look Waypoint Enemy 1",
                                               "go Waypoint Enemy 1",
                                               "look Bridge",
                                               "go Bridge",
                                               "look Waypoint 2",
                                               "go Waypoint 2",
                                               "look Waypoint Enemy 2",
                                               "go Waypoint Enemy 2",
                                               "look Waypoint 3",
                                               "go Waypoint 3",
                                               "look Waypoint Finish 1",
                                               "go Waypoint Finish 1",
                                               "look Waypoint Finish 2",
                                               "go Waypoint Finish 2",
                                               "platform Waypoint Finish 2",
                                               "look Waypoint Finish 3",
                                               "go Waypoint Finish 3",
                                               "look Waypoint Finish 4",
                                               "go Waypoint Finish 4",
                                               "finish Waypoint Finish 4",
                                               "look Waypoint Finish 4"};
    EXPECT_EQ(walker->events, expected);
    // The counter ends at the size of the list, one past the last index of 9, and that is how the
    // route knows it has no current waypoint.
    EXPECT_EQ(route->numberWaypoint, 10);
    EXPECT_EQ(route->numberEnemyWaypoint, 2);
    EXPECT_EQ(route->GetCurrentEnemyWaypoint(), nullptr) << "every enemy point is behind";
    EXPECT_FALSE(route->onMove);
}

TEST_F(RouteTest, TheWalkWaitsOnTheStartScreenAndGoesWhenTheLevelRunsOrHasEnded) {
    struct Case {
        bool running, ended;
    };
    // Either flag alone must release the walk, so the second case leaves gameIsRunning off.
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        // The user outlives each route, so the flags of the first case would release the second
        // walk at once, and its old events would make the emptiness check fail.
        user->gameIsRunning = user->gameHasEnded = false;
        walker->events.clear();
        WaypointsManager* route = Load("One Wave");
        // The request is made while the start screen is up. It must be held and not dropped, as
        // nothing asks again once a flag is set.
        route->GetNextWaypoint();
        world.Step(30);
        EXPECT_TRUE(walker->events.empty()) << "the start screen holds the walk";
        EXPECT_FALSE(route->onMove);
        user->gameIsRunning = c.running;
        user->gameHasEnded = c.ended;
        world.Step(2);
        ASSERT_FALSE(walker->events.empty()) << "running " << c.running << " ended " << c.ended;
        EXPECT_EQ(walker->events.front(), "go Waypoint 1");
        // The manager sits below the root of its prefab, so the whole stage is removed from the
        // root. It goes at once, before the next case loads its own copy.
        DestroyImmediate(route->transform()->root()->gameObject());
    }
}

TEST_F(RouteTest, TheWalkStopsForGoodWhenTheFighterDies) {
    WaypointsManager* route = Load("One Wave");
    Waypoint* fight = route->waypointsEnemies.at(0).get();
    user->gameIsRunning = true;
    route->GetNextWaypoint();
    world.Step(5);
    ASSERT_EQ(walker->target.get(), fight);
    // The walker is waiting at the enemy point now, so the route finds a dead fighter when the
    // waves end and the arrival is reported.
    fighter->dead = true;  // struck while the waves go on
    for (Enemy* e : EnemiesOf(fight->currentModule.get()))
        Kill(e);
    world.Step(10);
    EXPECT_EQ(walker->arrivals, (std::vector<std::string>{"Waypoint 1", "Waypoint Finish 1"}));
    EXPECT_EQ(walker->events.back(), "look Waypoint Finish 2") << "no further target";
    // Further frames alone may not raise a target again; the number of arrivals has to stay at
    // two.
    fighter->dead = false;  // a revive does not restart the walk
    world.Step(10);
    EXPECT_EQ(walker->arrivals.size(), 2u);
}

// ---- waves -------------------------------------------------------------------------------

TEST_F(RouteTest, OneWaveOfThreeEndsAtTheThirdDeathAndTheWalkGoesOn) {
    WaypointsManager* route = Load("One Wave");
    Waypoint* fight = route->waypointsEnemies.at(0).get();
    ASSERT_TRUE(fight->currentModule);
    EXPECT_EQ(fight->currentModule->name, "Trio");
    // The module has a fourth child that is not an enemy. Counting it would leave the point
    // waiting for a death that cannot happen.
    EXPECT_EQ(fight->enemiesList.size(), 3u) << "the banner of the module is no enemy";
    EXPECT_EQ(level->totalEnemiesCount, 3);
    const glm::vec3 look = fight->lookTarget;
    EXPECT_NEAR(glm::distance(look, glm::vec3(0, 0, 16)), 0, 1e-4) << "centre of the three";

    user->gameIsRunning = true;
    route->GetNextWaypoint();
    world.Step(5);
    ASSERT_EQ(walker->target.get(), fight);
    auto enemies = EnemiesOf(fight->currentModule.get());
    Kill(enemies[0]);
    Kill(enemies[1]);
    // Extra frames with one of three enemies standing show that the walker is really held, and not
    // just a frame late.
    world.Step(5);
    EXPECT_FALSE(fight->endWaves);
    EXPECT_EQ(walker->arrivals.size(), 1u) << "the fighter waits in place";
    EXPECT_EQ(route->GetCurrentEnemyWaypoint(), fight);
    Kill(enemies[2]);
    // The point ends in the same step as the third death, and the route's enemy counter moves from
    // 0 to 1 with it. This was the route's only enemy point, so none is current afterwards.
    EXPECT_TRUE(fight->endWaves);
    EXPECT_EQ(route->numberEnemyWaypoint, 1);
    EXPECT_EQ(route->GetCurrentEnemyWaypoint(), nullptr) << "no enemy point after the last";
    world.StepSeconds(1);
    EXPECT_EQ(ModulesUnder(*fight), 1) << "a single wave spawns nothing more";
    EXPECT_EQ(walker->arrivals.size(), 5u) << "on to the end of the route";
}

TEST_F(RouteTest, TheNextWaveComesHalfARealSecondAfterTheSecondDeath) {
    WaypointsManager* route = Load("Two Waves");
    Waypoint* fight = route->waypointsEnemies.at(0).get();
    int spawned = 0;
    // The subscription comes after loading, when the first wave already stands, so the count
    // covers later waves only.
    route->onSpawnWave.Subscribe([&](Waypoint* w) { spawned += w == fight; });
    auto first = EnemiesOf(fight->currentModule.get());
    ASSERT_EQ(first.size(), 3u);
    Kill(first[0]);
    Kill(first[1]);
    // With the time scale at 0, scaled time stands still. The wave has not come after 0.4 real
    // seconds and is there by 0.55, on either side of the half second it should take.
    Time::timeScale = 0;  // a pause of the game does not hold the next wave back
    world.StepSeconds(0.4);
    EXPECT_EQ(ModulesUnder(*fight), 1);
    world.StepSeconds(0.15);
    Time::timeScale = 1;
    ASSERT_EQ(ModulesUnder(*fight), 2);
    EXPECT_EQ(fight->currentModule->name, "Pair");
    // The number counts the waves made so far, so it is 2 once the second one stands.
    EXPECT_EQ(fight->numberWave, 2);
    EXPECT_EQ(spawned, 1);
    EXPECT_EQ(level->totalEnemiesCount, 5) << "a later wave counts towards the progress";
    EXPECT_FALSE(fight->endWaves) << "the first wave's last enemy still stands";

    // This is the last enemy of the first wave, but two of the second are alive. The point has to
    // count the enemies of both modules together before it ends.
    Kill(first[2]);
    EXPECT_FALSE(fight->endWaves) << "the second wave stands: the fighter must not walk on";
    auto second = EnemiesOf(fight->currentModule.get());
    ASSERT_EQ(second.size(), 2u);
    Kill(second[0]);
    EXPECT_FALSE(fight->endWaves);
    Kill(second[1]);
    EXPECT_TRUE(fight->endWaves);
    EXPECT_TRUE(fight->enemiesList.empty());
    EXPECT_EQ(route->numberEnemyWaypoint, 1);
    // Progress is measured against all five enemies, three from the first wave and two from the
    // second, so five deaths bring it to 1.
    EXPECT_FLOAT_EQ(level->currentLevelProgress, 1) << "both waves make up the whole progress";
    // Counting the same enemy's death again would move the route's counter past this point and
    // skip a later one.
    Kill(second[1]);
    EXPECT_EQ(route->numberEnemyWaypoint, 1) << "a repeated death ends nothing more";
}

TEST_F(RouteTest, ADeathWhileTheNextWaveIsPendingSpawnsItOnce) {
    WaypointsManager* route = Load("Two Waves");
    Waypoint* fight = route->waypointsEnemies.at(0).get();
    auto first = EnemiesOf(fight->currentModule.get());
    Kill(first[0]);
    Kill(first[1]);
    // The second death has already started the delay. The third leaves no enemy standing and could
    // look like both the end of the point and a reason to start another spawn; it must be neither.
    Kill(first[2]);
    EXPECT_FALSE(fight->endWaves) << "a wave is still to come";
    world.StepSeconds(1);
    EXPECT_EQ(ModulesUnder(*fight), 2) << "one pending spawn, not two";
    auto second = EnemiesOf(fight->currentModule.get());
    ASSERT_EQ(second.size(), 2u);
    Kill(second[0]);
    EXPECT_FALSE(fight->endWaves) << "one of the last wave still stands";
    Kill(second[1]);
    EXPECT_TRUE(fight->endWaves);
    EXPECT_EQ(route->numberEnemyWaypoint, 1);
}

// Waves drawn from an empty pool cannot be made: the point fights the waves it has and ends.
TEST_F(RouteTest, APointWhoseRemainingWavesCannotSpawnEndsItsWaves) {
    WaypointsManager* route = Load("Lost Waves");
    ASSERT_EQ(route->waypointsEnemies.size(), 3u);
    Waypoint* lastLost = route->waypointsEnemies[0].get();   // Trio, then a wave never made
    Waypoint* firstLost = route->waypointsEnemies[1].get();  // a wave never made, then Pair
    Waypoint* allLost = route->waypointsEnemies[2].get();    // nothing but a wave never made
    user->gameIsRunning = true;
    route->GetNextWaypoint();
    world.Step(5);
    ASSERT_EQ(walker->target.get(), lastLost);

    // With the whole Trio dead, the point has no enemies but a wave that is still due, so it has
    // to stay open until that wave is tried.
    for (Enemy* e : EnemiesOf(lastLost->currentModule.get()))
        Kill(e);  // all three down before the next wave is due
    EXPECT_FALSE(lastLost->endWaves) << "a wave is still to come";
    // The delay of half a second runs out here and the spawn fails, because the pool is empty.
    // Points normally end on a death, so the failed spawn itself must end this one.
    world.StepSeconds(0.6);
    EXPECT_TRUE(log.Has("the route has no Medium modules for a random wave"));
    EXPECT_TRUE(lastLost->endWaves) << "nobody is left whose death would end the point";
    EXPECT_EQ(route->numberEnemyWaypoint, 1);

    ASSERT_TRUE(world.StepUntil([&] { return walker->target.get() == firstLost; }, 2));
    // Its first wave was lost too, yet the point must not end early: a Pair can still be made.
    // Ending it would also upset the route's counter, which follows the points in order.
    EXPECT_FALSE(firstLost->endWaves) << "its second wave is still to come";
    EXPECT_EQ(route->GetCurrentEnemyWaypoint(), firstLost) << "the points end in route order";
    world.StepSeconds(0.6);
    auto pair = EnemiesOf(firstLost->currentModule.get());
    ASSERT_EQ(pair.size(), 2u) << "the wave after the lost one comes as the fighter heads there";
    Kill(pair[0]);
    EXPECT_FALSE(firstLost->endWaves);
    Kill(pair[1]);
    EXPECT_TRUE(firstLost->endWaves);

    ASSERT_TRUE(world.StepUntil([&] { return walker->target.get() == allLost; }, 2));
    // No enemy was ever made here, so there will be no death to react to. The point ends as the
    // walker is sent to it and brings the counter to 3.
    EXPECT_TRUE(allLost->endWaves) << "a point with no wave to fight ends as the fighter comes";
    EXPECT_EQ(route->numberEnemyWaypoint, 3);
    world.StepSeconds(1);
    EXPECT_EQ(walker->arrivals.size(), route->waypoints.size()) << "the walk reaches the end";
}

TEST_F(RouteTest, DisablingAPointDropsItsPendingWave) {
    WaypointsManager* route = Load("Two Waves");
    Waypoint* fight = route->waypointsEnemies.at(0).get();
    auto first = EnemiesOf(fight->currentModule.get());
    Kill(first[0]);
    Kill(first[1]);
    // Makes sure a spawn really is pending; without it the test would pass even if the two deaths
    // had started nothing.
    ASSERT_TRUE(fight->waveSpawning.IsActive());
    fight->gameObject()->SetActive(false);
    // One second is twice the delay, so a spawn that survived the disabling would have shown up as
    // a second module.
    world.StepSeconds(1);
    EXPECT_FALSE(fight->waveSpawning.IsActive());
    EXPECT_EQ(ModulesUnder(*fight), 1);
}

TEST_F(RouteTest, AnOnStageModuleIsWokenAndNeverSpawnsMore) {
    WaypointsManager* route = Load("On Stage");
    Waypoint* fight = route->waypointsEnemies.at(0).get();
    ASSERT_TRUE(fight->currentModule);
    EXPECT_EQ(fight->currentModule->name, "Placed");
    // The module was placed in the stage beforehand, so the point uses that object as its current
    // one and does not spawn a copy.
    EXPECT_TRUE(fight->currentModule->activeSelf()) << "the placed module is switched on";
    EXPECT_EQ(level->totalEnemiesCount, 2);
    auto enemies = EnemiesOf(fight->currentModule.get());
    ASSERT_EQ(enemies.size(), 2u);
    // One enemy left of two would call for the next wave at a point that spawns its modules. Here
    // the module count stays 1 and numberWave stays 0, even after the last death.
    Kill(enemies[0]);
    world.StepSeconds(1);
    EXPECT_EQ(ModulesUnder(*fight), 1);
    EXPECT_FALSE(fight->endWaves);
    Kill(enemies[1]);
    EXPECT_TRUE(fight->endWaves);
    world.StepSeconds(1);
    EXPECT_EQ(ModulesUnder(*fight), 1) << "its listed waves are never made";
    EXPECT_EQ(fight->numberWave, 0);
}

TEST_F(RouteTest, RandomWavesDrawFromThePoolOfTheirDifficulty) {
    WaypointsManager* route = Load("Random Waves");
    Waypoint* hard = route->waypointsEnemies.at(0).get();
    // Loading has already drawn once, so the first name is taken before the loop.
    std::set<std::string> drawn = {hard->currentModule->name};
    // If both modules are equally likely, 31 draws miss one of them about once in a billion runs,
    // so a missing name points to the pool and not to luck.
    for (int i = 0; i < 30; ++i) {
        hard->SpawnWave(0);
        drawn.insert(hard->currentModule->name);
    }
    EXPECT_EQ(drawn, (std::set<std::string>{"Pair", "Trio"})) << "both hard modules, no easy one";

    Waypoint* empty = route->waypointsEnemies.at(1).get();
    EXPECT_TRUE(log.Has("the route has no Medium modules for a random wave"));
    EXPECT_FALSE(empty->currentModule);
    EXPECT_EQ(ModulesUnder(*empty), 0);
    // With no module there are no enemies to compare, and -1 stands for having found none. The
    // frames that follow check that such a point can also be updated.
    EXPECT_EQ(empty->AssignClosestEnemiesToWaypoint(), -1);
    world.Step(3);
}

TEST_F(RouteTest, ASavedArrangementPlacesTheEnemiesItKnows) {
    WaypointsManager* route = Load("Saved");
    Waypoint* fight = route->waypointsEnemies.at(0).get();
    EXPECT_FALSE(fight->previewModule) << "the editor's preview is gone";
    // The count is that of the spawned Trio alone; a preview counted before its removal would have
    // raised it above 3.
    EXPECT_EQ(level->totalEnemiesCount, 3) << "and its enemies never counted";
    EXPECT_TRUE(log.Has("save apply !"));

    auto children = fight->currentModule->transform()->children();
    auto enemies = EnemiesOf(fight->currentModule.get());
    ASSERT_EQ(enemies.size(), 3u);
    // Saved entries go to the module's children by index, and the expected positions are in world
    // space, not relative to the spawn point.
    EXPECT_NEAR(glm::distance(children[0]->position(), glm::vec3(3, 0, 14)), 0, 1e-4);
    EXPECT_NEAR(children[0]->eulerAngles().y, 90, 1e-3);
    EXPECT_EQ(enemies[0]->moveSpeedCoeff, 1) << "an unset speed is the plain speed";
    EXPECT_EQ(enemies[0]->animSpeedCoeff, 1);
    EXPECT_EQ(enemies[0]->animationType, EnemyAnimationType::Run);

    EXPECT_NEAR(glm::distance(children[1]->position(), glm::vec3(-3, 0, 16)), 0, 1e-4);
    EXPECT_EQ(enemies[1]->animationType, EnemyAnimationType::Walk);
    EXPECT_TRUE(enemies[1]->withBat);
    EXPECT_EQ(enemies[1]->mainHand, EnemyMainHand::Left);
    EXPECT_FLOAT_EQ(enemies[1]->moveSpeedCoeff, 1.5f);
    EXPECT_FLOAT_EQ(enemies[1]->animSpeedCoeff, 0.8f);

    // Two entries for a module of four children: the rest keep the module's own pose.
    EXPECT_NEAR(glm::distance(children[2]->position(), glm::vec3(2, 0, 17)), 0, 1e-4);
    // A child past the end of the saved list keeps its own speed of 0.9; it is not reset to the
    // plain speed of 1 that an unset entry gives.
    EXPECT_FLOAT_EQ(enemies[2]->moveSpeedCoeff, 0.9f);
}

TEST_F(RouteTest, SavingThePreviewRecordsItsEnemiesAndDeletingDropsIt) {
    WaypointsManager* route = Load("One Wave");
    Waypoint* fight = route->waypointsEnemies.at(0).get();
    // Without a preview there is nothing to record, so saving logs that and leaves the list empty.
    fight->SaveSettingsModule();
    EXPECT_TRUE(log.Has("preview module == null !"));
    EXPECT_TRUE(fight->saveCell.enemySaves.empty());

    auto prefab = Assets::Get().Load<Prefab>("Resources/Modules/Pair");
    GameObject* preview = Instantiate(*prefab.value(), fight->transform());
    // This reference is separate from the point's own field, so the end of the test can tell a
    // destroyed object from a field that was merely cleared.
    const Ref<GameObject> previewRef = preview;
    preview->transform()->SetLocalPosition({0, 0, 4});
    auto enemies = EnemiesOf(preview);
    enemies[1]->withBat = true;
    enemies[1]->mainHand = EnemyMainHand::Left;
    enemies[1]->moveSpeedCoeff = 1.25f;
    enemies[1]->transform()->SetLocalEulerAngles({0, 30, 0});
    fight->previewModule = preview;
    fight->SaveSettingsModule();
    EXPECT_TRUE(log.Has("Save settings for 2 enemies."));
    const auto& saves = fight->saveCell.enemySaves;
    ASSERT_EQ(saves.size(), 2u);
    // The preview is moved to a local z of 4 and the record says 14, so what is saved is the world
    // position. Spawning can then put the enemies back without knowing where the preview stood.
    EXPECT_NEAR(glm::distance(saves[1].position, glm::vec3(1, 0, 14)), 0, 1e-4) << "world";
    EXPECT_NEAR(saves[1].eulerAngels.y, 30, 1e-3);
    EXPECT_TRUE(saves[1].enableWeapon);
    EXPECT_EQ(saves[1].mainHand, EnemyMainHand::Left);
    EXPECT_FLOAT_EQ(saves[1].moveSpeed, 1.25f);
    // The first enemy was not touched, which shows that each entry is read from its own enemy.
    EXPECT_FLOAT_EQ(saves[0].moveSpeed, 1);

    fight->SpawnWave(0);  // the saved places go to the next module made
    auto placed = EnemiesOf(fight->currentModule.get());
    EXPECT_NEAR(glm::distance(placed[1]->transform()->position(), glm::vec3(1, 0, 14)), 0, 1e-4);
    EXPECT_TRUE(placed[1]->withBat);

    fight->DeleteSettingsModule();
    EXPECT_TRUE(log.Has("Delete settings !"));
    EXPECT_TRUE(fight->saveCell.enemySaves.empty());
    // The preview is removed when the frame runs, not inside the call, so its reference is checked
    // after a step.
    world.Step();
    EXPECT_FALSE(previewRef) << "a destroyed preview";
    EXPECT_FALSE(fight->previewModule);
}

// ---- hostages ------------------------------------------------------------------------------

TEST_F(RouteTest, APointWaitsForEveryBoundHostageWhateverTheOrderOfCreation) {
    WaypointsManager* route = Load("Hostages");
    Waypoint* fight = route->waypointsEnemies.at(0).get();
    ASSERT_EQ(fight->hostages.size(), 2u) << "one made before the point, one after";
    Hostage* early = fight->hostages[0].get();
    Hostage* late = fight->hostages[1].get();
    EXPECT_EQ(early->gameObject()->name, "Prisoner A");
    EXPECT_FALSE(fight->isHostagesFree);

    // Freeing the later hostage first shows that the point checks the whole list and not just the
    // last one reported. The flag must be set before HostageFreed, which looks at the flags to
    // decide.
    late->isSaved = true;
    fight->HostageFreed();
    EXPECT_FALSE(fight->isHostagesFree) << "the first hostage is still held";
    early->isSaved = true;
    fight->HostageFreed();
    EXPECT_TRUE(fight->isHostagesFree);

    // A second entry for the same hostage would do no harm to the wait but would break the count
    // of bound hostages, so binding has to look for an existing entry.
    fight->BindHostage(*early);
    EXPECT_EQ(fight->hostages.size(), 2u) << "binding twice keeps one entry";

    Waypoint* cell = route->waypointsEnemies.at(1).get();
    ASSERT_EQ(cell->hostages.size(), 1u);
    // The point must take the hostages already bound into account when it wakes; starting out as
    // free would let the fighter walk past.
    EXPECT_FALSE(cell->isHostagesFree) << "its only hostage bound itself before the point woke";
    cell->hostages[0]->isSaved = true;
    cell->HostageFreed();
    EXPECT_TRUE(cell->isHostagesFree);
}

TEST_F(RouteTest, HostagesTheSettingsHideHoldNoPoint) {
    auto settings = std::make_shared<Settings>();
    settings->disableHostage = true;
    // The settings have to be in place before the level below is created, because it reads them as
    // it starts.
    user->settings = settings;
    GameObject::Create("Stage Level")->AddComponent<Level>();  // hidden as the stage starts
    WaypointsManager* route = Load("Hostages");
    for (const Ref<Waypoint>& w : route->waypointsEnemies) {
        // The hidden hostages are still bound to their points. The check also keeps the loop from
        // passing on an empty list, which would be free for another reason.
        ASSERT_FALSE(w->hostages.empty()) << w->gameObject()->name;
        for (const Ref<Hostage>& h : w->hostages)
            EXPECT_FALSE(h->gameObject()->activeSelf()) << h->gameObject()->name;
        EXPECT_TRUE(w->isHostagesFree) << w->gameObject()->name << " waits for nobody";
    }
}

TEST_F(RouteTest, DistanceToPlayerIsMeasuredFromTheSpawnPoint) {
    WaypointsManager* route = Load("One Wave");
    // The fighter stands 11 units along z. The enemy point is measured from its spawn point, and
    // the first waypoint, which is a plain one, from its own position.
    fighter->transform()->SetPosition({0, 0, 11});
    EXPECT_FLOAT_EQ(route->waypointsEnemies[0]->DistanceToPlayer(), 4);
    EXPECT_FLOAT_EQ(route->waypoints[0]->DistanceToPlayer(), 11) << "a plain point: itself";
}

}  // namespace
}  // namespace br
