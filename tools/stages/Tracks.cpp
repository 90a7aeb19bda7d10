// The generated parts of a stage: the winding track whose floor the lay step draws from
// candidates along a curve, the long run's backdrop tiles and end wall, and the scenery that
// fills beside a route as the fighter comes near. None of it is walked on, shot at or built
// into the navigation mesh but the track's floor pieces.

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "Catalogue.h"
#include "Rng.h"

namespace stagegen {

// ---- The curve ------------------------------------------------------------------------------

namespace {

// The game's curves measure each segment with this many chords.
constexpr int kCurveSamples = 64;

glm::dvec3 CatmullRom(double u, glm::dvec3 p0, glm::dvec3 p1, glm::dvec3 p2, glm::dvec3 p3) {
    const double u2 = u * u, u3 = u2 * u;
    return 0.5 * (2.0 * p1 + (p2 - p0) * u + (2.0 * p0 - 5.0 * p1 + 4.0 * p2 - p3) * u2 +
                  (3.0 * p1 - p0 - 3.0 * p2 + p3) * u3);
}

}  // namespace

TrackCurve::TrackCurve(std::vector<glm::dvec3> points) : points_(std::move(points)) {
    lengths_.push_back(0);
    glm::dvec3 last = points_.front();
    for (size_t s = 0; s + 1 < points_.size(); ++s)
        for (int k = 1; k <= kCurveSamples; ++k) {
            const glm::dvec3 p = SegmentPoint(s, double(k) / kCurveSamples);
            lengths_.push_back(lengths_.back() + glm::length(p - last));
            last = p;
        }
}

glm::dvec3 TrackCurve::SegmentPoint(size_t s, double u) const {
    // Beyond the ends the curve runs straight on, as if mirrored through them.
    const glm::dvec3 p1 = points_[s], p2 = points_[s + 1];
    const glm::dvec3 p0 = s > 0 ? points_[s - 1] : 2.0 * p1 - p2;
    const glm::dvec3 p3 = s + 2 < points_.size() ? points_[s + 2] : 2.0 * p2 - p1;
    return CatmullRom(u, p0, p1, p2, p3);
}

glm::dvec3 TrackCurve::At(double distance) const {
    const double want = std::clamp(distance, 0.0, length());
    const auto next = std::lower_bound(lengths_.begin() + 1, lengths_.end(), want);
    if (next == lengths_.end()) return points_.back();
    const size_t j = size_t(next - lengths_.begin());
    const double span = lengths_[j] - lengths_[j - 1];
    const double sample = double(j - 1) + (span > 0 ? (want - lengths_[j - 1]) / span : 0);
    const size_t segment = std::min(size_t(sample) / kCurveSamples, points_.size() - 2);
    const double u = (sample - double(segment * kCurveSamples)) / kCurveSamples;
    return SegmentPoint(segment, std::clamp(u, 0.0, 1.0));
}

// ---- The winding track ------------------------------------------------------------------------

namespace {

const char* const kFloorLooks[] = {"Stone", "Planks", "Moss"};

std::string TrackFloorPath(const char* look) {
    return fmt::format("Resources/Track/Floor {}", look);
}
std::string TrackPropPath(const char* name) {
    return fmt::format("Resources/Track/{}", name);
}

constexpr double kPieceSpacing = 4;  // pieces overlap a unit, so the curve leaves no gaps

}  // namespace

TrackPlan PlanWindingTrack(double x, double top, double z0) {
    TrackPlan plan{x, top, z0, {}, {}};
    // Straight at both ends, so the pieces meet the platforms before and after it square on;
    // a bend to the right, then one to the left, between.
    const double s = kTrackSway;
    const double bends[][2] = {{0, 0},   {0, 6},   {s, 14}, {s, 22}, {0, 30},
                               {-s, 38}, {-s, 46}, {0, 54}, {0, 60}};
    for (const auto& b : bends)
        plan.points.push_back({b[0], 0, b[1]});
    const TrackCurve curve(plan.points);
    const int pieces = int(std::ceil((curve.length() - kTrackPieceLength) / kPieceSpacing)) + 1;
    const double spacing = (curve.length() - kTrackPieceLength) / (pieces - 1);
    for (int i = 0; i < pieces; ++i)
        plan.floors.push_back(kTrackPieceLength / 2 + spacing * i);
    return plan;
}

Obj WindingTrack(const TrackPlan& plan, Rng& rng, int& nextId) {
    const TrackCurve curve(plan.points);
    Json slots = Json::array();
    int n = 0;
    for (double d : plan.floors) {
        // Any of the looks: every candidate is a floor piece of the same footprint.
        Json looks = Json::array();
        for (const char* look : kFloorLooks)
            looks.push_back(TrackFloorPath(look));
        slots.push_back({{"spawnName", fmt::format("Floor {}", ++n)},
                         {"placement", Num(d)},
                         {"offset", Vec(0, 0, 0)},
                         {"prefabs", looks}});
    }
    // Dressing at every other piece, both sides; a signpost among the candidates of every
    // third on the right, and the lay step bans signposts, so those slots stay empty.
    n = 0;
    for (size_t i = 1; i + 1 < plan.floors.size(); i += 2) {
        for (double side : {-1.0, 1.0}) {
            Json candidates = Json::array({TrackPropPath("Lamp"), TrackPropPath("Bush")});
            if (rng.Chance(0.4)) candidates.push_back(nullptr);
            if (side > 0 && i % 6 == 1) candidates.push_back(TrackPropPath("Signpost"));
            slots.push_back({{"spawnName", fmt::format("Dressing {}", ++n)},
                             {"placement", Num(plan.floors[i])},
                             {"offset", Vec(side * kTrackDressingSide, 0, 0)},
                             {"prefabs", candidates}});
        }
    }
    Json points = Json::array();
    for (const glm::dvec3& p : plan.points)
        points.push_back(Vec(p.x, p.y, p.z));
    const int splineId = nextId++;
    Obj track{"Winding Track"};
    track.At(plan.x, plan.top, plan.z0)
        .Add("Spline", {{"points", points}}, splineId)
        .Add("DynamicTrack", {{"spline", RefId(splineId)},
                              {"stageSpawns", slots},
                              {"bannedSpawns", kBannedDressing},
                              {"stageLenght", Num(curve.length())}});
    return track;
}

// ---- The long run's backdrop ------------------------------------------------------------------

namespace {

std::string TilePath(int n) {
    return fmt::format("Resources/Tiles/Backdrop Tile {}", n);
}
std::string EndWallPath() {
    return "Resources/Tiles/End Wall";
}

// Each tile's scenery runs back from its origin over the gap before it and its own length:
// the generator lays a tile once the fighter is within 150 of the gap's start, so only a gap
// wider than that lays it ahead of the fighter, and the scenery covers the gap.
constexpr double kTileGap = 220, kTileLength = 20, kTileSpan = kTileGap + kTileLength;
constexpr int kTiles = 3;

Obj BackdropTile(int n) {
    Rng rng(0x711E0000ull + uint64_t(n));
    Obj root{fmt::format("Backdrop Tile {}", n)};
    root.Layer("Ignore Raycast");
    int shape = 0;
    for (double z = -kTileSpan + 6; z < 0; z += 12) {
        for (double side : {-1.0, 1.0}) {
            // Islands well beside the route and below it, some with a hill on top.
            const double x = side * rng.Tenth(18, 34);
            const double y = rng.Tenth(-9, -4);
            const double w = rng.Tenth(6, 11);
            Obj island =
                Shape(fmt::format("Island {}", ++shape), "sphere", "materials/Scenery Rock.json", x,
                      y, z + rng.Tenth(-3, 3), w, w * 0.45, w * 0.8);
            root.Child(std::move(island.Layer("Ignore Raycast")));
            if (rng.Chance(0.5)) {
                Obj hill =
                    Shape(fmt::format("Hill {}", shape), "sphere", "materials/Backdrop Hill.json",
                          x, y + w * 0.2, z, w * 0.6, w * 0.35, w * 0.5);
                root.Child(std::move(hill.Layer("Ignore Raycast")));
            }
        }
    }
    return root;
}

}  // namespace

Obj BackdropTiles(double routeEnd) {
    Json tiles = Json::array();
    tiles.push_back({{"prefab", TilePath(1)}, {"offset", Num(kTileSpan)}});
    for (int n = 2; n <= kTiles; ++n)
        tiles.push_back({{"prefab", TilePath(n)}, {"offset", Num(kTileLength)}});
    Obj g{"Backdrop Tiles"};
    g.Add("ProceduralGenerator", {{"space", Num(kTileGap)},
                                  {"tiles", tiles},
                                  {"wall", EndWallPath()},
                                  {"finalDistance", Num(routeEnd + kEndWallBehind)}});
    return g;
}

// ---- Scenery beside the route -------------------------------------------------------------------

namespace {

std::string SceneryPath(const char* name) {
    return fmt::format("Resources/Scenery/{}", name);
}

// Near enough that a point fills well before the fighter sees it close.
constexpr double kSceneryLoadDistance = 50;

}  // namespace

Obj Scenery(const std::vector<SceneryPiece>& pieces, Rng& rng) {
    Json rocks = Json::array(), bushes = Json::array();
    for (const SceneryPiece& p : pieces) {
        for (double z = p.z0 + 2; z < p.z1 - 1; z += 9) {
            for (double side : {-1.0, 1.0}) {
                if (!rng.Chance(0.6)) continue;
                // Clear of the platform's edge and below its top: beside the walk, never on it.
                const double x = p.x + side * (p.width / 2 + rng.Tenth(2.5, 4.5));
                const double y = p.top - rng.Tenth(1.5, 3);
                const Json point = {{"point", Vec(x, y, z + rng.Tenth(0, 4))},
                                    {"rot", Vec(0, rng.Range(0, 35) * 10, 0)}};
                (rng.Chance(0.5) ? rocks : bushes).push_back(point);
            }
        }
    }
    Obj g{"Scenery"};
    g.Add("DynamicObjectsEditor",
          {{"groups", Json::array({{{"dynamicPoints", rocks},
                                    {"prefab", SceneryPath("Floating Rock")},
                                    {"pointColor", "#B3B8D6"},
                                    {"dynamicLoadDistance", Num(kSceneryLoadDistance)}},
                                   {{"dynamicPoints", bushes},
                                    {"prefab", SceneryPath("Bush Islet")},
                                    {"pointColor", "#4FB06D"},
                                    {"dynamicLoadDistance", Num(kSceneryLoadDistance)}}})}});
    return g;
}

// ---- Templates
// -----------------------------------------------------------------------------------

namespace {

// Scenery draws and stands nowhere else: on a layer outside the beam's mask and the floor's,
// with no collider.
Obj Scenic(Obj o) {
    return std::move(o.Layer("Ignore Raycast"));
}

File Template(const std::string& path, const Obj& root) {
    return {path + ".json", Json{{"prefab", root.Done()}}};
}

}  // namespace

std::vector<File> TrackPrefabs() {
    std::vector<File> files;
    for (size_t i = 0; i < std::size(kFloorLooks); ++i) {
        const char* look = kFloorLooks[i];
        // A platform piece as the stages' own: a body with a lighter top, both walkable. Where
        // neighbours overlap, tops of different looks stand a few thousandths apart, so neither
        // flickers through the other.
        const double lift = 0.004 * double(i);
        Obj piece{fmt::format("Floor {}", look)};
        piece.Layer("Floor");
        Obj body = Shape("Body", "box", PlatformMaterial(Look::Classic), 0, -kTrackThickness / 2, 0,
                         kTrackWidth, kTrackThickness, kTrackPieceLength);
        body.Layer("Floor").Add("BoxCollider");
        Obj top = Shape("Top", "box", fmt::format("materials/Track {}.json", look), 0, -0.03 + lift,
                        0, kTrackWidth - 0.3, 0.1, kTrackPieceLength - 0.3);
        top.Layer("Floor").Add("BoxCollider");
        piece.Child(std::move(body)).Child(std::move(top));
        files.push_back(Template(TrackFloorPath(look), piece));
    }
    const std::string post = "materials/Lamp Post.json";
    files.push_back(
        Template(TrackPropPath("Lamp"),
                 Scenic(Obj{"Lamp"})
                     .Child(Scenic(Shape("Post", "cylinder", post, 0, 1.1, 0, 0.16, 1.1, 0.16)))
                     .Child(Scenic(Shape("Light", "sphere", "materials/Lamp Light.json", 0, 2.35, 0,
                                         0.5, 0.5, 0.5)))));
    files.push_back(
        Template(TrackPropPath("Bush"),
                 Scenic(Obj{"Bush"})
                     .Child(Scenic(Shape("Leaves", "sphere", "materials/Backdrop Tree.json", 0,
                                         0.45, 0, 1.2, 0.9, 1.1)))));
    files.push_back(Template(TrackPropPath("Signpost"),
                             Scenic(Obj{"Signpost"})
                                 .Child(Scenic(Shape("Pole", "box", "materials/Signpost.json", 0,
                                                     0.8, 0, 0.12, 1.6, 0.12)))
                                 .Child(Scenic(Shape("Board", "box", "materials/Signpost.json", 0,
                                                     1.4, 0, 1.0, 0.45, 0.08)))));
    for (int n = 1; n <= kTiles; ++n)
        files.push_back(Template(TilePath(n), BackdropTile(n)));
    files.push_back(Template(
        EndWallPath(),
        Scenic(Obj{"End Wall"})
            .Child(Scenic(Shape("Face", "box", "materials/End Wall.json", 0, 6, 0, 90, 40, 2)))));
    files.push_back(Template(
        SceneryPath("Floating Rock"),
        Scenic(Obj{"Floating Rock"})
            .Child(Scenic(
                Shape("Rock", "sphere", "materials/Scenery Rock.json", 0, 0, 0, 1.8, 1.0, 1.5)))
            .Child(Scenic(
                Shape("Tip", "cone", "materials/Scenery Rock.json", 0, -0.9, 0, 1.1, 1.0, 1.0)
                    .Rotate(180, 0, 0)))));
    files.push_back(Template(
        SceneryPath("Bush Islet"),
        Scenic(Obj{"Bush Islet"})
            .Child(Scenic(
                Shape("Ground", "sphere", "materials/Backdrop Hill.json", 0, 0, 0, 2.2, 0.8, 2.0)))
            .Child(Scenic(Shape("Bush", "sphere", "materials/Backdrop Tree.json", 0.2, 0.6, 0, 1.2,
                                1.0, 1.1)))));
    return files;
}

}  // namespace stagegen
