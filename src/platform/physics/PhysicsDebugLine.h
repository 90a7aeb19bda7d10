#pragma once
// One segment of the physics debug view (a collider's wireframe edge, a contact's normal, a
// joint's frame), in world space, for the renderer's line pass.

#include <glm/glm.hpp>

#include "platform/util/Color.h"

namespace br {

struct PhysicsDebugLine {
    glm::vec3 from{0};
    glm::vec3 to{0};
    Color color;
};

}  // namespace br
