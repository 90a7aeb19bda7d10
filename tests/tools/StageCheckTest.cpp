// The stage checker on small hand-made stages: one that can be played, and one for each fault
// it must refuse, each refused with the stage and the object named.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/nav/NavMesh.h"
#include "stagecheck/StageCheck.h"
#include "support/TestWorld.h"

namespace br {
namespace {

using stagecheck::FileStage;
using stagecheck::StageChecker;

std::string Stage(const std::string& name) {
    return TestWorld::Fixture("stages/checks/" + name + ".json").string();
}

struct Case {
    const char* stage;
    std::vector<std::string> lines;
};

TEST(StageChecker, RefusesEachFaultNamingTheStageAndTheObject) {
    const Case cases[] = {
        {"Playable", {}},
        {"UnreachableWaypoint",
         {"UnreachableWaypoint: waypoint \"Waypoints/Waypoint 3\" cannot be reached from "
          "\"Waypoints/Waypoint 2\": no path on the navigation mesh"}},
        {"UnreachableEnemy",
         {"UnreachableEnemy: enemy \"Waypoints/Waypoint Enemy 1/Spawn Point/Module/Enemy 1\" "
          "cannot reach the fighter"}},
        {"NoFinish", {"NoFinish: the route has no finish"}},
        {"TrapsPlayable", {}},
        {"UnreachableButton",
         {"UnreachableButton: button \"Traps/Button\" cannot be hit from \"Waypoints/Waypoint "
          "2\": \"Decor/Wall\" is in the way"}},
        {"TrapMissesTheWave",
         {"TrapMissesTheWave: trap \"Traps/Button Traps/Hammer\" sweeps no enemy's path of the "
          "fight at \"Waypoints/Waypoint Enemy 1\""}},
        {"VolumeWithoutTrap",
         {"VolumeWithoutTrap: volume \"Traps/Loose Volume\" has no trap above it"}},
        {"PropsPlayable", {}},
        {"BarrelOutOfReach",
         {"BarrelOutOfReach: barrel \"Props/Barrel\" cannot be hit from \"Waypoints/Waypoint "
          "2\": \"Decor/Crate\" is in the way"}},
        // The pane stands where the enemy comes and where the fighter then runs.
        {"PaneAcrossEnemyPath",
         {"PaneAcrossEnemyPath: pane \"Props/Pane\" stands across the fighter's run",
          "PaneAcrossEnemyPath: pane \"Props/Pane\" stands across the path of enemy "
          "\"Waypoints/Waypoint Enemy 1/Spawn Point/Module/Enemy 1\""}},
        {"ArmourTooStrong",
         {"ArmourTooStrong: enemy \"Waypoints/Waypoint Enemy 1/Spawn Point/Module/Enemy 1\" "
          "wears a helmet of strength 500, outside 5 to 30"}},
    };
    TestWorld world{{.systems = true}};
    StageChecker checker(world.engine());
    auto ready = checker.Prepare();
    ASSERT_TRUE(ready.ok()) << ready.error();
    for (const Case& c : cases) {
        auto lines = checker.Check(FileStage(Stage(c.stage)));
        ASSERT_TRUE(lines.ok()) << lines.error();
        EXPECT_EQ(lines.value(), c.lines) << c.stage;
        // The checks ran on a real mesh, not on the "no mesh yet" answers.
        EXPECT_TRUE(NavMesh::hasData()) << c.stage;
    }
}

TEST(StageChecker, ExitStatusTellsPassFailAndBadInput) {
    struct Run {
        std::vector<std::string> args;
        int status;
        const char* out;  // a line the standard output must hold
        const char* err;  // and the standard error
    };
    const Run runs[] = {
        {{"--frobnicate"}, 2, "", "unknown option --frobnicate"},
        {{"--assets"}, 2, "", "--assets needs a folder"},
        {{Stage("Missing")}, 2, "", "Missing.json: no such file"},
        {{TestWorld::Fixture("stages/project.json").string()},
         2,
         "",
         "project.json: /: a stage template"},
        {{TestWorld::Fixture("stages/broken/EmptyPack.json").string()}, 2, "", "EmptyPack.json"},
        // A stage that cannot be read is not counted as passing.
        {{Stage("Playable"), TestWorld::Fixture("stages/broken/EmptyPack.json").string()},
         2,
         "",
         "1 of 2 stages pass"},
        {{Stage("Playable")}, 0, "", "1 of 1 stages pass"},
        {{Stage("Playable"), Stage("NoFinish")},
         1,
         "NoFinish: the route has no finish\n",
         "1 of 2 stages pass"},
    };
    for (const Run& r : runs) {
        std::ostringstream out, err;
        EXPECT_EQ(stagecheck::Main(r.args, out, err), r.status) << r.args.front();
        EXPECT_NE(out.str().find(r.out), std::string::npos) << out.str();
        EXPECT_NE(err.str().find(r.err), std::string::npos) << err.str();
    }
}

}  // namespace
}  // namespace br
