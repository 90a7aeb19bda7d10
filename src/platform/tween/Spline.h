#pragma once
// A smooth curve through authored points in its object's local space, read by distance along
// it: generated tracks lay their pieces at a distance and turn them to the curve's heading.
// Points are edited through SetPoints, which measures the curve again.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "platform/object/Component.h"
#include "platform/tween/CurvePath.h"

namespace br {

class Spline final : public Component {
    BR_TYPE(Spline)
public:
    std::vector<glm::vec3> points;  // local space; a curve needs two or more

    void Awake() override;
    void SetPoints(std::vector<glm::vec3> newPoints);

    float length() const { return curve_.length(); }
    // The local position at a distance from the first point, clamped to the ends.
    glm::vec3 GetPositionAtDistance(float distance) const;
    // The relative parameter (0 at the first point, 1 at the last, even in distance) of a
    // distance, clamped to the ends.
    float DistanceToRelative(float distance) const;
    glm::vec3 GetPosition(float relative) const { return curve_.PointAt(relative); }
    // Facing along the curve with +y up, in local space; the identity on a curve of no length.
    glm::quat GetOrientation(float relative) const;

private:
    CurvePath curve_;
};

}  // namespace br
