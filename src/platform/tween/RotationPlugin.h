#pragma once
// A turn of a rotation given as Euler angles in degrees, in one of the rotate modes: the
// shortest way, literally through the angles (so a turn may go past 360), or as an amount
// added about world or local axes. A LookAt tween is the shortest turn to a rotation worked
// out when the tween starts.

#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/tween/TweenOptions.h"
#include "platform/tween/TweenPlugin.h"

namespace br {

class RotationPlugin final : public TweenPlugin {
public:
    RotationPlugin(std::function<glm::quat()> getter, std::function<void(glm::quat)> setter,
                   glm::vec3 endEuler, RotateMode mode);
    // The end rotation is asked for at the start, from the state of the world then.
    RotationPlugin(std::function<glm::quat()> getter, std::function<void(glm::quat)> setter,
                   std::function<glm::quat()> endAtStart);

    float Start(bool relative) override;
    void Apply(float t, int increments, bool snapping) override;

private:
    std::function<glm::quat()> getter_;
    std::function<void(glm::quat)> setter_;
    std::function<glm::quat()> endAtStart_;
    RotateMode mode_;
    glm::vec3 endEuler_;  // as given: an end, or for the Add modes an amount
    glm::vec3 startEuler_{0};
    glm::quat start_{1, 0, 0, 0};
    glm::quat end_{1, 0, 0, 0};
};

}  // namespace br
