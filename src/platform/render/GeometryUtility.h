#pragma once
// Visibility tests against a camera's view volume: its six planes, normals facing inwards,
// and whether a box lies at least partly inside them. A box that only touches a plane counts
// as inside, so an object on the very edge of the screen is drawn rather than dropped.

#include <array>
#include <glm/glm.hpp>

#include "platform/render/Bounds.h"
#include "platform/render/Plane.h"

namespace br {

using FrustumPlanes = std::array<Plane, 6>;  // left, right, bottom, top, near, far

struct GeometryUtility final {
    // From a world-to-clip matrix (GL clip space, as Camera gives it).
    static FrustumPlanes CalculateFrustumPlanes(const glm::mat4& worldToClip);
    static bool TestPlanesAABB(const FrustumPlanes& planes, const Bounds& bounds);
};

}  // namespace br
