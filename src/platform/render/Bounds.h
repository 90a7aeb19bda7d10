#pragma once
// An axis-aligned box in world (or a mesh's own) space: what culling, sorting and decal
// receivers are tested with. Kept as min and max corners; an empty box holds nothing until a
// point is added.

#include <glm/glm.hpp>
#include <limits>

namespace br {

struct Bounds {
    glm::vec3 min{std::numeric_limits<float>::max()};
    glm::vec3 max{std::numeric_limits<float>::lowest()};

    Bounds() = default;
    Bounds(glm::vec3 center, glm::vec3 size)
        : min(center - size * 0.5f), max(center + size * 0.5f) {}
    static Bounds MinMax(glm::vec3 lo, glm::vec3 hi) {
        Bounds b;
        b.min = lo;
        b.max = hi;
        return b;
    }

    bool empty() const { return min.x > max.x; }
    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 size() const { return empty() ? glm::vec3(0) : max - min; }
    glm::vec3 extents() const { return size() * 0.5f; }

    void Encapsulate(glm::vec3 p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    void Encapsulate(const Bounds& b) {
        if (b.empty()) return;
        Encapsulate(b.min);
        Encapsulate(b.max);
    }
    void Expand(float amount) {
        if (empty()) return;
        min -= glm::vec3(amount * 0.5f);
        max += glm::vec3(amount * 0.5f);
    }
    bool Contains(glm::vec3 p) const {
        return glm::all(glm::greaterThanEqual(p, min)) && glm::all(glm::lessThanEqual(p, max));
    }
    bool Intersects(const Bounds& b) const {
        return !empty() && !b.empty() && glm::all(glm::lessThanEqual(min, b.max)) &&
               glm::all(glm::greaterThanEqual(max, b.min));
    }

    // The box around this one after a transform (Arvo's method: exact for the eight corners).
    Bounds Transformed(const glm::mat4& m) const {
        if (empty()) return *this;
        glm::vec3 c = glm::vec3(m * glm::vec4(center(), 1));
        glm::vec3 e = extents();
        glm::vec3 r(0);
        for (int i = 0; i < 3; ++i)
            r += glm::abs(glm::vec3(m[i])) * e[i];
        return MinMax(c - r, c + r);
    }
};

}  // namespace br
