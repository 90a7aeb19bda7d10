#include "platform/render/GeometryUtility.h"

namespace br {

FrustumPlanes GeometryUtility::CalculateFrustumPlanes(const glm::mat4& m) {
    // Rows of the matrix combine into the planes -w <= x, y, z <= w (Gribb and Hartmann).
    const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    const glm::vec4 raw[6] = {row3 + row0, row3 - row0, row3 + row1,
                              row3 - row1, row3 + row2, row3 - row2};
    FrustumPlanes planes;
    for (int i = 0; i < 6; ++i) {
        float length = glm::length(glm::vec3(raw[i]));
        planes[size_t(i)] = Plane(glm::vec3(raw[i]) / length, raw[i].w / length);
    }
    return planes;
}

bool GeometryUtility::TestPlanesAABB(const FrustumPlanes& planes, const Bounds& bounds) {
    if (bounds.empty()) return false;
    for (const Plane& p : planes) {
        // The corner furthest along the normal; if even it is outside, the whole box is. The
        // tolerance absorbs rounding for a box that exactly touches the plane.
        glm::vec3 corner(p.normal.x >= 0 ? bounds.max.x : bounds.min.x,
                         p.normal.y >= 0 ? bounds.max.y : bounds.min.y,
                         p.normal.z >= 0 ? bounds.max.z : bounds.min.z);
        if (p.GetDistanceToPoint(corner) < -1e-5f) return false;
    }
    return true;
}

}  // namespace br
