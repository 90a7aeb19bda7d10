#pragma once
// A ball-and-socket joint with limits, for the limbs of a ragdoll: the connected part twists
// about `axis` by at most twistLimit either way, and swings away from it by at most
// swing1Limit about `swingAxis` and swing2Limit about the axis square to both. Degrees.

#include "platform/physics/Joint.h"

namespace br {

class CharacterJoint final : public Joint {
    BR_TYPE(CharacterJoint)

public:
    glm::vec3 swingAxis{0, 1, 0};
    float twistLimit = 20;
    float swing1Limit = 40;
    float swing2Limit = 40;

protected:
    std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& a, btRigidBody* b,
                                                        const btTransform& frameA,
                                                        const btTransform& frameB) const override;
    glm::vec3 secondaryAxis() const override { return swingAxis; }
};

}  // namespace br
