// The rules the written files must keep, checked on the documents themselves (not on the
// plans they came from), so a fault in the writer is caught as surely as one in the layout.
//
// Sections:
//   Trees       a file's objects flattened, with world positions and ids
//   Templates   materials, enemies, modules
//   Stages      route, waves, floor, helicopter
//   Traps       buttons, their traps and kill volumes, and the beam's way to each button
//   Props       barrels and glass at the fights, armour in the modules
//   Manager     the stage manager prefab and its packs

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <optional>
#include <set>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "Catalogue.h"

namespace stagegen {
namespace {

// ---- Trees ----------------------------------------------------------------------------------

struct Node {
    // Borrowed from the documents handed to Check, which must outlive the tree. Nothing here
    // copies or changes the JSON.
    const Json* obj;
    std::string path;  // names from the root: "Stage 3/Waypoints/Waypoint 2"
    // The sum of the positions from the root down to this object. Turns and scales above it are
    // not applied, which is why `exact` must be tested before the numbers are relied on.
    double x, y, z;    // world position, when `exact`
    bool exact;        // nothing above turns or scales it, so x, y, z are where it is
    // Index into Tree::nodes, or -1 for the root. Indexes are used rather than pointers because
    // the vector reallocates while the tree is being built.
    int parent;
    std::vector<int> children;
};

// What an id in a file leads to. Components and objects share one id space, so a lookup has to say
// which of the two it found.
struct Target {
    int node;
    std::string component;  // empty: the object itself
};

// Nodes are stored parent first, depth first, so node 0 is the root and the children of a node
// keep their order in the file. An id used twice keeps the target met last.
struct Tree {
    std::vector<Node> nodes;
    std::map<int64_t, Target> ids;
};

// Stands in for a missing object wherever a reference is returned, so callers can read defaults
// from it without a null check and without a reference to a dead temporary.
const Json kEmpty = Json::object();

// Returns the first component of that type, or null. It looks only at what the object itself
// lists, so an instance of a prefab does not show the components of its template; CheckModule
// looks up the template for that.
const Json* Component(const Json& obj, std::string_view type) {
    if (!obj.contains("components")) return nullptr;
    for (const Json& c : obj["components"])
        if (c.value("type", "") == type) return &c;
    return nullptr;
}

// Accepts null, so Fields(Component(...)) can be chained on objects that may lack the component;
// every field then reads as its default.
const Json& Fields(const Json* component) {
    return component && component->contains("fields") ? (*component)["fields"] : kEmpty;
}

// True when each number under the key equals `value`; a missing key counts as identity. The
// comparison is exact, so a rotation of 0.001 already makes the children inexact.
bool IsIdentity(const Json& t, const char* key, double value) {
    if (!t.contains(key)) return true;
    for (const Json& v : t[key])
        if (!v.is_number() || v.get<double>() != value) return false;
    return true;
}

// Reads one axis (0 to 2) of a transform vector. The fallback covers a missing key, an array that
// is not three long and a value that is not a number, so callers pass 0 for a position and 1 for a
// scale.
double Coord(const Json& obj, const char* key, int axis, double fallback) {
    if (!obj.contains("transform") || !obj["transform"].contains(key)) return fallback;
    const Json& v = obj["transform"][key];
    return v.is_array() && v.size() == 3 && v[size_t(axis)].is_number()
               ? v[size_t(axis)].get<double>()
               : fallback;
}

// A reference is an object holding an integer "id" and nothing else. The size test turns away
// objects that merely happen to carry an id among other keys. Whether the id exists is left for
// the caller to look up in Tree::ids.
std::optional<int64_t> RefTarget(const Json& j) {
    if (j.is_object() && j.size() == 1 && j.contains("id") && j["id"].is_number_integer())
        return j["id"].get<int64_t>();
    return std::nullopt;
}

// Looks documents up by path. It holds pointers into the vector of files, so that vector must
// neither change nor go away while the index is in use.
class Index {
public:
    explicit Index(const std::vector<File>& files) {
        for (const File& f : files)
            docs_[f.path] = &f.doc;
    }
    // A prefab or data asset by the path content names it with ("Resources/Modules/Easy 1",
    // "materials/Helipad.json").
    const Json* Find(const std::string& path) const {
        // Content names prefabs without the extension and materials with it, so both spellings end
        // at the same key: "Resources/Modules/Easy 1" is looked up as "Resources/Modules/Easy
        // 1.json".
        auto it = docs_.find(path.ends_with(".json") ? path : path + ".json");
        return it == docs_.end() ? nullptr : it->second;
    }
    // Null both for an unknown path and for a file that is not a prefab, so callers need a single
    // test for either case.
    const Json* PrefabRoot(const std::string& path) const {
        const Json* doc = Find(path);
        return doc && doc->contains("prefab") ? &(*doc)["prefab"] : nullptr;
    }

private:
    std::map<std::string, const Json*> docs_;
};

// Adds an object and then everything below it. `bx`, `by` and `bz` are the parent's world
// position, and `exact` says whether that position can be trusted as a base for this one. An
// instance of a prefab becomes a single node: its template's children are not pulled in, only
// children listed on the instance.
void Walk(const Index& index, Tree& t, const Json& obj, int parent, double bx, double by, double bz,
          bool exact) {
    // An instance may leave out its name, in which case it takes the name of its template's root.
    // The last resort is "GameObject", so paths in messages never have an empty part.
    std::string name = obj.value("name", "");
    if (name.empty() && obj.contains("prefab"))
        if (const Json* root = index.PrefabRoot(obj.value("prefab", "")))
            name = root->value("name", "");
    if (name.empty()) name = "GameObject";
    // The index has to be taken before the push, since it is the place the node is about to fill
    // and the parent is told of it.
    const int self = int(t.nodes.size());
    Node n{&obj,
           parent < 0 ? name : t.nodes[size_t(parent)].path + "/" + name,
           bx + Coord(obj, "position", 0, 0),
           by + Coord(obj, "position", 1, 0),
           bz + Coord(obj, "position", 2, 0),
           exact,
           parent,
           {}};
    t.nodes.push_back(n);
    if (parent >= 0) t.nodes[size_t(parent)].children.push_back(self);
    if (obj.contains("id") && obj["id"].is_number_integer())
        t.ids[obj["id"].get<int64_t>()] = {self, ""};
    if (obj.contains("components"))
        for (const Json& c : obj["components"])
            if (c.contains("id") && c["id"].is_number_integer())
                t.ids[c["id"].get<int64_t>()] = {self, c.value("type", "")};
    // An object's own turn or scale does not move the object, only what hangs below it. It
    // therefore leaves this node's `exact` alone and clears the flag for the children, and through
    // them for the whole subtree.
    const Json& tr = obj.contains("transform") ? obj["transform"] : kEmpty;
    const bool plain = IsIdentity(tr, "rotation", 0) && IsIdentity(tr, "scale", 1);
    if (obj.contains("children"))
        for (const Json& c : obj["children"])
            Walk(index, t, c, self, n.x, n.y, n.z, exact && plain);
}

// Starts from the origin with no parent, so the root's own position is counted in every world
// position. The result has at least one node, which is why callers read nodes[0] without a test.
Tree Flatten(const Index& index, const Json& root) {
    Tree t;
    Walk(index, t, root, -1, 0, 0, 0, true);
    return t;
}

// ---- Templates ------------------------------------------------------------------------------

struct ModuleInfo {
    int classic = 0, big = 0;
    // Each big enemy counts kBigLoad and any other enemy 1. Stages are compared by sums of this
    // number.
    double load = 0;                               // how much fighting it brings (ModuleLoad)
    // Taken from the instances' own positions, so they are offsets to be added to the spawn point
    // the module is placed at.
    std::vector<std::pair<double, double>> spots;  // x, z of each enemy in the module
};

class Checker {
public:
    explicit Checker(const std::vector<File>& files) : files_(files), index_(files) {}

