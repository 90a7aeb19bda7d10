#pragma once
// A path over the navigation mesh as NavMesh::CalculatePath leaves it: how far it got and the
// corner points to walk through, from the start (on the mesh) to the end.

#include <glm/glm.hpp>
#include <vector>

namespace br {

enum class NavMeshPathStatus {
    PathComplete,  // ends at the target
    PathPartial,   // the target cannot be reached; ends at the reachable point nearest to it
    PathInvalid,   // no path: an end is off the mesh, or no mesh is ready
};

struct NavMeshPath {
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    std::vector<glm::vec3> corners;

    void ClearCorners() {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
};

}  // namespace br
