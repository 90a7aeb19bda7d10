// The stages: a run of floating platforms along +Z, from a start platform through corridors
// and arenas to a wide finish platform with the rescue helicopter.
//
// The shape of the fight follows how the fighter walks the route: when an enemy waypoint
// becomes the target, the fighter waits where it stands (the point before) until that
// waypoint's waves are beaten, then walks on to it. So every arena holds a standing point,
// then the enemy waypoint some six units further, with its spawn point just past it, close
// enough to the standing point that the enemies wake up while the fighter waits.
//
// Sections:
//   Plan       how hard a stage is and what its enemy waypoints hold
//   Layout     platforms and route points
//   Writing    the stage prefab

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "Catalogue.h"
#include "Rng.h"

namespace stagegen {
namespace {

// ---- Plan ---------------------------------------------------------------------------------

struct Wave {
    int difficulty;             // index into kDifficulties
    int module;                 // 1..4 for a selected module, 0 for a random one from the pool
    Armor armor = Armor::None;  // a selected module's armoured variant
};

struct EnemyPlan {
    bool onStage = false;  // the first wave's module is placed in the stage
    std::vector<Wave> waves;
};

struct StagePlan {
    bool bonus = false;
    int score = 0;  // 0 (the first level) upwards
    std::vector<EnemyPlan> enemies;
    int countAddBonusEnemy = 0;
    bool allJumps = false;  // every link between platforms is a gap
    bool winding = false;   // a winding track after the start platform
    double runLength = 0;   // a route at least this long, with backdrop tiles beside it
};

// Which pool a wave draws from, as the stage's score rises: Easy first, then Medium, then
// mostly Hard.
int DrawDifficulty(Rng& rng, int score) {
    const double u = rng.Unit();
    if (score <= 2) return 0;
    if (score <= 5) return u < 0.6 ? 0 : 1;
    if (score <= 8) return u < 0.2 ? 0 : (u < 0.8 ? 1 : 2);
    if (score <= 11) return u < 0.6 ? 1 : 2;
    return u < 0.45 ? 1 : 2;
}

Wave DrawWave(Rng& rng, int score) {
    const int difficulty = DrawDifficulty(rng, score);
    return {difficulty, rng.Chance(0.3) ? rng.Range(1, kModulesPerDifficulty) : 0};
}

double Load(const EnemyPlan& e) {
    double load = 0;
    for (const Wave& w : e.waves)
        load += w.module ? ModuleLoad(w.difficulty, w.module) : PoolLoad(w.difficulty);
    return load;
}

double Load(const StagePlan& plan) {
    double load = 0;
    for (const EnemyPlan& e : plan.enemies)
        load += Load(e);
    return load;
}

// The fighting an ordinary stage should bring (see ModuleLoad): a few enemies on the first
// level, some thirty on the hardest.
double TargetLoad(int score) {
    return 5 + 2.0 * score;
}

constexpr int kMostEnemyPoints = 4;

StagePlan PlanOrdinary(Rng& rng, int score, bool forceOnStage) {
    StagePlan plan;
    plan.score = score;
    // Fights are added until the stage holds its share of fighting.
    double load = 0;
    while (plan.enemies.empty() ||
           (load < TargetLoad(score) && int(plan.enemies.size()) < kMostEnemyPoints)) {
        EnemyPlan e;
        // Two waves from the start, so the first fight already has a second group coming
        // while the first is beaten; a third once the player knows the game.
        const int waves = std::clamp(2 + (score >= 10) - int(score >= 1 && rng.Chance(0.35)), 1, 3);
        for (int w = 0; w < waves; ++w)
            e.waves.push_back(DrawWave(rng, score));
        load += Load(e);
        plan.enemies.push_back(std::move(e));
    }
    if (forceOnStage || (score >= 1 && rng.Chance(0.35))) {
        // A placed module is one group, already standing there: no further waves.
        EnemyPlan& e = plan.enemies[size_t(rng.Range(0, int(plan.enemies.size()) - 1))];
        e.onStage = true;
        e.waves = {{DrawDifficulty(rng, score), rng.Range(1, kModulesPerDifficulty)}};
    }
    plan.countAddBonusEnemy = score >= 2 && rng.Chance(0.5) ? 1 : 0;
    return plan;
}

// A bonus stage: one long fight of many easy waves, with more gold enemies swapped in.
StagePlan PlanBonus(int half) {
    StagePlan plan;
    plan.bonus = true;
    plan.score = 5 + 3 * half;
    EnemyPlan e;
    for (int w = 0; w < 4 + half; ++w)
        e.waves.push_back({0, 0});
    plan.enemies.push_back(std::move(e));
    plan.countAddBonusEnemy = 2;
    return plan;
}

// The stress stage a benchmark reloads: forty enemy waypoints, each with its module spawned
// as the stage wakes.
StagePlan PlanStress(Rng& rng) {
    StagePlan plan;
    plan.score = 13;
    for (int i = 0; i < 40; ++i)
        plan.enemies.push_back({false, {DrawWave(rng, plan.score)}});
    return plan;
}

StagePlan PlanFor(const Pack& pack, int packIndex, int index, Rng& rng) {
    if (!pack.league && index == 4) return PlanStress(rng);
    if (!pack.league && index == 5) {
        // A winding track whose floor the lay step draws, before an easy fight.
        StagePlan plan = PlanOrdinary(rng, 3, false);
        plan.winding = true;
        return plan;
    }
    if (!pack.league && index == 6) {
        // A long run with its fights spread along it and a backdrop laid as it goes.
        StagePlan plan = PlanOrdinary(rng, 7, false);
        plan.runLength = 620;
        return plan;
    }
    if (!pack.league) {
        // The override pack shows one thing each: a first fight, a placed module, a route
        // of jumps, and a hard finale.
        const int scores[] = {1, 5, 9, 13};
        StagePlan plan = PlanOrdinary(rng, scores[index % 4], index % 4 == 1);
        plan.allJumps = index % 4 == 2;
        return plan;
    }
    const int half = index / 11;
    if (IsBonusIndex(index)) return PlanBonus(half);
    // Later packs are met later in the campaign, so they start a little harder.
    return PlanOrdinary(rng, index % 11 + 3 * half + packIndex, false);
}

// ---- Layout ---------------------------------------------------------------------------------

struct Piece {
    std::string name;
    double x, top, z0, z1, width;
    bool finish = false;
    bool laid = false;  // a generated track's, laid by the lay step
};

enum class PointType { Default, Finish, Enemy };

struct Point {
    PointType type = PointType::Default;
    double x = 0, y = 0, z = 0;
    bool jump = false;
    double jumpPower = 2;
    const EnemyPlan* enemy = nullptr;
    double spawnX = 0, spawnZ = 0;  // the spawn point, relative to the waypoint
};

constexpr double kThickness = 1.6;   // platforms are slabs floating in the air
constexpr double kFightSpacing = 6;  // standing point to enemy waypoint
constexpr double kSpawnAhead = 4.5;  // enemy waypoint to its spawn point
constexpr double kFinishWidth = 12;
constexpr double kFinishLength = 17;
constexpr double kHelicopterHeight = 33;  // the helicopter flies down this far to land
constexpr double kHostageSide = 2.7;      // a hostage's prison, across from the enemy waypoint
constexpr double kHostageAhead = 1.5;     // and this far beyond its spawn point

std::string HostagePath(const std::string& kind) {
    return "Resources/Hostages/Hostage " + kind;
}

class Layout {
public:
    explicit Layout(Rng& rng) : rng_(rng) {}

