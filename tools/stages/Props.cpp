// The props a stage stands about its fights: the explosive barrel, the glass pane that bursts
// under the beam, the explosive charge an explosive cannon fires (with that cannon), and the
// blast they share.
//
// The beam hits what lies on a layer of its hit mask: a barrel's model on "Default" and a
// pane's on "Glass". What flies off once something breaks lies on "Debris", which the beam
// does not see, so a shot never stops on a shard.
//
// Sections:
//   Blast      the explosion effect
//   Barrel     the barrel
//   Glass      the pane and its pieces
//   Charge     the charge and the explosive cannon

#include <fmt/format.h>

#include "Catalogue.h"

namespace stagegen {
namespace {

constexpr int kDefaultLayer = 0, kEnemyLayer = 9, kDebrisLayer = 14, kGlassLayer = 15;

Json PropModel(const std::string& file) {
    return {{"model", "models/props/" + file}};
}

// ---- Blast ----------------------------------------------------------------------------------

Json Fade(const char* from, const char* to) {
    return {
        {"colorKeys", Json::array({{{"color", from}, {"time", 0}}, {{"color", to}, {"time", 1}}})},
        {"alphaKeys", Json::array({{{"alpha", 1}, {"time", 0}}, {{"alpha", 0}, {"time", 1}}})}};
}

// A hot ball of fire that bursts out and up, with dark smoke rolling out slower behind it.
File ExplosionEffect() {
    Json fire = {{"looping", false},
                 {"duration", 0.8},
                 {"bursts", Json::array({{{"time", 0}, {"count", 60}}})},
                 {"rateOverTime", 0},
                 {"startLifetime", {0.35, 0.7}},
                 {"startSpeed", {5, 11}},
                 {"startSize", {0.6, 1.4}},
                 {"startColor", "#FFE27A"},
                 {"startColor2", "#FF6A2B"},
                 {"gravityModifier", -0.2},
                 {"simulationSpace", "world"},
                 {"shape", "sphere"},
                 {"shapeRadius", 0.5},
                 {"sizeOverLifetime", Json::array({{0, 0.6}, {0.3, 1.2}, {1, 0.3}})},
                 {"colorOverLifetime", Fade("#FFFFFF", "#B8361A")}};
    Json smoke = {{"looping", false},
                  {"duration", 1.5},
                  {"bursts", Json::array({{{"time", 0.05}, {"count", 24}}})},
                  {"rateOverTime", 0},
                  {"startLifetime", {0.8, 1.4}},
                  {"startSpeed", {2, 4.5}},
                  {"startSize", {1, 1.8}},
                  {"startColor", "#5A5A64"},
                  {"startColor2", "#2E2E36"},
                  {"gravityModifier", -0.35},
                  {"simulationSpace", "world"},
                  {"shape", "hemisphere"},
                  {"shapeRadius", 0.8},
                  {"sizeOverLifetime", Json::array({{0, 0.5}, {1, 1.6}})},
                  {"colorOverLifetime", Fade("#8A8A94", "#3A3A42")}};
    Obj root{"Explosion"};
    root.Add("ParticleSystem", std::move(fire))
        .Child(Obj{"Smoke"}.Add("ParticleSystem", std::move(smoke)));
    return {ExplosionEffectPath() + ".json", Json{{"prefab", root.Done()}}};
}

// ---- Barrel ---------------------------------------------------------------------------------

// Kills, breaks and pushes what lies within its radius: the enemies, the glass, and the loose
// bodies (other barrels, shards and fragments).
File BarrelPrefab() {
    Obj root{"Barrel"};
    root.Layer("Default")
        .Add("Rigidbody", {{"mass", 30}, {"drag", 0.2}, {"angularDrag", 0.5}})
        .Add("ExplosionItem", {{"explosionEff", ExplosionEffectPath()},
                               {"enemyMask", 1 << kEnemyLayer},
                               {"breakObjectMask", 1 << kGlassLayer},
                               {"physicObjectMask", (1 << kDefaultLayer) | (1 << kDebrisLayer)},
                               {"explosionRadius", kBarrelRadius},
                               {"explosionForce", 18}});
    root.Child(Obj{"Model"}
                   .Layer("Default")
                   .Add("ModelInstance", PropModel("barrel.glb"))
                   .Add("BoxCollider", {{"center", Vec(0, kBarrelHeight / 2, 0)},
                                        {"size", Vec(0.84, kBarrelHeight, 0.84)}}));
    return {BarrelPath() + ".json", Json{{"prefab", root.Done()}}};
}

// ---- Glass ----------------------------------------------------------------------------------

// Where the pane model's "Piece<i>" markers lie, in the engine's frame (the model loader
// mirrors a file's x): each piece's origin is its box centre, laid there the pieces fill the
// whole pane. A content test holds these to the model.
constexpr double kPieceAt[kPanePieces][2] = {
    {0.545, 1.354},  {0.752, 1.604}, {-0.019, 1.364}, {-0.433, 1.633}, {-0.029, 0.942},
    {-0.685, 0.789}, {0.142, 0.771}, {-0.084, 0.315}, {0.578, 0.819},  {0.841, 0.652},
};

File GlassPanePrefab() {
    constexpr int kModel = 1, kPieces = 2, kFirstBody = 10;
    Obj pieces{"Pieces"};
    pieces.Id(kPieces).Layer("Debris").Inactive();
    Json bodies = Json::array();
    for (int i = 0; i < kPanePieces; ++i) {
        bodies.push_back(RefId(kFirstBody + i));
        pieces.Child(Obj{fmt::format("Piece {}", i)}
                         .Layer("Debris")
                         .At(kPieceAt[i][0], kPieceAt[i][1], 0)
                         .Add("ModelInstance", PropModel(fmt::format("glass_pane_piece_{}.glb", i)))
                         .Add("Rigidbody", {{"mass", 0.6}, {"drag", 0.1}}, kFirstBody + i)
                         .Add("BoxCollider", {{"size", Vec(0.42, 0.42, kPaneThickness)}}));
    }
    Obj root{"Glass Pane"};
    root.Layer("Glass").Add(
        "BreakObject", {{"model", RefId(kModel)},
                        {"breakObject", RefId(kPieces)},
                        {"breakParts", std::move(bodies)},
                        {"addTorque", 40},
                        {"useSlowmotion", false},
                        {"breakSoundClips", {"glass_break_1", "glass_break_2", "glass_break_3"}}});
    // Its collider sits on the model, so once the model goes the beam passes through.
    root.Child(Obj{"Model"}
                   .Id(kModel)
                   .Layer("Glass")
                   .Add("ModelInstance", PropModel("glass_pane.glb"))
                   .Add("BoxCollider", {{"center", Vec(0, kPaneHeight / 2, 0)},
                                        {"size", Vec(kPaneWidth, kPaneHeight, kPaneThickness)}}));
    root.Child(std::move(pieces));
    return {GlassPanePath() + ".json", Json{{"prefab", root.Done()}}};
}

// ---- Charge ---------------------------------------------------------------------------------

// The explosive cannon's ball: heavy enough to roll on where it lands, it goes off on its own
// timer among the enemies it reached.
File ChargePrefab() {
    Obj root{"Charge"};
    root.Add("Rigidbody", {{"mass", 30}, {"drag", 0.05}, {"angularDrag", 0.5}})
        .Add("SphereCollider", {{"radius", 0.3}})
        .Add("ExplosionShell", {{"explosionEff", ExplosionEffectPath()},
                                {"enemyMask", 1 << kEnemyLayer},
                                {"explosionRadius", kChargeRadius},
                                {"explosionForce", 12},
                                {"explosionDelay", 0.9}})
        .Child(Obj{"Model"}.Add("ModelInstance", PropModel("charge.glb")));
    return {ChargePath() + ".json", Json{{"prefab", root.Done()}}};
}

// The cannon with its ball swapped for a charge: the same carriage, line of fire and button.
File ExplosiveCannonPrefab() {
    Obj root = Obj::Instance(TrapPath(TrapKind::Cannon), "Explosive Cannon Trap");
    root.Set("CannonTrap", {{"typeShell", "Explossion"}, {"shell", ChargePath()}});
    return {ExplosiveCannonPath() + ".json", Json{{"prefab", root.Done()}}};
}

}  // namespace

std::string ExplosionEffectPath() {
    return "Resources/Effects/Explosion";
}

std::string BarrelPath() {
    return "Resources/Props/Barrel";
}

std::string GlassPanePath() {
    return "Resources/Props/Glass Pane";
}

std::string ChargePath() {
    return "Resources/Traps/Charge";
}

std::string ExplosiveCannonPath() {
    return "Resources/Traps/Explosive Cannon";
}

std::vector<File> PropPrefabs() {
    return {ExplosionEffect(), BarrelPrefab(), GlassPanePrefab(), ChargePrefab(),
            ExplosiveCannonPrefab()};
}

}  // namespace stagegen
