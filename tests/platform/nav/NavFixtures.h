#pragma once
// Tiny stages of triangles for the navigation tests: flat floors and solid boxes, and a
// check that a walked polyline keeps out of a box's footprint.

#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/nav/NavMeshBuildSource.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavMeshData.h"

namespace br::navtest {

// A flat rectangle at height y from (x0, z0) to (x1, z1); `flip` winds it the other way.
inline NavMeshBuildSource Floor(float x0, float z0, float x1, float z1, float y = 0, int area = 0,
                                bool flip = false) {
    NavMeshBuildSource s;
    s.name = "floor";
    s.area = area;
    s.vertices = {{x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}};
    s.indices = flip ? std::vector<int>{0, 2, 1, 0, 3, 2} : std::vector<int>{0, 1, 2, 0, 2, 3};
    return s;
}

// A solid box between two corners, as a box collider gives it.
inline NavMeshBuildSource Box(glm::vec3 lo, glm::vec3 hi) {
    NavMeshBuildSource s;
    s.name = "box";
    for (int i = 0; i < 8; ++i)
        s.vertices.push_back({i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z});
    s.indices = {0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4,
                 2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5};
    return s;
}

inline std::shared_ptr<NavMeshData> Build(const std::vector<NavMeshBuildSource>& sources,
                                          const NavMeshBuildSettings& settings = {}) {
    auto built = NavMeshBuilder::BuildNavMeshData(settings, sources);
    EXPECT_TRUE(built.ok()) << (built.ok() ? "" : built.error());
    return built.ok() ? built.value() : nullptr;
}

// A 20 x 20 floor round the origin with a 4 x 6 box, 2 high, in its middle.
inline std::vector<NavMeshBuildSource> FloorWithObstacle() {
    return {Floor(-10, -10, 10, 10), Box({-2, 0, -3}, {2, 2, 3})};
}

// Whether the segment a-b passes over the open rectangle [lo, hi] on the ground plane.
inline bool CrossesFootprint(glm::vec3 a, glm::vec3 b, glm::vec2 lo, glm::vec2 hi) {
    float t0 = 0, t1 = 1;
    const glm::vec2 p(a.x, a.z), d(b.x - a.x, b.z - a.z);
    for (int k = 0; k < 2; ++k) {
        if (std::abs(d[k]) < 1e-9f) {
            if (p[k] <= lo[k] || p[k] >= hi[k]) return false;
            continue;
        }
        float u0 = (lo[k] - p[k]) / d[k], u1 = (hi[k] - p[k]) / d[k];
        if (u0 > u1) std::swap(u0, u1);
        t0 = std::max(t0, u0);
        t1 = std::min(t1, u1);
    }
    return t0 < t1;
}

}  // namespace br::navtest
