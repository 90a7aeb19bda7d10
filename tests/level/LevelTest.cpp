// The level's enemy registry and progress on real stages of the game scene.

#include <gtest/gtest.h>

#include <algorithm>

#include "core/User.h"
#include "enemies/Enemy.h"
#include "level/Level.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Find.h"
#include "support/TestWorld.h"

namespace br {
namespace {

// Compares addresses, so it asks for this very enemy and not one that looks alike. The enemy
// pointer is converted to its ITargetable base for the comparison.
bool Listed(const Level& level, const Enemy& enemy) {
    return std::any_of(level.allEnemies.begin(), level.allEnemies.end(),
                       [&](const Ref<ITargetable>& e) { return e.get() == &enemy; });
}

// A classic level that swaps in one bonus enemy and a bonus level that swaps in two.
TEST(LevelEnemies, BonusReplacementsAreOnTheTargetListInPlaceOfTheEnemiesTheyReplace) {
    struct Case {
        int stage, replaced;
    };
    for (const Case c : {Case{2, 1}, Case{5, 2}}) {
        TestWorld world{{.systems = true}};
        // The stage counter has to be stored before the scene loads, since the load is what builds
        // the stage from it.
        Prefs::SetInt("Stage", c.stage);
        world.LoadScene("Game");
        world.Step(2);
        ASSERT_TRUE(Level::instance) << "stage " << c.stage;
        const Level& level = *Level::instance;
        const auto enemies = FindObjectsOfType<Enemy>();
        const auto bonus = std::count_if(enemies.begin(), enemies.end(), [](const Enemy* e) {
            return e->enemyType == EnemyType::bonus;
        });
        EXPECT_EQ(bonus, c.replaced) << "stage " << c.stage;
        // Covers ordinary and bonus enemies alike: a replacement that was spawned but never
        // registered fails here by name.
        for (const Enemy* enemy : enemies)
            EXPECT_TRUE(Listed(level, *enemy))
                << "stage " << c.stage << ": " << enemy->gameObject()->name;
        // Catches the opposite mistake: if replaced enemies were still counted, the total would
        // exceed the enemies found, by 2 on stage 5.
        EXPECT_EQ(level.totalEnemiesCount, int(enemies.size())) << "stage " << c.stage;
    }
}

// With no enemies the total is zero, so progress must not be worked out as a plain division by it.
// The two calls differ in their flag and leave both counters at 1; were both kills counted as
// ordinary, countKillEnemy would be 2.
TEST(LevelEnemies, AKillWithNothingRegisteredCountsAndLeavesTheProgressAtZero) {
    TestWorld world;
    Level* level = GameObject::Create("Level")->AddComponent<Level>();
    level->CountEnemyKill(false);
    level->CountEnemyKill(true);
    EXPECT_EQ(level->countKillEnemy, 1);
    EXPECT_EQ(level->diedBonusEnemiesCount, 1);
    EXPECT_EQ(level->currentLevelProgress, 0) << "no enemy to make progress through";
    EXPECT_EQ(level->ProgressPercent(), 0);
}

}  // namespace
}  // namespace br
