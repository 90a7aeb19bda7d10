// The built-in player through the pointer on the stages that show the props and the armour:
// the override pack's barrel stage, its glass stage and its stage of shielded waves.

#include <gtest/gtest.h>

#include "autoplay/AutoPlayer.h"
#include "core/User.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/Reachability.h"
#include "support/TestWorld.h"

namespace br {
namespace {

TEST(AutoPlayProps, TheBuiltInPlayerWinsTheBarrelGlassAndArmouredStages) {
    struct Case {
        int overrideStage;
        const char* what;
    };
    const Case cases[] = {{1, "barrels"}, {3, "glass"}, {4, "helmets and shields"}};
    Reachability::SetOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    for (const Case& c : cases) {
        TestWorld world{{.systems = true}};
        Prefs::SetInt("overrideStage", c.overrideStage);
        world.LoadScene("Game");
        world.Step(2);
        ASSERT_TRUE(User::instance) << c.what;
        AutoPlayer& player = AutoPlayer::Install(world.engine(), {.printLevels = false});
        world.StepUntil([&] { return player.levelsEnded > 0; }, 150);
        EXPECT_EQ(player.wins, 1) << c.what << ": " << player.stuckReason;
        EXPECT_FALSE(player.stuck) << c.what;
        Prefs::SetInt("overrideStage", 0);
    }
    Reachability::SetOverride(std::nullopt);
}

}  // namespace
}  // namespace br
