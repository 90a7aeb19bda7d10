// The enemy templates (a round blob with eyes, hands and feet, in three sizes and colours)
// and the modules that enemy waves are made of: small formations of two to five enemies.
// Modules are authored by hand rather than drawn at random, so each reads as a deliberate
// group and the difficulty steps between Easy, Medium and Hard stay even.

#include <fmt/format.h>

#include <string_view>

#include "Catalogue.h"

namespace stagegen {
namespace {

enum class Shield { None, Steel, Glass };

struct Kind {
    const char* name;  // Enemy <name>
    const char* type;  // Enemy::EnemyType
    const char* model;
    double size;  // relative to a classic enemy: colliders and the health bar's height
    // Armoured kinds carry a helmet and a shield, put on only where a module asks for them.
    Shield shield = Shield::None;
};

const Kind kKinds[] = {
    {"Classic", "classic", "models/blob.glb", 1.0},
    {"Big", "big", "models/blob_big.glb", 1.2},
    {"Bonus", "bonus", "models/blob_bonus.glb", 1.0},
    {"Armored", "classic", "models/blob.glb", 1.0, Shield::Steel},
    {"Armored Glass", "classic", "models/blob.glb", 1.0, Shield::Glass},
};

// The parts of the blob model's body: the bone each one swells around, the blend shapes of
// the "Body" mesh it drives (Head 0, Spine 1, ArmL 2, ArmR 3, LegL 4, LegR 5, Belly 6,
// Cheeks 7, HandL 8, HandR 9; 10 is the neck the head thins), and the ball the beam hits.
// Neighbours follow the skeleton, so the swelling spreads Pelvis - Spine - Head, Spine - arms -
// hands and Pelvis - legs.
struct PartDef {
    const char* name;
    const char* bone;
    std::vector<int> shapes;
    double cy, radius;
};

const PartDef kParts[] = {
    {"Pelvis", "Pelvis", {6}, 0.02, 0.3},    {"Spine", "Chest", {1}, 0, 0.28},
    {"Head", "Head", {0, 7}, 0.2, 0.3},      {"ArmL", "UpperArmL", {2}, -0.06, 0.11},
    {"ArmR", "UpperArmR", {3}, -0.06, 0.11}, {"HandL", "HandL", {8}, 0, 0.1},
    {"HandR", "HandR", {9}, 0, 0.1},         {"LegL", "ThighL", {4}, -0.1, 0.12},
    {"LegR", "ThighR", {5}, -0.1, 0.12},
};

Json BlobParts() {
    Json parts = Json::array();
    for (const PartDef& p : kParts)
        parts.push_back({{"Name", p.name},
                         {"keyBlendShape", p.shapes},
                         {"maxBlendShapeValue", 100},
                         {"maxHP", 3},
                         {"currentHP", 3}});
    return parts;
}

Json Bones(double s, bool armored) {
    Json colliders = Json::array();
    for (const PartDef& p : kParts)
        colliders.push_back({{"part", p.name},
                             {"bone", p.bone},
                             {"center", Vec(0, p.cy, 0)},
                             {"radius", Num(p.radius * s)}});
    Json bones = {{"pelvis", "Pelvis"}, {"rightHand", "HandR"}, {"leftHand", "HandL"},
                  {"mesh", "Body"},     {"face", "Face"},       {"partColliders", colliders}};
    if (armored) {
        bones["helmet"] = "Head";
        bones["shield"] = "Chest";
    }
    return bones;
}

constexpr int kAi = 1, kSmartAi = 2, kAgent = 3, kBlob = 4, kCollider = 5, kShadow = 6, kBar = 7,
              kBarGroup = 8, kSlider = 9, kFill = 10, kBackground = 11, kBarAt = 12, kGround = 13,
              kAnimator = 14, kBody = 15;

// A world-space bar over the head: a rounded background whose colour tells how hurt the enemy
// is, and a fill the slider stretches. The AI keeps it facing the fighter.
Obj HealthBar(double s) {
    Obj fill{"Fill"};
    fill.Id(kFill)
        .Add("RectTransform", {{"anchorMin", {0, 0}}, {"anchorMax", {0, 1}}, {"sizeDelta", {0, 0}}})
        .Add("Image", {{"shape", "roundedRect"}, {"cornerRadius", 6}, {"color", "#FFFFFF"}});
    Obj slider{"Slider"};
    slider
        .Add("RectTransform",
             {{"anchorMin", {0.06, 0.2}}, {"anchorMax", {0.94, 0.8}}, {"sizeDelta", {0, 0}}})
        .Add("Slider", {{"fillRect", RefId(kFill)}, {"interactable", false}, {"value", 1}}, kSlider)
        .Child(std::move(fill));
    Obj bar{"Health Bar"};
    bar.Id(kBar)
        .Layer("UI")
        .At(0, 1.55 * s, 0)
        .Scale(0.01, 0.01, 0.01)
        .Add("RectTransform", {{"sizeDelta", {100, 16}}})
        .Add("Canvas", {{"renderMode", "worldSpace"}})
        .Add("CanvasGroup", {{"alpha", 0}}, kBarGroup)
        .Add("Image", {{"shape", "roundedRect"}, {"cornerRadius", 8}, {"color", "#2BD46A"}},
             kBackground)
        .Child(std::move(slider));
    return bar;
}

// ---- Armour ---------------------------------------------------------------------------------

const std::string kArmorFlash = "materials/Armor Flash.json";
constexpr int kArmorFragments = 6;
constexpr int kHelmet = 20, kHelmetModel = 21, kHelmetFragments = 22, kShield = 23,
              kShieldModel = 24, kShieldFragments = 25, kChestPlate = 26, kFirstFragmentBody = 30;

// Where each fragment's origin lies in its whole piece (the model's "Piece<i>" markers, in the
// engine's frame: the model loader mirrors a file's x), so laid there the fragments make up
// the piece. A content test holds these to the models.
constexpr double kHelmetPieceAt[kArmorFragments][3] = {
    {0, 0.385, -0.12},       {0.251, 0.245, 0.111},   {-0.109, 0.28, 0.17},
    {-0.303, 0.198, -0.039}, {-0.109, 0.137, -0.316}, {0.251, 0.156, -0.22},
};
constexpr double kShieldPieceAt[kArmorFragments][3] = {
    {0.224, 0.305, 0.065},   {-0.205, 0.305, 0.065}, {-0.205, 0.045, 0.065},
    {-0.184, -0.245, 0.065}, {0.245, -0.237, 0.085}, {0.245, 0.06, 0.085},
};

// A helmet or a shield: the intact model with the collider the beam meets, and its fragments,
// waiting inactive until it breaks. It stays inactive until the enemy puts it on.
Obj ArmorPiece(const char* name, const char* type, const std::string& model, Json collider,
               const char* colliderType, const double (&pieceAt)[kArmorFragments][3], int id,
               int modelId, int fragmentsId, int firstBody, bool glass) {
    Obj fragments{"Fragments"};
    fragments.Id(fragmentsId).Layer("Debris").Inactive();
    Json bodies = Json::array();
    for (int i = 0; i < kArmorFragments; ++i) {
        bodies.push_back(RefId(firstBody + i));
        fragments.Child(
            Obj{fmt::format("Fragment {}", i)}
                .Layer("Debris")
                .At(pieceAt[i][0], pieceAt[i][1], pieceAt[i][2])
                .Add("ModelInstance",
                     {{"model", fmt::format("models/armor/{}_fragment_{}.glb", model, i)}})
                .Add("Rigidbody", {{"mass", 0.5}, {"drag", 0.2}}, firstBody + i)
                .Add("BoxCollider", {{"size", Vec(0.22, 0.22, 0.12)}}));
    }
    Json fields = {{"ArmorType", type},
                   {"model", RefId(modelId)},
                   {"breakObject", RefId(fragmentsId)},
                   {"breakParts", std::move(bodies)},
                   {"twinkMat", kArmorFlash}};
    if (glass) fields["withGlass"] = true;
    Obj piece{name};
    piece.Id(id).Layer("Enemy").Inactive().Add("Armor", std::move(fields));
    piece.Child(Obj{"Model"}
                    .Id(modelId)
                    .Layer("Enemy")
                    .Add("ModelInstance", {{"model", "models/armor/" + model + ".glb"}})
                    .Add(colliderType, std::move(collider)));
    piece.Child(std::move(fragments));
    return piece;
}

// Over the head bone, a little wider than the head's own ball, so the beam meets it first.
Obj Helmet() {
    return ArmorPiece("Helmet", "Helmet", "helmet", {{"center", Vec(0, 0.2, 0)}, {"radius", 0.38}},
                      "SphereCollider", kHelmetPieceAt, kHelmet, kHelmetModel, kHelmetFragments,
                      kFirstFragmentBody, false);
}

// Held out before the chest on the right, where the right hand reaches for its grip.
Obj ShieldPiece(Shield kind) {
    const bool glass = kind == Shield::Glass;
    Obj shield = ArmorPiece("Shield", "Shield", glass ? "shield_glass" : "shield",
                            {{"center", Vec(0, 0, 0.05)}, {"size", Vec(0.9, 1.1, 0.1)}},
                            "BoxCollider", kShieldPieceAt, kShield, kShieldModel, kShieldFragments,
                            kFirstFragmentBody + kArmorFragments, glass);
    shield.At(0.16, 0.02, 0.36);
    return shield;
}

// The right arm the hand that grips a shield moves by.
Json ShieldArm() {
    return {{"upper", {{"RightHand", "UpperArmR"}}},
            {"lower", {{"RightHand", "ForearmR"}}},
            {"end", {{"RightHand", "HandR"}}}};
}

// A steel plate skinned to the blob's "Pelvis", "Spine" and "Chest": the enemy binds it to its
// own body's bones at start, so it bends and swells with the body. A bigger blob wears the
// wider one.
Obj ChestPlate(double size) {
    Obj plate{"Chest Plate"};
    plate.Layer("Enemy")
        .Add("ModelInstance", {{"model", size > 1 ? "models/armor/chest_plate_big.glb"
                                                  : "models/armor/chest_plate.glb"}})
        .Add("Equipmentizer", Json::object(), kChestPlate);
    return plate;
}

File EnemyTemplate(const Kind& kind) {
    const double s = kind.size;
    Obj root{std::string("Enemy ") + kind.name};
    Obj barAt{"Health Bar Position"};
    barAt.Id(kBarAt).At(0, 1.55 * s, 0);
    Obj ground{"Check Ground"};
    ground.Id(kGround).At(0, 0.05, 0);
    Obj shadow{"Shadow"};
    shadow.At(0, 1.5, 0).Rotate(90, 0, 0).Add(
        "Projector", {{"orthographicSize", Num(0.45 * s)}, {"farClipPlane", 3}}, kShadow);
    const bool armored = kind.shield != Shield::None;
    Json animator = {{"runtimeAnimatorController", "animators/blob.json"}};
    if (armored) animator["ikBones"] = ShieldArm();
    Json enemy = {{"enemyType", kind.type},
                  {"animationType", "Run"},
                  {"withBat", false},
                  {"weaponList", {"Resources/Weapons/Enemy Bat"}},
                  {"mainHand", "Right"},
                  {"rg", RefId(kBody)},
                  {"anim", RefId(kAnimator)},
                  {"fullHpColor", "#2BD46A"},
                  {"halfHpColor", "#FFB02E"},
                  {"lowHpColor", "#F2434B"},
                  {"checkGround", RefId(kGround)},
                  {"shadow", RefId(kShadow)},
                  {"enemyCollider", RefId(kCollider)},
                  {"runAnimators", {"animators/blob.json"}},
                  {"walkAnimators", {"animators/blob_walk.json"}},
                  {"bonusStageAnimators", {"animators/blob_walk.json", "animators/blob.json"}},
                  {"healthBar", RefId(kBar)},
                  {"healthSlider", RefId(kSlider)},
                  {"healthBarCanvasGroup", RefId(kBarGroup)},
                  {"backgroundColor", RefId(kBackground)},
                  {"healthBarPosition", RefId(kBarAt)},
                  {"blobLogics", RefId(kBlob)},
                  {"aiScript", RefId(kAi)},
                  {"navMeshAgent", RefId(kAgent)},
                  {"smartAI", RefId(kSmartAi)},
                  {"distanceNearTarget", 2},
                  {"bones", Bones(s, armored)}};
    if (armored) {
        enemy["helmet"] = RefId(kHelmet);
        enemy["shield"] = RefId(kShield);
        enemy["equipment"] = {RefId(kChestPlate)};
    }
    root.Layer("Enemy")
        // First, so the model's bones exist when the enemy ties itself to them.
        .Add("ModelInstance", {{"model", kind.model}})
        .Add("Animator", std::move(animator), kAnimator)
        .Add("Enemy", std::move(enemy))
        .Add("AI", {{"findHostage", false}, {"chaoticRun", false}}, kAi)
        .Add("SmartAI", {{"agent", RefId(kAgent)}}, kSmartAi)
        .Add("NavMeshAgent", {{"updatePosition", false}, {"updateRotation", false}}, kAgent)
        .Add("BlobLogics", {{"blobParts", BlobParts()}}, kBlob)
        // Moved by its own steering, so its collider rides on a body instead of being rebuilt
        // as static scenery every time it moves.
        .Add("Rigidbody", {{"isKinematic", true}, {"useGravity", false}}, kBody)
        // The body's own collider stays inside the parts' spheres: the beam must meet a part
        // (which swells) before it meets the body (which only stands in for it with the traps).
        .Add("CapsuleCollider",
             {{"center", Vec(0, 0.68 * s, 0)}, {"radius", Num(0.2 * s)}, {"height", Num(1.2 * s)}},
             kCollider)
        .Child(std::move(barAt))
        .Child(std::move(ground))
        .Child(std::move(shadow))
        .Child(HealthBar(s));
    if (armored) root.Child(Helmet()).Child(ShieldPiece(kind.shield)).Child(ChestPlate(s));
    return {EnemyPath(kind.name) + ".json", Json{{"prefab", root.Done()}}};
}

// The hand weapon some enemies carry: a bat that drops and tumbles away when they die.
File BatTemplate() {
    Obj mesh{"Bat"};
    mesh.Add("ModelInstance", {{"model", "models/bat.glb"}});
    Obj root{"Bat"};
    root.Layer("Enemy")
        .Add("Rigidbody", {{"isKinematic", true}, {"mass", 0.5}})
        .Add("CapsuleCollider", {{"center", Vec(0, 0.34, 0)}, {"radius", 0.06}, {"height", 0.7}})
        .Child(std::move(mesh));
    return {"Resources/Weapons/Enemy Bat.json", Json{{"prefab", root.Done()}}};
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
          {"Classic", -1.2, 0},
          {"Classic", 1.2, 0, false, true}}},
        {2,
         3,
         {{"Big", 0, 0.6},
          {"Classic", -2.2, 0.2, false, true},
          {"Classic", 2.2, 0.2, false, true, true},
          {"Classic", 0, 2.4, true}}},
        {2,
         4,
         {{"Big", -1.5, 1.2},
          {"Classic", 1.5, 1.2, false, true},
          {"Classic", 0, 0, false, true, true},
          {"Classic", -2.4, 0, true}}},
    };
    return defs;
}

