/*
 * Builds a Bullet cone-twist constraint from two ready-made frames and the three limits. swingAxis
 * is not read here: it reaches the frames through secondaryAxis.
 */
#include "platform/physics/CharacterJoint.h"

#include "platform/object/Register.h"
#include "platform/physics/internal/BulletMath.h"
#include "platform/util/Mathf.h"

namespace br {

BR_REGISTER_COMPONENT(CharacterJoint, .executionOrder = -999,
                      .fields = FieldTable::Of<CharacterJoint>()
                                    .Inherit<Joint>()
                                    .Add("swingAxis", &CharacterJoint::swingAxis)
                                    .Add("twistLimit", &CharacterJoint::twistLimit)
                                    .Add("swing1Limit", &CharacterJoint::swing1Limit)
                                    .Add("swing2Limit", &CharacterJoint::swing2Limit))

std::unique_ptr<btTypedConstraint> CharacterJoint::CreateConstraint(
    btRigidBody& a, btRigidBody* b, const btTransform& frameA, const btTransform& frameB) const {
    // Bullet's cone twists about the frame's X axis and swings about Z (span 1) and Y (span 2).
    auto joint = b ? std::make_unique<btConeTwistConstraint>(a, *b, frameA, frameB)
                   : std::make_unique<btConeTwistConstraint>(a, frameA);
    // A limit is the reach to either side, so its sign is dropped: -40 and 40 both give about
    // 0.698 radians.
    auto limit = [](float degrees) { return btScalar(std::abs(degrees) * Mathf::Deg2Rad); };
    // Bullet's order is swing span 1, swing span 2, then twist.
    joint->setLimit(limit(swing1Limit), limit(swing2Limit), limit(twistLimit));
    return joint;
}

}  // namespace br
