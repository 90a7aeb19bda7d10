#pragma once
// One built navigation mesh: Detour's polygons and the query object that searches them, the
// settings it was built with, and its edges ready for a debug view. Made by NavMeshBuilder
// (on any thread); once handed to NavMesh::AddNavMeshData it is used on the main thread only,
// because a Detour query keeps its search state inside itself.

#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "platform/nav/NavMeshBuildSettings.h"
#include "platform/nav/NavMeshPath.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace br {

// An edge of a polygon, for drawing the mesh as lines. Edges shared by two polygons (in one
// tile or across tiles) come once.
struct NavMeshSegment {
    glm::vec3 from, to;
    bool boundary;  // an outer edge: a wall, a ledge or the end of the walkable area
};

// A point on the mesh and the polygon it lies in.
struct NavMeshLocation {
    uint32_t polygon = 0;
    glm::vec3 position{0};
    float distance = 0;  // from the point asked about
};

class NavMeshData final {
public:
    // Takes ownership of a mesh with its tiles loaded; builds its query object.
    NavMeshData(dtNavMesh* mesh, const NavMeshBuildSettings& settings);
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    // False when Detour could not allocate the query; such data is never handed out.
    bool valid() const { return query_ != nullptr; }
    const NavMeshBuildSettings& settings() const { return settings_; }
    glm::vec3 boundsMin() const { return boundsMin_; }
    glm::vec3 boundsMax() const { return boundsMax_; }
    int polygonCount() const { return polygonCount_; }
    const std::vector<NavMeshSegment>& segments() const { return segments_; }

    // How far from the mesh a path's ends may be: twice the agent's radius across (a body
    // pressed against a wall stands off the eroded mesh by up to its radius) and the agent's
    // height up or down.
    glm::vec3 queryExtents() const;

    // The nearest point on the mesh within a box of half size `extents` around `point`.
    std::optional<NavMeshLocation> Locate(glm::vec3 point, glm::vec3 extents, int areaMask);
    bool CalculatePath(glm::vec3 source, glm::vec3 target, int areaMask, NavMeshPath& path);
    // The nearest point within a sphere of radius maxDistance.
    std::optional<NavMeshLocation> SamplePosition(glm::vec3 position, float maxDistance,
                                                  int areaMask);
    // The NavMesh area of a polygon, or -1 for a reference that is not one.
    int AreaOf(uint32_t polygon) const;

    // For the agents of this folder.
    dtNavMeshQuery* query() { return query_; }
    static void FillFilter(int areaMask, dtQueryFilter& filter);

private:
    std::optional<NavMeshLocation> Locate(glm::vec3 point, glm::vec3 extents,
                                          const dtQueryFilter& filter);
    void CollectSegments();

    dtNavMesh* mesh_;
    dtNavMeshQuery* query_ = nullptr;
    NavMeshBuildSettings settings_;
    glm::vec3 boundsMin_{0}, boundsMax_{0};
    int polygonCount_ = 0;
    std::vector<NavMeshSegment> segments_;
};

}  // namespace br
