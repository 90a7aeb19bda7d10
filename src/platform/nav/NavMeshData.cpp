/*
 * Owns a finished Detour mesh together with one query on it, and answers nearest-point, path and
 * area questions from them. The constructor walks the tiles once for bounds, polygon count and
 * edge segments, so the tiles must already be in the mesh. Path finding first snaps both ends
 * through Locate, then searches for a chain of polygons, then pulls that chain into corners.
 * Searches share the query's node pool, so two threads must not search through the same object at
 * once.
 */
#include "platform/nav/NavMeshData.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <array>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>

#include "platform/util/Mathf.h"

namespace br {
namespace {
// Detour can be built with 64-bit references, which would lose their upper half in a
// NavMeshLocation or in AreaOf.
static_assert(sizeof(dtPolyRef) == sizeof(uint32_t), "polygon references are kept as uint32_t");

// Search nodes of one query: enough for a path across a whole stage, which has a few
// thousand polygons at most.
constexpr int kMaxSearchNodes = 4096;
// A longer chain is cut after this many polygons from the start; its last polygon is then not the
// target's, so the path counts as partial.
constexpr int kMaxPathPolygons = 512;
constexpr int kMaxCorners = 256;

bool Finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

// Takes ownership of the mesh. If the query cannot be set up, query_ stays null and Locate finds
// nothing from then on.
NavMeshData::NavMeshData(dtNavMesh* mesh, const NavMeshBuildSettings& settings)
    : mesh_(mesh), settings_(settings) {
    const dtNavMesh& tiles = *mesh_;
    boundsMin_ = glm::vec3(Mathf::Infinity);
    boundsMax_ = glm::vec3(-Mathf::Infinity);
    for (int i = 0; i < tiles.getMaxTiles(); ++i) {
        const dtMeshTile* tile = tiles.getTile(i);
        // Slots can be empty: the builder sizes the mesh for the whole grid but adds no tile where
        // nothing is walkable.
        if (!tile || !tile->header) continue;
        boundsMin_ = glm::min(boundsMin_, glm::make_vec3(tile->header->bmin));
        boundsMax_ = glm::max(boundsMax_, glm::make_vec3(tile->header->bmax));
        polygonCount_ += tile->header->polyCount;
    }
    // With no polygons the bounds could still be the inverted infinities they started from.
    if (polygonCount_ == 0) boundsMin_ = boundsMax_ = glm::vec3(0);
    query_ = dtAllocNavMeshQuery();
    if (query_ && dtStatusFailed(query_->init(mesh_, kMaxSearchNodes))) {
        dtFreeNavMeshQuery(query_);
        query_ = nullptr;
    }
    CollectSegments();
}

NavMeshData::~NavMeshData() {
    // The query points into the mesh, so it goes first.
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

glm::vec3 NavMeshData::queryExtents() const {
    // These are half sizes, reaching this far to each side. The mesh stops about a radius short of
    // walls, so a point touching one must still find it: a radius of 0.5 with the default cell of
    // 0.167 reaches 1.167.
    float across = 2 * settings_.agentRadius + settings_.EffectiveCellSize();
    return {across, settings_.agentHeight, across};
}

// Area 3 carries flag 8, so a mask of 9 admits areas 0 and 3. A mask of -1 becomes 0xFFFF, which
// admits areas 0 to 15.
void NavMeshData::FillFilter(int areaMask, dtQueryFilter& filter) {
    // A polygon's flags hold the bit of its area, so the mask is the filter as it stands.
    filter.setIncludeFlags(static_cast<unsigned short>(uint32_t(areaMask) & 0xFFFFu));
    filter.setExcludeFlags(0);
}

std::optional<NavMeshLocation> NavMeshData::Locate(glm::vec3 point, glm::vec3 extents,
                                                   int areaMask) {
    dtQueryFilter filter;
    FillFilter(areaMask, filter);
    return Locate(point, extents, filter);
}

std::optional<NavMeshLocation> NavMeshData::Locate(glm::vec3 point, glm::vec3 extents,
                                                   const dtQueryFilter& filter) {
    if (!query_ || !Finite(point) || !Finite(extents)) return std::nullopt;
    dtPolyRef ref = 0;
    glm::vec3 nearest = point;
    dtStatus status = query_->findNearestPoly(glm::value_ptr(point), glm::value_ptr(extents),
                                              &filter, &ref, glm::value_ptr(nearest));
    // Detour reports success with a reference of 0 when the box holds no matching polygon, so both
    // tests are needed.
    if (dtStatusFailed(status) || ref == 0) return std::nullopt;
    return NavMeshLocation{ref, nearest, glm::length(nearest - point)};
}

std::optional<NavMeshLocation> NavMeshData::SamplePosition(glm::vec3 position, float maxDistance,
                                                           int areaMask) {
    // Written as a negation so that NaN is refused too.
    if (!(maxDistance >= 0) || !std::isfinite(maxDistance)) return std::nullopt;
    auto found = Locate(position, glm::vec3(maxDistance), areaMask);
    // The search box reaches further at its corners than maxDistance. With a limit of 2, a point
    // 1.5 away on both x and z lies in the box but is 2.12 away, so it is dropped.
    if (!found || found->distance > maxDistance) return std::nullopt;
    return found;
}

bool NavMeshData::CalculatePath(glm::vec3 source, glm::vec3 target, int areaMask,
                                NavMeshPath& path) {
    // Cleared before any early return, so a failed call does not leave the previous path's corners
    // behind.
    path.ClearCorners();
    dtQueryFilter filter;
    FillFilter(areaMask, filter);
    auto start = Locate(source, queryExtents(), filter);
    auto end = Locate(target, queryExtents(), filter);
    // A null query_ also ends here, since Locate then returns nothing; the calls below rely on
    // that.
    if (!start || !end) return false;

    std::array<dtPolyRef, kMaxPathPolygons> polygons;
    int count = 0;
    dtStatus status = query_->findPath(
        start->polygon, end->polygon, glm::value_ptr(start->position),
        glm::value_ptr(end->position), &filter, polygons.data(), &count, kMaxPathPolygons);
    if (dtStatusFailed(status) || count == 0) return false;

    // A search that could not reach the target stops in the polygon nearest to it.
    bool complete = polygons[size_t(count - 1)] == end->polygon;
    // For a partial path this becomes the point of the last reached polygon closest to the
    // requested target.
    glm::vec3 endPoint = end->position;
    if (!complete)
        query_->closestPointOnPoly(polygons[size_t(count - 1)], glm::value_ptr(target),
                                   glm::value_ptr(endPoint), nullptr);

    std::array<float, kMaxCorners * 3> corners;
    int cornerCount = 0;
    status = query_->findStraightPath(glm::value_ptr(start->position), glm::value_ptr(endPoint),
                                      polygons.data(), count, corners.data(), nullptr, nullptr,
                                      &cornerCount, kMaxCorners);
    if (dtStatusFailed(status) || cornerCount == 0) return false;
    // Once the corner buffer is full the route may stop short of its end even though the polygons
    // reach it, so it is reported as partial.
    if (dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) complete = false;

    path.corners.reserve(size_t(cornerCount));
    for (int i = 0; i < cornerCount; ++i)
        path.corners.push_back(glm::make_vec3(&corners[size_t(i) * 3]));
    path.status = complete ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
    return true;
}

// Gives -1 for a reference that names no polygon of this mesh, 0 included.
int NavMeshData::AreaOf(uint32_t polygon) const {
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (dtStatusFailed(mesh_->getTileAndPolyByRef(polygon, &tile, &poly))) return -1;
    return poly->getArea();
}

void NavMeshData::CollectSegments() {
    const dtNavMesh& tiles = *mesh_;
    for (int t = 0; t < tiles.getMaxTiles(); ++t) {
        const dtMeshTile* tile = tiles.getTile(t);
        if (!tile || !tile->header) continue;
        const dtPolyRef base = tiles.getPolyRefBase(tile);
        auto vertex = [tile](unsigned short i) {
            return glm::make_vec3(&tile->verts[size_t(i) * 3]);
        };
        for (int i = 0; i < tile->header->polyCount; ++i) {
            const dtPoly& poly = tile->polys[i];
            if (poly.getType() != DT_POLYTYPE_GROUND) continue;
            // The polygon's index fills the lowest bits of a reference, which the tile's base
            // leaves at zero.
            const dtPolyRef self = base | dtPolyRef(i);
            for (int j = 0; j < poly.vertCount; ++j) {
                // An edge linked to a neighbour is drawn by the one of the two with the higher
                // reference; an edge linked to nothing is an outer edge.
                bool linked = false, drawnByNeighbour = false;
                // An edge on a tile's border can link to several polygons across it, so the walk
                // goes through the whole list instead of stopping at the first match.
                for (unsigned k = poly.firstLink; k != DT_NULL_LINK; k = tile->links[k].next) {
                    const dtLink& link = tile->links[k];
                    if (link.edge != j) continue;
                    linked = true;
                    drawnByNeighbour = drawnByNeighbour || link.ref > self;
                }
                if (drawnByNeighbour) continue;
                // The remainder closes the outline: in a triangle, edge 2 runs from vertex 2 back
                // to vertex 0. The last value marks an outer edge.
                segments_.push_back(
                    {vertex(poly.verts[j]), vertex(poly.verts[(j + 1) % poly.vertCount]), !linked});
            }
        }
    }
}

}  // namespace br
