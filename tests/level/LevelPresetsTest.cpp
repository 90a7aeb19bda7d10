// The level's stored presets of creative levels: a stored number that names no preset falls
// back to the first, with a line naming the key, and a good one is used as stored.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "level/Level.h"
#include "platform/prefs/Prefs.h"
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

}  // namespace br