    std::vector<std::string> Run() {
        for (const File& f : files_) {
            if (f.path.starts_with("materials/")) CheckMaterial(f);
            if (f.path.starts_with("Resources/Enemies/")) CheckEnemy(f);
        }
        for (const File& f : files_)
            if (f.path.starts_with("Resources/Modules/")) CheckModule(f);
        if (!hardHasBig_)
            Fail("Resources/Modules", "Hard", "at least one Hard module with a big enemy");
        for (const File& f : files_) {
            if (f.path.starts_with("Resources/Stages/")) CheckStage(f);
            if (f.path == "prefabs/StageManager.json") CheckManager(f);
        }
        CheckRisingDifficulty();
        CheckTrapStages();
        CheckPropStages();
        for (const File& f : files_)
            if (f.doc.contains("prefab")) {
                CheckCommon(f);
                CheckTrapParts(f);
            }
        return errors_;
    }

private:
    // `what` words the thing that was expected, not the fault, so the messages read "file: object:
    // at least 2 classic enemies". Recording a fault does not stop the checks; a caller returns by
    // itself when the rest would make no sense.
    void Fail(const std::string& file, const std::string& object, const std::string& what) {
        errors_.push_back(fmt::format("{}: {}: {}", file, object, what));
    }

    static std::string Stem(const std::string& path) {
        // Without a slash, rfind gives npos and npos + 1 wraps to 0, so the whole string is taken
        // as the name.
        const size_t slash = path.rfind('/');
        std::string s = path.substr(slash + 1);
        return s.ends_with(".json") ? s.substr(0, s.size() - 5) : s;
    }

    void CheckMaterial(const File& f) {
        static const std::set<std::string> shaders = {"lit", "unlit", "transparent", "additive",
                                                      "sky"};
        if (f.doc.value("type", "") != "Material" || !f.doc.contains("fields"))
            return Fail(f.path, "/", "a Material data asset");
        if (!shaders.contains(f.doc["fields"].value("shader", "")))
            Fail(f.path, "/fields/shader", "one of lit, unlit, transparent, additive, sky");
    }

    void CheckEnemy(const File& f) {
        const Json* root = index_.PrefabRoot(f.path);
        if (!root) return Fail(f.path, "/", "a prefab");
        const Tree t = Flatten(index_, *root);
        const std::string name = t.nodes[0].path;
        if (root->value("layer", "") != "Enemy") Fail(f.path, name, "the layer \"Enemy\"");
        const Json* enemy = Component(*root, "Enemy");
        if (!enemy) return Fail(f.path, name, "an Enemy component on the root");
        std::string kind = Stem(f.path).substr(std::string("Enemy ").size());
        for (char& c : kind)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        // Armoured enemies are classic ones in helmets and shields.
        if (kind.starts_with("armored")) kind = "classic";
        if (Fields(enemy).value("enemyType", "") != kind)
            Fail(f.path, name, "enemyType \"" + kind + "\", as the file is named");
        if (!Component(*root, "AI")) Fail(f.path, name, "an AI component on the root");
        const auto ai = RefTarget(Fields(enemy).value("aiScript", Json()));
        if (!ai || !t.ids.contains(*ai) || t.ids.at(*ai).component != "AI")
            Fail(f.path, name, "aiScript naming the AI component by id");
        // A body: a character model, or at least a rounded shape standing in for one.
        bool body = false;
        for (const Node& n : t.nodes) {
            const std::string p = Fields(Component(*n.obj, "MeshFilter")).value("primitive", "");
            body = body || p == "sphere" || p == "capsule" || Component(*n.obj, "ModelInstance");
        }
        if (!body) Fail(f.path, name, "a body (a character model, or a sphere or capsule mesh)");
    }

    void CheckModule(const File& f) {
        const Json* root = index_.PrefabRoot(f.path);
        if (!root) return Fail(f.path, "/", "a prefab");
        const std::string name = root->value("name", "?");
        const Json& kids = root->value("children", Json::array());
        if (kids.size() < 2 || kids.size() > 5) Fail(f.path, name, "2 to 5 enemies");
        ModuleInfo info;
        int n = 0;
        for (const Json& kid : kids) {
            const std::string where = name + "/" + kid.value("name", fmt::format("#{}", n++));
            const Json* templ = index_.PrefabRoot(kid.value("prefab", ""));
            const Json* enemy = templ ? Component(*templ, "Enemy") : nullptr;
            if (!enemy) {
                Fail(f.path, where, "an instance of an enemy template");
                continue;
            }
            std::string type = Fields(enemy).value("enemyType", "");
            if (kid.contains("set") && kid["set"].contains("Enemy"))
                type = kid["set"]["Enemy"].value("enemyType", type);
            CheckArmor(f, where, *templ, kid);
            info.classic += type == "classic";
            info.big += type == "big";
            info.load += type == "big" ? kBigLoad : 1;
            info.spots.push_back({Coord(kid, "position", 0, 0), Coord(kid, "position", 2, 0)});
        }
        // Swapping classic enemies for bonus ones needs some on every first wave.
        if (info.classic < 2) Fail(f.path, name, "at least 2 classic enemies");
        if (name.starts_with("Hard") && info.big > 0) hardHasBig_ = true;
        modules_[f.path.substr(0, f.path.size() - 5)] = info;
    }

    // ---- Stages ---------------------------------------------------------------------------

    struct Rect {
        double x0, x1, z0, z1, top;
        int node;
        // A piece a track lays is turned to its curve: (x0 + x1) / 2, (z0 + z1) / 2 is its
        // middle, `ahead` the unit heading of its length in the floor's plane.
        bool turned = false;
        glm::dvec2 ahead{0, 1};
        double halfWidth = 0, halfLength = 0;
        double width() const { return turned ? 2 * halfWidth : x1 - x0; }
        bool Holds(double x, double z, double margin) const {
            if (turned) {
                const glm::dvec2 d(x - (x0 + x1) / 2, z - (z0 + z1) / 2);
                const double along = glm::dot(d, ahead);
                const double across = d.x * ahead.y - d.y * ahead.x;
                return std::abs(along) <= halfLength - margin &&
                       std::abs(across) <= halfWidth - margin;
            }
            return x >= x0 + margin && x <= x1 - margin && z >= z0 + margin && z <= z1 - margin;
        }
    };

    // A track's floor is laid by the lay step from its slots: each slot whose candidates are
    // all floor pieces puts one at its point on the curve, turned to the curve's heading there.
    void TrackFloors(const File& f, const Node& n, int node, std::vector<Rect>& rects) {
        std::vector<glm::dvec3> points;
        for (const Json& p : Fields(Component(*n.obj, "Spline")).value("points", Json::array()))
            if (p.is_array() && p.size() == 3)
                points.push_back({p[0].get<double>(), p[1].get<double>(), p[2].get<double>()});
        if (points.size() < 2)
            return Fail(f.path, n.path, "a Spline of two or more points beside its DynamicTrack");
        const TrackCurve curve(points);
        const Json& track = Fields(Component(*n.obj, "DynamicTrack"));
        for (const Json& slot : track.value("stageSpawns", Json::array())) {
            if (slot.value("disabled", false)) continue;
            bool floor = false, other = false;
            for (const Json& c : slot.value("prefabs", Json::array())) {
                const Json* root =
                    c.is_string() ? index_.PrefabRoot(c.get<std::string>()) : nullptr;
                (root && root->value("layer", "") == "Floor" ? floor : other) = true;
            }
            if (!floor) continue;
            if (other) {
                Fail(f.path, n.path + "/" + slot.value("spawnName", ""),
                     "a slot drawing only floor pieces, or none");
                continue;
            }
            const Json& offset = slot.value("offset", Json::array({0, 0, 0}));
            const glm::dvec3 at = curve.At(slot.value("placement", 0.0)) +
                                  glm::dvec3(offset[0].get<double>(), offset[1].get<double>(),
                                             offset[2].get<double>());
            const double d = slot.value("placement", 0.0);
            const glm::dvec3 heading = curve.At(d + 0.05) - curve.At(d - 0.05);
            const double x = n.x + at.x, z = n.z + at.z;
            Rect r{x - kTrackWidth / 2, x + kTrackWidth / 2, z, z, n.y + at.y, node};
            r.turned = true;
            r.ahead = glm::normalize(glm::dvec2(heading.x, heading.z));
            r.halfWidth = kTrackWidth / 2;
            r.halfLength = kTrackPieceLength / 2;
            rects.push_back(r);
        }
    }

