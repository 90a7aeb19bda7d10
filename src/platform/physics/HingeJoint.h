#pragma once
// A hinge turning about `axis` (a knee, an elbow, a door). With useLimits the angle stays
// between minLimit and maxLimit degrees of the pose the joint was made in, positive as a
// positive rotation about the axis turns.

#include "platform/physics/Joint.h"

namespace br {

class HingeJoint final : public Joint {
    BR_TYPE(HingeJoint)

public:
    bool useLimits = false;
    float minLimit = -90;
    float maxLimit = 90;

    // The hinge's angle from the pose it was made in, in degrees; 0 while not connected.
    float angle() const;

protected:
    std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& a, btRigidBody* b,
                                                        const btTransform& frameA,
                                                        const btTransform& frameB) const override;
};

}  // namespace br
