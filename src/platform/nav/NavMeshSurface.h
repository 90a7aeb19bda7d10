#pragma once
// The navigation mesh of a stage. The stage calls BuildNavMesh when it is instantiated: the
// colliders on the walkable layers are copied as triangles at once, the mesh is built on a
// worker thread, and the finished mesh is put in use on the main thread in the first Update
// after it is done, so the frame the stage appears in pays only for the copy. Until then
// queries answer as NavMesh.h says for "no mesh yet".
//
// The mesh is in use while the surface is enabled, and goes with the surface. Building again
// replaces it when the new one is done; a build that fails logs why and keeps the old mesh.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshBuildSettings.h"
#include "platform/nav/NavMeshBuildSource.h"
#include "platform/nav/NavMeshDataInstance.h"
#include "platform/object/Component.h"

namespace br {

class NavMeshBuildJob;
class NavMeshData;

class NavMeshSurface final : public Component {
    BR_TYPE(NavMeshSurface)

public:
    enum class CollectObjects { All, Children };

    // Layers whose colliders shape the mesh: floors to walk on and obstacles to walk round.
    uint32_t layerMask = ~0u;
    // Children: this object and those below it (the stage); All: every loaded scene.
    CollectObjects collectObjects = CollectObjects::Children;
    int defaultArea = NavMesh::Walkable;
    NavMeshBuildSettings settings;

    NavMeshSurface();
    ~NavMeshSurface() override;

    // Starts a build from the colliders as they are now.
    void BuildNavMesh();
    // Starts a build from the given triangles instead.
    void BuildNavMesh(std::vector<NavMeshBuildSource> sources);
    bool isBuilding() const { return job_ != nullptr; }
    // Blocks until a running build is done and puts its mesh in use: for tools and tests, or
    // a caller that cannot go on without the mesh.
    void WaitForBuild();
    void RemoveData();
    const std::shared_ptr<NavMeshData>& navMeshData() const { return data_; }

    // The triangles of every enabled, solid (not trigger) collider on an active object of
    // layerMask, each collider one source named after its object.
    std::vector<NavMeshBuildSource> CollectSources() const;

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Finish();

    std::unique_ptr<NavMeshBuildJob> job_;
    std::shared_ptr<NavMeshData> data_;
    NavMeshDataInstance instance_;
};

template <>
struct EnumNames<NavMeshSurface::CollectObjects> {
    static constexpr std::array names{"all", "children"};
};

}  // namespace br