    std::vector<Piece> pieces;
    std::vector<Point> points;
    double heliX = 0, heliZ = 0;
    std::optional<TrackPlan> track;

    int jumps() const { return jumps_; }

    void Start() {
        pieces.push_back({"Platform 1", 0, 0, -3, rng_.Tenth(5, 7), 5});
        Add({.x = 0, .y = 0, .z = 0});
    }

    void Corridor(bool gap) {
        const double length = rng_.Tenth(6, 9);
        const Piece& p = Connect(length, rng_.Tenth(3.6, 4.4), gap);
        if (gap) Add({.x = p.x, .y = p.top, .z = p.z0 + 1.5});
        Add({.x = p.x, .y = p.top, .z = p.z1 - 1.2});
    }

    // A winding track flush with the last platform, a waypoint on each of its floor pieces.
    void Winding() {
        const Piece cur = pieces.back();
        track = PlanWindingTrack(cur.x, cur.top, cur.z1);
        const TrackCurve curve(track->points);
        for (double d : track->floors) {
            const glm::dvec3 at = curve.At(d);
            Add({.x = cur.x + at.x, .y = cur.top, .z = cur.z1 + at.z});
        }
        const glm::dvec3 end = track->points.back();
        pieces.push_back({"Winding Track", cur.x + end.x, cur.top, cur.z1, cur.z1 + end.z,
                          kTrackWidth, false, true});
    }

    // A long straight stretch of a long run.
    void LongCorridor(bool gap) {
        const Piece& p = Connect(rng_.Tenth(18, 26), rng_.Tenth(3.8, 4.4), gap);
        if (gap) Add({.x = p.x, .y = p.top, .z = p.z0 + 1.5});
        Add({.x = p.x, .y = p.top, .z = p.z1 - 1.2});
    }

    double end() const { return pieces.back().z1; }

    void Arena(const std::vector<const EnemyPlan*>& group, bool gap, bool bonus) {
        const double n = double(group.size());
        const double length = bonus ? 24 : 6 + kSpawnAhead + kFightSpacing * n;
        const double width = bonus ? 10 : rng_.Tenth(8.2, 9);
        const Piece& p = Connect(length, width, gap);
        const double x = p.x, top = p.top;
        Add({.x = x, .y = top, .z = p.z0 + (gap ? 1.5 : 2)});  // where the first fight is held
        for (const EnemyPlan* e : group) {
            const double z = points.back().z + kFightSpacing;
            Add({.type = PointType::Enemy,
                 .x = x,
                 .y = top,
                 .z = z,
                 .enemy = e,
                 .spawnX = rng_.Tenth(-0.8, 0.8),
                 .spawnZ = kSpawnAhead});
        }
    }

    void Finish(bool gap) {
        const Piece& p = Connect(kFinishLength, kFinishWidth, gap, true);
        const double x = p.x - 1, top = p.top;
        for (double dz : {1.5, 4.0, 6.0, 7.5})
            Add({.type = PointType::Finish, .x = x, .y = top, .z = p.z0 + dz});
        heliX = p.x + 2.5;
        heliZ = p.z0 + 12.5;
    }

private:
    // A new platform after the last one: flush with it, or across a gap (a little higher,
    // lower or to one side) that the fighter jumps.
    const Piece& Connect(double length, double width, bool gap, bool finish = false) {
        const Piece cur = pieces.back();
        Piece next{finish ? "Finish Platform" : fmt::format("Platform {}", pieces.size() + 1),
                   cur.x,
                   cur.top,
                   cur.z1,
                   0,
                   width,
                   finish};
        if (gap) {
            const double rise = rng_.Pick(std::vector<double>{-0.6, 0, 0, 0.6});
            next.top = std::clamp(cur.top + rise, -1.2, 1.8);
            next.x = cur.x + rng_.Tenth(-1.5, 1.5);
            next.z0 = cur.z1 + rng_.Tenth(1.8, 2.8);
            // Take off from the edge, not from a point far back on the platform.
            if (points.back().z < cur.z1 - 2.5) Add({.x = cur.x, .y = cur.top, .z = cur.z1 - 1});
            jumpNext_ = true;
            ++jumps_;
        }
        next.z1 = next.z0 + length;
        pieces.push_back(next);
        return pieces.back();
    }

