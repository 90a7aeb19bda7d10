#include "platform/nav/NavMeshBuilder.h"

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <system_error>
#include <thread>

#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshData.h"
#include "platform/util/Mathf.h"

// Steps of a build, in order:
//   1. check the settings and sources, size the grid of cells and cut it into square tiles
//   2. mark each triangle walkable or not by its slope and area
//   3. build the tiles side by side on as many threads as the machine spares; in each tile:
//      a. rasterize the triangles that touch the tile (and a border round it) into cells
//      b. drop what an agent cannot stand on: low ceilings, ledges, the margin along walls
//      c. split the walkable cells into regions, trace their outlines, make polygons
//   4. put the tiles together into one Detour mesh, which links their shared edges

namespace br {
namespace {

struct RecastFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastFree>;

struct DetourBytes {
    struct Free {
        void operator()(unsigned char* p) const { dtFree(p); }
    };
    std::unique_ptr<unsigned char, Free> bytes;
    int size = 0;  // 0: the tile has nothing walkable
};

// Sizes in cells, as Recast takes them.
struct Grid {
    float cs, ch;
    float bmin[3], bmax[3];
    int width, height;
    int walkableHeight, walkableClimb, walkableRadius;
    int border;  // cells each tile reads beyond its own edge
    int tilesX, tilesZ;
};

// Tiles of this many cells a side keep a stage's tiles few and each one quick; a tile's
// border of extra cells costs about a fifth on top.
constexpr int kTileCells = 128;
// A side of this many cells is already a build of seconds; past it the cell size is wrong.
constexpr int kMaxGridSide = 4096;
// Regions smaller than this many cells are merged into a neighbour, which keeps the polygon
// count of open floors down.
constexpr int kMergeRegionCells = 400;
constexpr float kMaxEdgeError = 1.3f;  // cells an outline may stray from the cells it traces
constexpr float kMaxEdgeLength = 12;   // world units; longer outline edges are split

Error Fail(std::string text) {
    return Error{"navigation mesh: " + std::move(text)};
}

std::optional<Error> CheckSource(const NavMeshBuildSource& s, size_t index) {
    std::string name = s.name.empty() ? fmt::format("source {}", index) : s.name;
    if (s.indices.size() % 3 != 0)
        return Fail(
            fmt::format("{}: {} indices do not make whole triangles", name, s.indices.size()));
    if (s.area < 0 || s.area >= NavMesh::AreaCount)
        return Fail(
            fmt::format("{}: area {} is not one of 0 to {}", name, s.area, NavMesh::AreaCount - 1));
    for (size_t i = 0; i < s.indices.size(); ++i)
        if (s.indices[i] < 0 || size_t(s.indices[i]) >= s.vertices.size())
            return Fail(fmt::format("{}: index {} ({}) points past its {} vertices", name, i,
                                    s.indices[i], s.vertices.size()));
    for (glm::vec3 v : s.vertices)
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            return Fail(fmt::format("{}: a vertex is not a finite point", name));
    return std::nullopt;
}

Result<Grid> SizeGrid(const NavMeshBuildSettings& settings,
                      const std::vector<NavMeshBuildSource>& sources) {
    Grid g{};
    g.cs = settings.EffectiveCellSize();
    g.ch = settings.EffectiveCellHeight();
    glm::vec3 lo(Mathf::Infinity), hi(-Mathf::Infinity);
    for (const auto& s : sources)
        for (int i : s.indices) {
            lo = glm::min(lo, s.vertices[size_t(i)]);
            hi = glm::max(hi, s.vertices[size_t(i)]);
        }
    if (!(lo.x <= hi.x)) return Fail("there are no triangles to build from");
    for (int k = 0; k < 3; ++k) {
        g.bmin[k] = lo[k];
        g.bmax[k] = hi[k];
    }
    // Head room above the highest floor, so its spans are not cut at the top of the grid.
    g.bmax[1] += settings.agentHeight;
    rcCalcGridSize(g.bmin, g.bmax, g.cs, &g.width, &g.height);
    if (g.width > kMaxGridSide || g.height > kMaxGridSide)
        return Fail(
            fmt::format("the geometry spans {} x {} cells of size {}; the most is {} a "
                        "side, so the cell size must grow",
                        g.width, g.height, g.cs, kMaxGridSide));
    g.width = std::max(g.width, 1);
    g.height = std::max(g.height, 1);
    g.walkableHeight = int(std::ceil(settings.agentHeight / g.ch));
    g.walkableClimb = int(std::floor(settings.agentClimb / g.ch));
    g.walkableRadius = int(std::ceil(settings.agentRadius / g.cs));
    g.border = g.walkableRadius + 3;
    g.tilesX = (g.width + kTileCells - 1) / kTileCells;
    g.tilesZ = (g.height + kTileCells - 1) / kTileCells;
    return g;
}

// A triangle is walkable when its front faces up within the slope: the underside of a ceiling
// is never a floor.
std::vector<unsigned char> MarkAreas(const NavMeshBuildSource& s, float slopeDegrees) {
    const float minUp = std::cos(slopeDegrees * Mathf::Deg2Rad);
    // Recast keeps 0 for "no area", so area N is N + 1 inside a build.
    const auto walkable = static_cast<unsigned char>(s.area + 1);
    std::vector<unsigned char> areas(s.indices.size() / 3, RC_NULL_AREA);
    if (s.area == NavMesh::NotWalkable) return areas;
    for (size_t t = 0; t < areas.size(); ++t) {
        glm::vec3 a = s.vertices[size_t(s.indices[t * 3])];
        glm::vec3 b = s.vertices[size_t(s.indices[t * 3 + 1])];
        glm::vec3 c = s.vertices[size_t(s.indices[t * 3 + 2])];
        glm::vec3 n = glm::cross(b - a, c - a);
        float length = glm::length(n);
        if (length > 1e-12f && n.y / length >= minUp) areas[t] = walkable;
    }
    return areas;
}

// The triangles of every source, with their areas, ready for any tile to pick from.
struct Soup {
    const std::vector<NavMeshBuildSource>& sources;
    std::vector<std::vector<unsigned char>> areas;  // per source, per triangle
};

// One tile: where it lies and what Recast makes of it.
class TileBuild {
public:
    TileBuild(const Grid& g, const NavMeshBuildSettings& settings, int x, int z)
        : g_(g), settings_(settings), x_(x), z_(z) {
        const float side = float(kTileCells) * g.cs, margin = float(g.border) * g.cs;
        rcVcopy(bmin_, g.bmin);
        rcVcopy(bmax_, g.bmax);
        bmin_[0] = g.bmin[0] + float(x) * side - margin;
        bmin_[2] = g.bmin[2] + float(z) * side - margin;
        bmax_[0] = g.bmin[0] + float(x + 1) * side + margin;
        bmax_[2] = g.bmin[2] + float(z + 1) * side + margin;
    }