    // The floor pieces: boxes on the Floor layer with a collider and a drawn mesh.
    std::vector<Rect> Floors(const File& f, const Tree& t) {
        std::vector<Rect> rects;
        for (size_t i = 0; i < t.nodes.size(); ++i) {
            const Node& n = t.nodes[i];
            if (Component(*n.obj, "DynamicTrack")) TrackFloors(f, n, int(i), rects);
            if (n.obj->value("layer", "") != "Floor") continue;
            const bool collider = Component(*n.obj, "BoxCollider") != nullptr;
            const Json& mesh = Fields(Component(*n.obj, "MeshFilter"));
            const Json& renderer = Fields(Component(*n.obj, "MeshRenderer"));
            if (!collider && mesh.empty()) continue;  // a group of floor pieces
            if (!collider || mesh.value("primitive", "") != "box" ||
                renderer.value("materials", Json::array()).empty() || !n.exact) {
                Fail(f.path, n.path,
                     "a floor piece: an unturned box with a BoxCollider and a MeshRenderer");
                continue;
            }
            const double sx = Coord(*n.obj, "scale", 0, 1), sy = Coord(*n.obj, "scale", 1, 1),
                         sz = Coord(*n.obj, "scale", 2, 1);
            rects.push_back(
                {n.x - sx / 2, n.x + sx / 2, n.z - sz / 2, n.z + sz / 2, n.y + sy / 2, int(i)});
        }
        return rects;
    }

    // The height of the floor under a point, if any floor piece holds it.
    static std::optional<double> FloorUnder(const std::vector<Rect>& floors, double x, double z,
                                            double margin) {
        std::optional<double> top;
        // Where pieces overlap the highest top wins. The very low start value only serves the
        // first comparison; with no piece found the result stays empty.
        for (const Rect& r : floors)
            if (r.Holds(x, z, margin)) top = std::max(top.value_or(-1e9), r.top);
        return top;
    }

    // The width is the extent along x alone. It is 0 when no piece holds the node, and the widest
    // piece counts when several do.
    static double WidthUnder(const std::vector<Rect>& floors, const Node& n) {
        double w = 0;
        for (const Rect& r : floors)
            if (r.Holds(n.x, n.z, 0)) w = std::max(w, r.width());
        return w;
    }

    // One and the same piece must hold both points, each at least 0.3 from the edge. Two pieces
    // that touch do not count as shared, even though FloorBetween would find floor all the way.
    static bool SharedFloor(const std::vector<Rect>& floors, double ax, double az, double bx,
                            double bz) {
        for (const Rect& r : floors)
            if (r.Holds(ax, az, 0.3) && r.Holds(bx, bz, 0.3)) return true;
        return false;
    }

    // Whether floor runs all the way along the straight line between two points.
    static bool FloorBetween(const std::vector<Rect>& floors, const Node& a, const Node& b) {
        const double length = std::hypot(b.x - a.x, b.z - a.z);
        // Samples are at most 0.25 apart and include both ends. A length of 1.1 gives ceil(4.4) =
        // 5 steps and so 6 samples. The minimum of 1 keeps the division below valid when both
        // points coincide. Heights are not compared, only whether there is floor.
        const int steps = std::max(1, int(std::ceil(length / 0.25)));
        for (int i = 0; i <= steps; ++i) {
            const double t = double(i) / steps;
            if (!FloorUnder(floors, a.x + (b.x - a.x) * t, a.z + (b.z - a.z) * t, 0)) return false;
        }
        return true;
    }

    bool StandsOnFloor(const File& f, const std::vector<Rect>& floors, const Node& n,
                       const std::string& what) {
        // Without exact positions the height test below would compare meaningless numbers, so the
        // check ends with its own message.
        if (!n.exact) {
            Fail(f.path, n.path, what + " under no turned or scaled parent");
            return false;
        }
        const auto top = FloorUnder(floors, n.x, n.z, 0.3);
        // The point must be 0.3 clear of the piece's edges and within 0.05 of its top, above or
        // below. Since FloorUnder gives the highest top, a point on a lower piece beneath another
        // one fails.
        if (!top || std::abs(*top - n.y) > 0.05) {
            Fail(f.path, n.path,
                 fmt::format("{} standing on a floor piece (at {:.2f}, {:.2f}, {:.2f})", what, n.x,
                             n.y, n.z));
            return false;
        }
        return true;
    }

    // What the WaypointsManager provides to the waypoint checks. `pools` is keyed by the manager's
    // field names, the same strings that PoolOf returns.
    struct Route {
        std::vector<int> waypoints;  // nodes, walking order
        std::map<std::string, std::vector<std::string>> pools;
    };

    // Gives nothing unless there is exactly one WaypointsManager, as there is then no single route
    // to follow. A wrong number of Levels is reported but does not prevent reading the route.
    std::optional<Route> ReadRoute(const File& f, const Tree& t) {
        int manager = -1, managers = 0, levels = 0;
        for (size_t i = 0; i < t.nodes.size(); ++i) {
            if (Component(*t.nodes[i].obj, "WaypointsManager")) ++managers, manager = int(i);
            if (Component(*t.nodes[i].obj, "Level")) ++levels;
        }
        if (levels != 1) Fail(f.path, t.nodes[0].path, fmt::format("one Level, not {}", levels));
        if (managers != 1) {
            Fail(f.path, t.nodes[0].path, fmt::format("one WaypointsManager, not {}", managers));
            return std::nullopt;
        }
        Route r;
        const Node& m = t.nodes[size_t(manager)];
        const Json& fields = Fields(Component(*m.obj, "WaypointsManager"));
        for (const char* pool : {"easyEnemyModules", "mediumEnemyModules", "hardEnemyModules"}) {
            for (const Json& p : fields.value(pool, Json::array())) {
                // Only names known to modules_ enter a pool. CheckEnemyWaypoint relies on this
                // when it calls modules_.at() on them.
                if (!p.is_string() || !modules_.contains(p.get<std::string>()))
                    Fail(f.path, m.path, std::string(pool) + " naming only module prefabs");
                else
                    r.pools[pool].push_back(p.get<std::string>());
            }
        }
        // The route takes the manager's children and their children, in order.
        for (int c : m.children) {
            if (Component(*t.nodes[size_t(c)].obj, "Waypoint")) r.waypoints.push_back(c);
            for (int g : t.nodes[size_t(c)].children)
                if (Component(*t.nodes[size_t(g)].obj, "Waypoint")) r.waypoints.push_back(g);
        }
        return r;
    }

    // An empty result marks an unknown difficulty.
    static std::string PoolOf(const std::string& difficulty) {
        if (difficulty == "Easy") return "easyEnemyModules";
        if (difficulty == "Medium") return "mediumEnemyModules";
        if (difficulty == "Hard") return "hardEnemyModules";
        return {};
    }

    // The modules a waypoint's wave may bring; fails the wave when there are none.
    std::vector<std::string> WaveModules(const File& f, const Node& w, const Route& route,
                                         const Json& wave, size_t i) {
        const std::string where = fmt::format("{} (wave {})", w.path, i + 1);
        const std::string pool = PoolOf(wave.value("difficulty", ""));
        if (pool.empty()) {
            Fail(f.path, where, "a difficulty of Easy, Medium or Hard");
            return {};
        }
        // A Selected wave brings exactly its named module and needs no pool. A Random wave may
        // bring any module of its difficulty's pool, so the whole pool is returned and the caller
        // has to hold every entry to the rules.
        const std::string selection = wave.value("typeSelection", "Random");
        if (selection == "Selected") {
            const std::string m = wave.value("selectedModule", "");
            if (!modules_.contains(m)) {
                Fail(f.path, where, "a selectedModule naming a module prefab");
                return {};
            }
            return {m};
        }
        if (selection != "Random") {
            Fail(f.path, where, "a typeSelection of Random or Selected");
            return {};
        }
        auto it = route.pools.find(pool);
        if (it == route.pools.end() || it->second.empty()) {
            Fail(f.path, where, "a non-empty " + pool + " for its Random wave");
            return {};
        }
        return it->second;
    }

