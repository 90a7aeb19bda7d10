/*
 * The component side of a simulated body. Enabling it adds it to the PhysicsScene, and disabling
 * or destroying it takes it out; without state_ there is no body to act on. Most calls go through
 * Ready(), which applies the current fields and returns the Bullet body or null. On null, getters
 * fall back to zero or the transform's pose, and setters do nothing. MovePosition and MoveRotation
 * skip that path and only leave a target in state_. Forces and velocity changes are dropped for a
 * kinematic body.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/internal/PhysicsScene.h"

namespace br {

BR_REGISTER_COMPONENT(Rigidbody, .executionOrder = -1000,
                      .fields = FieldTable::Of<Rigidbody>()
                                    .Add("mass", &Rigidbody::mass)
                                    .Add("drag", &Rigidbody::drag)
                                    .Add("angularDrag", &Rigidbody::angularDrag)
                                    .Add("useGravity", &Rigidbody::useGravity)
                                    .Add("isKinematic", &Rigidbody::isKinematic)
                                    .Add("constraints", &Rigidbody::constraints))

Rigidbody::Rigidbody() = default;

// Covers a component destroyed while still in the scene. The world may have gone first, hence the
// second check.
Rigidbody::~Rigidbody() {
    if (state_)
        if (PhysicsWorld* world = PhysicsWorld::Current()) world->scene().RemoveBody(*this);
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Current())
        world->scene().AddBody(*this);
    else
        PhysicsWorld::ReportMissing();
}

void Rigidbody::OnDisable() {
    if (state_)
        if (PhysicsWorld* world = PhysicsWorld::Current()) world->scene().RemoveBody(*this);
}

// Callers must call this before they read state_: a non-null result proves state_ exists, and a
// field such as isKinematic edited a moment ago has been applied by then. The const_cast lets
// const getters do the same.
btRigidBody* Rigidbody::Ready() const {
    PhysicsWorld* world = PhysicsWorld::Current();
    if (!state_ || !world) return nullptr;
    world->scene().ApplyBody(*const_cast<Rigidbody*>(this));
    return state_->body.get();
}

glm::vec3 Rigidbody::velocity() const {
    btRigidBody* b = Ready();
    return b ? ToGlm(b->getLinearVelocity()) : glm::vec3(0);
}

void Rigidbody::SetVelocity(glm::vec3 v) {
    btRigidBody* b = Ready();
    if (!b || state_->kinematic) return;
    // The linear factor is a multiplier per axis, so an axis at 0 stays still: (3, 4, 5) with
    // factor (1, 0, 1) becomes (3, 0, 5).
    b->setLinearVelocity(ToBt(v) * b->getLinearFactor());
    // Setting a velocity does not wake a sleeping Bullet body, so without this it would stay where
    // it is.
    b->activate(true);
}

glm::vec3 Rigidbody::angularVelocity() const {
    btRigidBody* b = Ready();
    return b ? ToGlm(b->getAngularVelocity()) : glm::vec3(0);
}

void Rigidbody::SetAngularVelocity(glm::vec3 w) {
    btRigidBody* b = Ready();
    if (!b || state_->kinematic) return;
    b->setAngularVelocity(ToBt(w) * b->getAngularFactor());
    b->activate(true);
}

glm::vec3 Rigidbody::GetPointVelocity(glm::vec3 worldPoint) const {
    btRigidBody* b = Ready();
    if (!b) return glm::vec3(0);
    // Bullet wants the offset from the centre of mass, in world axes. For a body turning at 2
    // rad/s about Y, a point 1 m along X adds 2 m/s along -Z.
    return ToGlm(b->getVelocityInLocalPoint(ToBt(worldPoint) - b->getCenterOfMassPosition()));
}

glm::vec3 Rigidbody::position() const {
    btRigidBody* b = Ready();
    if (!b) return transform()->position();
    // Bullet's pose sits at the centre of mass, and `principal` is that frame seen from the
    // object, so its inverse leads back to the object's origin. With the centre of mass 1 above
    // the origin and no rotation, a Bullet pose at y 5 gives y 4.
    return ToGlm((b->getWorldTransform() * state_->principal.inverse()).getOrigin());
}

glm::quat Rigidbody::rotation() const {
    btRigidBody* b = Ready();
    if (!b) return transform()->rotation();
    return ToGlm((b->getWorldTransform() * state_->principal.inverse()).getRotation());
}

glm::vec3 Rigidbody::worldCenterOfMass() const {
    btRigidBody* b = Ready();
    return b ? ToGlm(b->getCenterOfMassPosition()) : transform()->position();
}

void Rigidbody::MovePosition(glm::vec3 p) {
    // A later call before the step replaces the target, and a call made outside the world is lost.
    if (state_) state_->movePosition = p;
}

void Rigidbody::MoveRotation(glm::quat r) {
    if (state_) state_->moveRotation = glm::normalize(r);
}

void Rigidbody::AddForce(glm::vec3 force, ForceMode mode) {
    btRigidBody* b = Ready();
    if (!b || state_->kinematic) return;
    btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            b->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Bullet divides by the mass again: 3 m/s² on 2 kg is applied as 6 N.
            b->applyCentralForce(f * btScalar(state_->mass));
            break;
        case ForceMode::Impulse:
            b->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            // This writes the velocity directly, so the factor has to be applied here; Bullet's
            // force and impulse calls apply it themselves.
            b->setLinearVelocity(b->getLinearVelocity() + f * b->getLinearFactor());
            break;
    }
    b->activate(true);
}

void Rigidbody::AddTorque(glm::vec3 torque, ForceMode mode) {
    btRigidBody* b = Ready();
    if (!b || state_->kinematic) return;
    btVector3 t = ToBt(torque);
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
        // Angular acceleration asked for: scale by the inertia, in the body's own axes.
        const btMatrix3x3& basis = b->getWorldTransform().getBasis();
        btVector3 inv = b->getInvInertiaDiagLocal();
        btVector3 local = basis.transpose() * t;
        // The inertia is held as inverses, so dividing multiplies by it: 3 rad/s² with an inverse
        // of 0.5 needs a torque of 6. An inverse of 0 means the axis cannot turn, and it gets 0
        // instead of a division by zero.
        for (int i = 0; i < 3; ++i)
            local[i] = inv[i] > 0 ? local[i] / inv[i] : 0;
        t = basis * local;
    }
    switch (mode) {
        // After the scaling above, t is a plain torque or angular impulse, so the mass-free modes
        // can share these calls.
        case ForceMode::Force:
        case ForceMode::Acceleration:
            b->applyTorque(t);
            break;
        case ForceMode::Impulse:
        case ForceMode::VelocityChange:
            b->applyTorqueImpulse(t);
            break;
    }
    b->activate(true);
}

void Rigidbody::AddForceAtPosition(glm::vec3 force, glm::vec3 position, ForceMode mode) {
    btRigidBody* b = Ready();
    if (!b || state_->kinematic) return;
    btVector3 f = ToBt(force);
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange)
        f *= btScalar(state_->mass);
    // The lever arm that turns the push into spin: 10 N along Z applied 2 m along X from the
    // centre gives a torque of -20 about Y.
    btVector3 at = ToBt(position) - b->getCenterOfMassPosition();
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        b->applyForce(f, at);
    else
        b->applyImpulse(f, at);
    b->activate(true);
}

void Rigidbody::AddExplosionForce(float explosionForce, glm::vec3 explosionPosition,
                                  float explosionRadius, float upwardsModifier, ForceMode mode) {
    if (!Ready() || state_->kinematic) return;
    glm::vec3 center = worldCenterOfMass();
    float distance = glm::distance(center, explosionPosition);
    if (explosionRadius > 0 && distance >= explosionRadius) return;
    // With force 100 and radius 10, a centre 4 away gets 0.6 of it, 60. The distance is to the
    // real explosion point; the lowered one below only tilts the direction, so upwardsModifier
    // does not weaken the push.
    float falloff = explosionRadius > 0 ? 1 - distance / explosionRadius : 1;
    glm::vec3 from = explosionPosition - glm::vec3(0, upwardsModifier, 0);
    glm::vec3 away = center - from;
    float length = glm::length(away);
    // A centre right on the push's origin has no direction away from it, so it goes straight up
    // instead of dividing by zero.
    glm::vec3 direction = length > 1e-6f ? away / length : glm::vec3(0, 1, 0);
    AddForce(direction * (explosionForce * falloff), mode);
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* b = Ready();
    return b && b->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
    if (btRigidBody* b = Ready(); b && !state_->kinematic) b->activate(true);
}

void Rigidbody::Sleep() {
    btRigidBody* b = Ready();
    if (!b || state_->kinematic) return;
    // Cleared before sleeping, so that the body does not take up its old motion when something
    // wakes it.
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->setActivationState(ISLAND_SLEEPING);
}

}  // namespace br