    Result<DetourBytes> Run(const Soup& soup) {
        auto solid = Rasterize(soup);
        if (!solid) return Error{solid.error()};
        auto chf = Regions(**solid);
        if (!chf) return Error{chf.error()};
        solid->reset();
        return Polygons(**chf);
    }

private:
    bool Touches(const NavMeshBuildSource& s, size_t t) const {
        glm::vec3 lo(Mathf::Infinity), hi(-Mathf::Infinity);
        for (size_t k = 0; k < 3; ++k) {
            lo = glm::min(lo, s.vertices[size_t(s.indices[t * 3 + k])]);
            hi = glm::max(hi, s.vertices[size_t(s.indices[t * 3 + k])]);
        }
        return lo.x <= bmax_[0] && hi.x >= bmin_[0] && lo.z <= bmax_[2] && hi.z >= bmin_[2];
    }

    Result<RecastPtr<rcHeightfield>> Rasterize(const Soup& soup) {
        const int side = kTileCells + 2 * g_.border;
        RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
        if (!solid || !rcCreateHeightfield(&ctx_, *solid, side, side, bmin_, bmax_, g_.cs, g_.ch))
            return Fail("out of memory for the grid of cells");
        std::vector<int> indices;
        std::vector<unsigned char> areas;
        for (size_t i = 0; i < soup.sources.size(); ++i) {
            const NavMeshBuildSource& s = soup.sources[i];
            indices.clear();
            areas.clear();
            for (size_t t = 0; t < s.indices.size() / 3; ++t)
                if (Touches(s, t)) {
                    indices.insert(indices.end(), &s.indices[t * 3], &s.indices[t * 3] + 3);
                    areas.push_back(soup.areas[i][t]);
                }
            if (areas.empty()) continue;
            if (!rcRasterizeTriangles(&ctx_, &s.vertices[0].x, int(s.vertices.size()),
                                      indices.data(), areas.data(), int(areas.size()), *solid,
                                      g_.walkableClimb))
                return Fail("out of memory while rasterizing " + s.name);
        }
        rcFilterLowHangingWalkableObstacles(&ctx_, g_.walkableClimb, *solid);
        rcFilterLedgeSpans(&ctx_, g_.walkableHeight, g_.walkableClimb, *solid);
        rcFilterWalkableLowHeightSpans(&ctx_, g_.walkableHeight, *solid);
        return solid;
    }

