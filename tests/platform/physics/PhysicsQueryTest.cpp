/*
 * Checks the questions asked of the physics world: rays, sphere casts, overlaps and closest
 * points. Each test places colliders at known distances, asks, and compares the hits with values
 * worked out by hand. Between them they cover layer masks, triggers, starts inside a collider, the
 * order of hits and the side a surface faces. The last one follows when a moved transform is seen
 * by a query: in a later frame, or at once after SyncTransforms.
 */
#include <functional>

#include "PhysicsFixture.h"
#include "platform/util/Rotation.h"

namespace br {
namespace {

using PhysicsQueryTest = PhysicsTest;

// Layer numbers, not masks: a query wants the bit, so kBlob becomes 1u << 8.
constexpr int kBlob = 8, kWall = 9;

TEST_F(PhysicsQueryTest, TheLaserSphereCastFindsTheNearestColliderInTheMask) {
    // Along +Z from the fighter: a wall on another layer, a trigger, then two blobs.
    Box("Wall", {0, 0, 2}, {4, 4, 0.2f})->gameObject()->SetLayer(kWall);
    auto* zone = Box("Zone", {0, 0, 3}, glm::vec3(2));
    // It shares the blobs' layer, so the mask lets it through and only the rule for triggers keeps
    // it out of the hits.
    zone->isTrigger = true;
    zone->gameObject()->SetLayer(kBlob);
    auto* near = Ball("Near blob", {0.3f, 0, 6});
    near->gameObject()->SetLayer(kBlob);
    // Only the near blob has a body, which gives the check of hit.rigidbody something to find.
    Body(near, true);
    auto* far = Ball("Far blob", {0, 0, 9});
    far->gameObject()->SetLayer(kBlob);
    // Its surface comes no closer than 1.5 to the path, far more than the cast's radius of 0.1.
    auto* aside = Ball("Blob aside", {2, 0, 4});
    aside->gameObject()->SetLayer(kBlob);

    const glm::vec3 from(0), forward(0, 0, 1);
    const uint32_t blobs = 1u << kBlob;
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast(from, 0.1f, forward, hit, 50, blobs));
    EXPECT_EQ(hit.collider, near) << "the wall is not in the mask, the trigger is ignored";
    EXPECT_EQ(hit.rigidbody, near->attachedRigidbody());
    EXPECT_EQ(hit.gameObject, near->gameObject());
    // The cast's sphere first touches the blob where its centre is 0.6 from the blob's.
    float expected = 6 - std::sqrt(0.6f * 0.6f - 0.3f * 0.3f);
    // The distance is how far the cast sphere's centre has travelled, not how far away the contact
    // is: 6 - 0.52 = 5.48.
    EXPECT_NEAR(hit.distance, expected, 2e-3f);
    // The point, by contrast, lies on the blob's surface, one radius of 0.5 from its centre.
    EXPECT_NEAR(glm::distance(hit.point, near->transform()->position()), 0.5f, 2e-3f);
    // A dot product of 1 between unit vectors means the same direction, so the normal must point
    // from the blob's centre through the point hit.
    EXPECT_NEAR(glm::dot(hit.normal, glm::normalize(hit.point - glm::vec3(0.3f, 0, 6))), 1, 1e-3f);

