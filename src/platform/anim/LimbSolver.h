#pragma once
// The analytic two-bone solve the Animator's IK pass runs on a limb (upper arm, forearm, hand;
// thigh, shin, foot): the middle joint bends until the chain spans the distance to the target,
// in the plane the limb already bends in, then the upper bone turns the chain onto the target.
// A target out of reach leaves the limb straight and pointing at it.

#include <glm/glm.hpp>

namespace br {

class Transform;

// `bendHint`: the axis to bend around when the limb is straight and has no plane of its own.
void SolveTwoBone(Transform& upper, Transform& lower, Transform& end, glm::vec3 target,
                  glm::vec3 bendHint);

}  // namespace br
