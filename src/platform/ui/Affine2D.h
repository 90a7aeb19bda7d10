#pragma once
// A 2D affine map (linear part and translation): how a point in an element's own space lands in
// its canvas, and how canvas space lands in screen pixels. The interface draws flat, so the z of
// a 3D rotation is dropped: an element tilted about x or y is drawn squashed, not in perspective.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace br {

struct Affine2D {
    glm::mat2 m{1};
    glm::vec2 t{0};

    static Affine2D Translation(glm::vec2 by) { return {glm::mat2(1), by}; }
    static Affine2D Scale(glm::vec2 by) { return {glm::mat2(by.x, 0, 0, by.y), glm::vec2(0)}; }
    // Translate · rotate · scale, as a Transform composes its local matrix.
    static Affine2D TRS(glm::vec2 position, const glm::quat& rotation, glm::vec2 scale) {
        if (rotation == glm::quat(1, 0, 0, 0)) return {glm::mat2(scale.x, 0, 0, scale.y), position};
        glm::vec3 ax = rotation * glm::vec3(scale.x, 0, 0);
        glm::vec3 ay = rotation * glm::vec3(0, scale.y, 0);
        return {glm::mat2(ax.x, ax.y, ay.x, ay.y), position};
    }

    glm::vec2 operator()(glm::vec2 p) const { return m * p + t; }
    Affine2D operator*(const Affine2D& inner) const { return {m * inner.m, m * inner.t + t}; }

    // No rotation or shear: rectangles stay axis-aligned rectangles.
    bool AxisAligned() const { return m[0][1] == 0 && m[1][0] == 0; }
    bool Invertible() const { return glm::abs(glm::determinant(m)) > 1e-12f; }
    Affine2D Inverse() const {
        glm::mat2 inv = glm::inverse(m);
        return {inv, -(inv * t)};
    }
};

}  // namespace br