    // Checks one enemy waypoint; returns the fewest classic enemies its first wave can bring
    // and adds the fighting its waves bring to `load` (a random wave the mean of its pool).
    int CheckEnemyWaypoint(const File& f, const Tree& t, const std::vector<Rect>& floors,
                           const Route& route, size_t at, double& load) {
        const Node& w = t.nodes[size_t(route.waypoints[at])];
        const Json& fields = Fields(Component(*w.obj, "Waypoint"));
        int spawn = -1;
        for (int c : w.children)
            if (t.nodes[size_t(c)].obj->value("name", "") == "Spawn Point") spawn = c;
        if (spawn < 0) {
            Fail(f.path, w.path, "a child \"Spawn Point\"");
            return 0;
        }
        const Node& sp = t.nodes[size_t(spawn)];
        if (fields.contains("spawnPoint")) {
            const auto id = RefTarget(fields["spawnPoint"]);
            if (!id || !t.ids.contains(*id) || t.ids.at(*id).node != spawn)
                Fail(f.path, w.path, "spawnPoint naming its \"Spawn Point\" by id");
        }
        const Json& waves = fields.value("enemyWaves", Json::array());
        if (waves.empty()) Fail(f.path, w.path, "at least one enemy wave");

        std::vector<std::vector<std::string>> candidates;
        for (size_t i = 0; i < waves.size(); ++i)
            candidates.push_back(WaveModules(f, w, route, waves[i], i));
        if (fields.value("typeModulePlace", "Spawn") == "OnStage") {
            const Json* placed = nullptr;
            if (!sp.children.empty()) placed = t.nodes[size_t(sp.children.front())].obj;
            const std::string m = placed ? placed->value("prefab", "") : "";
            if (!modules_.contains(m)) {
                Fail(f.path, sp.path, "a placed module as its first child (OnStage)");
                return 0;
            }
            candidates.insert(candidates.begin(), {m});
            // A placed module is the whole fight: the listed waves never come.
            candidates.resize(1);
        }
        if (at > 0) {
            Fight fight{route.waypoints[at - 1], route.waypoints[at], spawn, {}};
            for (const auto& list : candidates)
                fight.modules.insert(fight.modules.end(), list.begin(), list.end());
            fights_.push_back(std::move(fight));
        }
        for (const auto& list : candidates) {
            double sum = 0;
            for (const std::string& m : list)
                sum += modules_.at(m).load;
            if (!list.empty()) load += sum / double(list.size());
        }

        // The fighter waits at the point before until these enemies are beaten, so they must
        // wake up from there (the point's enemies wake when the fighter comes within its
        // distance of the point itself) and be able to walk to it.
        if (at == 0) {
            Fail(f.path, w.path, "a point before it to fight from (it starts the route)");
        } else {
            const Node& stand = t.nodes[size_t(route.waypoints[at - 1])];
            const double wake = fields.value("distanceActivateEnemies", 8.5);
            const double d = std::hypot(stand.x - w.x, stand.y - w.y, stand.z - w.z);
            if (d > wake)
                Fail(f.path, w.path,
                     fmt::format("to be within {} of {} (it is {:.2f} away)", wake, stand.path, d));
            if (!SharedFloor(floors, stand.x, stand.z, sp.x, sp.z))
                Fail(f.path, w.path, "its spawn point on the same platform as " + stand.path);
        }
        std::set<std::string> seen;
        for (const auto& list : candidates)
            for (const std::string& m : list) {
                if (!seen.insert(m).second) continue;
                for (const auto& [x, z] : modules_.at(m).spots)
                    if (!FloorUnder(floors, sp.x + x, sp.z + z, 0.3))
                        Fail(f.path, sp.path,
                             fmt::format("room for {} (an enemy at {:.1f}, {:.1f} is off the "
                                         "floor)",
                                         Stem(m), sp.x + x, sp.z + z));
            }
        int fewest = 0;
        if (!candidates.empty() && !candidates.front().empty()) {
            fewest = 1 << 20;
            for (const std::string& m : candidates.front())
                fewest = std::min(fewest, modules_.at(m).classic);
        }
        return fewest;
    }

    // `finish` is the last waypoint of the route; every landing and walk point must share a floor
    // piece with it.
    void CheckHelicopter(const File& f, const Tree& t, const std::vector<Rect>& floors,
                         const Node& finish) {
        int helicopters = 0;
        for (const Node& n : t.nodes) {
            const Json* h = Component(*n.obj, "Helicopter");
            if (!h) continue;
            ++helicopters;
            for (const char* field : {"parentTpPoints", "parentHsPoints"}) {
                const auto id = RefTarget(Fields(h).value(field, Json()));
                if (!id || !t.ids.contains(*id)) {
                    Fail(f.path, n.path, std::string(field) + " naming an object by id");
                    continue;
                }
                // The id may name an object or one of its components; either way the node that
                // owns it is the parent whose children are the points.
                const Node& parent = t.nodes[size_t(t.ids.at(*id).node)];
                if (parent.children.size() < 4) Fail(f.path, parent.path, "at least 4 points");
                // The last walk point is inside the helicopter; every other one is on the pad.
                for (size_t i = 0; i < parent.children.size(); ++i) {
                    const Node& p = t.nodes[size_t(parent.children[i])];
                    const bool inside =
                        field == std::string("parentHsPoints") && i + 1 == parent.children.size();
                    // A point that does not stand on the floor has already been reported by
                    // StandsOnFloor, so the platform test is skipped for it. The point inside the
                    // helicopter skips the height test but must still lie over the finish
                    // platform.
                    if (!inside && !StandsOnFloor(f, floors, p, "a landing point")) continue;
                    if (!SharedFloor(floors, p.x, p.z, finish.x, finish.z))
                        Fail(f.path, p.path, "a point on the finish platform");
                }
            }
        }
        if (helicopters != 1)
            Fail(f.path, t.nodes[0].path, fmt::format("one Helicopter, not {}", helicopters));
    }

    // A hostage holds up the waypoint it stands under, so it must stand under an enemy one:
    // anywhere else nothing would wait for it and nothing would guard it.
    void CheckHostages(const File& f, const Tree& t) {
        for (const Node& n : t.nodes) {
            if (!n.obj->value("prefab", "").starts_with("Resources/Hostages/")) continue;
            const Json* waypoint = nullptr;
            // Climbs from the hostage's parent to the nearest object with a Waypoint and stops
            // there. That nearest one decides, even if another waypoint lies further up.
            for (int p = n.parent; p >= 0 && !waypoint; p = t.nodes[size_t(p)].parent)
                waypoint = Component(*t.nodes[size_t(p)].obj, "Waypoint");
            if (!waypoint)
                Fail(f.path, n.path, "a hostage inside a Waypoint");
            else if (Fields(waypoint).value("type", "Default") != "Enemy")
                Fail(f.path, n.path, "a hostage inside an Enemy waypoint");
        }
    }

    void CheckStage(const File& f) {
        const Json* root = index_.PrefabRoot(f.path);
        if (!root) return Fail(f.path, "/", "a prefab");
        const Tree t = Flatten(index_, *root);
        const std::string& name = t.nodes[0].path;
        if (name != Stem(f.path)) Fail(f.path, name, "the root named like the file");
        if (!Component(*root, "Stage")) Fail(f.path, name, "a Stage component on the root");
        const std::vector<Rect> floors = Floors(f, t);
        if (floors.size() < 2) Fail(f.path, name, "floor pieces along the route");
        CheckDecorations(f, t);
        const auto route = ReadRoute(f, t);
        if (!route) return;
        const auto& wps = route->waypoints;
        if (wps.size() < 6)
            return Fail(f.path, name, fmt::format("at least 6 waypoints, not {}", wps.size()));

        int enemyPoints = 0, firstWaveClassic = 0;
        double load = 0;
        fights_.clear();
        double widest = 0;
        for (size_t i = 0; i < wps.size(); ++i) {
            const Node& w = t.nodes[size_t(wps[i])];
            const Json& fields = Fields(Component(*w.obj, "Waypoint"));
            const std::string type = fields.value("type", "Default");
            const bool lastThree = i + 3 >= wps.size();
            if (lastThree && type != "Finish")
                Fail(f.path, w.path, "type Finish, as one of the last three waypoints");
            StandsOnFloor(f, floors, w, "a waypoint");
            // Running off an edge drops the fighter; a gap is crossed by a jump.
            if (i > 0 && !fields.value("isJump", false)) {
                const Node& from = t.nodes[size_t(wps[i - 1])];
                if (!FloorBetween(floors, from, w))
                    Fail(f.path, w.path, "isJump, as the way from " + from.path + " crosses a gap");
            }
            if (type == "Enemy") {
                ++enemyPoints;
                firstWaveClassic += CheckEnemyWaypoint(f, t, floors, *route, i, load);
            }
            if (type != "Finish") widest = std::max(widest, WidthUnder(floors, w));
        }
        if (enemyPoints == 0) Fail(f.path, name, "at least one Enemy waypoint");
        loads_[f.path] = {name, load};

        const Node& last = t.nodes[size_t(wps.back())];
        if (WidthUnder(floors, last) <= widest)
            Fail(f.path, last.path, "a finish platform wider than every platform before it");
        CheckHelicopter(f, t, floors, last);
        CheckHostages(f, t);
        CheckButtonsInStage(f, t, floors, *route);
        CheckProps(f, t, floors, *route);
        CheckScenery(f, t, floors);

        for (const Node& n : t.nodes) {
            const Json* level = Component(*n.obj, "Level");
            if (!level) continue;
            const int bonus = Fields(level).value("countAddBonusEnemy", 0);
            // Bonus enemies replace classic ones present when the level starts.
            if (bonus < 0 || bonus > firstWaveClassic)
                Fail(f.path, n.path,
                     fmt::format("countAddBonusEnemy from 0 to {} (the classic enemies every "
                                 "first wave is sure to bring), not {}",
                                 firstWaveClassic, bonus));
        }
    }