    void Add(Point p) {
        if (jumpNext_) {
            p.jump = true;
            p.jumpPower = p.y > points.back().y + 0.3 ? 2.5 : 2;
            jumpNext_ = false;
        }
        points.push_back(p);
    }

    Rng& rng_;
    bool jumpNext_ = false;
    int jumps_ = 0;
};

Layout Lay(const StagePlan& plan, Rng& rng) {
    Layout l(rng);
    l.Start();
    if (plan.winding) l.Winding();
    const auto gap = [&](double p) { return plan.allJumps || rng.Chance(p); };
    size_t i = 0;
    while (i < plan.enemies.size()) {
        const int corridors = plan.bonus ? 1 : rng.Range(i == 0 ? 1 : 0, 2);
        for (int c = 0; c < corridors; ++c)
            l.Corridor(gap(0.5));
        // A long run spreads its fights evenly along it.
        const double fightAt = plan.runLength * double(i + 1) / double(plan.enemies.size() + 1);
        while (l.end() < fightAt)
            l.LongCorridor(gap(0.3));
        // Two fights in one arena now and then, once a stage has several.
        std::vector<const EnemyPlan*> group{&plan.enemies[i++]};
        if (plan.enemies.size() >= 3 && i < plan.enemies.size() && rng.Chance(0.4))
            group.push_back(&plan.enemies[i++]);
        l.Arena(group, gap(0.4), plan.bonus);
    }
    if (rng.Chance(0.5)) l.Corridor(gap(0.5));
    while (l.end() < plan.runLength - kFinishLength)
        l.LongCorridor(gap(0.3));
    l.Finish(l.jumps() == 0 || gap(0.7));
    return l;
}

// ---- Traps ----------------------------------------------------------------------------------

// A button and its traps at one fight: the enemy waypoint (an index into the layout's points)
// whose enemies walk through them.
struct TrapPlan {
    size_t point;
    TrapKind kind;
    int count;
};

// Whether a stage holds traps: from the third stage of a league pack on, every other ordinary
// stage; one stage of the override pack.
bool HoldsTraps(const Pack& pack, int index) {
    if (!pack.league) return index == 1;
    if (index < 2 || IsBonusIndex(index)) return false;
    int ordinal = 0;  // among the ordinary stages from the third on
    for (int i = 2; i < index; ++i)
        ordinal += !IsBonusIndex(i);
    return ordinal % 2 == 0;
}

// One or two sets, each at the first fight of its own arena (so two sets never share one
// stretch of floor), the kinds taken in turn across the catalogue from `kindTurn` so each
// comes round again and again.
std::vector<TrapPlan> PlanTraps(const Layout& l, Rng& rng, int& kindTurn) {
    std::vector<size_t> fights;
    for (size_t i = 1; i < l.points.size(); ++i)
        if (l.points[i].type == PointType::Enemy && l.points[i - 1].type != PointType::Enemy)
            fights.push_back(i);
    std::vector<TrapPlan> plans;
    const size_t sets = fights.size() >= 2 && rng.Chance(0.4) ? 2 : 1;
    for (size_t s = 0; s < sets && !fights.empty(); ++s) {
        const size_t pick = size_t(rng.Range(0, int(fights.size()) - 1));
        const TrapKind kind = TrapKinds()[size_t(kindTurn++ % int(TrapKinds().size()))];
        plans.push_back({fights[pick], kind, rng.Range(1, AtArenaEdge(kind) ? 3 : 2)});
        fights.erase(fights.begin() + std::ptrdiff_t(pick));
    }
    std::sort(plans.begin(), plans.end(),
              [](const TrapPlan& a, const TrapPlan& b) { return a.point < b.point; });
    return plans;
}

// ---- Armour ---------------------------------------------------------------------------------

// What the enemies of a league stage wear: nothing early on, helmets from the middle of each
// first half, and shields as well through each second half. The override pack's hard finale
// shows the shields.
Armor ArmorFor(const Pack& pack, int index) {
    if (!pack.league) return index == 3 ? Armor::Shields : Armor::None;
    if (IsBonusIndex(index)) return Armor::None;
    const int within = index % 11;
    if (index >= 11) return Armor::Shields;
    return within >= 5 ? Armor::Helmets : Armor::None;
}

// Some of the selected waves come in armour, one in three or at least one: a stage without a
// selected wave has the last wave of one fight chosen for it. The armour is the same fighting
// in other clothes, so the stage's load stays as it was planned.
void DressInArmor(StagePlan& plan, Armor armor, Rng& rng) {
    if (armor == Armor::None) return;
    std::vector<Wave*> selected;
    for (EnemyPlan& e : plan.enemies)
        for (Wave& w : e.waves)
            if (w.module) selected.push_back(&w);
    bool dressed = false;
    for (Wave* w : selected)
        if (rng.Chance(1.0 / 3)) w->armor = armor, dressed = true;
    if (dressed) return;
    if (!selected.empty()) {
        selected[size_t(rng.Range(0, int(selected.size()) - 1))]->armor = armor;
        return;
    }
    Wave& last = plan.enemies[size_t(rng.Range(0, int(plan.enemies.size()) - 1))].waves.back();
    last.module = rng.Range(1, kModulesPerDifficulty);
    last.armor = armor;
}

// ---- Props ----------------------------------------------------------------------------------

struct PropKind {
    bool barrels = false, glass = false;
};

// From the third stage of a league pack on, the ordinary stages without traps take turns:
// barrels, then glass; the last stage of the pack has both, so each is met on a quarter of
// them. The override pack shows each alone.
PropKind PropsFor(const Pack& pack, int index) {
    if (!pack.league) return {index == 0, index == 2};
    if (index < 2 || IsBonusIndex(index)) return {};
    int ordinal = 0;
    for (int i = 2; i < index; ++i)
        ordinal += !IsBonusIndex(i);
    const bool last = index == pack.count - 1;
    return {ordinal % 4 == 1, ordinal % 4 == 3 || (last && ordinal % 2 == 1)};
}

// ---- Scenery --------------------------------------------------------------------------------

// Scenery fills beside the route of the second half of each league pack (stages 12 to 22) and
// of the override pack's generated stages.
bool HoldsScenery(const Pack& pack, int index) {
    return pack.league ? index >= 11 : index >= 5;
}

// ---- Writing --------------------------------------------------------------------------------

const char* TypeName(PointType t) {
    return t == PointType::Enemy ? "Enemy" : t == PointType::Finish ? "Finish" : "Default";
}

Json WaveJson(const Wave& w) {
    Json j = {{"difficulty", kDifficulties[w.difficulty]}};
    if (w.module == 0) {
        j["typeSelection"] = "Random";
    } else {
        j["typeSelection"] = "Selected";
        j["selectedModule"] = ModulePath(w.difficulty, w.module, w.armor);
    }
    return j;
}

class StageWriter {
public:
    StageWriter(const Layout& layout, const StagePlan& plan, Look look, std::vector<TrapPlan> traps,
                uint64_t trapSeed, PropKind props, uint64_t propSeed, bool scenery)
        : l_(layout),
          plan_(plan),
          look_(look),
          traps_(std::move(traps)),
          trapRng_(trapSeed),
          props_(props),
          propRng_(propSeed),
          scenery_(scenery),
          sceneryRng_(propSeed ^ 0x5CE7E4ull) {}

