/*
 * Enrols joints in the physics scene when enabled and withdraws them when disabled or destroyed;
 * the state held for the scene decides whether there is anything to withdraw or query.
 */
#include "platform/physics/Joint.h"

#include "platform/object/Register.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/internal/PhysicsScene.h"

namespace br {

// After bodies and colliders, so that a joint waking with them finds them in the world.
BR_REGISTER_COMPONENT(Joint, .executionOrder = -999,
                      .fields = FieldTable::Of<Joint>()
                                    .Optional("connectedBody", &Joint::connectedBody)
                                    .Add("anchor", &Joint::anchor)
                                    .Add("axis", &Joint::axis)
                                    .Add("enableCollision", &Joint::enableCollision))

Joint::Joint() = default;

// The derived part is already destroyed here, so RemoveJoint must not rely on CreateConstraint or
// an overridden secondaryAxis.
Joint::~Joint() {
    if (state_)
        if (PhysicsWorld* world = PhysicsWorld::Current()) world->scene().RemoveJoint(*this);
}

void Joint::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Current())
        world->scene().AddJoint(*this);
    else
        PhysicsWorld::ReportMissing();
}

void Joint::OnDisable() {
    // Without state there is nothing to remove, as when OnEnable found no world.
    if (state_)
        if (PhysicsWorld* world = PhysicsWorld::Current()) world->scene().RemoveJoint(*this);
}

bool Joint::isConnected() const {
    // State alone is not enough: it can exist while its constraint is still null.
    return state_ && state_->constraint;
}

glm::vec3 Joint::secondaryAxis() const {
    return glm::vec3(0, 1, 0);
}

btTypedConstraint* Joint::constraint() const {
    return state_ ? state_->constraint.get() : nullptr;
}

}  // namespace br
