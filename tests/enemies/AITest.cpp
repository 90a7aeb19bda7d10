// Enemies driven by their AI on a small floor with a navigation mesh: a fighter standing at the
// origin, two hostages, and enemies built here with the parts the AI drives (body, path
// follower, agent). The game manager stays asleep; a test runs the level by setting its flag
// and raising its game-run event, as RunGame does.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "combat/Fighter.h"
#include "core/Settings.h"
#include "core/User.h"
#include "enemies/AI.h"
#include "enemies/Enemy.h"
#include "enemies/SmartAI.h"
#include "level/Level.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Instantiate.h"
#include "platform/time/Time.h"
#include "support/TestWorld.h"

namespace br {
namespace {

struct Flags {
    bool chaoticRun = false;
    bool findHostage = false;
    bool isStatic = false;
};

constexpr glm::vec3 kNearHostage{-5, 0, -8};
constexpr glm::vec3 kFarHostage{6, 0, -4};
constexpr float kMoveSpeed = 2;

float HeadingError(const Transform& body, glm::vec3 towards) {
    glm::vec3 to = towards - body.position();
    to.y = 0;
    glm::vec3 f = body.forward();
    f.y = 0;
    const float c = glm::dot(glm::normalize(f), glm::normalize(to));
    return glm::degrees(std::acos(std::clamp(c, -1.0f, 1.0f)));
}

float FlatDistance(glm::vec3 a, glm::vec3 b) {
    return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
}

// The floor, the sleeping game manager, the fighter and the hostages, and enemies on demand.
class Arena {
public:
    User* user = nullptr;
    Fighter* fighter = nullptr;
    Level* level = nullptr;
    std::shared_ptr<Settings> settings = std::make_shared<Settings>();
    GameObject* nearHostage = nullptr;
    GameObject* farHostage = nullptr;

    // A 24 x 24 floor round the origin; `obstacle` adds a 3 x 3 crate, 2 high, in its middle.
    Arena(TestWorld& world, bool obstacle) : world_(world) {
        GameObject* stage = GameObject::Create("Stage");
        Solid("Floor", stage, {0, -0.5f, 0}, {24, 1, 24});
        if (obstacle) Solid("Crate", stage, {0, 1, 0}, {3, 2, 3});
        auto* surface = stage->AddComponent<NavMeshSurface>();
        surface->BuildNavMesh();
        surface->WaitForBuild();

        Settings::EnemyPresetSettings classic;
        classic.animSpeed = 1;
        classic.moveSpeed = kMoveSpeed;
        classic.HP = classic.HPBonusStage = 100;
        classic.enemyMaterials.emplace_back();
        settings->enemyPresetSettings.push_back(classic);

        fighter = GameObject::Create("Fighter")->AddComponent<Fighter>();
        GameObject* game = GameObject::Create("Game Manager");
        game->SetActive(false);
        user = game->AddComponent<User>();
        user->settings = settings;
        user->fighter = fighter;
        user->player = fighter;
        User::instance = user;

        GameObject* levelObject = GameObject::Create("Level");
        levelObject->SetActive(false);
        level = levelObject->AddComponent<Level>();
        Level::instance = level;
        nearHostage = GameObject::Create("Near Hostage");
        nearHostage->transform()->SetPosition(kNearHostage);
        farHostage = GameObject::Create("Far Hostage");
        farHostage->transform()->SetPosition(kFarHostage);
        level->hostages = {farHostage, nearHostage};
    }

    ~Arena() {
        User::instance = nullptr;
        Level::instance = nullptr;
    }

    // An enemy as its prefab has it, facing away from the fighter.
    Enemy* MakeEnemy(glm::vec3 at, Flags flags) {
        GameObject* o = GameObject::Create("Enemy");
        o->SetActive(false);
        o->transform()->SetPositionAndRotation(
            at, glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));
        auto* body = o->AddComponent<Rigidbody>();
        body->isKinematic = true;
        body->useGravity = false;
        auto* capsule = o->AddComponent<CapsuleCollider>();
        capsule->center = {0, 1, 0};
        capsule->radius = 0.4f;
        capsule->height = 2;
        auto* agent = o->AddComponent<NavMeshAgent>();
        agent->SetEnabled(false);
        auto* follower = o->AddComponent<SmartAI>();
        auto* enemy = o->AddComponent<Enemy>();
        auto* ai = o->AddComponent<AI>();
        follower->host = enemy;
        follower->agent = agent;
        enemy->rg = body;
        enemy->aiScript = ai;
        enemy->navMeshAgent = agent;
        enemy->smartAI = follower;
        ai->host = enemy;
        ai->chaoticRun = flags.chaoticRun;
        ai->findHostage = flags.findHostage;
        ai->isStatic = flags.isStatic;
        o->SetActive(true);
        return enemy;
    }

