#pragma once
// What the stage's rules learn about each fight and hand on to the trap rules: where the
// fighter stands while the enemies of an enemy waypoint come, and the walk of each of them on
// the navigation mesh. Also the way lines name objects and points, shared by both.

#include <fmt/format.h>

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"

namespace br {
class Waypoint;
}

namespace stagecheck {

// One enemy's walk: the corners of its path on the mesh, up to where it stops, and the body it
// walks with (a capsule standing on the path, from `bottom` to `top` above its feet).
struct EnemyPath {
    std::string enemy;
    std::vector<glm::vec3> corners;
    float radius = 0;
    float bottom = 0, top = 0;
};

struct Fight {
    const br::Waypoint* waypoint = nullptr;  // the enemy waypoint
    const br::Transform* stand = nullptr;    // where the fighter waits for its waves
    glm::vec3 spawn{0};                      // where its waves come from
    std::vector<EnemyPath> paths;
};

// The names of the objects from `root` down to `t`: "Waypoints/Waypoint 2".
inline std::string PathBelow(const br::Transform* root, const br::Transform* t) {
    std::string path;
    for (; t && t != root; t = t->parent())
        path = path.empty() ? t->gameObject()->name : t->gameObject()->name + "/" + path;
    return path;
}

inline std::string Point(glm::vec3 p) {
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", p.x, p.y, p.z);
}

}  // namespace stagecheck
