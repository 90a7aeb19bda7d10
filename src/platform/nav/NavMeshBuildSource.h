#pragma once
// Triangles that shape a navigation mesh, in world space. A build works on copies of these, so
// it can run on a worker thread while the scene they came from goes on changing.

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace br {

struct NavMeshBuildSource {
    std::vector<glm::vec3> vertices;
    // Three per triangle, into vertices. A triangle's front, (v1 - v0) x (v2 - v0), faces out
    // of the solid it bounds, as colliders give them: a floor's top faces up.
    std::vector<int> indices;
    int area = 0;      // a NavMesh area; NavMesh::NotWalkable blocks without being walked on
    std::string name;  // where the triangles came from, for error lines
};

}  // namespace br