    // With the wall's layer let in, its face at z = 1.9 comes first. The trigger still does not
    // count.
    ASSERT_TRUE(Physics::SphereCast(from, 0.1f, forward, hit, 50, Physics::AllLayers));
    EXPECT_EQ(hit.collider->gameObject()->name, "Wall");
    // Asked to include triggers, the cast stops at the zone, whose front at z = 2 lies before both
    // blobs.
    ASSERT_TRUE(
        Physics::SphereCast(from, 0.1f, forward, hit, 50, blobs, QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider, zone);
    // The first blob needs a travel of 5.48, so a reach of 4 ends before it.
    EXPECT_FALSE(Physics::SphereCast(from, 0.1f, forward, hit, 4, blobs)) << "out of reach";

    auto all = Physics::SphereCastAll(from, 0.1f, forward, 50, blobs);
    ASSERT_EQ(all.size(), 2u) << "the blob aside is missed";
    EXPECT_EQ(all[0].collider, near);
    EXPECT_EQ(all[1].collider, far);
    // This blob lies dead ahead, so the spheres meet when their centres are 0.5 + 0.1 = 0.6 apart.
    EXPECT_NEAR(all[1].distance, 9 - 0.6f, 2e-3f);
}

TEST_F(PhysicsQueryTest, ARayFromInsideAColliderLeavesItAndSphereCastsReportItAtDistanceZero) {
    struct Case {
        const char* name;
        std::function<Collider*()> make;  // centred on the origin
        // Whether a cast that starts inside counts as touching it. False for the one shape that is
        // only a surface.
        bool solid;
    };
    const Case cases[] = {
        {"box",
         [] {
             return Box("Inside", {0, 0, 0});
         },
         true},
        {"sphere",
         [] {
             return Ball("Inside", {0, 0, 0});
         },
         true},
        {"capsule",
         [] {
             auto* c = Object("Inside", {0, 0, 0})->AddComponent<CapsuleCollider>();
             c->direction = CapsuleDirection::X;
             return c;
         },
         true},
        {"convex mesh",
         [] {
             auto* m = Object("Inside", {0, 0, 0})->AddComponent<MeshCollider>();
             m->shape = MeshShape::Cube;
             m->convex = true;
             return m;
         },
         true},
        // A closed mesh is a surface facing out: seen from inside, there is nothing to hit.
        {"closed mesh",
         [] {
             auto* m = Object("Inside", {0, 0, 0})->AddComponent<MeshCollider>();
             m->shape = MeshShape::Cube;
             return m;
         },
         false},
    };
    // Its front face is at z = 4.5, the distance expected of rays from the origin. It stays for
    // all cases.
    Box("Beyond", {0, 0, 5});
    for (const Case& c : cases) {
        Collider* inside = c.make();
        // Starts a new frame, so that the queries see this case's collider and no longer the last
        // one.
        world.Step();
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit)) << c.name;
        EXPECT_EQ(hit.collider->gameObject()->name, "Beyond") << c.name;
        EXPECT_NEAR(hit.distance, 4.5f, 1e-3f) << c.name;
        auto all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
        EXPECT_EQ(all.size(), 1u) << c.name << ": the collider it starts in is never reported";

        // The shapes all reach back to z = -0.5, so a ray from -3 travels 2.5.
        ASSERT_TRUE(Physics::Raycast({0, 0, -3}, {0, 0, 1}, hit)) << c.name;
        EXPECT_EQ(hit.collider, inside) << c.name << ": from outside it is hit";
        EXPECT_NEAR(hit.distance, 2.5f, 0.011f) << c.name;

        auto cast = Physics::SphereCastAll({0, 0, 0}, 0.1f, {0, 0, 1}, 10);
        ASSERT_FALSE(cast.empty()) << c.name;
        if (c.solid) {
            // A sphere that already overlaps at the start has travelled nowhere, so there is no
            // surface normal to take; the one reported points back against the cast.
            EXPECT_EQ(cast[0].collider, inside) << c.name;
            EXPECT_EQ(cast[0].distance, 0) << c.name;
            EXPECT_EQ(cast[0].normal, glm::vec3(0, 0, -1)) << c.name;
            EXPECT_EQ(cast.size(), 2u) << c.name;
        } else {
            EXPECT_EQ(cast.size(), 1u) << c.name << ": its far wall faces away from the cast";
        }
        // Hits come sorted by distance, so the box beyond is last whether or not the inner
        // collider was reported.
        EXPECT_EQ(cast.back().collider->gameObject()->name, "Beyond") << c.name;
        // Frees the origin for the next shape.
        DestroyImmediate(inside->gameObject());
    }
}

