#pragma once
// A position that travels to its end in a number of hops: it moves along the straight line
// while each hop lifts it on a parabola `power` units high (along world Y), landing on the
// line at the end of every hop.

#include <functional>
#include <glm/glm.hpp>

#include "platform/tween/TweenPlugin.h"

namespace br {

class JumpPlugin final : public TweenPlugin {
public:
    JumpPlugin(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
               glm::vec3 end, float power, int jumps);

    float Start(bool relative) override;
    void Apply(float t, int increments, bool snapping) override;

    // The lift of the hops at progress t in [0, 1]: 0 at every landing, `power` at each top.
    static float Lift(float t, float power, int jumps);

private:
    std::function<glm::vec3()> getter_;
    std::function<void(glm::vec3)> setter_;
    glm::vec3 start_{0};
    glm::vec3 end_;
    float power_;
    int jumps_;
};

}  // namespace br