// How hard a piece of armour is to wear down, in physics steps of beam, by the module's
// difficulty: a helmet takes about a third of a second of beam, a shield a little more (harder
// shields lost the built-in player the hardest shielded stages).
constexpr int kHelmetStrength[] = {12, 16, 20};
constexpr int kShieldStrength[] = {16, 20, 24};

// A module as written, or its armoured variant: helmets on every classic enemy, or shields as
// well on the front row (the first of them glass; a shield takes the hand a bat would need).
File Module(const ModuleDef& def, Armor armor) {
    const std::string path = ModulePath(def.difficulty, def.number, armor);
    Obj root{path.substr(path.rfind('/') + 1)};
    double front = 1e9;
    for (const Member& m : def.members)
        if (std::string_view(m.kind) == "Classic") front = std::min(front, m.z);
    int n = 0;
    bool glassGiven = false;
    for (const Member& m : def.members) {
        const bool classic = std::string_view(m.kind) == "Classic";
        const bool helmet = armor != Armor::None && classic;
        const bool shield = armor == Armor::Shields && classic && m.z <= front + 0.01;
        std::string kind = m.kind;
        if (helmet) kind = "Armored";
        if (shield && !glassGiven) kind = "Armored Glass", glassGiven = true;
        Obj e = Obj::Instance(EnemyPath(kind), fmt::format("Enemy {}", ++n));
        e.At(m.x, 0, m.z).Rotate(0, 180, 0);
        Json changes = Json::object();
        if (m.walk) {
            changes["animationType"] = "Walk";
            changes["moveSpeedCoeff"] = 0.8;
        }
        if (m.bat && !shield) changes["withBat"] = true;
        if (m.leftHand && !shield) changes["mainHand"] = "Left";
        if (helmet) {
            changes["withHelmet"] = true;
            changes["helmetStrenght"] = kHelmetStrength[def.difficulty];
        }
        if (shield) {
            changes["withShield"] = true;
            changes["shieldStrenght"] = kShieldStrength[def.difficulty];
        }
        if (!changes.empty()) e.Set("Enemy", changes);
        root.Child(std::move(e));
    }
    return {path + ".json", Json{{"prefab", root.Done()}}};
}

}  // namespace

