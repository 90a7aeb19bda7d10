#pragma once
// The stage checker: plays no level, yet tells whether each stage can be played. A stage is
// instantiated in the game scene of a headless engine, its navigation mesh is built from its
// floors, and then, on that mesh:
//
//   - every waypoint of the route is on (or near) the mesh;
//   - the fighter can walk from each waypoint to the next in a straight run over the mesh, or,
//     where the next one is reached by a jump, lands on the mesh;
//   - every enemy (of every module each wave may spawn, and every enemy placed in the stage)
//     can walk to what it goes for: the fighter where it waits for that waypoint's waves, the
//     nearest hostage for a hostage hunter, its spawn point for a runner;
//   - the route ends on a finish platform, the helicopter lands on the mesh and its boarding
//     point can be walked to from the platform's first waypoint;
//   - the barrels can be hit by the beam and blast across an enemy's walk, no intact pane
//     stands in a walk or in the fighter's run, and armour strengths are within bounds
//     (PropRules.h);
//   - the buttons can be hit by the beam, and the traps they fire strike across the walks of
//     the enemies of their fight (TrapRules.h);
//   - a generated track was laid, and what it laid sits on its spline (TrackRules.h).
//
// Each failure is one line that names the stage and the object, e.g.
//   Classic/Stage 7: waypoint "Waypoints/Waypoint 4" cannot be reached from "Waypoints/Waypoint 3"

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "Fight.h"
#include "platform/util/Result.h"

namespace br {
class Engine;
class GameObject;
class Prefab;
}  // namespace br

namespace stagecheck {

struct StageEntry {
    std::string label;           // how lines name the stage: "Classic/Stage 7", a file's stem
    std::string resource;        // a catalogue stage: "Resources/Stages/Classic/Stage 7"
    std::filesystem::path file;  // or a template file outside the catalogue
};

// Every stage of every pack of prefabs/StageManager, in pack order.
br::Result<std::vector<StageEntry>> CatalogueStages();
// A template file named on the command line; its label is the file's stem.
StageEntry FileStage(const std::filesystem::path& file);
br::Result<std::shared_ptr<br::Prefab>> LoadStage(const StageEntry& stage);

// A headless engine with the systems a game scene needs (input, interface, physics, silent
// sound, haptics) over the given assets (empty: this build's own).
br::Result<std::unique_ptr<br::Engine>> StartEngine(const std::filesystem::path& assets);

class StageChecker {
public:
    explicit StageChecker(br::Engine& engine);
    ~StageChecker();

    // Loads the game scene the stages are checked in, once.
    br::Result<void> Prepare();
    // The failures of one stage; an error when its template cannot be loaded or instantiated.
    br::Result<std::vector<std::string>> Check(const StageEntry& stage);
    // Instantiates a stage in place of the previous one and steps its first frames, without
    // building its mesh: what loading a stage costs the game.
    br::Result<br::GameObject*> Instantiate(const br::Prefab& stage);

    // Stages whose navigation surface had not been asked to build when they were checked, so
    // the checker built the mesh itself.
    int buildsStartedByChecker() const { return buildsStarted_; }

private:
    void RemoveStage();

    br::Engine& engine_;
    br::GameObject* stage_ = nullptr;
    int buildsStarted_ = 0;
    float gunHeight_ = 0;  // above the fighter's feet
    // The fighter's body, as a walk is made (its capsule in the game scene, when it has one).
    EnemyPath fighterBody_{"the fighter", {}, 0.35f, 0, 1.8f};
};

// The program: `br_stage_check [--assets DIR] [--verbose] [STAGE.json ...]`. Without files it
// checks the whole catalogue. 0: every stage passes; 1: failures, one line each on `out`;
// 2: bad arguments or a stage that cannot be read, with the reason on `err`.
int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace stagecheck
