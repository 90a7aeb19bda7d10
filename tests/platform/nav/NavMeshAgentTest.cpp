#include "platform/nav/NavMeshAgent.h"

#include <gtest/gtest.h>

#include "platform/nav/NavFixtures.h"
#include "platform/object/GameObject.h"
#include "platform/scene/Instantiate.h"
#include "platform/util/Rotation.h"
#include "support/TestWorld.h"

namespace br {
namespace {

constexpr glm::vec3 kStart{-6, 0, 0};
constexpr glm::vec3 kGoal{6, 0, 1};

class NavMeshAgentTest : public testing::Test {
protected:
    NavMeshAgent* MakeAgent(glm::vec3 at) {
        GameObject* o = GameObject::Create("Blob");
        o->transform()->SetPosition(at);
        return o->AddComponent<NavMeshAgent>();
    }
    // Steps until the agent has stopped (or the time runs out), checking it never walks over
    // the box in the middle of the floor.
    void WalkUntilStopped(NavMeshAgent& agent, double seconds = 10) {
        for (int frame = 0; frame < int(seconds * 60); ++frame) {
            world.Step();
            glm::vec3 p = agent.nextPosition();
            ASSERT_FALSE(navtest::CrossesFootprint(p, p, {-2, -3}, {2, 3}))
                << "inside the box at frame " << frame;
            if (frame > 10 && agent.velocity() == glm::vec3(0)) return;
        }
    }

    TestWorld world{{.assets = {}, .boot = false}};
    NavMeshDataInstance mesh =
        NavMesh::AddNavMeshData(navtest::Build(navtest::FloorWithObstacle()));
};

TEST_F(NavMeshAgentTest, ReachesItsDestinationWithinItsStoppingDistance) {
    struct Case {
        float stoppingDistance;
        bool autoBraking, updatePosition;
    };
    const Case cases[] = {
        {0, true, true},
        {1.5f, true, true},
        {0.5f, false, true},
        {1, true, false},
    };
    for (const auto& c : cases) {
        NavMeshAgent* agent = MakeAgent(kStart);
        agent->stoppingDistance = c.stoppingDistance;
        agent->autoBraking = c.autoBraking;
        agent->updatePosition = c.updatePosition;
        agent->updateRotation = c.updatePosition;
        const glm::vec3 bodyAtStart = agent->transform()->position();
        ASSERT_TRUE(agent->SetDestination(kGoal));
        EXPECT_FALSE(agent->pathPending());
        EXPECT_TRUE(agent->hasPath());
        EXPECT_GT(agent->remainingDistance(), 12.0f) << "round the box, not through it";

        WalkUntilStopped(*agent);
        const float tolerance = 0.05f;
        EXPECT_LE(agent->remainingDistance(), c.stoppingDistance + tolerance)
            << "stopping distance " << c.stoppingDistance;
        EXPECT_NEAR(glm::distance(agent->nextPosition(), kGoal), c.stoppingDistance, 0.2f)
            << "stopping distance " << c.stoppingDistance;
        EXPECT_EQ(agent->velocity(), glm::vec3(0));
        if (c.updatePosition) {
            EXPECT_EQ(agent->transform()->position(), agent->nextPosition());
            // It faces the way it last walked: roughly along +X, towards the goal.
            EXPECT_GT(agent->transform()->forward().x, 0.5f);
        } else {
            EXPECT_EQ(agent->transform()->position(), bodyAtStart) << "only the simulation moves";
        }
        Destroy(agent->gameObject());
        world.Step();
    }
}

// The game's blobs walk along their own forward direction and only turn towards the next
// corner; the agent plans and keeps up with the body through nextPosition.
TEST_F(NavMeshAgentTest, AnOwnerWalkingByItselfFollowsTheSteeringTarget) {
    NavMeshAgent* agent = MakeAgent(kStart);
    agent->updatePosition = agent->updateRotation = false;
    Transform* body = agent->transform();
    ASSERT_TRUE(agent->SetDestination(kGoal));
    for (int frame = 0; frame < 600 && agent->remainingDistance() > 0.3f; ++frame) {
        glm::vec3 toward = agent->steeringTarget() - body->position();
        toward.y = 0;
        if (glm::length(toward) > 1e-4f)
            body->SetRotation(RotateTowards(body->rotation(), LookRotation(toward), 720.0f / 60));
        body->SetPosition(body->position() + body->forward() * (3.0f / 60));
        agent->SetNextPosition(body->position());
        world.Step();
        glm::vec3 p = body->position();
        ASSERT_FALSE(navtest::CrossesFootprint(p, p, {-2, -3}, {2, 3})) << "frame " << frame;
    }
    EXPECT_LE(agent->remainingDistance(), 0.3f);
    EXPECT_LT(glm::distance(body->position(), kGoal), 0.5f);
}

TEST_F(NavMeshAgentTest, HoldsItsDestinationUntilAMeshArrivesAndWaitsWhenItGoes) {
    mesh.Remove();
    NavMeshAgent* agent = MakeAgent(kStart);
    EXPECT_TRUE(agent->SetDestination(kGoal));
    EXPECT_TRUE(agent->pathPending());
    EXPECT_FALSE(agent->hasPath());
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_TRUE(std::isinf(agent->remainingDistance()));
    world.Step(10);
    EXPECT_EQ(agent->transform()->position(), kStart) << "nowhere to walk yet";

    mesh = NavMesh::AddNavMeshData(navtest::Build(navtest::FloorWithObstacle()));
    world.Step();
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->pathPending());
    EXPECT_TRUE(agent->hasPath());
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
    world.Step(30);
    const glm::vec3 walked = agent->transform()->position();
    EXPECT_GT(glm::distance(walked, kStart), 0.5f);