    Json Write(const std::string& name) {
        Obj root{name};
        // The floor and walls shape the enemies' navigation mesh; the enemies themselves
        // and everything else stay out of it.
        Json surface = {{"layerMask", 1 << 11}, {"collectObjects", "children"}};
        // A mesh has at most 4096 cells a side: past about 680 units (the stress stage) the
        // cells of a third of the agent's radius must grow to cover the whole route.
        const double length = l_.pieces.back().z1 - l_.pieces.front().z0 + 40;
        if (const double cell = length / 4000; cell > 0.5 / 3)
            surface["settings"] = {{"cellSize", std::ceil(cell * 100) / 100}};
        root.Add("Stage").Add("NavMeshSurface", std::move(surface));
        // Objects wake in child order: the helicopter before the level (which reads its
        // landing points), the level before the route (whose waves register with it).
        root.Child(Platforms());
        root.Child(Helicopter());
        // Before the level, which prepares it with the location's look as it wakes.
        root.Child(WaterSurface(0, l_.pieces.front().z0, l_.pieces.back().z1));
        root.Child(Obj{"Level"}.Add(
            "Level", {{"levelType", "Default"}, {"countAddBonusEnemy", plan_.countAddBonusEnemy}}));
        root.Child(Waypoints());
        Decorate(root);
        // Last, so the ids of everything before stay as they were without traps or props.
        TrapSets(root);
        Props(root);
        Generated(root);
        return Json{{"prefab", root.Done()}};
    }

private:
    int NextId() { return nextId_++; }

    // The parts that lay themselves: the winding track (by the lay step), the long run's
    // backdrop tiles (as the fighter nears them) and the scenery beside the route.
    void Generated(Obj& root) {
        if (l_.track) root.Child(WindingTrack(*l_.track, sceneryRng_, nextId_));
        if (plan_.runLength > 0) root.Child(BackdropTiles(l_.pieces.back().z1));
        if (!scenery_) return;
        std::vector<SceneryPiece> beside;
        for (const Piece& p : l_.pieces) {
            // The winding track sways to either side, dressed; scenery keeps clear of it all.
            const double width = p.laid ? p.width + 2 * (kTrackSway + kTrackDressingSide) : p.width;
            beside.push_back({p.x, p.top, p.z0, p.z1, width});
        }
        root.Child(Scenery(beside, sceneryRng_));
    }

    void TrapSets(Obj& root) {
        int number = 0;
        for (const TrapPlan& t : traps_) {
            const Point& enemy = l_.points[t.point];
            const Point& stand = l_.points[t.point - 1];
            const Piece* arena = &l_.pieces.front();
            for (const Piece& p : l_.pieces)
                if (stand.z >= p.z0 && stand.z <= p.z1) arena = &p;
            // The button on the side the enemies drift to, away from a hostage's prison.
            const double buttonSide = enemy.spawnX > 0 ? 1.0 : -1.0;
            const TrapFight fight{arena->x, arena->width / 2, arena->top,
                                  stand.z,  enemy.spawnX,     buttonSide};
            // Cannons on stages of odd score fire charges that go off among the enemies.
            const bool explosive = t.kind == TrapKind::Cannon && plan_.score % 2 == 1;
            root.Child(TrapSet(fight, t.kind, t.count, trapRng_, ++number, nextId_, explosive));
        }
    }

    // The arrows along the first stretch of the start platform, and the tap hint over the
    // first fight of an ordinary stage.
    void Decorate(Obj& root) {
        const Piece& start = l_.pieces.front();
        const Point& first = l_.points.front();
        const double end =
            l_.points.size() > 1 ? std::min(l_.points[1].z, start.z1 - 0.6) : start.z1 - 0.6;
        root.Child(HelpArrows(first.x, start.top, first.z + 1.2, end, nextId_));
        if (plan_.bonus) return;
        for (const Point& p : l_.points) {
            if (p.type != PointType::Enemy) continue;
            // A little in front of the enemies, at the height of their bodies.
            root.Child(StartCursor(p.x + p.spawnX, p.y + 1.0, p.z + p.spawnZ - 0.9, nextId_));
            return;
        }
    }