std::string EnemyPath(const std::string& kind) {
    return "Resources/Enemies/Enemy " + kind;
}

std::string ModulePath(int difficulty, int number, Armor armor) {
    const char* suffix = armor == Armor::Helmets   ? " Helmets"
                         : armor == Armor::Shields ? " Shields"
                                                   : "";
    return fmt::format("Resources/Modules/{} {}{}", kDifficulties[difficulty], number, suffix);
}

double ModuleLoad(int difficulty, int number) {
    for (const ModuleDef& def : ModuleDefs()) {
        if (def.difficulty != difficulty || def.number != number) continue;
        double load = 0;
        for (const Member& m : def.members)
            load += std::string_view(m.kind) == "Big" ? kBigLoad : 1;
        return load;
    }
    return 0;
}

std::vector<std::pair<double, double>> ModuleSpots(int difficulty, int number) {
    std::vector<std::pair<double, double>> spots;
    for (const ModuleDef& def : ModuleDefs())
        if (def.difficulty == difficulty && def.number == number)
            for (const Member& m : def.members)
                spots.push_back({m.x, m.z});
    return spots;
}

double PoolLoad(int difficulty) {
    double sum = 0;
    for (int n = 1; n <= kModulesPerDifficulty; ++n)
        sum += ModuleLoad(difficulty, n);
    return sum / kModulesPerDifficulty;
}

std::vector<File> EnemyTemplates() {
    std::vector<File> files;
    files.push_back(
        {kArmorFlash,
         Json{
             {"type", "Material"},
             {"fields", {{"shader", "lit"}, {"color", "#FFFFFF"}, {"emissionColor", "#FFF6D8"}}}}});
    for (const Kind& kind : kKinds)
        files.push_back(EnemyTemplate(kind));
    files.push_back(BatTemplate());
    return files;
}

std::vector<File> Modules() {
    std::vector<File> files;
    for (const ModuleDef& def : ModuleDefs())
        for (Armor armor : {Armor::None, Armor::Helmets, Armor::Shields})
            files.push_back(Module(def, armor));
    return files;
}

}  // namespace stagegen