    void RunGame() {
        user->gameIsRunning = true;
        user->onGameRunned.Raise();
    }

    template <class Pred>
    bool StepUntil(Pred done, double seconds) {
        const double end = Time::time + seconds;
        while (!done() && Time::time < end)
            world_.Step();
        return done();
    }

private:
    static void Solid(const char* name, GameObject* stage, glm::vec3 at, glm::vec3 size) {
        GameObject* o = GameObject::Create(name, stage->transform());
        o->transform()->SetPosition(at);
        o->AddComponent<BoxCollider>()->size = size;
    }

    TestWorld& world_;
};

// ---- the three kinds --------------------------------------------------------------------------

TEST(AI, AChaserTurnsToTheFighterWalksUpAndStrikesOnce) {
    TestWorld world{{.systems = true}};
    Arena arena(world, false);
    Enemy* enemy = arena.MakeEnemy({0, 0, -8}, {});
    Transform& body = *enemy->transform();
    world.Step();
    EXPECT_LT(HeadingError(body, glm::vec3(0)), 0.5f) << "it faces the fighter from the start";
    EXPECT_EQ(enemy->target.get(), arena.fighter->gameObject());

    // The fighter steps aside, 10 degrees off the chaser's heading. Each frame closes the same
    // share of the remaining angle, about 2.4 % at 60 frames a second, because no turning rate
    // carries over between frames.
    const glm::vec3 aside{1.4f, 0, 0};
    arena.fighter->transform()->SetPosition(aside);
    for (int frame = 0; frame < 10; ++frame) {
        const float before = HeadingError(body, aside);
        world.Step();
        const float closed = 1 - HeadingError(body, aside) / before;
        EXPECT_NEAR(closed, 0.024f, 0.001f) << "frame " << frame;
    }
    EXPECT_EQ(body.position(), glm::vec3(0, 0, -8)) << "nobody walks before the level runs";

    // The level runs: the chaser swings round, walks up and stops at its distance to strike.
    arena.fighter->transform()->SetPosition(glm::vec3(0));
    arena.RunGame();
    ASSERT_TRUE(arena.StepUntil([&] { return enemy->isAttacking; }, 10));
    const float reach = FlatDistance(body.position(), glm::vec3(0));
    EXPECT_LE(reach, 2.0f);
    EXPECT_GT(reach, 2.0f - kMoveSpeed * 0.05f) << "it stops where it comes in reach";
    EXPECT_LT(HeadingError(body, glm::vec3(0)), 3.0f);

    // The blow lands after the wind-up and offers the revive, which stops the level.
    world.StepSeconds(0.7);
    EXPECT_TRUE(arena.user->gameIsRunning);
    world.StepSeconds(0.1);
    EXPECT_FALSE(arena.user->gameIsRunning) << "the strike reached the fighter";

    // Revived, the fighter is not struck again by an enemy that has already struck.
    arena.user->gameIsRunning = true;
    world.StepSeconds(3);
    EXPECT_TRUE(arena.user->gameIsRunning);
    EXPECT_NEAR(FlatDistance(body.position(), glm::vec3(0)), reach, 1e-3f);
}

TEST(AI, AHostageHunterGoesForTheNearestHostage) {
    TestWorld world{{.systems = true}};
    Arena arena(world, false);
    Enemy* enemy = arena.MakeEnemy({0, 0, -8}, {.findHostage = true});
    world.Step();
    EXPECT_FALSE(enemy->target) << "a hunter has no target until it activates";

    arena.RunGame();
    ASSERT_TRUE(arena.StepUntil([&] { return enemy->isAttacking; }, 10));
    EXPECT_EQ(enemy->target.get(), arena.nearHostage);
    EXPECT_LE(FlatDistance(enemy->transform()->position(), kNearHostage), 1.35f);
    world.StepSeconds(1);
    EXPECT_TRUE(arena.user->gameIsRunning) << "the fighter was never struck";
}

TEST(AI, AChaoticRunnerFollowsAPathRoundAnObstacleAndNeverStrikes) {
    TestWorld world{{.systems = true}};
    Arena arena(world, true);
    // The fighter stands right behind the crate, within a chaser's reach of the path.
    arena.fighter->transform()->SetPosition({0, 0, 2.5f});
    // Runners of this stage walk at 1 unit a second: a runner turns over a second at a time,
    // and a much faster one circles a corner of the path instead of reaching it.
    constexpr float kRunnerSpeed = 1;
    arena.settings->enemyPresetSettings[0].moveSpeed = kRunnerSpeed;
    Enemy* enemy = arena.MakeEnemy({0, 0, -6}, {.chaoticRun = true});
    world.Step();
    arena.RunGame();
    world.Step();
    ASSERT_TRUE(enemy->target) << "the wander marks the point it heads for";
    EXPECT_EQ(enemy->target->name, "Enemy Target");

    // Sent to the far side of the crate, it goes round it along the mesh's corners.
    const glm::vec3 goal{0, 0, 6};
    SmartAI& follower = *enemy->smartAI;
    follower.CalculatePathToDestination(goal);
    ASSERT_TRUE(follower.pathIsRunning);
    ASSERT_GE(follower.agentPath.corners.size(), 3u) << "a straight line would cross the crate";

    Transform& body = *enemy->transform();
    float closest = 1e9f;
    bool crossed = false;
    ASSERT_TRUE(arena.StepUntil(
        [&] {
            const glm::vec3 at = body.position();
            crossed = crossed || (std::abs(at.x) < 1.5f && std::abs(at.z) < 1.5f);
            closest = std::min(closest, FlatDistance(at, goal));
            return !follower.pathIsRunning;
        },
        30));
    EXPECT_FALSE(crossed) << "it never walked through the crate";
    EXPECT_LT(closest, 0.5f);
    EXPECT_FALSE(enemy->isAttacking) << "a runner never strikes, not even near the fighter";

    // It never stops either: past the end of its path it keeps walking and turning back.
    const glm::vec3 before = body.position();
    world.StepSeconds(1);
    EXPECT_GT(glm::distance(before, body.position()), 0.5f * kRunnerSpeed);
    EXPECT_FALSE(enemy->isAttacking);
    EXPECT_TRUE(arena.user->gameIsRunning);
}

// ---- flags, target and movement ---------------------------------------------------------------

TEST(AI, FlagsChooseTheTargetAndTheMovement) {
    enum class Goal { Fighter, NearHostage, Marker };
    struct Case {
        const char* name;
        Flags flags;
        bool disableHostage;
        Goal goal;
        float stopsWithin;  // of its goal; 0: never stops
        bool strikes;
        bool moves;
    };
    const Case cases[] = {
        {"chaser", {}, false, Goal::Fighter, 2, true, true},
        {"hunter", {.findHostage = true}, false, Goal::NearHostage, 1.35f, true, true},
        {"hunter with hostages off", {.findHostage = true}, true, Goal::Fighter, 2, true, true},
        {"chaotic runner", {.chaoticRun = true}, false, Goal::Marker, 0, false, true},
        {"static chaser", {.isStatic = true}, false, Goal::Fighter, 0, false, false},
    };
    for (const auto& c : cases) {
        TestWorld world{{.systems = true}};
        Arena arena(world, false);
        arena.settings->disableHostage = c.disableHostage;
        Enemy* enemy = arena.MakeEnemy({0, 0, -8}, c.flags);
        world.Step();
        const glm::vec3 start = enemy->transform()->position();
        const glm::quat facing = enemy->transform()->rotation();
        arena.RunGame();
        world.StepSeconds(3);

        ASSERT_TRUE(enemy->target) << c.name;
        switch (c.goal) {
            case Goal::Fighter:
                EXPECT_EQ(enemy->target.get(), arena.fighter->gameObject()) << c.name;
                break;
            case Goal::NearHostage:
                EXPECT_EQ(enemy->target.get(), arena.nearHostage) << c.name;
                break;
            case Goal::Marker:
                EXPECT_EQ(enemy->target->name, "Enemy Target") << c.name;
                break;
        }
        const glm::vec3 goal = enemy->target->transform()->position();
        world.StepSeconds(5);

        const glm::vec3 at = enemy->transform()->position();
        EXPECT_EQ(enemy->isAttacking, c.strikes) << c.name;
        EXPECT_EQ(glm::distance(at, start) > 1, c.moves) << c.name;
        if (c.stopsWithin > 0) {
            EXPECT_LE(FlatDistance(at, goal), c.stopsWithin) << c.name;
        }
        if (!c.moves) {
            EXPECT_EQ(enemy->transform()->rotation(), facing) << c.name << " turned";
        }
        if (c.moves && c.stopsWithin == 0) {
            world.StepSeconds(0.5);
            EXPECT_GT(glm::distance(at, enemy->transform()->position()), 0.5f) << c.name;
        }
    }
}

// ---- targets that go, paths that end
// -------------------------------------------------------------

TEST(AI, AHunterWhoseHostageIsDestroyedHasNoTargetAndHoldsItsHeading) {
    TestWorld world{{.systems = true}};
    Arena arena(world, false);
    Enemy* enemy = arena.MakeEnemy({0, 0, -8}, {.findHostage = true});
    GameObject* bar = GameObject::Create("Health Bar", enemy->transform());
    GameObject* anchor = GameObject::Create("Health Bar Anchor", enemy->transform());
    anchor->transform()->SetLocalPosition({0, 2.5f, 0});
    enemy->healthBar = bar;
    enemy->healthBarPosition = anchor->transform();
    world.Step();
    arena.RunGame();
    world.StepSeconds(0.5);
    ASSERT_EQ(enemy->target.get(), arena.nearHostage);
    EXPECT_NEAR(bar->transform()->position().y, 2.5f, 1e-4f) << "the bar sits at its anchor";

    Destroy(arena.nearHostage);
    world.Step();
    EXPECT_FALSE(enemy->target) << "a destroyed hostage is no target";
    anchor->transform()->SetLocalPosition({0, 4, 0});
    const glm::quat heading = enemy->transform()->rotation();
    world.StepSeconds(3);
    EXPECT_EQ(enemy->transform()->rotation(), heading) << "nothing left to turn to";
    EXPECT_NEAR(bar->transform()->position().y, 2.5f, 1e-4f) << "no bar placement without a target";
    EXPECT_FALSE(enemy->isAttacking);
}

TEST(AI, AChaoticRunnersMarkerGoesAfterTenSecondsAndThenCountsAsNoTarget) {
    TestWorld world{{.systems = true}};
    Arena arena(world, false);
    Enemy* enemy = arena.MakeEnemy({0, 0, -6}, {.chaoticRun = true});
    world.Step();
    arena.RunGame();
    world.StepSeconds(9.9);
    ASSERT_TRUE(enemy->target);
    world.StepSeconds(0.2);
    EXPECT_FALSE(enemy->target);
    EXPECT_TRUE(std::isinf(enemy->GetDistanceToTarget()));
    world.StepSeconds(1);
    EXPECT_FALSE(enemy->isAttacking);
}

TEST(AI, ThePathFollowerNeverReadsPastItsLastCornerAlsoAfterAShorterPath) {
    TestWorld world{{.systems = true}};
    Arena arena(world, true);
    Enemy* enemy = arena.MakeEnemy({0, 0, -6}, {.isStatic = true});
    world.Step();
    SmartAI& follower = *enemy->smartAI;
    Transform& body = *enemy->transform();

    // Put the body on each corner in turn, as walking there would.
    follower.CalculatePathToDestination({0, 0, 6});
    const std::vector<glm::vec3> corners = follower.agentPath.corners;
    ASSERT_GE(corners.size(), 3u);
    for (const glm::vec3& corner : corners) {
        body.SetPosition(corner);
        follower.MoveAlongPath();
    }
    EXPECT_FALSE(follower.pathIsRunning);
    EXPECT_EQ(enemy->moveDirection, glm::vec2(0));
    // Standing on the end frame after frame, it holds the last corner.
    for (int frame = 0; frame < 5; ++frame) {
        follower.MoveAlongPath();
        EXPECT_EQ(follower.pathCurrentPoint, corners.back()) << "frame " << frame;
        EXPECT_LE(follower.pathCurrentStep, int(corners.size()));
    }

    // Midway back along a new path, a request that finds no path (its point is off the mesh)
    // leaves an empty path behind while the corner steered to stays.
    follower.CalculatePathToDestination({0, 0, -6});
    ASSERT_GE(follower.agentPath.corners.size(), 3u);
    for (int corner = 0; corner < 2; ++corner) {
        body.SetPosition(follower.agentPath.corners[corner]);
        follower.MoveAlongPath();
    }
    ASSERT_EQ(follower.pathCurrentStep, 2);
    const glm::vec3 held = follower.pathCurrentPoint;
    follower.CalculatePathToDestination({0, 0, 50});
    EXPECT_FALSE(follower.pathIsRunning);
    EXPECT_TRUE(follower.agentPath.corners.empty());

    body.SetPosition(held + glm::vec3(1, 0, 0));
    follower.MoveAlongPath();
    EXPECT_EQ(enemy->moveDirection, glm::vec2(-1, 0)) << "steered back to the corner it held";
    body.SetPosition(held);
    for (int frame = 0; frame < 3; ++frame) {
        follower.MoveAlongPath();
        EXPECT_EQ(follower.pathCurrentPoint, held) << "frame " << frame;
        EXPECT_EQ(enemy->moveDirection, glm::vec2(0));
    }
}

}  // namespace
}  // namespace br