    Obj Platforms() {
        Obj group{"Platforms"};
        for (const Piece& p : l_.pieces) {
            if (p.laid) continue;
            const double length = p.z1 - p.z0;
            Obj piece{p.name};
            piece.Layer("Floor").At(p.x, p.top, (p.z0 + p.z1) / 2);
            const int bodyId = NextId(), topId = NextId();
            Obj body = Shape("Body", "box", PlatformMaterial(look_), 0, -kThickness / 2, 0, p.width,
                             kThickness, length);
            body.Id(bodyId).Layer("Floor").Add("BoxCollider");
            // A lighter top a little inside the edges, so the sides read as a darker rim.
            const std::string floor =
                p.finish ? "materials/Floor Finish.json" : FloorMaterial(look_);
            Obj top = Shape("Top", "box", floor, 0, -0.03, 0, p.width - 0.3, 0.1, length - 0.3);
            top.Id(topId).Layer("Floor").Add("BoxCollider");
            // Each league its own colours; the finish keeps its goal-coloured top everywhere.
            piece.Add("ReplacementMaterials",
                      ReplacementFields({{bodyId, PlatformLooks()},
                                         {topId, p.finish ? LeagueLook{} : FloorLooks()}},
                                        {PlatformMaterial(look_), floor}));
            piece.Child(std::move(body)).Child(std::move(top));
            if (p.finish) Helipad(piece, p);
            group.Child(std::move(piece));
        }
        return group;
    }

    // The landing marks and the two sets of hostage points, in the finish platform's frame.
    void Helipad(Obj& piece, const Piece& p) {
        const double cx = p.x, cz = (p.z0 + p.z1) / 2;
        const double hx = l_.heliX - cx, hz = l_.heliZ - cz;
        Obj pad{"Helipad"};
        pad.At(hx, 0, hz)
            .Child(Shape("Disc", "cylinder", "materials/Helipad.json", 0, 0.03, 0, 5, 0.02, 5))
            .Child(Shape("H Left", "box", "materials/Helipad Mark.json", -0.8, 0.06, 0, 0.4, 0.02,
                         2.2))
            .Child(Shape("H Right", "box", "materials/Helipad Mark.json", 0.8, 0.06, 0, 0.4, 0.02,
                         2.2))
            .Child(
                Shape("H Bar", "box", "materials/Helipad Mark.json", 0, 0.06, 0, 1.2, 0.02, 0.4));
        piece.Child(std::move(pad));
        // The turntable at the far end, beside the dance spots, where the finish view sees it.
        piece.Child(FinishCarousel(-2.8, 0, p.z0 - cz + 15.3, nextId_));

        // Spots are given across the platform (x from its centre) and along it (z from its
        // near edge).
        const double z0 = p.z0 - cz;
        // Where saved hostages appear: both sides of the platform, beside the fighter.
        tpId_ = NextId();
        Obj tp{"Tp Points"};
        tp.Id(tpId_);
        const double appear[4][2] = {{-5, 6.5}, {5, 6.5}, {-5, 9}, {5, 9}};
        int n = 0;
        for (const auto& a : appear)
            tp.Child(Obj{fmt::format("Tp Point {}", ++n)}.At(a[0], 0, z0 + a[1]));
        piece.Child(std::move(tp));

        // Where they run: four spots left of the helicopter to dance on, then the door, then
        // inside.
        hsId_ = NextId();
        Obj hs{"Hs Points"};
        hs.Id(hsId_);
        const double dance[4][2] = {{-4.6, 9.8}, {-2.6, 11.0}, {-4.4, 12.4}, {-2.4, 13.6}};
        n = 0;
        for (const auto& d : dance)
            hs.Child(Obj{fmt::format("Hs Point {}", ++n)}.At(d[0], 0, z0 + d[1]));
        hs.Child(Obj{fmt::format("Hs Point {}", ++n)}.At(hx - 2.1, 0, hz + 0.3));
        hs.Child(Obj{fmt::format("Hs Point {}", ++n)}.At(hx, 0.8, hz + 0.3));
        piece.Child(std::move(hs));
    }

    // Waits high above the pad with its body hidden; landing shows it and brings it down.
    // Nose to +Z, the door on its left flank, facing the hostages' spots.
    Obj Helicopter() {
        const double top = l_.pieces.back().top;
        Obj heli{"Helicopter"};
        const int bodyId = NextId(), doorId = NextId(), vaneUpId = NextId(), vaneBackId = NextId();
        heli.At(l_.heliX, top + kHelicopterHeight, l_.heliZ)
            .Add("Helicopter", {{"body", RefId(bodyId)},
                                {"vanesUp", Json::array({RefId(vaneUpId)})},
                                {"vaneBack", RefId(vaneBackId)},
                                {"parentTpPoints", RefId(tpId_)},
                                {"parentHsPoints", RefId(hsId_)},
                                {"door", RefId(doorId)},
                                {"transportType", "default"}});
        const std::string body = "materials/Helicopter Body.json";
        const std::string glass = "materials/Helicopter Glass.json";
        const std::string dark = "materials/Helicopter Dark.json";
        Obj b{"Body"};
        b.Id(bodyId)
            .Inactive()
            .Child(Shape("Cabin", "sphere", body, 0, 1.5, 0.3, 2.4, 2.2, 3.4))
            .Child(Shape("Window", "sphere", glass, 0, 1.85, 1.5, 1.6, 1.1, 1.4))
            .Child(Obj{Shape("Tail Boom", "cylinder", body, 0, 1.7, -2.9, 0.45, 1.6, 0.45)}.Rotate(
                90, 0, 0))
            .Child(Shape("Tail Fin", "box", body, 0, 2.3, -4.4, 0.15, 1.1, 0.7))
            .Child(Shape("Vane Back", "box", dark, 0.2, 2.2, -4.4, 0.06, 1.3, 0.2).Id(vaneBackId))
            .Child(Shape("Mast", "cylinder", dark, 0, 2.85, 0.2, 0.25, 0.25, 0.25))
            .Child(Obj{"Vane Up"}
                       .Id(vaneUpId)
                       .At(0, 3.1, 0.2)
                       .Child(Shape("Blade 1", "box", dark, 0, 0, 0, 0.35, 0.06, 6.2))
                       .Child(Shape("Blade 2", "box", dark, 0, 0, 0, 6.2, 0.06, 0.35)))
            .Child(Obj{Shape("Skid L", "cylinder", dark, -1.0, 0.12, 0.2, 0.12, 1.8, 0.12)}.Rotate(
                90, 0, 0))
            .Child(Obj{Shape("Skid R", "cylinder", dark, 1.0, 0.12, 0.2, 0.12, 1.8, 0.12)}.Rotate(
                90, 0, 0))
            .Child(Shape("Strut L", "box", dark, -0.9, 0.4, 0.2, 0.1, 0.6, 0.1))
            .Child(Shape("Strut R", "box", dark, 0.9, 0.4, 0.2, 0.1, 0.6, 0.1))
            .Child(Shape("Door", "box", body, -1.15, 1.35, 0.3, 0.1, 1.3, 1.2).Id(doorId));
        heli.Child(std::move(b));
        return heli;
    }

