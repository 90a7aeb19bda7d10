/*
 * Turns colliders into triangle sources, hands them to a build job and puts the finished mesh in
 * use through a handle. BuildNavMesh fills job_; Update or WaitForBuild then calls Finish, which
 * moves the result into data_ and registers it in instance_ if the surface is active and enabled.
 * data_ survives a disable, so the same mesh can be registered again without a new build.
 */
#include "platform/nav/NavMeshSurface.h"

#include <fmt/format.h>

#include "platform/content/FieldTable.h"
#include "platform/nav/NavMeshBuildJob.h"
#include "platform/nav/NavMeshData.h"
#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/util/Log.h"

namespace br {

BR_REGISTER_COMPONENT(NavMeshSurface,
                      .fields = FieldTable::Of<NavMeshSurface>()
                                    .Add("layerMask", &NavMeshSurface::layerMask)
                                    .Add("collectObjects", &NavMeshSurface::collectObjects)
                                    .Add("defaultArea", &NavMeshSurface::defaultArea)
                                    .Add("settings", &NavMeshSurface::settings))

NavMeshSurface::NavMeshSurface() = default;
NavMeshSurface::~NavMeshSurface() = default;

void NavMeshSurface::BuildNavMesh() {
    BuildNavMesh(CollectSources());
}

void NavMeshSurface::BuildNavMesh(std::vector<NavMeshBuildSource> sources) {
    // A build still running is dropped, which cancels it: only the newest geometry counts.
    job_ = std::make_unique<NavMeshBuildJob>(settings, std::move(sources));
}

void NavMeshSurface::WaitForBuild() {
    if (!job_) return;
    job_->Wait();
    // Finish empties job_, so the next Update does not take the same result again.
    Finish();
}

void NavMeshSurface::RemoveData() {
    // The handle goes first, so the mesh is out of use before the surface drops its reference to
    // it.
    instance_.Remove();
    data_.reset();
}

void NavMeshSurface::OnEnable() {
    // data_ is still null if no build has succeeded yet; Finish then does the registering. The
    // valid() test keeps one mesh from being added twice.
    if (data_ && !instance_.valid()) instance_ = NavMesh::AddNavMeshData(data_);
}

void NavMeshSurface::Update() {
    if (job_ && job_->isDone()) Finish();
}

void NavMeshSurface::OnDisable() {
    // Only the registration ends here. A job still running stays in job_, and since a disabled
    // component gets no Update, its result waits there until the surface is enabled again.
    instance_.Remove();
}

void NavMeshSurface::OnDestroy() {
    job_.reset();
    RemoveData();
}

void NavMeshSurface::Finish() {
    auto outcome = job_->TakeResult();
    // Cleared before the outcome is looked at, so isBuilding() turns false after a failure too.
    job_.reset();
    if (!outcome) {
        Log::Warning("{}: {}", name(), outcome.error());
        return;
    }
    instance_.Remove();
    data_ = std::move(outcome.value());
    // WaitForBuild can get here on a disabled surface; the mesh then stays in data_ until OnEnable
    // registers it.
    if (isActiveAndEnabled()) instance_ = NavMesh::AddNavMeshData(data_);
    Log::Verbose("{}: navigation mesh of {} polygons in use", name(), data_->polygonCount());
}

std::vector<NavMeshBuildSource> NavMeshSurface::CollectSources() const {
    std::vector<NavMeshBuildSource> sources;
    auto collect = [&](GameObject* o) {
        if (!o->activeInHierarchy()) return false;
        // A wrong layer passes over this object only and its children are still visited, while an
        // inactive object ends the walk of its whole subtree. With layerMask 5 (bits 0 and 2),
        // layer 2 tests 5 & 4 and is taken; layer 1 tests 5 & 2 and is not.
        if (!(layerMask & (1u << o->layer()))) return true;
        // A trigger stops nothing, so it is no obstacle and no floor.
        for (Collider* c : o->GetComponents<Collider>()) {
            if (!c->enabled() || c->isTrigger) continue;
            NavMeshBuildSource s;
            s.area = defaultArea;
            s.name = fmt::format("{} ({})", o->name, c->type().name);
            c->AppendWorldTriangles(s.vertices, s.indices);
            if (!s.indices.empty()) sources.push_back(std::move(s));
        }
        return true;
    };
    if (collectObjects == CollectObjects::All)
        for (Scene* scene : SceneManager::LoadedScenes())
            scene->Visit(collect);
    else
        gameObject()->VisitHierarchy(collect);
    return sources;
}

}  // namespace br