    // ---- Traps ----------------------------------------------------------------------------

    // What an object carries once built: its own components, and for a prefab's instance the
    // root's components with the instance's "set" laid over them.
    // A prefab whose root is itself an instance (a variant) carries what that instance does.
    std::optional<Json> FieldsOn(const Json& obj, const std::string& type) const {
        if (const Json* c = Component(obj, type)) return Fields(c);
        const Json* root =
            obj.contains("prefab") ? index_.PrefabRoot(obj.value("prefab", "")) : nullptr;
        if (!root) return std::nullopt;
        std::optional<Json> inherited = FieldsOn(*root, type);
        if (!inherited) return std::nullopt;
        Json fields = std::move(*inherited);
        if (obj.contains("set") && obj["set"].contains(type))
            for (const auto& [key, value] : obj["set"][type].items())
                fields[key] = value;
        return fields;
    }

    std::string LayerOf(const Json& obj) const {
        if (obj.contains("layer")) return obj.value("layer", "");
        const Json* root =
            obj.contains("prefab") ? index_.PrefabRoot(obj.value("prefab", "")) : nullptr;
        return root ? root->value("layer", "") : "";
    }

    static const std::vector<std::string>& ColliderTypes() {
        static const std::vector<std::string> types = {"BoxCollider", "SphereCollider",
                                                       "CapsuleCollider", "MeshCollider"};
        return types;
    }

    // The first collider an object carries, with its type.
    std::optional<std::pair<std::string, Json>> ColliderOn(const Json& obj) const {
        for (const std::string& type : ColliderTypes())
            if (auto fields = FieldsOn(obj, type)) return std::make_pair(type, *fields);
        return std::nullopt;
    }

    // The kind of trap an object is, by its component: "AxeTrap", or "".
    std::string TrapOn(const Json& obj) const {
        for (TrapKind kind : TrapKinds())
            if (FieldsOn(obj, TrapComponent(kind))) return TrapComponent(kind);
        return {};
    }

    // The object a field names by id, in the tree the field was written in.
    static const Node* Named(const Tree& t, const Json& fields, const char* field,
                             const std::string& component = {}) {
        const auto id = RefTarget(fields.value(field, Json()));
        if (!id || !t.ids.contains(*id)) return nullptr;
        const Target& target = t.ids.at(*id);
        if (target.component != component) return nullptr;
        return &t.nodes[size_t(target.node)];
    }

    // The rules every button and kill volume keeps wherever it is written: a prefab or a stage.
    void CheckTrapParts(const File& f) {
        const Tree t = Flatten(index_, f.doc["prefab"]);
        for (const Node& n : t.nodes) {
            if (const auto button = FieldsOn(*n.obj, "TrapActivator"))
                CheckButton(f, t, n, *button);
            if (const auto volume = FieldsOn(*n.obj, "TrapTrigger")) CheckVolume(f, t, n, *volume);
        }
    }

    void CheckButton(const File& f, const Tree& t, const Node& n, const Json& fields) {
        if (LayerOf(*n.obj) != "Trap") Fail(f.path, n.path, "a button on the layer \"Trap\"");
        const auto collider = ColliderOn(*n.obj);
        if (!collider || collider->second.value("isTrigger", false))
            Fail(f.path, n.path, "a button with a solid collider the beam can hit");
        // References written inline resolve in this file; those of an instance come from its
        // prefab (checked there) unless the instance sets them.
        const Json* own = Component(*n.obj, "TrapActivator");
        const Json& set = n.obj->contains("set") && (*n.obj)["set"].contains("TrapActivator")
                              ? (*n.obj)["set"]["TrapActivator"]
                              : kEmpty;
        const auto written = [&](const char* field) {
            return (own && Fields(own).contains(field)) || set.contains(field);
        };
        if (own || set.contains("button")) {
            if (!Named(t, fields, "button", "MeshRenderer"))
                Fail(f.path, n.path, "button naming the button's MeshRenderer by id");
        }
        if (!written("parentTraps") && own) Fail(f.path, n.path, "parentTraps naming its traps");
        if (!written("parentTraps")) return;
        const Node* parent = Named(t, fields, "parentTraps");
        if (!parent) return Fail(f.path, n.path, "parentTraps naming an object by id");
        // In a stage the button must have something to fire; the prefab alone fires nothing
        // until a stage names its traps.
        if (!f.path.starts_with("Resources/Stages/")) return;
        int traps = 0;
        for (int c : parent->children)
            traps += !TrapOn(*t.nodes[size_t(c)].obj).empty();
        if (traps == 0)
            Fail(f.path, n.path, "a trap among the children of parentTraps (" + parent->path + ")");
        else if (traps > 3)
            Fail(f.path, n.path,
                 fmt::format("one to three traps under parentTraps, not {}", traps));
    }

    void CheckVolume(const File& f, const Tree& t, const Node& n, const Json& fields) {
        bool trap = false, kinematic = false;
        for (int p = int(&n - t.nodes.data()); p >= 0 && !trap; p = t.nodes[size_t(p)].parent) {
            const Json& obj = *t.nodes[size_t(p)].obj;
            trap = !TrapOn(obj).empty();
            if (const auto body = FieldsOn(obj, "Rigidbody"))
                kinematic = kinematic || body->value("isKinematic", false);
        }
        if (!trap) Fail(f.path, n.path, "a TrapTrigger with a Trap on it or above it");
        const Json& mask = fields.value("layerTrigger", Json(0));
        if (!mask.is_number_integer() || !((mask.get<int64_t>() >> 9) & 1))
            Fail(f.path, n.path, "a TrapTrigger with \"Enemy\" (9) in its layerTrigger");
        if (!ColliderOn(*n.obj))
            Fail(f.path, n.path, "a TrapTrigger with a collider");
        else if (!kinematic)
            Fail(f.path, n.path, "a TrapTrigger riding on a kinematic Rigidbody");
    }

    // Where the beam aims at a button: the middle of its collider, turned with the button.
    glm::dvec3 ButtonCentre(const Node& n) const {
        glm::dvec3 c(0);
        if (const auto collider = ColliderOn(*n.obj)) {
            const Json& v = collider->second.value("center", Json::array({0, 0, 0}));
            if (v.is_array() && v.size() == 3)
                c = {v[0].get<double>(), v[1].get<double>(), v[2].get<double>()};
        }
        const double yaw = glm::radians(Coord(*n.obj, "rotation", 1, 0));
        return {n.x + c.x * std::cos(yaw) + c.z * std::sin(yaw), n.y + c.y,
                n.z - c.x * std::sin(yaw) + c.z * std::cos(yaw)};
    }

    // What else stands in the beam's way: a sphere around each other button and each hostage.
    struct Blocker {
        glm::dvec3 centre;
        double radius;
        std::string path;
    };

    std::vector<Blocker> Blockers(const Tree& t) const {
        std::vector<Blocker> out;
        for (const Node& n : t.nodes) {
            const bool button = FieldsOn(*n.obj, "TrapActivator").has_value();
            const bool hostage = n.obj->value("prefab", "").starts_with("Resources/Hostages/");
            // An intact pane stops the beam until it breaks; its sphere is the pane's reach.
            const auto pane = FieldsOn(*n.obj, "BreakObject");
            if (pane && !pane->value("isBreak", false)) {
                out.push_back({{n.x, n.y + kPaneHeight / 2, n.z}, kPaneWidth / 2, n.path});
                continue;
            }
            if (!button && !hostage) continue;
            double radius = 0.5;
            if (const auto collider = ColliderOn(*n.obj)) {
                if (collider->first == "SphereCollider")
                    radius = collider->second.value("radius", 0.5);
                if (const Json& size = collider->second.value("size", Json()); size.is_array())
                    radius = std::hypot(size[0].get<double>(), size[1].get<double>(),
                                        size[2].get<double>()) /
                             2;
            }
            // A hostage's collider is on its prison, a child of the prefab's root.
            double y = 0.72;
            if (button) y = ButtonCentre(n).y - n.y;
            out.push_back({{n.x, n.y + y, n.z}, hostage ? 0.72 : radius, n.path});
        }
        return out;
    }