    Obj Waypoints() {
        Json pools = Json::object();
        const char* poolNames[] = {"easyEnemyModules", "mediumEnemyModules", "hardEnemyModules"};
        for (int d = 0; d < 3; ++d) {
            Json pool = Json::array();
            for (int m = 1; m <= kModulesPerDifficulty; ++m)
                pool.push_back(ModulePath(d, m));
            pools[poolNames[d]] = pool;
        }
        Obj route{"Waypoints"};
        route.Add("WaypointsManager", pools);
        int plain = 0, enemy = 0, finish = 0;
        for (size_t i = 0; i < l_.points.size(); ++i) {
            const Point& p = l_.points[i];
            // Named as the route names them when it is built.
            std::string name;
            if (i + 4 >= l_.points.size())
                name = fmt::format("Waypoint Finish {}", ++finish);
            else if (p.type == PointType::Enemy)
                name = fmt::format("Waypoint Enemy {}", ++enemy);
            else
                name = fmt::format("Waypoint {}", ++plain);
            route.Child(Waypoint(name, p, i == 0 ? p : l_.points[i - 1]));
        }
        return route;
    }

    Obj Waypoint(const std::string& name, const Point& p, const Point& before) {
        Json fields = {{"type", TypeName(p.type)}};
        if (p.y > before.y + 0.3) fields["heightLevel"] = "Up";
        if (p.y < before.y - 0.3) fields["heightLevel"] = "Down";
        if (p.jump) {
            fields["isJump"] = true;
            fields["jumpPower"] = Num(p.jumpPower);
        }
        Obj w{name};
        w.At(p.x, p.y, p.z);
        if (p.type == PointType::Enemy) {
            const int spawnId = NextId();
            Obj spawn{"Spawn Point"};
            spawn.Id(spawnId).At(p.spawnX, 0, p.spawnZ);
            if (p.enemy->onStage) {
                const Wave& placed = p.enemy->waves.front();
                fields["typeModulePlace"] = "OnStage";
                spawn.Child(
                    Obj::Instance(ModulePath(placed.difficulty, placed.module, placed.armor)));
            }
            Json waves = Json::array();
            for (const Wave& wave : p.enemy->waves)
                waves.push_back(WaveJson(wave));
            fields["enemyWaves"] = waves;
            fields["spawnPoint"] = RefId(spawnId);
            w.Child(std::move(spawn));
            if (const char* kind = HostageAt(p)) {
                // Beside the enemies, on the side away from their spawn, facing the fighter.
                const double side = p.spawnX > 0 ? -kHostageSide : kHostageSide;
                w.Child(Obj::Instance(HostagePath(kind))
                            .At(side, 0, p.spawnZ + kHostageAhead)
                            .Rotate(0, 180, 0));
            }
        }
        w.Add("Waypoint", fields);
        return w;
    }

    // Not on the first levels, and not on every stage after them: one stage in three holds
    // no hostage. Where there is one, it waits at the last fight, or at the first on stages
    // of odd score; the hostage's kind alternates with the score too.
    const char* HostageAt(const Point& p) const {
        if (plan_.bonus || plan_.score < 2 || plan_.score % 3 == 1 || plan_.enemies.size() > 4)
            return nullptr;
        const EnemyPlan* chosen = plan_.score % 2 ? &plan_.enemies.front() : &plan_.enemies.back();
        if (p.enemy != chosen) return nullptr;
        return plan_.score % 4 < 2 ? "Male" : "Female";
    }

    // The fights of the stage: an enemy waypoint (an index into the points) whose point before
    // is where the fighter stands, with the arena under it.
    std::vector<size_t> Fights() const {
        std::vector<size_t> fights;
        for (size_t i = 1; i < l_.points.size(); ++i)
            if (l_.points[i].type == PointType::Enemy) fights.push_back(i);
        return fights;
    }

    const Piece& ArenaAt(const Point& stand) const {
        const Piece* arena = &l_.pieces.front();
        for (const Piece& p : l_.pieces)
            if (stand.z >= p.z0 && stand.z <= p.z1) arena = &p;
        return *arena;
    }

    void Props(Obj& root) {
        if (props_.barrels) Barrels(root);
        if (props_.glass) Panes(root);
    }

    // A barrel beside the enemies' walk at one or two fights, out of the fighter's run and out
    // of its blast while it stands, near enough to the walk that a shot catches them passing.
    // The first has a training dummy beside it, further from the walk and behind it as the
    // fighter sees it, so the blast throws the dummy over without it standing in any shot.
    void Barrels(Obj& root) {
        std::vector<size_t> fights = Fights();
        const size_t count = fights.size() >= 2 && propRng_.Chance(0.5) ? 2 : 1;
        Obj group{"Barrels"};
        for (size_t b = 0; b < count && !fights.empty(); ++b) {
            const size_t pick = size_t(propRng_.Range(0, int(fights.size()) - 1));
            const Point& enemy = l_.points[fights[pick]];
            const Piece& arena = ArenaAt(enemy);
            // On the side away from a hostage's prison, which stands across from the spawn, and
            // away from one at the point the fighter shoots from, which would stand in the way.
            const Point& stand = l_.points[fights[pick] - 1];
            const Point& away = stand.type == PointType::Enemy && HostageAt(stand) ? stand : enemy;
            const double side = away.spawnX > 0 ? 1 : -1;
            const double x = enemy.x + side * propRng_.Tenth(1.8, 2.4);
            const double z = enemy.z + propRng_.Tenth(-0.6, 0.8);
            const double barrelX =
                std::clamp(x, arena.x - arena.width / 2 + 0.8, arena.x + arena.width / 2 - 0.8);
            group.Child(Obj::Instance(BarrelPath(), fmt::format("Barrel {}", b + 1))
                            .At(barrelX, arena.top, z));
            if (b == 0)
                group.Child(
                    Obj::Instance(DummyPath(), "Dummy")
                        .At(std::clamp(barrelX + side * 1.2, arena.x - arena.width / 2 + 0.5,
                                       arena.x + arena.width / 2 - 0.5),
                            arena.top, z + 1.4));
            fights.erase(fights.begin() + std::ptrdiff_t(pick));
        }
        root.Child(std::move(group));
    }

