// The enemy templates (a round blob with eyes, hands and feet, in three sizes and colours)
// and the modules that enemy waves are made of: small formations of two to five enemies.
// Modules are authored by hand rather than drawn at random, so each reads as a deliberate
// group and the difficulty steps between Easy, Medium and Hard stay even.

#include <fmt/format.h>

#include "Catalogue.h"

namespace stagegen {
namespace {

struct Kind {
    const char* name;  // Enemy <name>
    const char* type;  // Enemy::EnemyType
    const char* material;
    double size;  // relative to a classic enemy
};

const Kind kKinds[] = {
    {"Classic", "classic", "materials/Enemy Classic.json", 1.0},
    {"Big", "big", "materials/Enemy Big.json", 1.45},
    {"Bonus", "bonus", "materials/Enemy Bonus.json", 0.9},
};

// The body stands on the object's origin and faces +Z; every part scales with `s`.
Obj Body(const Kind& kind, double s) {
    const std::string skin = kind.material;
    const std::string eye = "materials/Enemy Eye.json", pupil = "materials/Enemy Pupil.json";
    Obj graphic{"Graphic"};
    graphic.Layer("Enemy");
    auto part = [&](std::string name, const std::string& material, double x, double y, double z,
                    double sx, double sy, double sz, std::string primitive = "sphere") {
        Obj o = Shape(std::move(name), std::move(primitive), material, x * s, y * s, z * s, sx * s,
                      sy * s, sz * s);
        o.Layer("Enemy");
        graphic.Child(std::move(o));
    };
    part("Body", skin, 0, 0.68, 0, 1.0, 1.15, 0.95);
    part("Eye L", eye, -0.2, 0.92, 0.38, 0.28, 0.3, 0.16);
    part("Eye R", eye, 0.2, 0.92, 0.38, 0.28, 0.3, 0.16);
    part("Pupil L", pupil, -0.19, 0.9, 0.46, 0.13, 0.15, 0.06);
    part("Pupil R", pupil, 0.19, 0.9, 0.46, 0.13, 0.15, 0.06);
    part("Hand L", skin, -0.56, 0.55, 0.08, 0.3, 0.3, 0.3);
    part("Hand R", skin, 0.56, 0.55, 0.08, 0.3, 0.3, 0.3);
    part("Foot L", skin, -0.22, 0.07, 0.06, 0.3, 0.16, 0.4);
    part("Foot R", skin, 0.22, 0.07, 0.06, 0.3, 0.16, 0.4);
    if (std::string(kind.type) == "bonus")
        part("Crown", "materials/Enemy Crown.json", 0, 1.38, 0, 0.42, 0.3, 0.42, "cone");
    return graphic;
}

File EnemyTemplate(const Kind& kind) {
    const double s = kind.size;
    constexpr int kAi = 1;
    Obj root{std::string("Enemy ") + kind.name};
    root.Layer("Enemy")
        .Add("Enemy", {{"enemyType", kind.type},
                       {"animationType", "Run"},
                       {"withBat", false},
                       {"mainHand", "Right"},
                       {"aiScript", RefId(kAi)}})
        .Add("AI", {{"findHostage", false}, {"chaoticRun", false}}, kAi)
        // Moved by its own steering, so its collider rides on a body instead of being rebuilt
        // as static scenery every time it moves.
        .Add("Rigidbody", {{"isKinematic", true}, {"useGravity", false}})
        .Add("CapsuleCollider",
             {{"center", Vec(0, 0.68 * s, 0)}, {"radius", Num(0.5 * s)}, {"height", Num(1.36 * s)}})
        .Child(Body(kind, s));
    return {EnemyPath(kind.name) + ".json", Json{{"prefab", root.Done()}}};
}

// One enemy of a module: where it stands (facing the fighter, who comes from -Z) and how it
// differs from its template.
struct Member {
    const char* kind;  // "Classic" or "Big"
    double x, z;
    bool walk = false;
    bool bat = false;
    bool leftHand = false;
};

struct ModuleDef {
    int difficulty;
    int number;
    std::vector<Member> members;
};

const std::vector<ModuleDef>& ModuleDefs() {
    static const std::vector<ModuleDef> defs = {
        {0, 1, {{"Classic", -1.0, 0}, {"Classic", 1.0, 0}}},
        {0, 2, {{"Classic", -1.6, 0.4, true}, {"Classic", 0, 0}, {"Classic", 1.6, 0.4, true}}},
        {0, 3, {{"Classic", 0, 0}, {"Classic", -1.2, 1.4}, {"Classic", 1.2, 1.4}}},
        {0, 4, {{"Classic", -0.8, 0.8, true}, {"Classic", 0.8, 0, true}}},
        {1, 1, {{"Classic", -1.8, 0.6}, {"Classic", 0, 0, false, true}, {"Classic", 1.8, 0.6}}},
        {1,
         2,
         {{"Classic", -1.2, 0, false, true},
          {"Classic", 1.2, 0, false, true, true},
          {"Classic", -1.8, 1.6, true},
          {"Classic", 1.8, 1.6, true}}},
        {1,
         3,
         {{"Classic", 0, 0, false, true},
          {"Classic", -1.6, 1.0},
          {"Classic", 1.6, 1.0},
          {"Classic", 0, 2.0, true}}},
        {1,
         4,
         {{"Classic", -2.0, 0, true},
          {"Classic", 0, 0.8, false, true, true},
          {"Classic", 2.0, 0, true},
          {"Classic", 0, 2.2}}},
        {2,
         1,
         {{"Big", 0, 1.8},
          {"Classic", -1.9, 0.2, false, true},
          {"Classic", 0, 0},
          {"Classic", 1.9, 0.2, false, true, true}}},
        {2,
         2,
         {{"Big", -1.4, 1.6, true},
          {"Big", 1.4, 1.6, true},
          {"Classic", -2.2, 0},
          {"Classic", 0, 0, false, true},
          {"Classic", 2.2, 0}}},
        {2,
         3,
         {{"Big", 0, 0.6},
          {"Classic", -2.2, 0.2, false, true},
          {"Classic", 2.2, 0.2, false, true, true},
          {"Classic", -1.2, 2.2, true},
          {"Classic", 1.2, 2.2, true}}},
        {2,
         4,
         {{"Big", -1.5, 1.2},
          {"Classic", 1.5, 1.2, false, true},
          {"Classic", 0, 0, false, true, true},
          {"Classic", -2.4, 0, true}}},
    };
    return defs;
}

File Module(const ModuleDef& def) {
    const std::string path = ModulePath(def.difficulty, def.number);
    Obj root{path.substr(path.rfind('/') + 1)};
    int n = 0;
    for (const Member& m : def.members) {
        Obj e = Obj::Instance(EnemyPath(m.kind), fmt::format("Enemy {}", ++n));
        e.At(m.x, 0, m.z).Rotate(0, 180, 0);
        Json changes = Json::object();
        if (m.walk) {
            changes["animationType"] = "Walk";
            changes["moveSpeedCoeff"] = 0.8;
        }
        if (m.bat) changes["withBat"] = true;
        if (m.leftHand) changes["mainHand"] = "Left";
        if (!changes.empty()) e.Set("Enemy", changes);
        root.Child(std::move(e));
    }
    return {path + ".json", Json{{"prefab", root.Done()}}};
}

}  // namespace

std::string EnemyPath(const std::string& kind) {
    return "Resources/Enemies/Enemy " + kind;
}

std::string ModulePath(int difficulty, int number) {
    return fmt::format("Resources/Modules/{} {}", kDifficulties[difficulty], number);
}

std::vector<File> EnemyTemplates() {
    std::vector<File> files;
    for (const Kind& kind : kKinds)
        files.push_back(EnemyTemplate(kind));
    return files;
}

std::vector<File> Modules() {
    std::vector<File> files;
    for (const ModuleDef& def : ModuleDefs())
        files.push_back(Module(def));
    return files;
}

}  // namespace stagegen
