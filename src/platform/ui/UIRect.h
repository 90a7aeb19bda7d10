#pragma once
// An axis-aligned rectangle in canvas units, y up: (x, y) is the bottom-left corner.

#include <algorithm>
#include <glm/glm.hpp>

namespace br {

struct UIRect {
    float x = 0, y = 0, width = 0, height = 0;

    static UIRect MinMax(glm::vec2 min, glm::vec2 max) {
        return {min.x, min.y, max.x - min.x, max.y - min.y};
    }

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    // Edges count as inside, so a point on the border of two neighbours hits both.
    bool Contains(glm::vec2 p) const {
        return p.x >= x && p.x <= xMax() && p.y >= y && p.y <= yMax();
    }
    bool Overlaps(const UIRect& o) const {
        return o.x < xMax() && o.xMax() > x && o.y < yMax() && o.yMax() > y;
    }
    bool Inside(const UIRect& o) const {
        return x >= o.x && y >= o.y && xMax() <= o.xMax() && yMax() <= o.yMax();
    }
    // The common part; empty (zero size) when they do not overlap.
    UIRect Intersect(const UIRect& o) const {
        glm::vec2 lo = glm::max(min(), o.min());
        glm::vec2 hi = glm::max(lo, glm::min(max(), o.max()));
        return MinMax(lo, hi);
    }
    UIRect Expanded(float by) const { return {x - by, y - by, width + 2 * by, height + 2 * by}; }

    bool operator==(const UIRect&) const = default;
};

}  // namespace br