    // Whether the segment from a to b passes through the box of a floor piece.
    static bool Crosses(const Rect& r, glm::dvec3 a, glm::dvec3 b) {
        const glm::dvec3 lo(r.x0, r.top - 1.6, r.z0), hi(r.x1, r.top, r.z1);
        double t0 = 0, t1 = 1;
        for (int axis = 0; axis < 3; ++axis) {
            const double d = b[axis] - a[axis];
            if (std::abs(d) < 1e-12) {
                if (a[axis] < lo[axis] || a[axis] > hi[axis]) return false;
                continue;
            }
            double u0 = (lo[axis] - a[axis]) / d, u1 = (hi[axis] - a[axis]) / d;
            if (u0 > u1) std::swap(u0, u1);
            t0 = std::max(t0, u0);
            t1 = std::min(t1, u1);
            if (t0 > t1) return false;
        }
        return true;
    }

    static bool Crosses(const Blocker& s, glm::dvec3 a, glm::dvec3 b) {
        const glm::dvec3 d = b - a;
        const double u = std::clamp(glm::dot(s.centre - a, d) / glm::dot(d, d), 0.0, 1.0);
        return glm::distance(a + u * d, s.centre) < s.radius;
    }

    std::vector<std::string> BeamFaults(const Tree& t, const std::vector<Rect>& floors,
                                        const std::vector<Blocker>& blockers, const Node& button,
                                        const Node& stand, glm::dvec3 aim) const {
        std::vector<std::string> faults;
        const glm::dvec3 muzzle(stand.x, stand.y + kMuzzleHeight, stand.z);
        const double distance = glm::distance(muzzle, aim);
        if (distance > kBeamRange)
            faults.push_back(fmt::format("a button within the beam's {} of {} (it is {:.1f} away)",
                                         kBeamRange, stand.path, distance));
        const double angle = glm::degrees(std::atan2(std::abs(aim.x - muzzle.x), aim.z - muzzle.z));
        if (angle > kMostButtonAngle)
            faults.push_back(
                fmt::format("a button in the fighter's view from {} (within {} "
                            "degrees of ahead, not {:.0f})",
                            stand.path, kMostButtonAngle, angle));
        for (const Rect& r : floors)
            if (Crosses(r, muzzle, aim))
                faults.push_back("a clear beam from " + stand.path + ", not through " +
                                 t.nodes[size_t(r.node)].path);
        for (const Blocker& b : blockers)
            if (b.path != button.path && Crosses(b, muzzle, aim))
                faults.push_back("a clear beam from " + stand.path + ", not through " + b.path);
        return faults;
    }

    // Each button of a stage is swept from the standing point of a fight: the point the
    // fighter waits at before an enemy waypoint, the nearest one behind the button. From
    // there the beam must reach it, in the fighter's view, with nothing of the stage between.
    void CheckButtonsInStage(const File& f, const Tree& t, const std::vector<Rect>& floors,
                             const Route& route) {
        std::vector<const Node*> stands;
        for (size_t i = 1; i < route.waypoints.size(); ++i) {
            const Node& w = t.nodes[size_t(route.waypoints[i])];
            if (Fields(Component(*w.obj, "Waypoint")).value("type", "") == "Enemy")
                stands.push_back(&t.nodes[size_t(route.waypoints[i - 1])]);
        }
        const std::vector<Blocker> blockers = Blockers(t);
        int buttons = 0;
        for (const Node& n : t.nodes) {
            if (!FieldsOn(*n.obj, "TrapActivator")) continue;
            ++buttons;
            const glm::dvec3 aim = ButtonCentre(n);
            // Fine when one fight sweeps it; else what fails from the fight that comes closest.
            std::optional<std::vector<std::string>> best;
            for (const Node* stand : stands) {
                if (stand->z >= aim.z) continue;
                auto faults = BeamFaults(t, floors, blockers, n, *stand, aim);
                if (!best || faults.size() < best->size() ||
                    (faults.size() == best->size() && !faults.empty()))
                    best = std::move(faults);
            }
            if (!best) Fail(f.path, n.path, "a button ahead of the standing point of a fight");
            for (const std::string& fault : best.value_or(std::vector<std::string>{}))
                Fail(f.path, n.path, fault);
        }
        trapStages_[f.path] = buttons;
        if (buttons > 2)
            Fail(f.path, t.nodes[0].path, fmt::format("at most 2 buttons, not {}", buttons));
        for (const Node& n : t.nodes)
            if (const std::string kind = TrapOn(*n.obj); !kind.empty())
                kindStages_[kind].insert(f.path);
    }

    // Across the catalogue: from the third stage of each league pack on, a third of its
    // ordinary stages hold traps; the override pack has a trap stage; every kind is met on at
    // least two stages.
    void CheckTrapStages() {
        for (const Pack& pack : Packs()) {
            int ordinary = 0, withTraps = 0;
            for (int index = 0; index < pack.count; ++index) {
                if (pack.league && IsBonusIndex(index)) continue;
                ++ordinary;
                const std::string path = StagePath(pack, index) + ".json";
                const bool traps = trapStages_.contains(path) && trapStages_.at(path) > 0;
                if (traps && pack.league && index < 2)
                    Fail(path, Stem(path), "no traps before the third stage of a league");
                withTraps += traps;
            }
            const int want = pack.league ? (ordinary + 2) / 3 : 1;
            if (withTraps < want)
                Fail("Resources/Stages/" + pack.folder, pack.folder,
                     fmt::format("traps on at least {} of its {} ordinary stages, not {}", want,
                                 ordinary, withTraps));
        }
        for (TrapKind kind : TrapKinds()) {
            const auto it = kindStages_.find(TrapComponent(kind));
            const size_t stages = it == kindStages_.end() ? 0 : it->second.size();
            if (stages < 2)
                Fail(TrapPath(kind) + ".json", TrapComponent(kind),
                     fmt::format("a kind placed on at least 2 stages, not {}", stages));
        }
    }

    std::map<std::string, int> trapStages_;                    // stage file: buttons
    std::map<std::string, std::set<std::string>> kindStages_;  // trap component: stages

    // ---- Props ----------------------------------------------------------------------------

    // A fight of the stage as read from its files: where the fighter stands, the enemy
    // waypoint, its spawn point and every module its waves may bring.
    struct Fight {
        int stand, waypoint, spawn;
        std::vector<std::string> modules;
    };

    // Where the enemies of a fight walk, in the floor's plane: from each spot of each module it
    // may bring, at its spawn point, to the fighter waiting at the standing point.
    struct Walk {
        glm::dvec2 from, to;
    };

    std::vector<Walk> EnemyWalks(const Tree& t, const Fight& fight) const {
        const Node& sp = t.nodes[size_t(fight.spawn)];
        const Node& stand = t.nodes[size_t(fight.stand)];
        std::vector<Walk> walks;
        for (const std::string& m : fight.modules)
            for (const auto& [x, z] : modules_.at(m).spots)
                walks.push_back({{sp.x + x, sp.z + z}, {stand.x, stand.z}});
        return walks;
    }

    static double DistanceToSegment(glm::dvec2 p, glm::dvec2 a, glm::dvec2 b) {
        const glm::dvec2 d = b - a;
        const double len2 = glm::dot(d, d);
        const double u = len2 > 0 ? std::clamp(glm::dot(p - a, d) / len2, 0.0, 1.0) : 0.0;
        return glm::distance(p, a + u * d);
    }

    static double Cross(glm::dvec2 a, glm::dvec2 b) { return a.x * b.y - a.y * b.x; }

    static bool SegmentsCross(glm::dvec2 a, glm::dvec2 b, glm::dvec2 c, glm::dvec2 d) {
        const double d1 = Cross(b - a, c - a), d2 = Cross(b - a, d - a);
        const double d3 = Cross(d - c, a - c), d4 = Cross(d - c, b - c);
        return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
    }

