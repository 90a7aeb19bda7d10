// The checks are what stands between a generator bug and a broken level, so they are tested
// the way they fail: each case breaks one rule in a copy of the real catalogue and expects an
// error naming the file, the object and the rule.

#include <cstdio>
#include <functional>
#include <stdexcept>

#include "Catalogue.h"

namespace stagegen {
namespace {

// The object at a path of names below a prefab's root ("Waypoints/Waypoint 2").
Json& At(std::vector<File>& files, const std::string& file, const std::string& path) {
    // The path must match exactly, and an empty `path` gives the prefab's root. The result refers
    // into `files`, so writing through it edits the catalogue copy. A missing file or object
    // throws, which `SelfTest` reports as a case that could not be set up.
    for (File& f : files) {
        if (f.path != file) continue;
        Json* o = &f.doc["prefab"];
        // For "Waypoints/Waypoint 2" the slash is at 9, so the first step looks for "Waypoints"
        // and `from` becomes 10. The second finds no slash, takes "Waypoint 2" and sets `from` to
        // the path's length, which ends the loop.
        size_t from = 0;
        while (from < path.size()) {
            const size_t slash = path.find('/', from);
            const std::string name =
                path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
            // Without a break, the last of several children with the same name wins. An object
            // with no children gives a null here, which iterates as empty and so ends in the
            // throw.
            Json* next = nullptr;
            for (Json& c : (*o)["children"])
                if (c.value("name", "") == name) next = &c;
            if (!next) throw std::runtime_error("no " + path + " in " + file);
            o = next;
            from = slash == std::string::npos ? path.size() : slash + 1;
        }
        return *o;
    }
    throw std::runtime_error("no file " + file);
}

// Looks at the object's own components only, and the first of the type wins. What an instance lays
// over its prefab is under "set", which the cases reach directly.
Json& FieldsOf(Json& obj, const std::string& type) {
    for (Json& c : obj["components"])
        if (c["type"] == type) return c["fields"];
    throw std::runtime_error("no " + type);
}

// The first Enemy waypoint of a stage, by name.
std::string FirstEnemyPoint(std::vector<File>& files, const std::string& stage) {
    // Takes children in file order and returns a path from the root, ready to pass to `At`.
    for (const Json& c : At(files, stage, "Waypoints")["children"]) {
        const std::string name = c.value("name", "");
        if (name.starts_with("Waypoint Enemy")) return "Waypoints/" + name;
    }
    throw std::runtime_error("no enemy waypoint in " + stage);
}

// One rule broken on purpose. `what` is the label printed with the result, and `breakIt` edits a
// copy of the catalogue that no other case sees.
struct Case {
    const char* what;
    std::function<void(std::vector<File>&)> breakIt;
    std::vector<std::string> expect;  // every piece must be in one error line
};

// Each of these files must hold the objects its cases name, such as "Trap Set 1" or
// "Barrels/Barrel 1". If the generator moves one to another stage, `At` throws and the constant
// here has to follow.
const std::string kStage = "Resources/Stages/Classic/Stage 4.json";
const std::string kTrapStage = "Resources/Stages/Classic/Stage 3.json";
const std::string kBarrelStage = "Resources/Stages/Classic/Stage 4.json";
const std::string kGlassStage = "Resources/Stages/Classic/Stage 7.json";
const std::string kTrackStage = "Resources/Stages/Override/Stage 6.json";
const std::string kSceneryStage = "Resources/Stages/Desert/Stage 14.json";
const std::string kButton = "Resources/Traps/Button.json";

Json& Prefab(std::vector<File>& files, const std::string& file) {
    return At(files, file, "");
}

// Takes out of every stage the trap sets that `drop` picks.
void DropTrapSets(std::vector<File>& files, const std::function<bool(const File&, Json&)>& drop) {
    // `drop` is asked only about children whose name starts with "Trap Set", going through the
    // files in catalogue order.
    for (File& f : files) {
        if (!f.path.starts_with("Resources/Stages/")) continue;
        Json& kids = f.doc["prefab"]["children"];
        // Backwards, so erasing a child does not shift one still to be visited. With three
        // children `i` takes 2, 1 and 0; the test comes before the decrement, so the unsigned
        // index never wraps inside the body.
        for (size_t i = kids.size(); i-- > 0;)
            if (kids[i].value("name", "").starts_with("Trap Set") && drop(f, kids[i]))
                kids.erase(i);
    }
}

// The expected pieces are substrings of the messages `Check` returns, so rewording a message there
// means changing its case here. An edit may raise further errors as well; they do no harm as long
// as one line holds every piece.
std::vector<Case> Cases() {
    return {
        {"a stage without its water",
         [](auto& f) {
             Json& kids = At(f, kStage, "")["children"];
             for (size_t i = 0; i < kids.size(); ++i)
                 if (kids[i].value("name", "") == "Water") kids.erase(i);
         },
         {kStage, "Stage 4", "one Water surface"}},
        {"guide arrows the level cannot find to hide",
         [](auto& f) { At(f, kStage, "Help Arrows").erase("tag"); },
         {kStage, "Help Arrows", "HelpArrow"}},
        {"a league look naming a material that is not written",
         [](auto& f) {
             // This name sits in a look's replacement list, not on a renderer, so the check has to
             // follow names there too. The renderer's own list has a case further down.
             Json& m = FieldsOf(At(f, kStage, "Platforms/Platform 1"), "ReplacementMaterials");
             m["objectModules"][0]["materialPressets"][0]["materialModules"][1]["newMaterial"] =
                 "materials/Nowhere.json";
         },
         {kStage, "Platform 1", "materials/Nowhere.json"}},
        {"the last waypoint is not a finish point",
         [](auto& f) {
             // Only the type changes; the waypoint keeps its name, "Waypoint Finish 4", so the
             // rule has to read the field.
             Json& route = At(f, kStage, "Waypoints");
             FieldsOf(route["children"].back(), "Waypoint")["type"] = "Default";
         },
         {kStage, "Waypoint Finish 4", "type Finish"}},
        {"an enemy point too far for its enemies to wake",
         [](auto& f) {
             // Moves the point 9 along z. Positions may be stored as integers, since `Num` writes
             // whole values that way, and `get<double>` reads both forms.
             Json& w = At(f, kStage, FirstEnemyPoint(f, kStage));
             w["transform"]["position"][2] = w["transform"]["position"][2].get<double>() + 9;
         },
         {kStage, "Waypoint Enemy 1", "to be within"}},
        {"a stage easier than the one before it",
         [](auto& f) {
             const std::string later = "Resources/Stages/Classic/Stage 10.json";
             // Every Enemy point of Stage 10 is cut down to a single easy wave, which leaves the
             // stage with less fighting than Stage 9.
             for (Json& w : At(f, later, "Waypoints")["children"]) {
                 Json& fields = FieldsOf(w, "Waypoint");
                 if (fields.value("type", "") != "Enemy") continue;
                 fields["enemyWaves"] =
                     Json::array({{{"difficulty", "Easy"},
                                   {"typeSelection", "Selected"},
                                   {"selectedModule", "Resources/Modules/Easy 1"}}});
             }
         },
         {"Resources/Stages/Classic/Stage 10.json", "Stage 10", "the fighting of Stage 9"}},
        {"a random wave with an empty pool",
         [](auto& f) {
             // All three pools are emptied, but the error names the easy one, because the wave set
             // below is Easy. That wave must be Random, the kind that draws from a pool.
             Json& m = FieldsOf(At(f, kStage, "Waypoints"), "WaypointsManager");
             for (const char* pool : {"easyEnemyModules", "mediumEnemyModules", "hardEnemyModules"})
                 m[pool] = Json::array();
             Json& w = FieldsOf(At(f, kStage, FirstEnemyPoint(f, kStage)), "Waypoint");
             w["enemyWaves"] = Json::array({{{"difficulty", "Easy"}, {"typeSelection", "Random"}}});
             w.erase("typeModulePlace");
         },
         {kStage, "wave 1", "non-empty easyEnemyModules"}},
        {"a waypoint in the air",
         [](auto& f) { At(f, kStage, "Waypoints/Waypoint 1")["transform"]["position"][1] = 3; },
         {kStage, "Waypoint 1", "standing on a floor piece"}},
        {"a gap crossed on foot",
         [](auto& f) {
             // Only the first jump is changed. Erasing the flag is the same as false for readers
             // that default it, as the line above the erase does.
             for (Json& w : At(f, kStage, "Waypoints")["children"]) {
                 Json& fields = FieldsOf(w, "Waypoint");
                 if (fields.value("isJump", false)) {
                     fields.erase("isJump");
                     return;
                 }
             }
             // Without a jump there is nothing to break, and this gives that as the reason instead
             // of a plain missing error.
             throw std::runtime_error("no jump in " + kStage);
         },
         {kStage, "isJump, as the way from"}},
        {"too few hostage walk points",
         [](auto& f) {
             // Keeps the first three points, one fewer than the rule asks for.
             Json& hs = At(f, kStage, "Platforms/Finish Platform/Hs Points");
             hs["children"].erase(hs["children"].begin() + 3, hs["children"].end());
         },
         {kStage, "Hs Points", "at least 4 points"}},
        {"more bonus enemies than classic ones to replace",
         [](auto& f) { FieldsOf(At(f, kStage, "Level"), "Level")["countAddBonusEnemy"] = 99; },
         {kStage, "Level", "countAddBonusEnemy"}},
        {"a finish platform no wider than the path",
         [](auto& f) {
             // Body and top are narrowed together along x, the top staying 0.3 narrower than the
             // body.
             Json& body = At(f, kStage, "Platforms/Finish Platform/Body");
             Json& top = At(f, kStage, "Platforms/Finish Platform/Top");
             body["transform"]["scale"][0] = 4;
             top["transform"]["scale"][0] = 3.7;
         },
         {kStage, "Waypoint Finish 4", "wider"}},
        {"a pack one stage short",
         [](auto& f) {
             // The manager is found with `back()`, so it must be the last file `SelfTest` adds.
             // Index 21 is the last of the 22 stages, leaving 21.
             Json& m = FieldsOf(f.back().doc["prefab"], "StageManager");
             m["stagesPacks"][0]["stageData"].erase(21);
         },
         {"prefabs/StageManager.json", "pack 0", "22 stages"}},
        {"a background that is already showing",
         [](auto& f) { f.back().doc["prefab"]["children"][1].erase("active"); },
         {"prefabs/StageManager.json", "pack 1", "inactive child"}},
        {"a module without classic enemies",
         [](auto& f) {
             // Every enemy of the module becomes a big one, so the count of classic ones falls to
             // zero, below the required two.
             for (Json& e : At(f, "Resources/Modules/Easy 2.json", "")["children"])
                 e["prefab"] = "Resources/Enemies/Enemy Big";
         },
         {"Resources/Modules/Easy 2.json", "Easy 2", "at least 2 classic"}},
        {"an enemy template of the wrong kind",
         [](auto& f) {
             // The file and object keep their names and only the field disagrees, so the check
             // must compare it with the kind the template stands for.
             FieldsOf(At(f, "Resources/Enemies/Enemy Big.json", ""), "Enemy")["enemyType"] =
                 "classic";
         },
         {"Resources/Enemies/Enemy Big.json", "Enemy Big", "enemyType \"big\""}},
        {"a material that is not written",
         [](auto& f) {
             // The misspelling is the break itself: "Floor Classic" is a material that is written,
             // so with the right spelling this case would raise no error.
             Json& top = At(f, kStage, "Platforms/Platform 1/Top");
             FieldsOf(top, "MeshRenderer")["materials"][0] = "materials/Floor Clasic.json";
         },
         {kStage, "Platform 1/Top", "materials that are written"}},
        {"a button off the Trap layer",
         [](auto& f) { At(f, kTrapStage, "Trap Set 1/Trap Button")["layer"] = "Default"; },
         {kTrapStage, "Trap Set 1/Trap Button", "layer \"Trap\""}},
        {"a button the beam cannot hit",
         [](auto& f) {
             // The button is broken in its own prefab, so the error is expected under that file
             // and not under a stage that uses it. Every BoxCollider goes, from the back so that
             // none is skipped.
             Json& kinds = Prefab(f, kButton)["components"];
             for (size_t i = kinds.size(); i-- > 0;)
                 if (kinds[i]["type"] == "BoxCollider") kinds.erase(i);
         },
         {kButton, "Trap Button", "solid collider"}},
        {"a button with nothing to light",
         [](auto& f) { FieldsOf(Prefab(f, kButton), "TrapActivator").erase("button"); },
         {kButton, "Trap Button", "button naming the button's MeshRenderer"}},
        {"a button with no parentTraps",
         [](auto& f) { FieldsOf(Prefab(f, kButton), "TrapActivator").erase("parentTraps"); },
         {kButton, "Trap Button", "parentTraps"}},
        {"a button with no trap under it",
         [](auto& f) { At(f, kTrapStage, "Trap Set 1/Traps")["children"] = Json::array(); },
         {kTrapStage, "Trap Set 1/Trap Button", "a trap among the children of parentTraps"}},
        {"a kill volume with no trap above it",
         [](auto& f) {
             // The volume is given a kinematic body, a trigger collider and the enemy layer's bit
             // (1 << 9, or 512), which other rules ask for. What it lacks is a Trap: it hangs
             // straight from the stage's root.
             At(f, kTrapStage, "")["children"].push_back(
                 Obj{"Stray Volume"}
                     .Add("Rigidbody", {{"isKinematic", true}})
                     .Add("BoxCollider", {{"isTrigger", true}})
                     .Add("TrapTrigger", {{"layerTrigger", 1 << 9}})
                     .Done());
         },
         {kTrapStage, "Stray Volume", "a TrapTrigger with a Trap on it or above it"}},
        {"a kill volume blind to enemies",
         [](auto& f) {
             Json& v = At(f, "Resources/Traps/Axe.json", "Axis Rotate/Trigger Trap");
             // 1 << 8 is 256, while enemies on layer 9 need bit 512, so the mask is set but misses
             // them.
             FieldsOf(v, "TrapTrigger")["layerTrigger"] = 1 << 8;
         },
         {"Resources/Traps/Axe.json", "Axis Rotate/Trigger Trap", "\"Enemy\" (9)"}},
        {"a kill volume rebuilt as scenery as it moves",
         [](auto& f) {
             // The body is taken from "Spike", but the error is expected on "Trigger Trap" below
             // it: the rule looks for a kinematic body above the volume.
             Json& kinds = At(f, "Resources/Traps/Spike.json", "Spike")["components"];
             for (size_t i = kinds.size(); i-- > 0;)
                 if (kinds[i]["type"] == "Rigidbody") kinds.erase(i);
         },
         {"Resources/Traps/Spike.json", "Spike/Trigger Trap", "kinematic Rigidbody"}},
        {"a button out of the beam's reach",
         [](auto& f) {
             Json& p = At(f, kTrapStage, "Trap Set 1/Trap Button")["transform"]["position"];
             // A rise of 60 is more than the beam's 50.
             p[1] = p[1].get<double>() + 60;
         },
         {kTrapStage, "Trap Set 1/Trap Button", "within the beam's 50"}},
        {"a button under the floor",
         [](auto& f) {
             Json& p = At(f, kTrapStage, "Trap Set 1/Trap Button")["transform"]["position"];
             // The distance barely changes here; what fails is the line to the button, which now
             // passes through the floor. That is why the expected error also names something under
             // "Platforms/" as the obstacle.
             p[1] = p[1].get<double>() - 2;
         },
         {kTrapStage, "Trap Set 1/Trap Button", "a clear beam from", "not through", "Platforms/"}},
        {"a button out of the fighter's view",
         [](auto& f) {
             Json& p = At(f, kTrapStage, "Trap Set 1/Trap Button")["transform"]["position"];
             // A shift of 6 along x, to the side and not away, to fail the view rule and not the
             // one on reach.
             p[0] = p[0].get<double>() + 6;
         },
         {kTrapStage, "Trap Set 1/Trap Button", "in the fighter's view"}},
        {"a league with too few trap stages",
         [](auto& f) {
             // Removes every trap set of one league. The rule is about the league as a whole, so
             // the error is expected under its folder and not under a single stage.
             DropTrapSets(f, [](const File& file, Json&) {
                 return file.path.starts_with("Resources/Stages/Desert/");
             });
         },
         {"Resources/Stages/Desert", "traps on at least 7 of its 20 ordinary stages"}},
        {"a kind met on one stage only",
         [](auto& f) {
             // `kept` is captured by reference and remembers the first stage seen with a fan. Fans
             // in that file stay and those in later files go, so the count ends at one. Sets of
             // other kinds are left alone.
             std::string kept;
             DropTrapSets(f, [&](const File& file, Json& set) {
                 if (FieldsOf(set, "TrapCreator")["typeTrap"] != "FanTrap") return false;
                 if (kept.empty()) kept = file.path;
                 return file.path != kept;
             });
         },
         {"Resources/Traps/Fan.json", "FanTrap", "at least 2 stages, not 1"}},
        {"a barrel sunk into the platform, out of the beam's reach",
         [](auto& f) {
             // Sets the height outright, whatever it was, so the barrel is under the platform's
             // surface and the floor hides it from the beam.
             At(f, kBarrelStage, "Barrels/Barrel 1")["transform"]["position"][1] = -1.5;
         },
         {kBarrelStage, "Barrels/Barrel 1", "a clear beam from", "not through", "Platforms/"}},
        {"a barrel floating above the floor",
         [](auto& f) {
             // Raised from its own height, so it hangs 0.5 above whatever floor it stood on.
             Json& y = At(f, kBarrelStage, "Barrels/Barrel 1")["transform"]["position"][1];
             y = y.get<double>() + 0.5;
         },
         {kBarrelStage, "Barrels/Barrel 1", "a barrel standing on a floor piece"}},
        {"a barrel behind a pane",
         [](auto& f) {
             // The pane takes the barrel's x and y and stands 1.5 before it along z, in the beam's
             // way. It is an ordinary instance of the glass prefab, so its collider comes from
             // there, and its new name lets the error say what blocks the shot.
             const Json& barrel = At(f, kBarrelStage, "Barrels/Barrel 1");
             Json pane = Obj::Instance(GlassPanePath(), "Stray Pane").Done();
             const Json& p = barrel["transform"]["position"];
             pane["transform"] = {{"position", Vec(p[0].get<double>(), p[1].get<double>(),
                                                   p[2].get<double>() - 1.5)}};
             At(f, kBarrelStage, "")["children"].push_back(pane);
         },
         {kBarrelStage, "Barrels/Barrel 1", "a clear beam from", "not through", "Stray Pane"}},
        {"a barrel whose blast misses the enemies' walk",
         [](auto& f) {
             // The barrel is an instance of a prefab, so its radius is overridden under "set" and
             // the shared prefab stays as it was. The value 0.2 must also show up in the message.
             At(f, kBarrelStage, "Barrels/Barrel 1")["set"]["ExplosionItem"]["explosionRadius"] =
                 0.2;
         },
         {kBarrelStage, "Barrels/Barrel 1", "blast (0.2) reaches the walk of the enemies"}},
        {"a pane across the enemies' way and the fighter's run",
         [](auto& f) {
             // Here `stage` is the first enemy waypoint. Giving the pane that point's x puts it in
             // line with the route, while its height and z stay.
             Json& pane = At(f, kGlassStage, "Glass/Glass Pane 1");
             const Json& stage = At(f, kGlassStage, FirstEnemyPoint(f, kGlassStage));
             pane["transform"]["position"][0] = stage["transform"]["position"][0];
         },
         {kGlassStage, "Glass/Glass Pane 1", "a pane out of the"}},
        {"a league with too few glass stages",
         [](auto& f) {
             // Takes the "Glass" group out of every Desert stage, so the league's count in the
             // message is 0. The inner loop runs backwards so that erasing skips nothing.
             for (File& file : f) {
                 if (!file.path.starts_with("Resources/Stages/Desert/")) continue;
                 Json& kids = file.doc["prefab"]["children"];
                 for (size_t i = kids.size(); i-- > 0;)
                     if (kids[i].value("name", "") == "Glass") kids.erase(i);
             }
         },
         {"Resources/Stages/Desert",
          "glass on at least 5 of its 18 ordinary stages from the "
          "third, not 0"}},
        {"a helmet too hard to wear down",
         [](auto& f) {
             // 500 is far above the allowed 5 to 30. The key must be spelled exactly as the
             // catalogue spells it, or this would add an unused field and leave the real one as it
             // was.
             At(f, "Resources/Modules/Easy 1 Helmets.json",
                "Enemy 1")["set"]["Enemy"]["helmetStrenght"] = 500;
         },
         {"Resources/Modules/Easy 1 Helmets.json", "Enemy 1", "helmetStrenght from 5 to 30"}},
        {"a shield on a template without one",
         [](auto& f) {
             // Assigning the object replaces whatever "Enemy" override was there. Strength is
             // given along with the flag, so what is left to complain about is the template, which
             // has no shield.
             At(f, "Resources/Modules/Easy 1.json", "Enemy 1")["set"]["Enemy"] = {
                 {"withShield", true}, {"shieldStrenght", 20}};
         },
         {"Resources/Modules/Easy 1.json", "Enemy 1",
          "withShield on a template that has a shield"}},
        // The winding track's floor is laid from its slots along its curve: a curve moved away
        // from the route, or a floor slot that may draw dressing instead, leaves waypoints with
        // nothing under them.
        {"a track whose curve strays from its waypoints",
         [](auto& f) {
             // Only the curve's fourth point moves, to x = 9; the waypoints stay where they were.
             // Which of them loses its floor is not fixed, so the expected piece stops at
             // "Waypoints/Waypoint".
             Json& points = FieldsOf(At(f, kTrackStage, "Winding Track"), "Spline")["points"];
             points[3][0] = 9;
         },
         {kTrackStage, "Waypoints/Waypoint", "a waypoint standing on a floor piece"}},
        // Scenery fills beside the walk, never on it, and is never shot at.
        {"scenery on the route",
         [](auto& f) {
             // Puts the first scenery point at x 0, z 1, on the walk. The message gives x and z
             // only, hence "(0.0, 1.0)".
             FieldsOf(At(f, kSceneryStage, "Scenery"),
                      "DynamicObjectsEditor")["groups"][0]["dynamicPoints"][0]["point"] =
                 Vec(0, 0, 1);
         },
         {kSceneryStage, "Scenery", "scenery points 1.5 clear of the floor, not at (0.0, 1.0)"}},
        {"scenery the beam would hit",
         [](auto& f) {
             // The edit is in the scenery prefab, but the error is expected on the stage that uses
             // it, so the check has to follow the reference from the stage.
             At(f, "Resources/Scenery/Floating Rock.json", "Rock")["layer"] = "Default";
         },
         {kSceneryStage, "Scenery", "\"Resources/Scenery/Floating Rock\" on the Ignore Raycast"}},
        {"a track floor slot that may draw dressing",
         [](auto& f) {
             // Slots count from 0 and their names from 1, so `slots[2]` is "Floor 3". The slot
             // keeps its floor pieces; one lamp among the choices is enough to break the rule,
             // since any of them may be drawn.
             Json& slots =
                 FieldsOf(At(f, kTrackStage, "Winding Track"), "DynamicTrack")["stageSpawns"];
             slots[2]["prefabs"].push_back("Resources/Track/Lamp");
         },
         {kTrackStage, "Winding Track/Floor 3", "a slot drawing only floor pieces"}},
    };
}

}  // namespace

// Checks the catalogue as built, then runs each case on a copy of it. Returns 0 when everything
// passes and 1 otherwise, however many failures there were.
int SelfTest() {
    int failed = 0;
    std::vector<File> clean;
    // `part` is a copy of each list, which is what allows its files to be moved out.
    for (auto part : {Materials(), EnemyTemplates(), Modules(), TrapPrefabs(), PropPrefabs(),
                      TrackPrefabs(), Stages()})
        for (File& f : part)
            clean.push_back(std::move(f));
    // Must stay last, because the cases about packs and backgrounds reach the manager through
    // `files.back()`.
    clean.push_back(StageManagerPrefab());
    // The untouched catalogue has to pass, or an error already there could be taken for the one a
    // case expects. Each error counts as a failure, and the cases still run.
    for (const auto& e : Check(clean)) {
        std::printf("FAIL the catalogue as built: %s\n", e.c_str());
        ++failed;
    }
    for (const Case& c : Cases()) {
        // A fresh copy for each case, so one edit cannot cause or hide the error of the next.
        std::vector<File> files = clean;
        // Catches both the throws of the helpers above and those of the JSON library, such as
        // reading a number from a value of another type. The case counts as failed, and the rest
        // still run.
        try {
            c.breakIt(files);
        } catch (const std::exception& e) {
            std::printf("FAIL %s: cannot break the catalogue: %s\n", c.what, e.what());
            ++failed;
            continue;
        }
        bool found = false;
        const auto errors = Check(files);
        for (const auto& e : errors) {
            // All pieces must be in the same message. A file named in one error and the rule in
            // another do not count, since that would not show that the rule was reported for the
            // right object.
            bool all = true;
            for (const auto& piece : c.expect)
                all = all && e.find(piece) != std::string::npos;
            found = found || all;
        }
        std::printf("%s %s\n", found ? "ok  " : "FAIL", c.what);
        // Lists everything the check did report, which shows whether the rule stayed silent or
        // only its wording changed.
        if (!found) {
            ++failed;
            for (const auto& e : errors)
                std::printf("     got: %s\n", e.c_str());
        }
    }
    std::printf("%s\n", failed ? "self-test failed" : "self-test passed");
    return failed ? 1 : 0;
}

}  // namespace stagegen
