/*
 * Runs rigid bodies, colliders and joints through short simulations and compares poses, velocities
 * and step counts with values worked out beforehand. Tests on the fixture place bodies with its
 * helpers, set forces, fields or the shared Physics and Time settings, then advance and read the
 * results back. FixedSteps advances by physics steps, Seconds by game time and world.Step by
 * frames, and a frame need not hold a physics step. The last two tests build worlds of their own,
 * one to install physics late, the other to start afresh for each run.
 */
#include <cmath>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/util/Rotation.h"

namespace br {
namespace {

using RigidbodyTest = PhysicsTest;

TEST_F(RigidbodyTest, ADroppedBodyLandsAndRestsOnAStaticFloor) {
    struct Case {
        const char* name;
        float restHeight;  // of the transform, over a floor whose top is at 0
    };
    const Case cases[] = {{"ball", 0.5f},
                          {"big ball", 1.0f},
                          {"box", 0.5f},
                          {"offset box", 0.0f},
                          {"upright capsule", 1.0f}};
    Floor();
    std::vector<Rigidbody*> bodies;
    float x = -8;
    for (const Case& c : cases) {
        // `x += 3` inside the braces moves on with each case, giving x = -5, -2, 1, 4 and 7, so
        // the bodies land apart and cannot lean on each other.
        glm::vec3 at{x += 3, 3, 0};
        std::string name = c.name;
        if (name == "ball") bodies.push_back(Body(Ball(name, at)));
        if (name == "big ball") {
            auto* ball = Ball(name, at);
            ball->transform()->SetLocalScale(glm::vec3(2));  // the radius grows with the scale
            bodies.push_back(Body(ball));
        }
        if (name == "box") bodies.push_back(Body(Box(name, at)));
        if (name == "offset box") {
            // The centre is raised by half the 0.5 height, so the box spans 0 to 0.5 above its
            // origin and the transform itself comes to rest at 0.
            auto* box = Box(name, at, glm::vec3(1, 0.5f, 1));
            box->center = {0, 0.25f, 0};  // the body's origin is its bottom face
            bodies.push_back(Body(box));
        }
        if (name == "upright capsule") {
            auto* capsule = Object(name, at)->AddComponent<CapsuleCollider>();
            auto* body = Body(capsule);
            // A capsule balanced on its round end could topple and rest lower, on its side;
            // without rotation it must stay at 1.0.
            body->constraints = RigidbodyConstraints::FreezeRotation;
            bodies.push_back(body);
        }
    }
    Seconds(3);
    // Each case added one body, in order, so one index serves both lists; a name without a branch
    // above would shift the later ones.
    for (size_t i = 0; i < bodies.size(); ++i) {
        Transform* t = bodies[i]->transform();
        EXPECT_NEAR(t->position().y, cases[i].restHeight, 0.02f) << cases[i].name;
        EXPECT_LT(glm::length(bodies[i]->velocity()), 0.05f) << cases[i].name;
        EXPECT_NEAR(glm::distance(t->position(), bodies[i]->position()), 0, 1e-4f)
            << cases[i].name << ": the transform shows the body's pose";
    }
}

// The pusher moves 0.05 a step, so 60 steps take it to x = 3. The boxes are 1 wide with centres
// 1.5 apart, which leaves a gap of 0.5: contact comes after about 10 steps and the crate is driven
// ahead from then on.
TEST_F(RigidbodyTest, AKinematicBodyMovedByItsTransformPushesADynamicOne) {
    Physics::gravity = glm::vec3(0);
    Rigidbody* pusher = Body(Box("Pusher", {0, 0, 0}), true);
    Rigidbody* crate = Body(Box("Crate", {1.5f, 0, 0}));
    for (int step = 0; step < 60; ++step) {
        // The step has to turn this change of the transform into a move with a speed; a mere jump
        // would leave the pusher's velocity at 0.
        pusher->transform()->Translate({0.05f, 0, 0}, Space::World);
        FixedSteps(1);
        // Boxes that just touch have their centres 1 apart, so 0.9 allows an overlap of up to 0.1
        // while the contact is resolved.
        ASSERT_GT(crate->transform()->position().x - pusher->transform()->position().x, 0.9f)
            << "step " << step << ": the crate is pushed out of the way, not run through";
    }
    EXPECT_GT(crate->transform()->position().x, 3.0f);
    EXPECT_GT(crate->velocity().x, 1.0f) << "it was given the pusher's speed";
    EXPECT_NEAR(pusher->velocity().x, 0.05f / Time::fixedDeltaTime, 1e-3f)
        << "a kinematic move has the velocity of the move";

    const glm::vec3 target = pusher->transform()->position() + glm::vec3(0.1f, 0, 0);
    pusher->MovePosition(target);
    FixedSteps(1);
    // Equality is exact: the transform must take the target itself, not a position added up from
    // velocity and step length.
    EXPECT_EQ(pusher->transform()->position(), target) << "MovePosition moves the transform too";
    EXPECT_NEAR(pusher->velocity().x, 0.1f / Time::fixedDeltaTime, 1e-2f);
}

// The expected speed is 10 * (1 - distance / radius), never below 0: at distance 2.5 of radius 5
// it is 10 * 0.5 = 5, at distance 4 it is 2. The upwards value may turn the push but must not
// change its size.
TEST_F(RigidbodyTest, ExplosionForceFallsOffLinearlyWithDistance) {
    Physics::gravity = glm::vec3(0);
    struct Case {
        float distance, radius, upwards, speed;
    };
    const Case cases[] = {
        {1, 5, 0, 8},    {2.5f, 5, 0, 5}, {4, 5, 0, 2}, {6, 5, 0, 0},  // outside: untouched
        {30, 0, 0, 10},                                                // no radius: full force
        {2.5f, 5, 1, 5},                                               // lifted, same strength
    };
    std::vector<Rigidbody*> bodies;
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Each body has a blast at its own x, 100 from the next, so the distance to it lies wholly
        // along z.
        glm::vec3 at(float(i) * 100, 0, cases[i].distance);
        bodies.push_back(Body(Ball("Blob", at)));
    }
    for (size_t i = 0; i < bodies.size(); ++i)
        bodies[i]->AddExplosionForce(10, glm::vec3(float(i) * 100, 0, 0), cases[i].radius,
                                     cases[i].upwards, ForceMode::VelocityChange);
    // No step runs before the velocities are read, so a VelocityChange must show in velocity() at
    // once.
    for (size_t i = 0; i < bodies.size(); ++i) {
        const Case& c = cases[i];
        glm::vec3 v = bodies[i]->velocity();
        EXPECT_NEAR(glm::length(v), c.speed, 1e-3f) << "distance " << c.distance;
        if (c.speed > 0) {
            EXPECT_GT(v.z, 0) << "pushed away from the blast";
            EXPECT_EQ(v.y > 1e-3f, c.upwards > 0) << "the upwards modifier lifts";
        }
    }
}

TEST_F(RigidbodyTest, ForceModesFollowMassAndFreezeConstraintsHold) {
    Physics::gravity = glm::vec3(0);
    struct Case {
        ForceMode mode;
        float mass, speedAfterOneStep;
    };
    // 10 units for one 0.02 s step on 2 kg: force 10 N -> 0.1 m/s, acceleration -> 0.2 m/s,
    // impulse -> 5 m/s, velocity change -> 10 m/s.
    const Case cases[] = {{ForceMode::Force, 2, 0.1f},
                          {ForceMode::Acceleration, 2, 0.2f},
                          {ForceMode::Impulse, 2, 5},
                          {ForceMode::VelocityChange, 2, 10}};
    std::vector<Rigidbody*> bodies;
    for (size_t i = 0; i < std::size(cases); ++i) {
        Rigidbody* b = Body(Ball("Blob", {float(i) * 10, 0, 0}));
        b->mass = cases[i].mass;
        bodies.push_back(b);
    }
    Rigidbody* frozen = Body(Box("Frozen", {0, 50, 0}));
    frozen->constraints =
        RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation;
    for (size_t i = 0; i < bodies.size(); ++i)
        bodies[i]->AddForce({10, 0, 0}, cases[i].mode);
    // The x part must be dropped and the y part let through, while the torque about all three axes
    // must come to nothing. At y = 50 the box is far from the row of balls, so no contact can
    // disturb the result.
    frozen->AddForce({10, 10, 0}, ForceMode::VelocityChange);
    frozen->AddTorque({5, 5, 5}, ForceMode::VelocityChange);
    FixedSteps(1);
    for (size_t i = 0; i < bodies.size(); ++i)
        EXPECT_NEAR(bodies[i]->velocity().x, cases[i].speedAfterOneStep, 1e-4f)
            << "mode " << int(cases[i].mode);
    EXPECT_EQ(frozen->velocity().x, 0) << "a frozen axis takes no push";
    EXPECT_NEAR(frozen->velocity().y, 10, 1e-4f) << "the others still do";
    EXPECT_EQ(glm::length(frozen->angularVelocity()), 0);
}

TEST_F(RigidbodyTest, DragIsPerSecondAtEveryFixedStep) {
    // The game's slow motion halves the step; drag must not depend on it.
    for (float step : {0.02f, 0.01f}) {
        Time::fixedDeltaTime = step;
        Physics::gravity = glm::vec3(0);
        Rigidbody* b = Body(Ball("Blob", {0, 0, step * 1000}));
        b->drag = 1;
        b->SetVelocity({10, 0, 0});
        const uint64_t before = physics.stepCount();
        Seconds(1);
        EXPECT_EQ(physics.stepCount() - before, uint64_t(std::lround(1 / step)));
        // Each step divides the speed by 1 + drag * step, so one second leaves 10 / 1.02^50 =
        // 3.715 at 0.02 s and 10 / 1.01^100 = 3.697 at 0.01 s. The tolerance of about 0.004 is
        // smaller than that difference, so the check is strict about the step length used.
        float expected = 10 / std::pow(1 + step, 1 / step);
        EXPECT_NEAR(b->velocity().x, expected, expected * 1e-3f) << "step " << step;
        Destroy(b->gameObject());
        // A frame runs after Destroy so that the removal is done before the step length changes
        // and the next body is made.
        world.Step();
    }
}

TEST_F(RigidbodyTest, TimeScaleZeroStopsPhysics) {
    Rigidbody* b = Body(Ball("Blob", {0, 10, 0}));
    // The body must already be falling when time stops, because one at rest would keep its height
    // even if steps went on.
    Seconds(0.2);
    Time::timeScale = 0;
    const float y = b->transform()->position().y;
    const uint64_t steps = physics.stepCount();
    world.Step(30);
    EXPECT_EQ(physics.stepCount(), steps);
    EXPECT_EQ(b->transform()->position().y, y);
    Time::timeScale = 1;
    world.Step(3);
    EXPECT_LT(b->transform()->position().y, y);
}

TEST_F(RigidbodyTest, FieldsEditedWhilePlayingApplyAtTheNextStep) {
    Rigidbody* held = Body(Ball("Held", {0, 10, 0}), true);
    Rigidbody* floating = Body(Ball("Floating", {5, 10, 0}));
    floating->useGravity = false;
    Seconds(0.5);
    EXPECT_EQ(held->transform()->position().y, 10) << "kinematic: gravity does not move it";
    EXPECT_EQ(floating->transform()->position().y, 10);

    held->isKinematic = false;  // a blob let go becomes a falling ragdoll
    floating->useGravity = true;
    Seconds(0.5);
    // Falling more than 1 in half a second takes an acceleration of about 8, so the edits must
    // take hold early in that time.
    EXPECT_LT(held->transform()->position().y, 9);
    EXPECT_LT(floating->transform()->position().y, 9);
}

TEST_F(RigidbodyTest, CollidersOfChildrenMoveWithTheBodyAndPlaceItsCentreOfMass) {
    Physics::gravity = glm::vec3(0);
    GameObject* root = Object("Blob", {0, 0, 0});
    // The collider comes first and the body later, as code often adds them.
    auto* head = GameObject::Create("Head", root->transform())->AddComponent<SphereCollider>();
    head->transform()->SetLocalPosition({0, 2, 0});
    auto* feet = GameObject::Create("Feet", root->transform())->AddComponent<SphereCollider>();
    feet->radius = 1;  // eight times the volume of the head, so eight times the mass
    // Adding the body has to gather colliders that already sit on its children. No step runs
    // before the checks below, so both the attachment and the centre of mass must be current at
    // once.
    Rigidbody* body = root->AddComponent<Rigidbody>();
    EXPECT_EQ(head->attachedRigidbody(), body);
    EXPECT_EQ(feet->attachedRigidbody(), body);
    // Volume grows with the cube of the radius, so the head weighs 1 part at y = 2 and the feet 8
    // parts at y = 0: (1 * 2 + 8 * 0) / 9 = 2/9.
    EXPECT_NEAR(body->worldCenterOfMass().y, 2.0f / 9, 1e-3f);

    body->SetVelocity({1, 0, 0});
    Seconds(1);
    EXPECT_NEAR(head->transform()->position().x, 1, 1e-3f) << "the child moves with the body";
    EXPECT_NEAR(head->transform()->position().y, 2, 1e-3f);

    Destroy(body);
    world.Step();
    EXPECT_EQ(head->attachedRigidbody(), nullptr) << "without the body it is scenery again";
    RaycastHit hit;
    // The ray passes x = 1, y = 2, where the body carried the head. The feet reach up only to y =
    // 1, so a hit shows that the detached head kept its moved place.
    EXPECT_TRUE(Physics::Raycast({1, 2, -5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, head);
}

TEST_F(RigidbodyTest, JointsHoldARagdollTogether) {
    // A pelvis held in the air, a thigh on a character joint, a shin on a knee hinge; each
    // bone is a child of the one above, as in a skeleton.
    Rigidbody* pelvis = Body(Box("Pelvis", {0, 5, 0}, glm::vec3(0.4f)), true);
    // `drop` is how far the bone's joint lies below its parent's origin: 0 puts the hip at the
    // pelvis's centre, and 0.8 puts the knee at the lower end of the thigh, whose capsule runs
    // from 0 down to -0.8.
    auto limb = [](const char* name, Transform* parent, float drop) {
        GameObject* o = GameObject::Create(name, parent);
        o->transform()->SetLocalPosition({0, -drop, 0});
        auto* capsule = o->AddComponent<CapsuleCollider>();
        capsule->radius = 0.1f;
        capsule->height = 0.8f;
        capsule->center = {0, -0.4f, 0};  // it hangs from its joint at the origin
        return o->AddComponent<Rigidbody>();
    };
    Rigidbody* thigh = limb("Thigh", pelvis->transform(), 0);
    auto* hip = thigh->gameObject()->AddComponent<CharacterJoint>();
    hip->connectedBody = pelvis;
    hip->axis = {0, -1, 0};
    hip->swingAxis = {1, 0, 0};
    Rigidbody* shin = limb("Shin", thigh->transform(), 0.8f);
    auto* knee = shin->gameObject()->AddComponent<HingeJoint>();
    knee->connectedBody = thigh;
    knee->axis = {1, 0, 0};
    knee->useLimits = true;
    knee->minLimit = 0;
    knee->maxLimit = 60;

    thigh->AddForce({0, 0, 3}, ForceMode::Impulse);  // kick it about
    shin->AddForce({0, 0, -3}, ForceMode::Impulse);
    // The worst gap over all steps is kept, since a joint that came apart and snapped back would
    // look whole at the end.
    float worstHip = 0, worstKnee = 0;
    for (int i = 0; i < 150; ++i) {
        FixedSteps(1);
        glm::vec3 hipOnThigh = thigh->transform()->position();
        // The pelvis is kinematic and nobody moves it, so the hip's place is fixed at (0, 5, 0);
        // the knee's has to be worked out anew from the swinging thigh.
        worstHip = std::max(worstHip, glm::distance(hipOnThigh, glm::vec3(0, 5, 0)));
        glm::vec3 kneeOnShin = shin->transform()->position();
        glm::vec3 kneeOnThigh = thigh->transform()->TransformPoint({0, -0.8f, 0});
        worstKnee = std::max(worstKnee, glm::distance(kneeOnShin, kneeOnThigh));
        // The limits are 0 and 60 degrees, with 3 degrees of give at each end for the impact of
        // the kick.
        ASSERT_GE(knee->angle(), -3.0f) << "step " << i;
        ASSERT_LE(knee->angle(), 63.0f) << "step " << i;
    }
    EXPECT_TRUE(hip->isConnected() && knee->isConnected());
    EXPECT_LT(worstHip, 0.05f) << "the hip stays in its socket";
    EXPECT_LT(worstKnee, 0.05f) << "the knee stays together";

    auto* thighShape = thigh->GetComponent<CapsuleCollider>();
    Destroy(thigh);  // the body only: the thigh's collider joins the pelvis
    world.Step();
    FixedSteps(2);
    EXPECT_FALSE(knee->isConnected()) << "a dead connected body breaks the joint, not pins it";
    // The thigh's object is still a child of the pelvis, so its collider passes to the next body
    // up the hierarchy.
    EXPECT_EQ(thighShape->attachedRigidbody(), pelvis);
}

TEST(RigidbodyInstall, AWorldInstalledLateTakesInWhatIsAlreadyThere) {
    TestWorld w{{.boot = false}};
    GameObject* crate = GameObject::Create("Crate");
    crate->transform()->SetPosition({0, 0, 5});
    crate->AddComponent<BoxCollider>();
    crate->AddComponent<Rigidbody>()->isKinematic = true;
    PhysicsWorld::Install(w.engine());
    // No frame runs between Install and the ray, so Install itself must take in the existing
    // collider and body.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.rigidbody, crate->GetComponent<Rigidbody>());
    EXPECT_EQ(&PhysicsWorld::Install(w.engine()), PhysicsWorld::Current()) << "installed once";
}

TEST(RigidbodyDeterminism, TheSameInputsGiveTheSameSimulation) {
    auto run = [] {
        TestWorld w{{.boot = false}};
        PhysicsWorld& p = PhysicsWorld::Install(w.engine());
        GameObject::Create("Floor")->AddComponent<BoxCollider>()->size = {20, 1, 20};
        std::vector<Transform*> pile;
        for (int i = 0; i < 12; ++i) {
            GameObject* crate = GameObject::Create("Crate");
            // The shifts and the 17 degree turns make an uneven pile with many contacts: crate 5
            // starts at (0.6, 6.5, 0.3), turned by 85 degrees.
            crate->transform()->SetPosition(
                {float(i % 3) * 0.3f, 1 + float(i) * 1.1f, float(i % 2) * 0.3f});
            crate->transform()->SetRotation(Euler(0, float(i) * 17, 0));
            crate->AddComponent<BoxCollider>();
            crate->AddComponent<Rigidbody>();
            pile.push_back(crate->transform());
        }
        // The loop counts physics steps, not frames, so that both runs are sampled at the same
        // point of the simulation.
        while (p.stepCount() < 150)
            w.Step();
        std::vector<float> poses;
        for (Transform* t : pile) {
            glm::vec3 v = t->position();
            glm::quat q = t->rotation();
            poses.insert(poses.end(), {v.x, v.y, v.z, q.x, q.y, q.z, q.w});
        }
        return poses;
    };
    std::vector<float> first = run();
    // The 12 * 7 = 84 floats are compared exactly, because a tolerance would hide a small drift
    // between runs. The first world is gone before the second is built.
    EXPECT_EQ(run(), first);
}

}  // namespace
}  // namespace br