    Result<RecastPtr<rcCompactHeightfield>> Regions(rcHeightfield& solid) {
        RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
        if (!chf ||
            !rcBuildCompactHeightfield(&ctx_, g_.walkableHeight, g_.walkableClimb, solid, *chf))
            return Fail("out of memory for the walkable cells");
        if (!rcErodeWalkableArea(&ctx_, g_.walkableRadius, *chf))
            return Fail("out of memory while keeping the agent's radius from walls");
        // Watershed regions make the best polygons of Recast's partitions, and are fast enough
        // on tiles of this size.
        int minRegion = int(settings_.minRegionArea / (g_.cs * g_.cs));
        if (!rcBuildDistanceField(&ctx_, *chf) ||
            !rcBuildRegions(&ctx_, *chf, g_.border, minRegion, kMergeRegionCells))
            return Fail("out of memory while splitting the walkable area into regions");
        return chf;
    }

    Result<DetourBytes> Polygons(rcCompactHeightfield& chf) {
        RecastPtr<rcContourSet> contours(rcAllocContourSet());
        if (!contours ||
            !rcBuildContours(&ctx_, chf, kMaxEdgeError, int(kMaxEdgeLength / g_.cs), *contours))
            return Fail("out of memory while tracing the walkable area");
        if (contours->nconts == 0) return DetourBytes{};
        RecastPtr<rcPolyMesh> mesh(rcAllocPolyMesh());
        RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
        if (!mesh || !rcBuildPolyMesh(&ctx_, *contours, DT_VERTS_PER_POLYGON, *mesh))
            return Fail("too many polygons in one tile (the cell size may be too small)");
        if (mesh->npolys == 0) return DetourBytes{};
        // The detail mesh gives the polygons the heights of the floor they lie on.
        if (!detail || !rcBuildPolyMeshDetail(&ctx_, *mesh, chf, 6 * g_.cs, g_.ch, *detail))
            return Fail("out of memory while fitting the polygons to the floor");
        return ToDetour(*mesh, *detail);
    }

    Result<DetourBytes> ToDetour(const rcPolyMesh& m, const rcPolyMeshDetail& d) {
        std::vector<unsigned char> areas(size_t(m.npolys));
        std::vector<unsigned short> flags(size_t(m.npolys));
        for (size_t i = 0; i < areas.size(); ++i) {
            areas[i] = static_cast<unsigned char>(m.areas[i] - 1);
            flags[i] = static_cast<unsigned short>(1u << areas[i]);
        }
        dtNavMeshCreateParams params{};
        params.verts = m.verts;
        params.vertCount = m.nverts;
        params.polys = m.polys;
        params.polyAreas = areas.data();
        params.polyFlags = flags.data();
        params.polyCount = m.npolys;
        params.nvp = m.nvp;
        params.detailMeshes = d.meshes;
        params.detailVerts = d.verts;
        params.detailVertsCount = d.nverts;
        params.detailTris = d.tris;
        params.detailTriCount = d.ntris;
        params.walkableHeight = settings_.agentHeight;
        params.walkableRadius = settings_.agentRadius;
        params.walkableClimb = settings_.agentClimb;
        params.tileX = x_;
        params.tileY = z_;
        rcVcopy(params.bmin, m.bmin);
        rcVcopy(params.bmax, m.bmax);
        params.cs = g_.cs;
        params.ch = g_.ch;
        params.buildBvTree = true;
        unsigned char* bytes = nullptr;
        DetourBytes out;
        if (!dtCreateNavMeshData(&params, &bytes, &out.size))
            return Fail(fmt::format("Detour refused a tile of {} polygons and {} vertices",
                                    m.npolys, m.nverts));
        out.bytes.reset(bytes);
        return out;
    }