    // Where the enemies of every fight walk in the floor's plane: from each spot of each module
    // a wave may bring, to the fighter at the point before.
    std::vector<std::pair<glm::dvec2, glm::dvec2>> EnemyWalks() const {
        std::vector<std::pair<glm::dvec2, glm::dvec2>> walks;
        for (size_t i : Fights()) {
            const Point& enemy = l_.points[i];
            const Point& stand = l_.points[i - 1];
            const glm::dvec2 spawn(enemy.x + enemy.spawnX, enemy.z + enemy.spawnZ);
            for (const Wave& w : enemy.enemy->waves)
                for (int m = w.module ? w.module : 1;
                     m <= (w.module ? w.module : kModulesPerDifficulty); ++m)
                    for (const auto& [x, z] : ModuleSpots(w.difficulty, m))
                        walks.push_back({spawn + glm::dvec2(x, z), {stand.x, stand.z}});
        }
        return walks;
    }

    static bool Crosses(glm::dvec2 a, glm::dvec2 b, glm::dvec2 c, glm::dvec2 d) {
        const auto cross = [](glm::dvec2 u, glm::dvec2 v) { return u.x * v.y - u.y * v.x; };
        const double d1 = cross(b - a, c - a), d2 = cross(b - a, d - a);
        const double d3 = cross(d - c, a - c), d4 = cross(d - c, b - c);
        return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
    }

    // Whether a pane at (x, z) would stand in anyone's way: an enemy's walk or the fighter's run.
    bool PaneInTheWay(double x, double z) const {
        const glm::dvec2 a(x - kPaneWidth / 2 - 0.2, z), b(x + kPaneWidth / 2 + 0.2, z);
        for (const auto& [from, to] : EnemyWalks())
            if (Crosses(a, b, from, to)) return true;
        for (size_t i = 1; i < l_.points.size(); ++i)
            if (Crosses(a, b, {l_.points[i - 1].x, l_.points[i - 1].z},
                        {l_.points[i].x, l_.points[i].z}))
                return true;
        return false;
    }

    // Glass before a hostage's prison, so the beam bursts the pane before it reaches the
    // bubble; where no prison can have one, a pane at the side of a fight, before the enemies
    // as they come. Never where an enemy or the fighter would have to pass through it.
    void Panes(Obj& root) {
        struct Spot {
            double x, y, z;
        };
        std::vector<Spot> hostages, sides;
        for (size_t i : Fights()) {
            const Point& enemy = l_.points[i];
            const Piece& arena = ArenaAt(enemy);
            const double side = enemy.spawnX > 0 ? -1 : 1;
            const double edge = arena.width / 2 - kPaneWidth / 2 - 0.2;
            if (HostageAt(enemy))
                hostages.push_back({enemy.x + side * std::min(kHostageSide + 0.2, edge), arena.top,
                                    enemy.z + enemy.spawnZ + kHostageAhead - 1.1});
            sides.push_back({enemy.x + side * edge, arena.top, enemy.z + propRng_.Tenth(0.5, 1.5)});
        }
        Obj group{"Glass"};
        int n = 0;
        for (const Spot& s : hostages)
            if (!PaneInTheWay(s.x, s.z))
                group.Child(Obj::Instance(GlassPanePath(), fmt::format("Glass Pane {}", ++n))
                                .At(s.x, s.y, s.z));
        for (const Spot& s : sides) {
            if (n > 0) break;
            if (!PaneInTheWay(s.x, s.z))
                group.Child(Obj::Instance(GlassPanePath(), fmt::format("Glass Pane {}", ++n))
                                .At(s.x, s.y, s.z));
        }
        root.Child(std::move(group));
    }

