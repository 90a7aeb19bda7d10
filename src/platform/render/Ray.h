#pragma once
// A half-line from an origin along a direction of length 1: what a camera casts through a
// screen point for picking and aiming.

#include <glm/glm.hpp>

namespace br {

struct Ray {
    glm::vec3 origin{0};
    glm::vec3 direction{0, 0, 1};

    Ray() = default;
    Ray(glm::vec3 o, glm::vec3 d) : origin(o), direction(glm::normalize(d)) {}
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace br
