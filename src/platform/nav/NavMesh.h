#pragma once
// The navigation queries game code asks: a path between two points, and the nearest point on
// the mesh. They search every mesh added with AddNavMeshData (normally the one a stage's
// NavMeshSurface built); a path is computed on the mesh nearest its source.
//
// Before any mesh is ready (a stage's mesh builds on a worker thread for a few frames after
// the stage appears) every query answers "nowhere": CalculatePath returns false with a
// PathInvalid path and no corners, SamplePosition returns false. Agents hold their destination
// until a mesh arrives (see NavMeshAgent).
//
// Areas: each polygon belongs to one of 16 areas (0 Walkable, 2.. free for content; 1 Not
// Walkable blocks without being walked on). An area mask has bit N set for area N; AllAreas
// takes every area. Main thread only.

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>

#include "platform/nav/NavMeshDataInstance.h"
#include "platform/nav/NavMeshHit.h"
#include "platform/nav/NavMeshPath.h"

namespace br {

class NavMeshData;

class NavMesh final {
public:
    static constexpr int AllAreas = -1;
    static constexpr int Walkable = 0;
    static constexpr int NotWalkable = 1;
    static constexpr int AreaCount = 16;

    // True with a PathComplete or PathPartial path; false, and PathInvalid, when the source or
    // the target lies off the mesh (or no mesh is ready). Corners run from the source (placed
    // on the mesh) to the target, or for a partial path to the reachable point nearest it.
    static bool CalculatePath(glm::vec3 source, glm::vec3 target, int areaMask, NavMeshPath& path);
    // The nearest point on the mesh within maxDistance. On a miss hit.hit is false,
    // hit.distance is infinite and hit.position is the position asked about.
    static bool SamplePosition(glm::vec3 position, NavMeshHit& hit, float maxDistance,
                               int areaMask);

    [[nodiscard]] static NavMeshDataInstance AddNavMeshData(std::shared_ptr<NavMeshData> data);
    static bool hasData();
    // Changes whenever a mesh is added or removed, so holders of polygon references (agents)
    // know to find their place again.
    static uint64_t version();
    // Every mesh in use, oldest first: for the debug view and for agents.
    static void ForEachData(const std::function<void(const std::shared_ptr<NavMeshData>&)>& visit);
    // The mesh with a polygon nearest to `point` within the mesh's own query extents.
    static std::shared_ptr<NavMeshData> FindDataNear(glm::vec3 point, int areaMask);

private:
    friend class NavMeshDataInstance;
    static void Remove(uint64_t id);
};

}  // namespace br