TEST_F(PhysicsQueryTest, HitsTellTheColliderBodyTriangleAndAreSortedByDistance) {
    GameObject* blob = Object("Blob", {0, 0, 10});
    Rigidbody* body = blob->AddComponent<Rigidbody>();
    // The body sits on the parent alone; both child colliders must report it as theirs.
    body->isKinematic = true;
    auto* belly = GameObject::Create("Belly", blob->transform())->AddComponent<SphereCollider>();
    auto* head = GameObject::Create("Head", blob->transform())->AddComponent<BoxCollider>();
    // Three nearer than the parent at z = 10, so the head is at 7 with its front at 6.5, before
    // the belly's front at 9.5. It was made after the belly, so creation order would give the
    // wrong result.
    head->transform()->SetLocalPosition({0, 0, -3});
    auto* ground = Object("Ground", {0, 0, 4})->AddComponent<MeshCollider>();
    ground->shape = MeshShape::Quad;  // faces -Z, towards the ray
    // Widens the quad about the ray, which passes through its middle.
    ground->transform()->SetLocalScale(glm::vec3(2));

    auto hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider, ground);
    EXPECT_EQ(hits[0].rigidbody, nullptr);
    // Which of the quad's triangles is hit is left open, as the ray goes through the middle; it
    // need only be a real index.
    EXPECT_GE(hits[0].triangleIndex, 0);
    EXPECT_NEAR(hits[0].distance, 4, 1e-4f);
    EXPECT_NEAR(hits[0].normal.z, -1, 1e-4f);
    EXPECT_EQ(hits[1].collider, head) << "children of one body are told apart";
    EXPECT_EQ(hits[1].rigidbody, body);
    EXPECT_EQ(hits[1].gameObject->name, "Head");
    EXPECT_NEAR(hits[1].distance, 6.5f, 1e-3f);
    EXPECT_NEAR(glm::distance(hits[1].point, glm::vec3(0, 0, 6.5f)), 0, 1e-3f);
    EXPECT_EQ(hits[2].collider, belly);
    EXPECT_NEAR(hits[2].distance, 9.5f, 1e-3f);

    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 20}, {0, 0, -1}, hit, 20, 1u << 1))
        << "no collider on that layer";
    ASSERT_TRUE(Physics::Raycast({0, 0, 20}, {0, 0, -1}, hit));
    // From the far side the belly's back at z = 10.5 comes before the head.
    EXPECT_EQ(hit.collider, belly);
    EXPECT_TRUE(Physics::Raycast({0, 0, 3}, {0, 0, 1}, hit, 2)) << "the quad's front";
    // The reach of 2 does cross the quad at z = 4, so only the side it faces explains the miss.
    EXPECT_FALSE(Physics::Raycast({0, 0, 5}, {0, 0, -1}, hit, 2)) << "its back lets rays through";
}

TEST_F(PhysicsQueryTest, OverlapsHonourMasksAndTriggersAndClosestPointsAreExact) {
    auto* box = Box("Box", {0, 0, 0}, {2, 2, 2});
    box->transform()->SetRotation(Euler(0, 45, 0));
    auto* ball = Ball("Ball", {3, 0, 0});
    ball->gameObject()->SetLayer(kBlob);
    auto* zone = Box("Zone", {0, 3, 0});
    zone->isTrigger = true;

    // The box's corner lies at 1.41 and the ball's surface at 2.5, both within 1.2 of x = 1.5. The
    // zone is out of reach as well as being a trigger.
    auto found = Physics::OverlapSphere({1.5f, 0, 0}, 1.2f);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], box);
    EXPECT_EQ(found[1], ball);
    EXPECT_EQ(Physics::OverlapSphere({1.5f, 0, 0}, 1.2f, 1u << kBlob).size(), 1u);
    // The point is the zone's own centre, so nothing but the rule for triggers can make this
    // false.
    EXPECT_FALSE(Physics::CheckSphere({0, 3, 0}, 0.1f)) << "triggers are ignored by default";
    EXPECT_TRUE(Physics::CheckSphere({0, 3, 0}, 0.1f, Physics::AllLayers,
                                     QueryTriggerInteraction::Collide));
    EXPECT_FALSE(Physics::CheckSphere({0, 10, 0}, 1));

    struct Case {
        const Collider* collider;
        glm::vec3 point, closest;
    };
    const float corner = std::sqrt(2.0f);  // the turned box reaches this far along X
    // The turn is about Y, so the box's top stays at y = 1 while its reach along X grows to 1.41.
    // For the ball, a point 4 above its centre comes back to 0.5, the radius.
    const Case cases[] = {
        {box, {5, 0, 0}, {corner, 0, 0}},        {box, {0, 5, 0}, {0, 1, 0}},
        {box, {0.2f, 0.1f, 0}, {0.2f, 0.1f, 0}},  // inside: the point itself
        {ball, {3, 4, 0}, {3, 0.5f, 0}},         {ball, {3.1f, 0, 0}, {3.1f, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(glm::distance(Physics::ClosestPoint(c.point, *c.collider), c.closest), 0, 1e-5f)
            << c.collider->gameObject()->name << " from " << c.point.x << "," << c.point.y;
}

TEST_F(PhysicsQueryTest, QueriesSeeObjectsWhereTheirTransformsAreNow) {
    auto* crate = Box("Crate", {0, 0, 5});
    world.Step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    crate->transform()->SetPosition({0, 0, 8});
    world.Step();  // the next frame's first query catches up
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // The crate's front is half a unit before its centre, so 8 gives 7.5, and 3 gives 2.5 below.
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
    crate->transform()->SetPosition({0, 0, 3});
    Physics::SyncTransforms();  // within the same frame, on request
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
    // Takes effect on the next query without a frame or a sync, unlike a move of the transform.
    crate->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit)) << "a switched-off collider is gone";
}

}  // namespace
}  // namespace br
