// The built-in player on trap stages: it wins them through the pointer, and its sweeps of the
// trap buttons kill enemies with the traps, not only with the beam.

#include <gtest/gtest.h>

#include <algorithm>

#include "autoplay/AutoPlayer.h"
#include "core/User.h"
#include "enemies/Enemy.h"
#include "level/StageManager.h"
#include "level/WaypointsManager.h"
#include "platform/object/GameObject.h"
#include "platform/object/Ref.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Find.h"
#include "platform/services/Reachability.h"
#include "support/TestWorld.h"
#include "traps/TrapActivator.h"
#include "traps/TrapTrigger.h"
#include "traps/TrapsManager.h"

namespace br {
namespace {

// How near two colliders' surfaces must come to count as touching.
constexpr float kTouching = 0.05f;
constexpr int kProjections = 16;

// Alternate projections between two convex shapes close in on where they are nearest.
bool Touches(const Collider& a, const Collider& b) {
    glm::vec3 onB = b.transform()->position();
    glm::vec3 onA = a.ClosestPoint(onB);
    for (int i = 0; i < kProjections && glm::distance(onA, onB) > kTouching; ++i) {
        onB = b.ClosestPoint(onA);
        onA = a.ClosestPoint(onB);
    }
    return glm::distance(onA, onB) <= kTouching;
}

// A kill by a trap: the enemy's death comes while its body (its capsule or one of its part
// spheres) touches a live kill volume (a TrapTrigger whose collider is switched on). The route
// hears of every death as it happens, from inside the step that caused it.
class TrapKills {
public:
    TrapKills() : route_(WaypointsManager::instance) {
        if (route_)
            token_ = route_->enemyDead.Subscribe([this](Waypoint*, Enemy* enemy) { Count(enemy); });
    }
    ~TrapKills() {
        if (route_) route_->enemyDead.Unsubscribe(token_);
    }
    TrapKills(const TrapKills&) = delete;
    TrapKills& operator=(const TrapKills&) = delete;

    int count = 0;

private:
    void Count(const Enemy* enemy) {
        if (!enemy) return;
        const auto body = enemy->gameObject()->GetComponentsInChildren<Collider>();
        for (TrapTrigger* volume : FindObjectsOfType<TrapTrigger>())
            for (Collider* live : volume->gameObject()->GetComponents<Collider>())
                if (live->enabled() && std::ranges::any_of(body, [&](const Collider* part) {
                        return Touches(*live, *part);
                    })) {
                    ++count;
                    return;
                }
    }

    Ref<WaypointsManager> route_;
    SubscriptionToken token_ = 0;
};

TEST(AutoPlayTraps, TheBuiltInPlayerWinsTrapStagesOfTwoLeaguesWithTrapKills) {
    struct Case {
        int stageCounter;
        const char* stage;  // the pack and stage the counter chooses
    };
    const Case cases[] = {{2, "Classic/Stage 3"}, {20, "Desert/Stage 10"}};
    Reachability::SetOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    for (const Case& c : cases) {
        TestWorld world{{.systems = true}};
        Prefs::SetInt("Stage", c.stageCounter);
        world.LoadScene("Game");
        world.Step(2);
        ASSERT_TRUE(User::instance) << c.stage;
        const StageManager* stages = User::instance->stageManager.get();
        ASSERT_TRUE(stages);
        ASSERT_NE(stages->currentStageData.path.find(c.stage), std::string::npos)
            << "the counter chose " << stages->currentStageData.path;
        ASSERT_FALSE(FindObjectsOfType<TrapActivator>().empty()) << c.stage << " has no button";

        TrapKills trapKills;
        int fired = 0;
        ASSERT_TRUE(TrapsManager::instance);
        TrapsManager::instance->onActivateTrap.Subscribe([&](Trap*) { ++fired; });
        AutoPlayer& player = AutoPlayer::Install(world.engine(), {.printLevels = false});
        world.StepUntil([&] { return player.levelsEnded > 0; }, 150);
        EXPECT_EQ(player.wins, 1) << c.stage << ": " << player.losses << " losses, "
                                  << player.levelsEnded << " ended " << player.stuckReason;
        EXPECT_GE(trapKills.count, 1)
            << c.stage << ": no enemy died in a trap (" << fired << " traps fired)";
    }
    Reachability::SetOverride(std::nullopt);
}

}  // namespace
}  // namespace br
