#pragma once
// A plane as a unit normal and a distance: the points p with dot(normal, p) + distance == 0.
// Points on the side the normal faces have a positive distance to it.

#include <glm/glm.hpp>
#include <optional>

#include "platform/render/Ray.h"

namespace br {

struct Plane {
    glm::vec3 normal{0, 1, 0};
    float distance = 0;

    Plane() = default;
    Plane(glm::vec3 n, float d) : normal(n), distance(d) {}
    Plane(glm::vec3 n, glm::vec3 point)
        : normal(glm::normalize(n)), distance(-glm::dot(normal, point)) {}

    float GetDistanceToPoint(glm::vec3 p) const { return glm::dot(normal, p) + distance; }
    bool GetSide(glm::vec3 p) const { return GetDistanceToPoint(p) > 0; }
    // How far along the ray it meets the plane; nothing when it runs parallel or away.
    std::optional<float> Raycast(const Ray& ray) const {
        float along = glm::dot(normal, ray.direction);
        if (glm::abs(along) < 1e-8f) return std::nullopt;
        float t = -GetDistanceToPoint(ray.origin) / along;
        if (t < 0) return std::nullopt;
        return t;
    }
};

}  // namespace br
