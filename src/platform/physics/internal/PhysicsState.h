#pragma once
// What the physics world keeps for each collider, body and joint while it is in the world.
// Components hold their state through a pointer to these records, so no Bullet header reaches
// the public ones.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/internal/BulletMath.h"

namespace br {

class Joint;

// The user pointer of every Bullet object we make: whom it stands for, and what pairing needs
// to know without a look-up.
struct ObjectTag {
    Collider* collider = nullptr;  // the collider of an object of its own; null for a compound
    Rigidbody* body = nullptr;     // the body it moves with, if any
    uint32_t layerBits = 0;        // the layers of the colliders in it
    bool trigger = false;
    bool dynamic = false;  // moved by the simulation
};

inline const ObjectTag* TagOf(const btCollisionObject* o) {
    return o ? static_cast<const ObjectTag*>(o->getUserPointer()) : nullptr;
}

struct ColliderState {
    std::unique_ptr<btCollisionShape> shape;
    // An object of its own: static colliders, triggers, and meshes that cannot join a
    // compound. Null when the collider is a child of its body's compound.
    std::unique_ptr<btRigidBody> object;
    ObjectTag tag;
    Rigidbody* body = nullptr;
    uint32_t session = 0;  // bumped at every join, so stale events can tell

    // What the shape and pose were built from, to notice edits.
    Collider::ShapeKey key{};
    glm::vec3 scale{1};
    bool trigger = false;
    int layer = 0;
    glm::mat4 matrix{0};     // the transform's matrix last applied
    uint64_t seenWorld = 0;  // the transform's world version at the last full sync; 0: never
    btTransform bodyLocal;   // pose in the body's transform frame (compound children)
};

struct BodyState {
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    ObjectTag tag;
    std::vector<Collider*> colliders;  // every collider moving with it, in join order
    btTransform principal;             // the body's frame (centre of mass) in the transform's
    uint32_t revision = 0;             // bumped when `principal` moves, for joints
    bool massDirty = true;
    bool inWorld = false;

    // Settings as last applied.
    float mass = -1, drag = -1, angularDrag = -1, dragStep = -1;
    bool kinematic = false;
    glm::vec3 gravity{NAN};
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    bool constraintsApplied = false;
    bool warnedMass = false;

    glm::mat4 matrix{0};   // the transform's matrix after the last sync or write-back
    btTransform lastPose;  // the pose last written to the transform
    bool written = false;  // during a write-back: this step moved its transform
    std::optional<glm::vec3> movePosition;
    std::optional<glm::quat> moveRotation;
    glm::vec3 stepLinear{0}, stepAngular{0};  // velocities as the step began
};

struct JointState {
    std::unique_ptr<btTypedConstraint> constraint;
    Rigidbody* a = nullptr;
    Rigidbody* b = nullptr;
    uint32_t revisionA = 0, revisionB = 0;
    // The joint's frame in each body's transform frame (b's: the world when there is no b),
    // taken when it first connected these two bodies.
    btTransform localA, localB;
    bool warned = false;
};

}  // namespace br
