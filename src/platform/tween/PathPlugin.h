#pragma once
// A position that travels through a list of waypoints, from wherever it is when the tween
// starts, at an even speed along the whole path (the path is measured once at the start).
// Linear paths run straight between waypoints; Catmull-Rom paths curve through every one of
// them. The path may also turn the object to look a little way ahead along it. A curve is
// measured in a number of straight samples per segment; a tween may ask for fewer than the
// default when a coarser, cheaper curve is all it needs.

#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "platform/tween/CurvePath.h"
#include "platform/tween/TweenOptions.h"
#include "platform/tween/TweenPlugin.h"

namespace br {

class PathPlugin final : public TweenPlugin {
public:
    static constexpr int kCurveSamples = CurvePath::kCurveSamples;

    struct Facing {
        std::function<void(glm::quat)> setter;  // empty: the rotation is left alone
        PathMode mode = PathMode::Ignore;
        float lookAhead = 0.01f;  // share of the whole path between the object and its aim
        glm::vec3 up{0, 1, 0};
    };

    PathPlugin(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
               std::vector<glm::vec3> waypoints, PathType type, Facing facing,
               int curveSamples = kCurveSamples);

    float Start(bool relative) override;
    void Apply(float t, int increments, bool snapping) override;

    // The point at a share of the path's length, in [0, 1]; valid once started.
    glm::vec3 PointAt(float share) const;
    float length() const { return curve_.length(); }

private:
    void Face(float share, glm::vec3 here);

    std::function<glm::vec3()> getter_;
    std::function<void(glm::vec3)> setter_;
    Facing facing_;
    std::vector<glm::vec3> waypoints_;
    CurvePath curve_;  // through the start, then the waypoints
    PathType type_;
    int samplesPerSegment_;
};

}  // namespace br
