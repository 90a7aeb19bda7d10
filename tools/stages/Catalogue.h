#pragma once
// What br_stage_gen writes: the materials, the enemy templates, the enemy modules that waves
// are made of, every stage of every pack and the stage manager prefab that lists them. Each
// part is built in memory first; the whole set is checked before a single file is written.

#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "Json.h"

namespace stagegen {

// One content file: its path under assets/ (with ".json") and its document.
struct File {
    std::string path;
    Json doc;
};

// The look of a stage's platforms.
enum class Look { Classic, Desert, Ice };

struct Pack {
    std::string folder;        // Resources/Stages/<folder>/Stage N.json
    std::string locationType;  // Settings::LocationType by name
    Look look;
    int count;
    bool league;  // a league pack, with bonus stages at indices 5 and 16
};

const std::vector<Pack>& Packs();

// The bonus stage of each half of a league pack.
inline bool IsBonusIndex(int index) {
    return index == 5 || index == 16;
}

inline const char* kDifficulties[] = {"Easy", "Medium", "Hard"};
constexpr int kModulesPerDifficulty = 4;

// How much fighting a module brings: one per enemy, a big one counting as two (it takes about
// twice the beam); a random wave brings the mean of its pool.
constexpr double kBigLoad = 2;
double ModuleLoad(int difficulty, int number);
double PoolLoad(int difficulty);
// Where the enemies of a module stand (x, z) about the spawn point it is placed at.
std::vector<std::pair<double, double>> ModuleSpots(int difficulty, int number);

// A module as authored, or its variant in armour: helmets, or helmets and shields.
enum class Armor { None, Helmets, Shields };
// The bounds the armour strengths of the modules keep, in physics steps of beam.
constexpr int kLeastArmorStrength = 5, kMostHelmetStrength = 30, kMostShieldStrength = 45;

// "Resources/Modules/Medium 2": the path stages name a module by (files add ".json"); its
// armoured variants add " Helmets" or " Shields".
std::string ModulePath(int difficulty, int number, Armor armor = Armor::None);
std::string StagePath(const Pack& pack, int index);  // "Resources/Stages/Classic/Stage 1"
std::string EnemyPath(const std::string& kind);      // "Resources/Enemies/Enemy Big"

// Paths of the materials the other parts draw with.
std::string PlatformMaterial(Look look);
std::string FloorMaterial(Look look);

std::vector<File> Materials();

// ---- Decorations of a stage (Decorations.cpp) ----
// Every material a piece can take in each league, by league index; "" keeps the slot.
struct LeagueLook {
    std::string classic, desert, third;
};
LeagueLook PlatformLooks();
LeagueLook FloorLooks();
// A ReplacementMaterials component for the meshes of `objectIds`, one look each.
Json ReplacementFields(const std::vector<std::pair<int, LeagueLook>>& meshes,
                       const std::vector<std::string>& current);
// The tap hint over the first fight, its body points around (x, y, z); ids from `nextId`.
Obj StartCursor(double x, double y, double z, int& nextId);
// Arrows on the floor from (x, y, z0) towards z1, lighting up along the way.
Obj HelpArrows(double x, double y, double z0, double z1, int& nextId);
Obj FinishCarousel(double x, double y, double z, int& nextId);
// The water around a route that runs from z0 to z1 near x.
Obj WaterSurface(double x, double z0, double z1);
std::vector<File> DecorationMaterials();
std::vector<File> EnemyTemplates();
std::vector<File> Modules();
std::vector<File> Stages();
File StageManagerPrefab();

// ---- Traps (Traps.cpp) ----
class Rng;

enum class TrapKind { Knife, Axe, Hammer, JapanPress, Spike, Cannon, Fan };
const std::vector<TrapKind>& TrapKinds();
// Edge traps stand at the side of the arena and strike across it; the others lie in its floor.
bool AtArenaEdge(TrapKind kind);
const char* TrapComponent(TrapKind kind);  // "KnifeTrap"
const char* TrapTypeName(TrapKind kind);   // Trap::TypeTrap by name: "Knife"
std::string TrapPath(TrapKind kind);       // "Resources/Traps/Knife"
std::string ButtonPath();
std::string CannonBallPath();

// The beam's reach (the laser's range) and where its muzzle is above the fighter's feet.
constexpr double kBeamRange = 50;
constexpr double kMuzzleHeight = 1.5;
// A set's button, from the standing point of its fight: this far ahead, this far aside.
constexpr double kButtonAhead = 8.4;
constexpr double kButtonSide = 1.8;
// The fighter's view is narrow (a phone held upright, some 18 degrees each side of ahead): a
// button must lie this close to ahead to be seen whole.
constexpr double kMostButtonAngle = 15;

// The fight a trap set guards: the arena's middle and half width, its floor, the standing
// point along z, the x of the enemies' spawn from the middle, and the side of the button.
struct TrapFight {
    double x, halfWidth, top, zStand, spawnX;
    double buttonSide;  // -1 left, +1 right
};

// The trap prefabs with their materials and effects.
std::vector<File> TrapPrefabs();
// A button and `count` traps of one kind, with the TrapCreator that records them; ids of the
// stage file from `nextId`.
// An explosive set (cannons only) fires charges instead of balls.
Obj TrapSet(const TrapFight& fight, TrapKind kind, int count, Rng& rng, int number, int& nextId,
            bool explosive = false);

// ---- Props (Props.cpp) ----
std::string ExplosionEffectPath();  // "Resources/Effects/Explosion"
std::string BarrelPath();           // "Resources/Props/Barrel"
std::string DummyPath();            // "Resources/Props/Dummy"
std::string GlassPanePath();        // "Resources/Props/Glass Pane"
std::string ChargePath();           // "Resources/Traps/Charge"
std::string ExplosiveCannonPath();  // "Resources/Traps/Explosive Cannon"

// A barrel stands on its bottom centre; its blast reaches this far from its origin.
constexpr double kBarrelHeight = 1.2;
constexpr double kBarrelRadius = 4.5;
constexpr double kChargeRadius = 3;
// A pane stands on its bottom centre across x, its face towards the fighter.
constexpr double kPaneWidth = 2.4, kPaneHeight = 2.0, kPaneThickness = 0.06;
constexpr int kPanePieces = 10;

std::vector<File> PropPrefabs();

// ---- Generated tracks and scenery (Tracks.cpp) ----
// A curve through points, read by distance along it as the game's Spline reads it (the same
// Catmull-Rom segments, mirrored at the ends, measured with the same chords).
class TrackCurve {
public:
    explicit TrackCurve(std::vector<glm::dvec3> points);  // two or more
    double length() const { return lengths_.back(); }
    glm::dvec3 At(double distance) const;

private:
    glm::dvec3 SegmentPoint(size_t segment, double u) const;
    std::vector<glm::dvec3> points_;
    std::vector<double> lengths_;
};

// The track's floor pieces: every candidate has this footprint, centred on its slot's point.
constexpr double kTrackPieceLength = 5, kTrackWidth = 4.6, kTrackThickness = 1.6;
// How far the track bends to either side, and how far beside its curve the dressing stands.
constexpr double kTrackSway = 3.5, kTrackDressingSide = 3.6;
// What the lay step leaves out: the dressing slots with a signpost among their candidates.
inline constexpr const char* kBannedDressing = "Signpost";

// A winding track from (x, top, z0) along +Z: the curve's points in the track's frame and the
// distances along it of its floor pieces.
struct TrackPlan {
    double x, top, z0;
    std::vector<glm::dvec3> points;
    std::vector<double> floors;
};
TrackPlan PlanWindingTrack(double x, double top, double z0);
// The track object: its Spline and a DynamicTrack whose slots are the floor pieces (several
// looks each) and the dressing beside them. Nothing is laid: br_track_lay lays it.
Obj WindingTrack(const TrackPlan& plan, Rng& rng, int& nextId);

// How far behind a route's end the long run's end wall stands.
constexpr double kEndWallBehind = 25;
// The long run's backdrop: a ProceduralGenerator laying tiles beside and below the route as
// the fighter nears them, and its wall behind the route's end.
Obj BackdropTiles(double routeEnd);

// A stretch of a route that scenery keeps clear of.
struct SceneryPiece {
    double x, top, z0, z1, width;
};
// Scenery beside the pieces, both sides: DynamicObjectsEditor groups whose points fill as the
// fighter comes near, off the walk and below the floor's top.
Obj Scenery(const std::vector<SceneryPiece>& pieces, Rng& rng);
// The track's floor pieces and dressing, the backdrop tiles, the end wall and the scenery.
std::vector<File> TrackPrefabs();

// Every broken rule in the set, each "file: object: what should hold".
std::vector<std::string> Check(const std::vector<File>& files);

}  // namespace stagegen