    // The fight a prop belongs to: the one whose enemy waypoint lies nearest along the route,
    // among those whose standing point is behind the prop.
    const Fight* FightOf(const Tree& t, const Node& n) const {
        const Fight* best = nullptr;
        double nearest = 0;
        for (const Fight& fight : fights_) {
            if (t.nodes[size_t(fight.stand)].z >= n.z) continue;
            const double d = std::abs(t.nodes[size_t(fight.waypoint)].z - n.z);
            if (!best || d < nearest) best = &fight, nearest = d;
        }
        return best;
    }

    // Barrels and panes of a stage: a barrel stands on the floor within the beam's clear reach
    // from its fight's standing point, close enough to its enemies' walk to catch them; an
    // intact pane is in the way of no enemy and not of the fighter's run; a training dummy
    // stands on the floor.
    // ---- Scenery --------------------------------------------------------------------------

    // What fills beside the route stands this far clear of every floor piece at least.
    static constexpr double kSceneryClearance = 1.5;

    // Whether a template and all below it draw on the scenery's layer, outside the beam's mask
    // and off the floor's, with no collider: never shot at, walked on or built into the mesh.
    static bool Scenic(const Json& obj) {
        if (obj.value("layer", "") != "Ignore Raycast") return false;
        for (const Json& c : obj.value("components", Json::array()))
            if (c.value("type", "").ends_with("Collider")) return false;
        for (const Json& child : obj.value("children", Json::array()))
            if (!Scenic(child)) return false;
        return true;
    }

    void CheckScenery(const File& f, const Tree& t, const std::vector<Rect>& floors) {
        for (const Node& n : t.nodes) {
            const Json* editor = Component(*n.obj, "DynamicObjectsEditor");
            if (!editor) continue;
            for (const Json& g : Fields(editor).value("groups", Json::array())) {
                const std::string prefab = g.value("prefab", "");
                const Json* root = index_.PrefabRoot(prefab);
                if (!root || !Scenic(*root))
                    Fail(f.path, n.path,
                         fmt::format("groups of scenery: \"{}\" on the Ignore Raycast layer "
                                     "without colliders",
                                     prefab));
                for (const Json& p : g.value("dynamicPoints", Json::array())) {
                    const Json& at = p.value("point", Json::array());
                    if (!at.is_array() || at.size() != 3 || !at[0].is_number() ||
                        !at[2].is_number()) {
                        Fail(f.path, n.path, "scenery points at [x, y, z]");
                        continue;
                    }
                    const double x = at[0].get<double>(), z = at[2].get<double>();
                    if (FloorUnder(floors, x, z, -kSceneryClearance))
                        Fail(f.path, n.path,
                             fmt::format("scenery points {} clear of the floor, not at ({:.1f}, "
                                         "{:.1f})",
                                         kSceneryClearance, x, z));
                }
            }
        }
    }

    void CheckProps(const File& f, const Tree& t, const std::vector<Rect>& floors,
                    const Route& route) {
        const std::vector<Blocker> blockers = Blockers(t);
        for (const Node& n : t.nodes) {
            if (const auto barrel = FieldsOn(*n.obj, "ExplosionItem")) {
                CheckBarrel(f, t, floors, blockers, n, *barrel);
                barrelStages_.insert(f.path);
            }
            if (const auto pane = FieldsOn(*n.obj, "BreakObject")) {
                if (!pane->value("isBreak", false)) CheckPane(f, t, route, n);
                glassStages_.insert(f.path);
            }
            if (FieldsOn(*n.obj, "ProceduralRagdoll")) StandsOnFloor(f, floors, n, "a dummy");
        }
    }

    void CheckBarrel(const File& f, const Tree& t, const std::vector<Rect>& floors,
                     const std::vector<Blocker>& blockers, const Node& n, const Json& fields) {
        StandsOnFloor(f, floors, n, "a barrel");
        const Fight* fight = FightOf(t, n);
        if (!fight) return Fail(f.path, n.path, "a barrel ahead of the standing point of a fight");
        const Node& stand = t.nodes[size_t(fight->stand)];
        const glm::dvec3 aim(n.x, n.y + kBarrelHeight / 2, n.z);
        for (const std::string& fault : BeamFaults(t, floors, blockers, n, stand, aim)) {
            // A barrel is aimed at like any enemy, anywhere in the view the aim can turn to.
            if (fault.starts_with("a button in the fighter's view")) continue;
            std::string what = fault;
            if (what.starts_with("a button")) what.replace(0, 8, "a barrel");
            Fail(f.path, n.path, what);
        }
        const double radius = fields.value("explosionRadius", 0.0);
        double nearest = 1e9;
        for (const Walk& w : EnemyWalks(t, *fight))
            nearest = std::min(nearest, DistanceToSegment({n.x, n.z}, w.from, w.to));
        if (nearest >= radius)
            Fail(f.path, n.path,
                 fmt::format("a barrel whose blast ({}) reaches the walk of the enemies of {} "
                             "(the nearest passes {:.1f} away)",
                             radius, t.nodes[size_t(fight->waypoint)].path, nearest));
    }

    void CheckPane(const File& f, const Tree& t, const Route& route, const Node& n) {
        if (!n.exact || !IsIdentity(n.obj->value("transform", Json::object()), "rotation", 0))
            return Fail(f.path, n.path, "a pane standing square to the route, under no turn");
        const glm::dvec2 a(n.x - kPaneWidth / 2, n.z), b(n.x + kPaneWidth / 2, n.z);
        for (size_t i = 1; i < route.waypoints.size(); ++i) {
            const Node& from = t.nodes[size_t(route.waypoints[i - 1])];
            const Node& to = t.nodes[size_t(route.waypoints[i])];
            if (SegmentsCross(a, b, {from.x, from.z}, {to.x, to.z}))
                return Fail(f.path, n.path,
                            "a pane out of the fighter's run (it crosses the way from " +
                                from.path + " to " + to.path + ")");
        }
        for (const Fight& fight : fights_)
            for (const Walk& w : EnemyWalks(t, fight))
                if (SegmentsCross(a, b, w.from, w.to))
                    return Fail(
                        f.path, n.path,
                        fmt::format("a pane out of the enemies' way (the walk from ({:.1f}, "
                                    "{:.1f}) to {} crosses it)",
                                    w.from.x, w.from.y, t.nodes[size_t(fight.stand)].path));
    }

    // An armoured enemy of a module: a template with the piece, and a strength in bounds.
    void CheckArmor(const File& f, const std::string& where, const Json& templ, const Json& kid) {
        const Json& set =
            kid.contains("set") && kid["set"].contains("Enemy") ? kid["set"]["Enemy"] : kEmpty;
        const Json& own = Fields(Component(templ, "Enemy"));
        struct Piece {
            const char* flag;
            const char* piece;
            const char* strength;
            int most;
        };
        for (const Piece& p :
             {Piece{"withHelmet", "helmet", "helmetStrenght", kMostHelmetStrength},
              Piece{"withShield", "shield", "shieldStrenght", kMostShieldStrength}}) {
            if (!set.value(p.flag, own.value(p.flag, false))) continue;
            if (!own.contains(p.piece))
                Fail(f.path, where, fmt::format("{} on a template that has a {}", p.flag, p.piece));
            const int strength = set.value(p.strength, own.value(p.strength, 0));
            if (strength < kLeastArmorStrength || strength > p.most)
                Fail(f.path, where,
                     fmt::format("a {} from {} to {}, not {}", p.strength, kLeastArmorStrength,
                                 p.most, strength));
        }
    }

    // Across the catalogue: from the third stage of each league pack on, a quarter of its
    // ordinary stages hold barrels and a quarter glass, and none before.
    void CheckPropStages() {
        for (const Pack& pack : Packs()) {
            if (!pack.league) continue;
            int ordinary = 0, barrels = 0, glass = 0;
            for (int index = 0; index < pack.count; ++index) {
                if (IsBonusIndex(index)) continue;
                const std::string path = StagePath(pack, index) + ".json";
                const bool b = barrelStages_.contains(path), g = glassStages_.contains(path);
                if (index < 2) {
                    if (b || g)
                        Fail(path, Stem(path), "no barrels or glass before the third stage");
                    continue;
                }
                ++ordinary, barrels += b, glass += g;
            }
            const int want = (ordinary + 3) / 4;
            for (const auto& [what, count] : {std::pair{"barrels", barrels}, {"glass", glass}})
                if (count < want)
                    Fail("Resources/Stages/" + pack.folder, pack.folder,
                         fmt::format("{} on at least {} of its {} ordinary stages from the third, "
                                     "not {}",
                                     what, want, ordinary, count));
        }
    }

    std::vector<Fight> fights_;  // of the stage being checked
    std::set<std::string> barrelStages_, glassStages_;

