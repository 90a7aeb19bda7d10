#pragma once
// Builds a navigation mesh from triangles with Recast: the triangles are sampled into cells,
// the cells an agent can stand in are kept (slope, head room, steps, a margin of its radius
// from walls and ledges), and their outlines become Detour's polygons. The stage is cut into
// square tiles built side by side on the spare cores (a 60 x 60 stage is nine tiles), and
// Detour joins them into one mesh whose paths cross tile edges freely.
//
// Building touches nothing but its arguments (its helper threads are its own and are joined
// before it returns), so it runs on any thread; NavMeshBuildJob runs it on a worker thread.

#include <atomic>
#include <memory>
#include <vector>

#include "platform/nav/NavMeshBuildSettings.h"
#include "platform/nav/NavMeshBuildSource.h"
#include "platform/util/Result.h"

namespace br {

class NavMeshData;

class NavMeshBuilder final {
public:
    // Fails with a line that says what was wrong: settings out of range, a source whose
    // indices point past its vertices, no walkable area at all, a stage too big for its cell
    // size, or "cancelled" when `cancelled` was raised (it is polled between the steps).
    static Result<std::shared_ptr<NavMeshData>> BuildNavMeshData(
        const NavMeshBuildSettings& settings, const std::vector<NavMeshBuildSource>& sources,
        const std::atomic<bool>* cancelled = nullptr);
};

}  // namespace br