    const Grid& g_;
    const NavMeshBuildSettings& settings_;
    const int x_, z_;
    float bmin_[3], bmax_[3];
    rcContext ctx_{false};
};

// Builds every tile, each thread taking the next tile not yet taken.
std::vector<std::optional<Result<DetourBytes>>> BuildTiles(const Grid& g,
                                                           const NavMeshBuildSettings& settings,
                                                           const Soup& soup,
                                                           const std::atomic<bool>* cancelled) {
    const int count = g.tilesX * g.tilesZ;
    std::vector<std::optional<Result<DetourBytes>>> tiles(static_cast<size_t>(count));
    std::atomic<int> next{0};
    auto work = [&] {
        for (int i; (i = next.fetch_add(1)) < count;) {
            if (cancelled && cancelled->load(std::memory_order_relaxed)) return;
            // An exception must not leave a helper thread, which would end the program.
            try {
                tiles[size_t(i)].emplace(
                    TileBuild(g, settings, i % g.tilesX, i / g.tilesX).Run(soup));
            } catch (const std::exception& e) {
                tiles[size_t(i)].emplace(Fail(fmt::format("a tile failed: {}", e.what())));
            }
        }
    };
    // One core stays with the game's own frame.
    const int spare = int(std::max(2u, std::thread::hardware_concurrency())) - 1;
    std::vector<std::thread> helpers;
    for (int i = 1; i < std::min(spare, count); ++i) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // fewer helpers; the calling thread does the rest
        }
    }
    work();
    for (auto& t : helpers)
        t.join();
    return tiles;
}

Result<std::shared_ptr<NavMeshData>> Assemble(
    const Grid& g, const NavMeshBuildSettings& settings,
    std::vector<std::optional<Result<DetourBytes>>>& tiles) {
    dtNavMeshParams params{};
    rcVcopy(params.orig, g.bmin);
    params.tileWidth = params.tileHeight = float(kTileCells) * g.cs;
    params.maxTiles = g.tilesX * g.tilesZ;
    // Polygon references share 32 bits between tile, polygon and a salt of at least 10 bits.
    const int tileBits = int(std::ceil(std::log2(double(params.maxTiles))));
    params.maxPolys = 1 << std::min(16, 22 - tileBits);
    std::unique_ptr<dtNavMesh, void (*)(dtNavMesh*)> mesh(dtAllocNavMesh(), dtFreeNavMesh);
    if (!mesh || dtStatusFailed(mesh->init(&params))) return Fail("out of memory for the mesh");
    bool any = false;
    for (auto& tile : tiles) {
        if (!tile) return Fail("cancelled");
        if (!tile->ok()) return Error{tile->error()};
        DetourBytes& t = tile->value();
        if (t.size == 0) continue;
        // Detour would hand out references that run into the next tile's.
        if (reinterpret_cast<const dtMeshHeader*>(t.bytes.get())->polyCount > params.maxPolys)
            return Fail("a tile has more polygons than a mesh of this many tiles can tell apart");
        if (dtStatusFailed(mesh->addTile(t.bytes.get(), t.size, DT_TILE_FREE_DATA, 0, nullptr)))
            return Fail("Detour refused a tile");
        t.bytes.release();  // the mesh frees it now
        any = true;
    }
    if (!any) return Fail("nothing is walkable for an agent of these settings");
    auto data = std::make_shared<NavMeshData>(mesh.release(), settings);
    if (!data->valid()) return Fail("out of memory for the query");
    return data;
}

}  // namespace

Result<std::shared_ptr<NavMeshData>> NavMeshBuilder::BuildNavMeshData(
    const NavMeshBuildSettings& settings, const std::vector<NavMeshBuildSource>& sources,
    const std::atomic<bool>* cancelled) {
    if (auto problem = settings.Check())
        return Fail(fmt::format("settings: {}: expected {}", problem->field, problem->expected));
    for (size_t i = 0; i < sources.size(); ++i)
        if (auto error = CheckSource(sources[i], i)) return *error;
    auto grid = SizeGrid(settings, sources);
    if (!grid) return Error{grid.error()};

    Soup soup{sources, {}};
    for (const auto& s : sources)
        soup.areas.push_back(MarkAreas(s, settings.agentSlope));
    auto tiles = BuildTiles(grid.value(), settings, soup, cancelled);
    if (cancelled && cancelled->load()) return Fail("cancelled");
    return Assemble(grid.value(), settings, tiles);
}

}  // namespace br
