#pragma once
// Makes an object move by physics: gravity, forces, contacts and joints move it, and after each
// physics step its transform takes the body's pose. The colliders on its object and on
// children without a Rigidbody of their own make up its shape; its mass spreads over them by
// volume, which places the centre of mass.
//
// A kinematic body is moved by its transform (or MovePosition/MoveRotation) and pushes dynamic
// bodies out of its way as if it were infinitely heavy; forces do not move it. Moving a dynamic
// body's transform teleports it, keeping its velocity.
//
// Fields are read again at every physics step, so switching isKinematic or useGravity while
// playing takes effect at once for the next step; the calls below apply them first.

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "platform/object/Component.h"

class btRigidBody;

namespace br {

struct BodyState;

enum class ForceMode {
    Force,           // newtons, over the step: mass matters
    Acceleration,    // m/s², over the step: mass does not matter
    Impulse,         // N·s at once: mass matters
    VelocityChange,  // m/s at once: mass does not matter
};

// Axes frozen by the simulation, as bits (content gives the number, e.g. 112 for rotation).
enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return RigidbodyConstraints(uint32_t(a) | uint32_t(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (uint32_t(set) & uint32_t(flag)) == uint32_t(flag);
}

class Rigidbody final : public Component {
    BR_TYPE(Rigidbody)

public:
    float mass = 1;  // kilograms, above 0
    float drag = 0;  // each step divides the velocity by (1 + drag * dt)
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    Rigidbody();
    ~Rigidbody() override;

    // Velocities in world space; radians per second for the angular one. A kinematic body's
    // are those its last move gave it.
    glm::vec3 velocity() const;
    void SetVelocity(glm::vec3 v);
    glm::vec3 angularVelocity() const;
    void SetAngularVelocity(glm::vec3 w);
    glm::vec3 GetPointVelocity(glm::vec3 worldPoint) const;

    // The body's pose as the simulation holds it, and its centre of mass in the world.
    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 worldCenterOfMass() const;

    // Where the body goes at the next physics step: a kinematic body moves there with the
    // velocity that takes, so it carries what it touches; a dynamic one is placed there.
    void MovePosition(glm::vec3 position);
    void MoveRotation(glm::quat rotation);

    void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(glm::vec3 force, glm::vec3 position, ForceMode mode = ForceMode::Force);
    // A push away from `explosionPosition` through the centre of mass, of `explosionForce`
    // scaled down linearly to nothing at `explosionRadius` (a radius of 0 pushes with the full
    // force at any distance). `upwardsModifier` lowers the point the push seems to come from,
    // which lifts what it throws.
    void AddExplosionForce(float explosionForce, glm::vec3 explosionPosition, float explosionRadius,
                           float upwardsModifier = 0, ForceMode mode = ForceMode::Force);

    // A body at rest for a while sleeps until something touches or pushes it.
    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsScene;
    friend class ContactTracker;
    friend class Collider;
    friend class QueryTree;

    // The simulated body with this component's settings applied; null while not in the world.
    btRigidBody* Ready() const;

    std::unique_ptr<BodyState> state_;
};

}  // namespace br