    mesh.Remove();
    world.Step(10);
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->transform()->position(), walked) << "an agent off the mesh stands still";
    EXPECT_TRUE(agent->pathPending()) << "and waits for the next mesh";
}

TEST_F(NavMeshAgentTest, APushedBodyStaysOnTheMeshAndATeleportedOneIsPutWhereItLands) {
    NavMeshAgent* agent = MakeAgent({-3.5f, 0, 0});
    agent->speed = 0;  // only the moves of the test
    ASSERT_TRUE(agent->SetDestination(kGoal));
    Transform* body = agent->transform();

    // Pushed into the box, it stops at the mesh's edge, its radius (and a cell) short of it.
    body->SetPosition(body->position() + glm::vec3(0.8f, 0, 0));
    world.Step();
    EXPECT_LT(body->position().x, -2.45f);
    EXPECT_GT(body->position().x, -2.9f) << "moved up to the edge";
    EXPECT_TRUE(agent->hasPath());

    // Moved past the box by a script, it is put there and plans from there.
    body->SetPosition({5, 0, -6});
    world.Step();
    EXPECT_NEAR(agent->nextPosition().x, 5, 1e-3f);
    EXPECT_NEAR(agent->nextPosition().z, -6, 1e-3f);
    EXPECT_NEAR(agent->remainingDistance(), glm::distance(glm::vec3(5, 0, -6), kGoal), 0.2f);

    // Moved off the mesh, it is left there, and finds its way again once it is back.
    body->SetPosition({40, 0, 0});
    world.Step(3);
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_EQ(body->position(), glm::vec3(40, 0, 0));
    body->SetPosition({-6, 0, 0});
    world.Step();
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_TRUE(agent->hasPath());
    EXPECT_GT(agent->remainingDistance(), 12.0f);
}

TEST_F(NavMeshAgentTest, RefusedRequestsLeaveThePathAsItWas) {
    NavMeshAgent* agent = MakeAgent(kStart);
    ASSERT_TRUE(agent->SetDestination(kGoal));
    world.Step(20);
    const float remaining = agent->remainingDistance();

    EXPECT_FALSE(agent->SetDestination({40, 0, 0})) << "off the mesh";
    EXPECT_TRUE(agent->hasPath());
    EXPECT_EQ(agent->destination(), kGoal);
    EXPECT_FALSE(agent->Warp({40, 0, 0}));
    EXPECT_NEAR(agent->remainingDistance(), remaining, 1e-4f);

    // A warp on the mesh plans again from there.
    ASSERT_TRUE(agent->Warp({5, 0, -6}));
    EXPECT_NEAR(agent->nextPosition().x, 5, 1e-3f);
    EXPECT_TRUE(agent->hasPath());
    EXPECT_NEAR(agent->remainingDistance(), glm::distance(glm::vec3(5, 0, -6), kGoal), 0.2f);

    // Stopped, it brakes to a halt and keeps its path; reset, it has none.
    agent->isStopped = true;
    world.Step(60);
    EXPECT_EQ(agent->velocity(), glm::vec3(0));
    EXPECT_TRUE(agent->hasPath());
    EXPECT_GT(agent->remainingDistance(), 1.0f);
    agent->isStopped = false;
    agent->ResetPath();
    world.Step(10);
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->remainingDistance(), 0);
    EXPECT_EQ(agent->desiredVelocity(), glm::vec3(0));
    EXPECT_EQ(agent->velocity(), glm::vec3(0));
}

}  // namespace
}  // namespace br
