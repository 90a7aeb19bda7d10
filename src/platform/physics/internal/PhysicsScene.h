#pragma once
// The Bullet world behind PhysicsWorld, and the one place that keeps it in step with the
// scene. Components join and leave through it; each step it
//   1. brings bodies up to date with their fields and transforms (teleports, kinematic moves),
//   2. brings colliders up to date (edited shapes, moved scenery, layers),
//   3. recomputes the mass of bodies whose colliders changed, and connects waiting joints,
//   4. steps Bullet once by exactly the engine's fixed step (triggers' contacts found anew),
//   5. writes dynamic bodies' poses back to their transforms, parents before children,
//   6. hands the contacts to the ContactTracker, which calls the trigger and collision hooks.
// Queries bring things up to date (steps 1 to 3) once per frame and per step.
//
// Sections of PhysicsScene.cpp: world set-up and Bullet's callbacks; membership; stepping.
// PhysicsSceneSync.cpp: syncing from fields and transforms, mass, joints, writing back.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/PhysicsDebugLine.h"
#include "platform/physics/internal/BulletMath.h"
#include "platform/physics/internal/ContactTracker.h"
#include "platform/physics/internal/PhysicsState.h"
#include "platform/physics/internal/QueryTree.h"

namespace br {

class Collider;
class Joint;
class Rigidbody;

class PhysicsScene final {
public:
    PhysicsScene();
    ~PhysicsScene();
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void AddJoint(Joint& joint);
    void RemoveJoint(Joint& joint);

    void Step(float dt);
    // Steps 1 to 3 of the list above; a step also applies MovePosition/MoveRotation.
    void Sync(bool forStep);
    // Sync, unless nothing can have moved since the last one this frame and step, and the
    // query tree brought up to date.
    void SyncForQuery();
    const QueryTree& queryTree() const { return queryTree_; }
    // Fields of one body applied now, for calls that act on it between steps.
    void ApplyBody(Rigidbody& body);

    btDiscreteDynamicsWorld& world() { return *world_; }
    uint64_t stepCount() const { return steps_; }
    const std::vector<Collider*>& colliders() const { return colliders_; }
    void CollectDebugLines(std::vector<PhysicsDebugLine>& out);

    // The collider a Bullet object (and, for a compound, its child) stands for.
    static Collider* ColliderOf(const btCollisionObject* object, int childIndex);
    static Collider* ColliderOf(const btCollisionObjectWrapper* wrapper);
    static bool LayersMeet(uint32_t layerBits0, uint32_t layerBits1);

private:
    class PairFilter;
    static bool CompoundChildrenMeet(const btCollisionShape* a, const btCollisionShape* b);
    static bool OnContactAdded(btManifoldPoint& point, const btCollisionObjectWrapper* w0,
                               int part0, int index0, const btCollisionObjectWrapper* w1, int part1,
                               int index1);

    // Membership.
    Rigidbody* BodyAbove(const Collider& collider) const;
    void Attach(Collider& collider, Rigidbody* body);
    void Detach(Collider& collider);
    void Rebuild(Collider& collider);
    void Disconnect(Joint& joint);

    // Syncing (PhysicsSceneSync.cpp).
    void SyncBody(Rigidbody& body, bool forStep);
    void ApplySettings(Rigidbody& body);
    void SwitchKinematic(Rigidbody& body, bool kinematic);
    void SyncCollider(Collider& collider);
    void SyncJoint(Joint& joint);
    void RebuildMass(Rigidbody& body);
    void UpdateLayerBits(Rigidbody& body);
    void PlaceBody(Rigidbody& body, bool teleport);
    void WakeBodiesIn(const btVector3& aabbMin, const btVector3& aabbMax);
    void WriteBack();
    void ForgetTriggerContacts();
    // Every object joins and leaves Bullet's world through these, so queries know.
    void AddToWorld(btRigidBody& object);
    void RemoveFromWorld(btRigidBody& object);
    btTransform ShapeWorldPose(const Collider& collider) const;
    btTransform BodyLocalPose(const Collider& collider, const Rigidbody& body) const;

    std::unique_ptr<PairFilter> filter_;  // outlives the world that points at it
    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    ContactTracker contacts_;
    QueryTree queryTree_;

    // In join order, which keeps every pass over them the same from run to run.
    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    std::vector<Joint*> joints_;

    std::vector<std::pair<int, Rigidbody*>> writeOrder_;  // reused by WriteBack

    uint64_t steps_ = 0;
    uint64_t matrixVersion_ = 0;
    uint32_t sessions_ = 0;
    float lastStep_ = 0.02f;
    uint64_t membership_ = 0;
    bool treeStale_ = true;
    bool querySynced_ = false;
    uint64_t querySyncFrame_ = ~0ull;
};

}  // namespace br