    const Layout& l_;
    const StagePlan& plan_;
    Look look_;
    std::vector<TrapPlan> traps_;
    Rng trapRng_;
    PropKind props_;
    Rng propRng_;
    bool scenery_;
    Rng sceneryRng_;
    int nextId_ = 1;
    int tpId_ = 0, hsId_ = 0;
};

// ---- Hostages -------------------------------------------------------------------------------

Json MaterialFile(Json fields) {
    return Json{{"type", "Material"}, {"fields", std::move(fields)}};
}

// A hostage in its bubble: the character model with its controller, the prison the beam
// bursts, a help sign over its head while held and a coin badge that grows once it is saved.
Json HostageTemplate(const std::string& kind, const std::string& bubble) {
    const std::string help = "materials/Hostage Help.json";
    const std::string mark = "materials/Hostage Help Mark.json";
    Obj root{"Hostage " + kind};
    root.Layer("Hostage").Add("Hostage", {{"typeHostage", kind},
                                          {"prison", RefId(1)},
                                          {"faceSave", "materials/Hostage Face Save.json"},
                                          {"faceDead", "materials/Hostage Face Dead.json"}});
    root.Child(Obj{"Model"}
                   .Layer("Hostage")
                   .Add("ModelInstance", {{"model", "models/hostage.glb"}})
                   .Add("Animator", {{"runtimeAnimatorController", "animators/hostage.json"}}));
    root.Child(Obj{"Prison"}
                   .Add("ModelInstance", {{"model", "models/prison.glb"}})
                   .Add("BlobPrison", {{"fxColor", bubble}}, 1)
                   .Add("SphereCollider", {{"center", Vec(0, 0.72, 0)}, {"radius", 0.72}}));
    root.Child(Obj{"Help (no rename)"}
                   .At(0, 2, 0)
                   .Child(Shape("Sign", "sphere", help, 0, 0, 0, 0.42, 0.42, 0.12))
                   .Child(Shape("Mark", "box", mark, 0, 0.04, -0.07, 0.06, 0.18, 0.02))
                   .Child(Shape("Dot", "box", mark, 0, -0.1, -0.07, 0.06, 0.05, 0.02)));
    root.Child(Obj{"Reward (no rename)"}
                   .At(0, 1.85, 0)
                   .Scale(0, 0, 0)
                   .Child(Obj{Shape("Coin", "cylinder", "materials/Hostage Reward.json", 0, 0, 0,
                                    0.38, 0.04, 0.38)}
                              .Rotate(90, 0, 0)));
    return Json{{"prefab", root.Done()}};
}

std::vector<File> HostageTemplates() {
    return {
        {"materials/Hostage Face Save.json",
         MaterialFile({{"shader", "lit"}, {"color", "#1B1F3B"}, {"smoothness", 0.6}})},
        {"materials/Hostage Face Dead.json",
         MaterialFile({{"shader", "lit"}, {"color", "#9AA0AE"}, {"smoothness", 0.2}})},
        {"materials/Hostage Help.json", MaterialFile({{"shader", "unlit"}, {"color", "#FF3B3B"}})},
        {"materials/Hostage Help Mark.json",
         MaterialFile({{"shader", "unlit"}, {"color", "#FFFFFF"}})},
        {"materials/Hostage Reward.json", MaterialFile({{"shader", "lit"},
                                                        {"color", "#FFC83D"},
                                                        {"smoothness", 0.8},
                                                        {"rimIntensity", 0.6},
                                                        {"rimColor", "#FFF4C2"},
                                                        {"emissionColor", "#3A2600"}})},
        {HostagePath("Male") + ".json", HostageTemplate("Male", "#8FD3FF")},
        {HostagePath("Female") + ".json", HostageTemplate("Female", "#FF9ED8")},
    };
}

// ---- Choosing among drafts -------------------------------------------------------------------

constexpr int kHalf = 11;           // stages in each half of a league pack
constexpr int kDrafts = 48;         // plans drawn for a stage of a league pack
constexpr double kLeastRise = 0.5;  // more fighting than the stage before, if only a little

uint64_t DraftSeed(size_t packIndex, int index, int draft) {
    return 0x5EED0000ull + packIndex * 1000 + uint64_t(index) + uint64_t(draft) * 0x100000ull;
}

// The seed of a stage. Through each half of a league pack the fights must grow: of several
// drafts, the one nearest its share of fighting among those that ask more than the stage
// before (`previousLoad`; below 0 for a stage outside that rule). Without a draft heavy
// enough, the heaviest: the checks then name the stage.
uint64_t ChooseSeed(const Pack& pack, int packIndex, int index, double previousLoad) {
    if (previousLoad < 0) return DraftSeed(size_t(packIndex), index, 0);
    std::optional<int> best, heaviest;
    double bestMiss = 0, heaviestLoad = 0;
    for (int draft = 0; draft < kDrafts; ++draft) {
        Rng rng(DraftSeed(size_t(packIndex), index, draft));
        const StagePlan plan = PlanFor(pack, packIndex, index, rng);
        const double load = Load(plan);
        const double miss = std::abs(load - TargetLoad(plan.score));
        if (load >= previousLoad + kLeastRise && (!best || miss < bestMiss))
            best = draft, bestMiss = miss;
        if (!heaviest || load > heaviestLoad) heaviest = draft, heaviestLoad = load;
    }
    return DraftSeed(size_t(packIndex), index, best.value_or(*heaviest));
}

}  // namespace

std::vector<File> Stages() {
    std::vector<File> files;
    const auto& packs = Packs();
    int kindTurn = 0;
    for (size_t pi = 0; pi < packs.size(); ++pi) {
        const Pack& pack = packs[pi];
        double previousLoad = 0;
        for (int index = 0; index < pack.count; ++index) {
            if (index % kHalf == 0) previousLoad = 0;
            const bool rising = pack.league && !IsBonusIndex(index);
            // Fixed seeds per stage: regenerating one pack never reshuffles another.
            const uint64_t seed = ChooseSeed(pack, int(pi), index, rising ? previousLoad : -1);
            Rng rng(seed);
            StagePlan plan = PlanFor(pack, int(pi), index, rng);
            if (rising) previousLoad = Load(plan);
            // Armour and props draw from streams of their own too.
            Rng armorRng(seed ^ 0xA4303ull);
            DressInArmor(plan, ArmorFor(pack, index), armorRng);
            const Layout layout = Lay(plan, rng);
            // The traps draw from a stream of their own, so adding them reshuffles nothing
            // else of the stage.
            const uint64_t trapSeed = seed ^ 0x7BA95E7ull;
            Rng trapRng(trapSeed);
            std::vector<TrapPlan> traps;
            if (HoldsTraps(pack, index)) traps = PlanTraps(layout, trapRng, kindTurn);
            const std::string path = StagePath(pack, index);
            StageWriter writer(layout, plan, pack.look, std::move(traps), trapRng.Next(),
                               PropsFor(pack, index), seed ^ 0x960B5ull, HoldsScenery(pack, index));
            files.push_back({path + ".json", writer.Write(path.substr(path.rfind('/') + 1))});
        }
    }
    for (File& f : HostageTemplates())
        files.push_back(std::move(f));
    return files;
}

}  // namespace stagegen
