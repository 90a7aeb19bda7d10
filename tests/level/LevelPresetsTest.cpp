// The level's stored presets of creative levels: a stored number that names no preset falls
// back to the first, with a line naming the key, and a good one is used as stored; the stored
// enemy palette recolours the enemies on demand.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/User.h"
#include "enemies/Enemy.h"
#include "level/Level.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Find.h"
#include "platform/util/Log.h"
#include "support/TestWorld.h"

namespace br {

TEST(Level, StoredPresetsThatNameNoPresetFallBackToTheFirst) {
    // The tuning asset holds 2 creative looks, 2 platform palettes and 3 enemy palettes.
    struct Case {
        const char* key;
        int Level::*used;
        int stored, expected;
    };
    const Case cases[] = {
        {"Creative_preset", &Level::presetNum, 1, 1},
        {"Creative_preset", &Level::presetNum, 2, 0},
        {"Creative_preset", &Level::presetNum, -1, 0},
        {"Platform_preset", &Level::platformNum, 1, 1},
        {"Platform_preset", &Level::platformNum, 7, 0},
        {"Enemy_preset", &Level::enemyNum, 2, 2},
        {"Enemy_preset", &Level::enemyNum, 3, 0},
        {"Enemy_preset", &Level::enemyNum, std::numeric_limits<int>::min(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} = {}", c.key, c.stored));
        TestWorld world{{.systems = true}};
        std::vector<std::string> lines;
        const int token = Log::AddListener([&lines](std::string_view l) { lines.emplace_back(l); });
        Prefs::SetInt(c.key, c.stored);
        world.LoadScene("Game");
        world.Step(2);
        Log::RemoveListener(token);
        ASSERT_TRUE(Level::instance);
        EXPECT_EQ(Level::instance->*c.used, c.expected);
        const std::string named = fmt::format("{} = {} names no preset", c.key, c.stored);
        int told = 0;
        for (const std::string& l : lines)
            told += l.find(named) != std::string::npos;
        EXPECT_EQ(told, c.stored == c.expected ? 0 : 1);
    }
}

TEST(Level, ChangeEnemyColorsGivesEveryEnemyTheStoredPalette) {
    TestWorld world{{.systems = true}};
    world.LoadScene("Game");
    world.Step(2);
    ASSERT_TRUE(Level::instance && User::instance && User::instance->settings);
    const auto& palette = User::instance->settings->creativeSettings.creativeEnemySettings.at(2);

    // The enemies took their own colours as they started; a new palette comes in on demand.
    Level::instance->enemyNum = 2;
    Level::instance->ChangeEnemyColors();
    const std::vector<Enemy*> enemies = FindObjectsOfType<Enemy>();
    ASSERT_FALSE(enemies.empty());
    for (const Enemy* enemy : enemies) {
        EXPECT_EQ(enemy->enemyMaterialSettings.particlesColor, palette.particlesColor);
        EXPECT_EQ(enemy->enemyMaterialSettings.particlesSecondColor, palette.particlesSecondColor);
    }
}

}  // namespace br
