#include "platform/anim/LimbSolver.h"

#include <algorithm>
#include <cmath>
#include <glm/gtx/quaternion.hpp>

#include "platform/object/Transform.h"

namespace br {
namespace {

float AngleBetween(glm::vec3 a, glm::vec3 b) {
    return std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f));
}

}  // namespace

void SolveTwoBone(Transform& upper, Transform& lower, Transform& end, glm::vec3 target,
                  glm::vec3 bendHint) {
    const glm::vec3 a = upper.position(), b = lower.position(), c = end.position();
    const float upperLength = glm::length(b - a), lowerLength = glm::length(c - b);
    if (upperLength < 1e-6f || lowerLength < 1e-6f || glm::length(target - a) < 1e-6f) return;

    // 1. Bend the middle joint so the chain spans the target's distance (law of cosines).
    const float reach =
        std::clamp(glm::length(target - a), std::abs(upperLength - lowerLength) + 1e-5f,
                   upperLength + lowerLength);
    const float wanted = std::acos(
        std::clamp((upperLength * upperLength + lowerLength * lowerLength - reach * reach) /
                       (2 * upperLength * lowerLength),
                   -1.0f, 1.0f));
    const float now = AngleBetween(a - b, c - b);
    glm::vec3 axis = glm::cross(a - b, c - b);
    if (glm::length(axis) < 1e-6f) axis = glm::cross(a - b, bendHint);
    if (glm::length(axis) < 1e-6f) axis = glm::cross(a - b, glm::vec3(0, 0, 1));
    if (glm::length(axis) < 1e-6f) axis = glm::cross(a - b, glm::vec3(1, 0, 0));
    // Turning (c - b) about (a - b) x (c - b) opens the joint.
    lower.SetRotation(glm::angleAxis(wanted - now, glm::normalize(axis)) * lower.rotation());

    // 2. Turn the whole chain from the upper joint onto the target.
    const glm::vec3 reached = end.position();
    const glm::quat turn = glm::rotation(glm::normalize(reached - a), glm::normalize(target - a));
    upper.SetRotation(turn * upper.rotation());
}

}  // namespace br
