/*
 * Keeps the process-wide list of navigation meshes and answers queries by asking each mesh and
 * taking the closest answer. AddNavMeshData hands out an id wrapped in a NavMeshDataInstance, and
 * that handle's Remove takes the mesh out again. Adding and removing both raise the version, by
 * which agents notice that their polygon references are out of date.
 */
#include "platform/nav/NavMesh.h"

#include <algorithm>
#include <vector>

#include "platform/nav/NavMeshData.h"
#include "platform/util/Assert.h"

namespace br {
namespace {
struct Entry {
    uint64_t id;
    std::shared_ptr<NavMeshData> data;
};

std::vector<Entry> g_meshes;
// Starts at 1 because id 0 marks a handle that holds no mesh.
uint64_t g_nextId = 1;
uint64_t g_version = 0;

// The mesh whose nearest polygon is nearest to the point, and where on it.
std::shared_ptr<NavMeshData> Nearest(glm::vec3 point, int areaMask, bool byExtents,
                                     float maxDistance, NavMeshLocation* where) {
    std::shared_ptr<NavMeshData> best;
    for (const Entry& e : g_meshes) {
        auto found = byExtents ? e.data->Locate(point, e.data->queryExtents(), areaMask)
                               : e.data->SamplePosition(point, maxDistance, areaMask);
        // `where` is written only on a hit, so it may be read only once `best` is set. The
        // comparison is strict: at equal distances the mesh added first wins.
        if (found && (!best || found->distance < where->distance)) {
            best = e.data;
            *where = *found;
        }
    }
    return best;
}
}  // namespace

NavMeshDataInstance& NavMeshDataInstance::operator=(NavMeshDataInstance&& other) noexcept {
    if (this != &other) {
        // The mesh this handle held is removed before the new id is taken over; zeroing the other
        // id keeps a mesh from being removed by both handles.
        Remove();
        id_ = other.id_;
        other.id_ = 0;
    }
    return *this;
}

void NavMeshDataInstance::Remove() {
    if (id_ != 0) NavMesh::Remove(id_);
    id_ = 0;
}

NavMeshDataInstance NavMesh::AddNavMeshData(std::shared_ptr<NavMeshData> data) {
    if (!BR_ASSERT(data && data->valid(), "only a built navigation mesh can be added")) return {};
    uint64_t id = g_nextId++;
    g_meshes.push_back({id, std::move(data)});
    ++g_version;
    return NavMeshDataInstance(id);
}

void NavMesh::Remove(uint64_t id) {
    auto it =
        std::find_if(g_meshes.begin(), g_meshes.end(), [id](const Entry& e) { return e.id == id; });
    // An unknown id leaves the version alone, so agents do not plan again for nothing.
    if (it == g_meshes.end()) return;
    g_meshes.erase(it);
    ++g_version;
}

bool NavMesh::hasData() {
    return !g_meshes.empty();
}
uint64_t NavMesh::version() {
    return g_version;
}

void NavMesh::ForEachData(const std::function<void(const std::shared_ptr<NavMeshData>&)>& visit) {
    // Walks a copy, so `visit` may add or remove meshes without breaking the loop, and the copied
    // pointers keep each mesh alive until the walk ends.
    for (const Entry& e : std::vector<Entry>(g_meshes))
        visit(e.data);
}

std::shared_ptr<NavMeshData> NavMesh::FindDataNear(glm::vec3 point, int areaMask) {
    NavMeshLocation where;
    return Nearest(point, areaMask, true, 0, &where);
}

bool NavMesh::CalculatePath(glm::vec3 source, glm::vec3 target, int areaMask, NavMeshPath& path) {
    path.ClearCorners();
    // With the usual single mesh there is nothing to choose, and no search to spend on it.
    auto data = g_meshes.size() == 1 ? g_meshes[0].data : FindDataNear(source, areaMask);
    return data && data->CalculatePath(source, target, areaMask, path);
}

bool NavMesh::SamplePosition(glm::vec3 position, NavMeshHit& hit, float maxDistance, int areaMask) {
    hit = NavMeshHit{};
    hit.position = position;
    NavMeshLocation where;
    auto data = Nearest(position, areaMask, false, maxDistance, &where);
    if (!data) return false;
    hit.position = where.position;
    hit.distance = where.distance;
    // Turns the area number into a mask bit: area 3 gives 1 << 3 = 8.
    hit.mask = 1 << data->AreaOf(where.polygon);
    hit.hit = true;
    return true;
}

}  // namespace br