    // ---- Manager --------------------------------------------------------------------------

    void CheckManager(const File& f) {
        const Json* root = index_.PrefabRoot(f.path);
        if (!root) return Fail(f.path, "/", "a prefab");
        const Tree t = Flatten(index_, *root);
        const std::string& name = t.nodes[0].path;
        const Json* manager = Component(*root, "StageManager");
        if (name != "Stage Manager" || !manager)
            return Fail(f.path, name, "a root \"Stage Manager\" with the StageManager component");
        const Json& fields = Fields(manager);
        if (fields.value("outType", "") != "Mix") Fail(f.path, name, "outType Mix");
        const Json& packs = fields.value("stagesPacks", Json::array());
        const auto& expected = Packs();
        // The loop below pairs packs with Packs() by index, so a different number of them ends the
        // check here.
        if (packs.size() != expected.size())
            return Fail(f.path, name, fmt::format("{} stage packs", expected.size()));

        // Collects the stage files that the packs should hold, for the reverse test at the end.
        // The paths come from StagePath, not from the prefab, so a misspelt path in the prefab
        // does not make its stage file look unlisted as well.
        std::set<std::string> listed;
        for (size_t i = 0; i < packs.size(); ++i) {
            const Pack& pack = expected[i];
            const std::string where = fmt::format("{} (pack {})", name, i);
            const Json& p = packs[i];
            if (p.value("locationType", "") != pack.locationType)
                Fail(f.path, where, "locationType " + pack.locationType);
            const auto bg = RefTarget(p.value("background", Json()));
            // Parent 0 means directly below the root. "active" counts as true when it is missing,
            // so the background has to be switched off explicitly.
            if (!bg || !t.ids.contains(*bg) || t.nodes[size_t(t.ids.at(*bg).node)].parent != 0 ||
                t.nodes[size_t(t.ids.at(*bg).node)].obj->value("active", true))
                Fail(f.path, where, "a background naming an inactive child of the root by id");
            const Json& stages = p.value("stageData", Json::array());
            // League packs hold exactly 22 stages. Other packs hold at least 2 and may hold more.
            const size_t want = pack.league ? 22 : 2;
            if (pack.league ? stages.size() != want : stages.size() < want)
                Fail(f.path, where,
                     fmt::format("{}{} stages, not {}", pack.league ? "" : "at least ", want,
                                 stages.size()));
            for (size_t s = 0; s < stages.size(); ++s) {
                const std::string path = StagePath(pack, int(s));
                const std::string asset = "Assets/" + path + ".prefab";
                if (stages[s].value("path", "") != asset)
                    Fail(f.path, where, fmt::format("stage {} at \"{}\"", s, asset));
                // Stages are numbered from 1 while the index runs from 0, so the stage at index 0
                // carries the number 1.
                if (stages[s].value("stageNumber", 0) != int(s) + 1)
                    Fail(f.path, where, fmt::format("stage {} numbered {}", s, s + 1));
                if (!index_.Find(path)) Fail(f.path, where, "a stage file for " + path);
                listed.insert(path + ".json");
            }
        }
        // The reverse direction: a stage file that no pack lists could not be reached through the
        // manager.
        for (const File& file : files_)
            if (file.path.starts_with("Resources/Stages/") && !listed.contains(file.path))
                Fail(file.path, Stem(file.path), "a place in the stage manager's packs");
    }

    // Every prefab and material a file names is one of the files written.
    void CheckCommon(const File& f) {
        // Instances stay single nodes here, so a template's own contents are checked once, with
        // the template's file, and not again for every instance.
        const Tree t = Flatten(index_, f.doc["prefab"]);
        for (const Node& n : t.nodes) {
            if (n.obj->contains("prefab") && !index_.PrefabRoot(n.obj->value("prefab", "")))
                Fail(f.path, n.path, "an instance of a prefab that is written");
            const Json& renderer = Fields(Component(*n.obj, "MeshRenderer"));
            // This field is known to hold materials, so each entry must be a string and must be
            // found. MaterialsWritten is looser, since it meets fields of every kind; the
            // MeshRenderer is left out of it below so the same fault is not reported twice.
            for (const Json& m : renderer.value("materials", Json::array()))
                if (!m.is_string() || !index_.Find(m.get<std::string>()))
                    Fail(f.path, n.path, "materials that are written (not " + m.dump() + ")");
            // Materials named anywhere else: league looks, the water's looks.
            for (const Json& c : n.obj->value("components", Json::array()))
                if (c.value("type", "") != "MeshRenderer")
                    MaterialsWritten(f, n.path, c.value("fields", Json::object()));
        }
    }

    // Goes down through arrays and objects to any depth. A string is taken for a material only
    // when it starts with "materials/"; other strings, numbers and flags pass without comment.
    void MaterialsWritten(const File& f, const std::string& where, const Json& j) {
        if (j.is_string()) {
            const std::string s = j.get<std::string>();
            if (s.starts_with("materials/") && !index_.Find(s))
                Fail(f.path, where, "materials that are written (not \"" + s + "\")");
        } else if (j.is_structured()) {
            for (const Json& v : j)
                MaterialsWritten(f, where, v);
        }
    }

    // The dressing every stage carries: water, the guide arrows (tagged so the level can
    // hide them after the first levels) and the finish carousel.
    void CheckDecorations(const File& f, const Tree& t) {
        int water = 0, arrows = 0, carousel = 0;
        for (const Node& n : t.nodes) {
            // The comparison gives 0 or 1, so each sum counts the objects that carry the
            // component. Both none and more than one fail below.
            water += Component(*n.obj, "Water") != nullptr;
            carousel += Component(*n.obj, "FinishCarousel") != nullptr;
            if (const Json* a = Component(*n.obj, "Arrows")) {
                ++arrows;
                if (n.obj->value("tag", "") != "HelpArrow")
                    Fail(f.path, n.path, "the tag \"HelpArrow\" on the arrows");
                if (Fields(a).value("arrows", Json::array()).empty())
                    Fail(f.path, n.path, "at least one arrow");
            }
        }
        const std::string stage = t.nodes.empty() ? "?" : t.nodes[0].path;
        if (water != 1) Fail(f.path, stage, "one Water surface");
        if (arrows != 1) Fail(f.path, stage, "one row of Arrows");
        if (carousel != 1) Fail(f.path, stage, "one FinishCarousel");
    }

    const std::vector<File>& files_;
    Index index_;
    std::vector<std::string> errors_;
    // Through each half of a league pack, every ordinary stage brings at least as much
    // fighting as the one before it.
    void CheckRisingDifficulty() {
        for (const Pack& pack : Packs()) {
            if (!pack.league) continue;
            const std::pair<std::string, double>* previous = nullptr;
            // Follows the order of play rather than the order of the files. Only stages that
            // stored a load are compared.
            for (int index = 0; index < pack.count; ++index) {
                // Starts the comparison afresh at each half. With a count of 22 that happens at
                // indexes 0 and 11, so the second half may open easier than the first one ended.
                if (index % (pack.count / 2) == 0) previous = nullptr;
                // Bonus stages are neither compared nor remembered, so the next ordinary stage is
                // held against the ordinary one before the bonus.
                if (IsBonusIndex(index)) continue;
                const std::string path = StagePath(pack, index) + ".json";
                const auto it = loads_.find(path);
                if (it == loads_.end()) continue;
                // Equal loads are accepted; only a drop fails. After a drop the easier stage
                // becomes the new measure, so one dip gives one message and not one for each stage
                // after it.
                if (previous && it->second.second < previous->second)
                    Fail(path, it->second.first,
                         fmt::format("at least the fighting of {} before it ({:.1f}), not {:.1f}",
                                     previous->first, previous->second, it->second.second));
                // Points into loads_, which stays valid because the map no longer changes at this
                // stage.
                previous = &it->second;
            }
        }
    }

    // Keyed by the full file path including ".json", unlike modules_, whose keys leave it out.
    std::map<std::string, std::pair<std::string, double>> loads_;  // stage file: root, load
    std::map<std::string, ModuleInfo> modules_;
    bool hardHasBig_ = false;
};

}  // namespace

// Returns one message per fault, in the order the passes found them; an empty list means that
// every rule held. The checker only refers to `files` and is gone when the call returns, while the
// messages are strings of their own.
std::vector<std::string> Check(const std::vector<File>& files) {
    return Checker(files).Run();
}

}  // namespace stagegen
