// The built-in player through the pointer on the override pack's generated stages: the winding
// track, whose floor the lay step laid, and the long run, whose backdrop tiles and scenery are
// laid as the fighter nears them.

#include <gtest/gtest.h>

#include "autoplay/AutoPlayer.h"
#include "core/User.h"
#include "level/DynamicObjectsEditor.h"
#include "level/ProceduralGenerator.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Find.h"
#include "platform/services/Reachability.h"
#include "support/TestWorld.h"

namespace br {
namespace {

struct Seen {
    size_t tiles = 0, filled = 0, points = 0;
};

// What the stage's generators have laid so far.
void Look(Seen& seen) {
    if (auto* generator = FindObjectOfType<ProceduralGenerator>())
        seen.tiles = std::max(seen.tiles, generator->generatedTiles.size());
    if (auto* editor = FindObjectOfType<DynamicObjectsEditor>()) {
        size_t filled = 0, points = 0;
        for (const auto& group : editor->groups)
            for (const auto& p : group.dynamicPoints)
                filled += p.done, ++points;
        seen.filled = std::max(seen.filled, filled);
        seen.points = std::max(seen.points, points);
    }
}

TEST(AutoPlayTracks, TheBuiltInPlayerWinsTheWindingTrackAndTheLongRun) {
    struct Case {
        int overrideStage;
        const char* what;
        size_t tiles;  // the backdrop tiles the run lays
        double seconds;
    };
    const Case cases[] = {{6, "winding track", 0, 150}, {7, "long run", 3, 400}};
    Reachability::SetOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    for (const Case& c : cases) {
        TestWorld world{{.systems = true}};
        Prefs::SetInt("overrideStage", c.overrideStage);
        world.LoadScene("Game");
        world.Step(2);
        ASSERT_TRUE(User::instance) << c.what;
        AutoPlayer& player = AutoPlayer::Install(world.engine(), {.printLevels = false});
        Seen seen;
        world.StepUntil(
            [&] {
                Look(seen);
                return player.levelsEnded > 0;
            },
            c.seconds);
        EXPECT_EQ(player.wins, 1) << c.what << ": " << player.stuckReason;
        EXPECT_FALSE(player.stuck) << c.what;
        EXPECT_EQ(seen.tiles, c.tiles) << c.what;
        // The scenery beside the route filled as the fighter passed it, all of it by the end.
        EXPECT_GT(seen.points, 0u) << c.what;
        EXPECT_EQ(seen.filled, seen.points) << c.what;
        Prefs::SetInt("overrideStage", 0);
    }
    Reachability::SetOverride(std::nullopt);
}

}  // namespace
}  // namespace br
