/*
 * Builds a Bullet hinge from the joint's frames and reads its angle back. Degrees are used on the
 * component's side and radians on Bullet's, so both directions convert.
 */
#include "platform/physics/HingeJoint.h"

#include "platform/object/Register.h"
#include "platform/physics/internal/BulletMath.h"
#include "platform/util/Mathf.h"

namespace br {

BR_REGISTER_COMPONENT(HingeJoint, .executionOrder = -999,
                      .fields = FieldTable::Of<HingeJoint>()
                                    .Inherit<Joint>()
                                    .Add("useLimits", &HingeJoint::useLimits)
                                    .Add("minLimit", &HingeJoint::minLimit)
                                    .Add("maxLimit", &HingeJoint::maxLimit))

std::unique_ptr<btTypedConstraint> HingeJoint::CreateConstraint(btRigidBody& a, btRigidBody* b,
                                                                const btTransform& frameA,
                                                                const btTransform& frameB) const {
    // Bullet's hinge turns about the frame's Z axis: turn our frame so Z runs along `axis`.
    const btTransform zAlongX(btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI));
    // A quarter turn about Y carries Z onto X. Multiplying on the right turns the frame about its
    // own origin, so the anchor stays put.
    auto joint = b ? std::make_unique<btHingeConstraint>(a, *b, frameA * zAlongX, frameB * zAlongX)
                   : std::make_unique<btHingeConstraint>(a, frameA * zAlongX);
    // Limits given the wrong way round are put in order: 45 and -10 become -10 to 45.
    if (useLimits)
        joint->setLimit(btScalar(std::min(minLimit, maxLimit) * Mathf::Deg2Rad),
                        btScalar(std::max(minLimit, maxLimit) * Mathf::Deg2Rad));
    return joint;
}

float HingeJoint::angle() const {
    // The cast holds because CreateConstraint makes nothing but hinges; a null constraint stays
    // null.
    auto* hinge = static_cast<btHingeConstraint*>(constraint());
    return hinge ? float(hinge->getHingeAngle()) * Mathf::Rad2Deg : 0;
}

}  // namespace br
