// The traps: a prefab for each kind and one for the button that fires them, the two button
// materials, the muzzle flash and the wind, and the trap sets a stage places at a fight.
//
// Every moving part is a model of its own on an object the trap's component names, riding on
// a kinematic body so its kill volume is moved rather than rebuilt as static scenery. A trap's
// root faces its local +z; the sets below turn each one so that its motion crosses the walk of
// the enemies of the fight it guards.
//
// Sections:
//   Looks      materials and effects
//   Prefabs    the button and the seven kinds
//   Sets       a button and its traps, placed at a fight

#include <fmt/format.h>

#include <cmath>

#include "Catalogue.h"
#include "Rng.h"

namespace stagegen {
namespace {

// ---- Looks ----------------------------------------------------------------------------------

const std::string kIdle = "materials/Trap Button Idle.json";
const std::string kPressed = "materials/Trap Button Pressed.json";
const std::string kRim = "materials/Trap Button Rim.json";
const std::string kDark = "materials/Trap Dark.json";

Json TrapMaterial(Json fields) {
    return Json{{"type", "Material"}, {"fields", std::move(fields)}};
}

Json FadeOut(const char* from, const char* to) {
    return {
        {"colorKeys", Json::array({{{"color", from}, {"time", 0}}, {{"color", to}, {"time", 1}}})},
        {"alphaKeys", Json::array({{{"alpha", 1}, {"time", 0}}, {{"alpha", 0}, {"time", 1}}})}};
}

// A short hot puff out of the barrel's mouth, along the object's forward axis.
Json MuzzleFlash() {
    return {{"looping", false},
            {"playOnAwake", false},
            {"duration", 0.4},
            {"bursts", Json::array({{{"time", 0}, {"count", 28}}})},
            {"rateOverTime", 0},
            {"startLifetime", {0.15, 0.35}},
            {"startSpeed", {4, 9}},
            {"startSize", {0.25, 0.6}},
            {"startColor", "#FFE27A"},
            {"startColor2", "#FF8A3D"},
            {"gravityModifier", 0},
            {"simulationSpace", "world"},
            {"shape", "cone"},
            {"shapeRadius", 0.15},
            {"shapeAngle", 22},
            {"sizeOverLifetime", Json::array({{0, 1}, {1, 0.2}})},
            {"colorOverLifetime", FadeOut("#FFFFFF", "#7A3A1A")}};
}

// Pale streaks blown along the object's forward axis for as long as the fan runs.
Json Wind() {
    return {{"looping", true},
            {"playOnAwake", false},
            {"duration", 1},
            {"rateOverTime", 70},
            {"startLifetime", {0.35, 0.55}},
            {"startSpeed", {9, 13}},
            {"startSize", {0.08, 0.2}},
            {"startColor", "#FFFFFF"},
            {"startColor2", "#CDEFFF"},
            {"gravityModifier", 0},
            {"simulationSpace", "world"},
            {"shape", "cone"},
            {"shapeRadius", 1},
            {"shapeAngle", 10},
            {"sizeOverLifetime", Json::array({{0, 0.6}, {1, 1.4}})},
            {"colorOverLifetime", FadeOut("#FFFFFF", "#E6F7FF")}};
}

Json Effect(const std::string& name, Json fields) {
    return Json{{"prefab", Obj{name}.Add("ParticleSystem", std::move(fields)).Done()}};
}

// ---- Prefabs --------------------------------------------------------------------------------

constexpr int kEnemyLayerMask = 1 << 9;

Json Model(const std::string& file) {
    return {{"model", "models/traps/" + file}};
}

Obj Part(const std::string& name, const std::string& model) {
    return std::move(Obj{name}.Add("ModelInstance", Model(model)));
}

Obj& Kinematic(Obj& o) {
    return o.Add("Rigidbody", {{"isKinematic", true}, {"useGravity", false}});
}

// A kill volume: a trigger box that hands what enters it to the trap above.
Obj Volume(const std::string& name, Json center, Json size) {
    Obj v{name};
    v.Add("BoxCollider",
          {{"isTrigger", true}, {"center", std::move(center)}, {"size", std::move(size)}})
        .Add("TrapTrigger", {{"layerTrigger", kEnemyLayerMask}});
    return v;
}

File Prefab(TrapKind kind, Obj root) {
    return {TrapPath(kind) + ".json", Json{{"prefab", root.Done()}}};
}

// A round button on a sloped head plate, with a lever at its side that stands up while the
// button is pressed. The beam meets the box around the head; the button itself spins and pops,
// so its tilt is held by the mount above it and its own rotation stays free.
File ButtonPrefab() {
    constexpr int kButton = 1, kLever = 2, kSelf = 3;  // the button's renderer, not its object
    Obj root{"Trap Button"};
    root.Id(kSelf)
        .Layer("Trap")
        .Add("TrapActivator", {{"button", RefId(kButton)},
                               // Each stage names its own traps; alone the button fires nothing.
                               {"parentTraps", RefId(kSelf)},
                               {"endMaterial", kPressed},
                               {"levelArm", RefId(kLever)},
                               {"canRepeat", true},
                               {"pushLevelArm", true},
                               {"speedRotate", 240}})
        .Add("BoxCollider", {{"center", Vec(0, 0.75, 0)}, {"size", Vec(0.9, 1.5, 0.8)}});
    root.Child(Part("Pedestal", "button_pedestal.glb").Layer("Trap"));
    Obj button{"Button"};
    button.Layer("Trap")
        .Add("MeshFilter", Model("button.glb"))
        // The face is the model's first part, the one the press swaps; the rim stays white.
        .Add("MeshRenderer", {{"materials", Json::array({kIdle, kRim})}}, kButton);
    root.Child(Obj{"Button Mount"}
                   .Layer("Trap")
                   .At(0, 1.02, -0.04)
                   .Rotate(30, 0, 0)
                   .Child(std::move(button)));
    // Lying towards the fighter while idle; the press raises it.
    root.Child(Obj{"Lever"}
                   .Id(kLever)
                   .Layer("Trap")
                   .At(0.24, 0.25, 0.1)
                   .Rotate(-90, 0, 0)
                   .Add("ModelInstance", Model("button_lever.glb")));
    return {ButtonPath() + ".json", Json{{"prefab", root.Done()}}};
}

// The swinging kinds: a part on a hinge that turns about its local x.
Obj Swing(const char* name, const char* component, double hingeY, const std::string& base,
          const std::string& blade, Json volumeCenter, Json volumeSize, double speed,
          const char* ease) {
    constexpr int kAxis = 1;
    Obj root{name};
    root.Add(component, {{"delayStart", 0},
                         {"onlyOneUse", false},
                         {"axisRotate", RefId(kAxis)},
                         {"side", "Right"},
                         {"speedRotate", speed},
                         {"curveRotate", ease}});
    root.Child(Part("Base", base));
    Obj axis{"Axis Rotate"};
    axis.Id(kAxis).At(0, hingeY, 0);
    Kinematic(axis)
        .Child(Part("Model", blade))
        .Child(Volume("Trigger Trap", std::move(volumeCenter), std::move(volumeSize)));
    root.Child(std::move(axis));
    return root;
}

File KnifePrefab() {
    // Flat in its slot, the blade's two ends out along z; a half turn brings one end up
    // through whatever walks over it.
    return Prefab(TrapKind::Knife,
                  Swing("Knife Trap", "KnifeTrap", 0.08, "knife_slot.glb", "knife_blade.glb",
                        Vec(0, 0, 0), Vec(3, 0.6, 3.2), 0.6, "InOutSine"));
}

File AxePrefab() {
    return Prefab(TrapKind::Axe, Swing("Axe Trap", "AxeTrap", 0.55, "axe_post.glb", "axe_blade.glb",
                                       Vec(0, 2.2, 0), Vec(0.8, 3.8, 1.3), 0.7, "InQuad"));
}

File HammerPrefab() {
    return Prefab(TrapKind::Hammer,
                  Swing("Hammer Trap", "HammerTrap", 0.55, "hammer_post.glb", "hammer_head.glb",
                        Vec(0, 2.2, 0), Vec(1, 3.8, 1), 0.8, "InQuad"));
}

// A ram out of a wall block: its z scale stretches it from a stub to 10 × scale.
File PressPrefab() {
    constexpr int kAxis = 1;
    Obj root{"Japan Press Trap"};
    root.Add("JapanPressTrap", {{"delayStart", 0},
                                {"onlyOneUse", false},
                                {"axisMove", RefId(kAxis)},
                                {"posZMove", 0.45},
                                {"speedMove", 0.35},
                                {"curveMove", "InQuad"}});
    root.Child(Part("Frame", "press_frame.glb"));
    Obj ram{"Axis Move"};
    ram.Id(kAxis).At(0, 1.1, 0).Scale(1, 1, 0.05);
    // The volume is the ram's whole length, so it reaches as far as the plate does.
    Kinematic(ram)
        .Child(Part("Model", "press_plate.glb"))
        .Child(Volume("Trigger Trap", Vec(0, 0, 5), Vec(2.4, 2, 10)));
    root.Child(std::move(ram));
    return Prefab(TrapKind::JapanPress, std::move(root));
}

// A bed of cones hidden in the platform under a plate with holes. Its volume is the trap's
// first collider, which the spike keeps live only while it rises.
File SpikePrefab() {
    constexpr int kSpike = 1;
    Obj root{"Spike Trap"};
    root.Add("SpikeTrap", {{"delayStart", 0},
                           {"onlyOneUse", false},
                           {"spike", RefId(kSpike)},
                           {"timeUp", 0.25},
                           {"delayUp", 0.6},
                           {"curveUp", "Linear"},
                           {"upPos", 0.05}});
    Obj spike{"Spike"};
    spike.Id(kSpike).At(0, -1, 0);
    Kinematic(spike)
        .Child(Part("Model", "spike.glb"))
        .Child(Volume("Trigger Trap", Vec(0, 0.5, 0), Vec(2.4, 1, 2.4)));
    root.Child(std::move(spike));
    root.Child(Part("Base", "spike_base.glb"));
    return Prefab(TrapKind::Spike, std::move(root));
}

// A heavy ball that knocks about what it meets; the kills are made by the cannon's own volume
// along its line of fire.
File CannonBallPrefab() {
    Obj root{"Cannon Ball"};
    root.Add("Rigidbody", {{"mass", 40}, {"drag", 0.05}, {"angularDrag", 0.5}})
        .Add("SphereCollider", {{"radius", 0.3}})
        .Child(Part("Model", "cannon_ball.glb"));
    return {CannonBallPath() + ".json", Json{{"prefab", root.Done()}}};
}

File CannonPrefab() {
    constexpr int kBarrel = 1, kShellPos = 2, kFlash = 3;
    Obj root{"Cannon Trap"};
    root.Add("CannonTrap", {{"delayStart", 0},
                            {"onlyOneUse", false},
                            {"typeShell", "Default"},
                            {"shell", CannonBallPath()},
                            {"shellPos", RefId(kShellPos)},
                            {"cannon", RefId(kBarrel)},
                            {"fireFX", RefId(kFlash)},
                            {"power", 22}});
    root.Child(Part("Carriage", "cannon_base.glb"));
    Obj flash{"Muzzle Flash"};
    flash.Add("ParticleSystem", MuzzleFlash(), kFlash);
    Obj barrel{"Cannon"};
    barrel.Id(kBarrel).At(0, 0.72, 0);
    Kinematic(barrel)
        .Child(Part("Model", "cannon_barrel.glb"))
        .Child(Obj{"Shell Pos"}.Id(kShellPos).At(0, 0, 1.45).Child(std::move(flash)));
    root.Child(std::move(barrel));
    Obj fire = Volume("Line Of Fire", Vec(0, 0, 4.6), Vec(1.4, 1.3, 7.2));
    fire.At(0, 0.72, 0);
    root.Child(std::move(Kinematic(fire)));
    return Prefab(TrapKind::Cannon, std::move(root));
}

// Blows along its local -z. The volume waits behind the housing (local z 4.82) and slides out
// through it to 4.82 in front while the fan runs.
File FanPrefab() {
    constexpr int kBody = 1, kPropeller = 2, kVolume = 3, kWind = 4;
    Obj root{"Fan Trap"};
    root.Add("FanTrap", {{"delayStart", 0},
                         {"onlyOneUse", false},
                         {"bodyPropeller", RefId(kBody)},
                         {"propeller", RefId(kPropeller)},
                         {"triggerTrap", RefId(kVolume)},
                         {"FX", RefId(kWind)},
                         {"timeTriggerCollMove", 0.3},
                         {"duration", 1.5},
                         {"timeRotate360", 0.25}});
    root.Child(Shape("Stand", "box", kDark, 0, 0.12, 0, 0.5, 0.24, 0.7));
    Obj propeller = Part("Propeller", "fan_propeller.glb");
    propeller.Id(kPropeller);
    Obj wind{"Wind"};
    wind.At(0, 0, -0.3).Rotate(0, 180, 0).Add("ParticleSystem", Wind(), kWind);
    root.Child(Obj{"Body Propeller"}
                   .Id(kBody)
                   .At(0, 1.32, 0)
                   .Add("ModelInstance", Model("fan_body.glb"))
                   .Child(std::move(propeller))
                   .Child(std::move(wind)));
    Obj volume = Volume("Trigger Trap", Vec(0, 0, 0), Vec(2.4, 2.4, 1.6));
    volume.Id(kVolume).At(0, 1.2, 4.82);
    root.Child(std::move(Kinematic(volume)));
    return Prefab(TrapKind::Fan, std::move(root));
}

// ---- Sets -----------------------------------------------------------------------------------

// Where the traps of a set stand, from the fight's standing point: their kill zone lies
// between the enemies' spawn (4.5 past the enemy waypoint, 6 past the standing point) and the
// 2 m they stop short of the fighter.
constexpr double kZoneNear = 3.6;
constexpr double kEdgeSpacing = 1.9;   // along z, between traps at the edges
constexpr double kFloorSpacing = 3.8;  // between knives or spike beds (a slot is 3.6 long)

// How far in from the edge of the arena an edge trap's root stands.
double EdgeInset(TrapKind kind) {
    switch (kind) {
        case TrapKind::JapanPress:
            return 0.9;  // its wall block sits behind the root
        case TrapKind::Cannon:
            return 0.8;
        case TrapKind::Fan:
            return 0.7;
        default:
            return 0.5;
    }
}

}  // namespace

bool AtArenaEdge(TrapKind kind) {
    return kind != TrapKind::Knife && kind != TrapKind::Spike;
}

const std::vector<TrapKind>& TrapKinds() {
    static const std::vector<TrapKind> kinds = {
        TrapKind::Knife, TrapKind::Axe,    TrapKind::Hammer, TrapKind::JapanPress,
        TrapKind::Spike, TrapKind::Cannon, TrapKind::Fan};
    return kinds;
}

const char* TrapComponent(TrapKind kind) {
    switch (kind) {
        case TrapKind::Knife:
            return "KnifeTrap";
        case TrapKind::Axe:
            return "AxeTrap";
        case TrapKind::Hammer:
            return "HammerTrap";
        case TrapKind::JapanPress:
            return "JapanPressTrap";
        case TrapKind::Spike:
            return "SpikeTrap";
        case TrapKind::Cannon:
            return "CannonTrap";
        case TrapKind::Fan:
            return "FanTrap";
    }
    return "";
}

const char* TrapTypeName(TrapKind kind) {
    switch (kind) {
        case TrapKind::Knife:
            return "Knife";
        case TrapKind::Axe:
            return "Axe";
        case TrapKind::Hammer:
            return "Hammer";
        case TrapKind::JapanPress:
            return "JapanPress";
        case TrapKind::Spike:
            return "Spike";
        case TrapKind::Cannon:
            return "Cannon";
        case TrapKind::Fan:
            return "FanTrap";
    }
    return "";
}

std::string TrapPath(TrapKind kind) {
    switch (kind) {
        case TrapKind::Knife:
            return "Resources/Traps/Knife";
        case TrapKind::Axe:
            return "Resources/Traps/Axe";
        case TrapKind::Hammer:
            return "Resources/Traps/Hammer";
        case TrapKind::JapanPress:
            return "Resources/Traps/Japan Press";
        case TrapKind::Spike:
            return "Resources/Traps/Spike";
        case TrapKind::Cannon:
            return "Resources/Traps/Cannon";
        case TrapKind::Fan:
            return "Resources/Traps/Fan";
    }
    return "";
}

std::string ButtonPath() {
    return "Resources/Traps/Button";
}

std::string CannonBallPath() {
    return "Resources/Traps/Cannon Ball";
}

std::vector<File> TrapPrefabs() {
    return {
        {kIdle, TrapMaterial({{"shader", "lit"},
                              {"color", "#E8344A"},
                              {"smoothness", 0.7},
                              {"rimIntensity", 0.4},
                              {"rimColor", "#FFD0D6"}})},
        // Lit from inside while the traps run.
        {kPressed, TrapMaterial({{"shader", "lit"},
                                 {"color", "#FFE45C"},
                                 {"smoothness", 0.7},
                                 {"rimIntensity", 0.6},
                                 {"rimColor", "#FFFBE0"},
                                 {"emissionColor", "#C79A00"}})},
        {kRim, TrapMaterial({{"shader", "lit"}, {"color", "#F2F2EE"}, {"smoothness", 0.5}})},
        {kDark, TrapMaterial({{"shader", "lit"}, {"color", "#3A3F4B"}, {"smoothness", 0.3}})},
        {"Resources/Effects/Muzzle Flash.json", Effect("Muzzle Flash", MuzzleFlash())},
        {"Resources/Effects/Wind.json", Effect("Wind", Wind())},
        ButtonPrefab(),
        KnifePrefab(),
        AxePrefab(),
        HammerPrefab(),
        PressPrefab(),
        SpikePrefab(),
        CannonBallPrefab(),
        CannonPrefab(),
        FanPrefab(),
    };
}

Obj TrapSet(const TrapFight& fight, TrapKind kind, int count, Rng& rng, int number, int& nextId,
            bool explosive) {
    const std::string prefab = explosive ? ExplosiveCannonPath() : TrapPath(kind);
    const int trapsId = nextId++;
    Obj traps{"Traps"};
    traps.Id(trapsId);
    Json trapIds = Json::array();
    // Edge traps alternate sides, starting on the side away from the button.
    const double first = fight.buttonSide > 0 ? -1 : 1;
    for (int i = 0; i < count; ++i) {
        const int id = nextId++;
        trapIds.push_back(RefId(id));
        Obj trap = Obj::Instance(prefab, fmt::format("{} {}", TrapTypeName(kind), i + 1));
        trap.Id(id);
        Json fields = {{"delayStart", Num(0.15 * i + rng.Tenth(0, 0.2))}};
        if (AtArenaEdge(kind)) {
            const double side = i % 2 ? -first : first;  // -1 left, +1 right
            const double x = fight.x + side * (fight.halfWidth - EdgeInset(kind));
            // Turned to face the middle; a fan blows along its -z, so it faces away.
            const double yaw = kind == TrapKind::Fan ? side * 90 : -side * 90;
            trap.At(x, fight.top, fight.zStand + kZoneNear + 0.4 + kEdgeSpacing * i)
                .Rotate(0, yaw, 0);
        } else {
            trap.At(fight.x + fight.spawnX, fight.top,
                    fight.zStand + kZoneNear + 1.9 + kFloorSpacing * i);
            if (kind == TrapKind::Knife && rng.Chance(0.5)) fields["side"] = "Left";
        }
        trap.Set(TrapComponent(kind), std::move(fields));
        traps.Child(std::move(trap));
    }
    // In the fighter's view, ahead and to one side of the walk, close enough to sweep while
    // the enemies come.
    const double bx = fight.x + fight.buttonSide * kButtonSide, bz = fight.zStand + kButtonAhead;
    Obj button = Obj::Instance(ButtonPath(), "Trap Button");
    const double yaw = std::atan2(bx - fight.x, bz - fight.zStand) * 180 / 3.14159265358979;
    button.At(bx, fight.top, bz)
        .Rotate(0, yaw, 0)
        .Set("TrapActivator", {{"parentTraps", RefId(trapsId)}});
    Obj set{fmt::format("Trap Set {}", number)};
    set.Add("TrapCreator",
            {{"parentTrap", RefId(trapsId)}, {"traps", trapIds}, {"typeTrap", TrapTypeName(kind)}})
        .Child(std::move(button))
        .Child(std::move(traps));
    return set;
}

}  // namespace stagegen
