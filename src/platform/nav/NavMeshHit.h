#pragma once
// The answer of NavMesh::SamplePosition: the nearest point on the mesh and how far it was.

#include <glm/glm.hpp>

#include "platform/util/Mathf.h"

namespace br {

struct NavMeshHit {
    glm::vec3 position{0};
    float distance = Mathf::Infinity;
    int mask = 0;  // the area bit of the polygon hit
    bool hit = false;
};

}  // namespace br
