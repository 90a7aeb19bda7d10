#include "platform/tween/JumpPlugin.h"

#include <algorithm>
#include <cmath>

namespace br {

JumpPlugin::JumpPlugin(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                       glm::vec3 end, float power, int jumps)
    : getter_(std::move(getter)),
      setter_(std::move(setter)),
      end_(end),
      power_(power),
      jumps_(std::max(1, jumps)) {}

float JumpPlugin::Start(bool relative) {
    start_ = getter_();
    if (relative) end_ += start_;
    return glm::length(end_ - start_);
}

float JumpPlugin::Lift(float t, float power, int jumps) {
    if (t <= 0 || t >= 1) return 0;
    float hops = t * float(jumps);
    float s = hops - std::floor(hops);  // progress through the current hop
    return power * 4 * s * (1 - s);
}

void JumpPlugin::Apply(float t, int increments, bool snapping) {
    // The hops follow the clamped progress: an overshooting ease may carry the line past its
    // end but never makes a hop dig under it.
    glm::vec3 p = start_ + (end_ - start_) * (t + float(increments));
    p.y += Lift(std::clamp(t, 0.0f, 1.0f), power_, jumps_);
    setter_(snapping ? glm::round(p) : p);
}

}  // namespace br
