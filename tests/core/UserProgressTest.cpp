// Saved progress: a won level and its coins outlive a kill of the game at any moment after the
// win, and the stored counters stop at the top of their range instead of wrapping.

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/User.h"
#include "platform/prefs/Prefs.h"
#include "support/KilledGame.h"
#include "support/TestWorld.h"

namespace br {

namespace {

// A data directory of the test's own, gone afterwards.
struct DataDir {
    std::filesystem::path path;
    explicit DataDir(const std::string& name)
        : path(std::filesystem::temp_directory_path() / fmt::format("br-{}-{}", name, getpid())) {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~DataDir() { std::filesystem::remove_all(path); }
};

struct Saved {
    int stage, moneys;
};

// What the next start of the game would read from `dir`.
Saved ReadSaved(const std::filesystem::path& dir) {
    TestWorld world{{.dataDir = dir}};
    return {Prefs::GetInt("Stage", -1), Prefs::GetInt("moneys", -1)};
}

// The built-in player on the first level, the same run every time.
std::vector<std::string> FirstLevelRun(const std::filesystem::path& dir) {
    return {"--headless", "--autoplay", "--seed", "1",          "--ads",     "fill",
            "--verbose",  "--seconds",  "120",    "--data-dir", dir.string()};
}

bool Holds(std::string_view line, std::string_view part) {
    return line.find(part) != std::string_view::npos;
}

// Picks the first line holding `moment` once the level has been reported won and, when
// `after` is given, once a line holding it has been printed since.
std::function<bool(std::string_view)> AfterTheWin(std::string moment, std::string after = "") {
    auto won = std::make_shared<bool>(false);
    auto passed = std::make_shared<bool>(after.empty());
    return [=](std::string_view line) {
        if (!*won) {
            *won = Holds(line, "Event Sended: Level Finish") && Holds(line, "result: win");
            return false;
        }
        if (!*passed) {
            *passed = Holds(line, after);
            return false;
        }
        return Holds(line, moment);
    };
}

}  // namespace

TEST(SavedProgress, AKillAfterTheWinKeepsTheStageAndItsCoins) {
    // What the level leaves saved when the game goes on to the next one.
    DataDir reference("won-level");
    std::vector<std::string> played = FirstLevelRun(reference.path);
    played.insert(played.end(), {"--levels", "1"});
    const KilledGame whole = RunGameUntilLine(played, [](std::string_view) { return false; });
    ASSERT_EQ(whole.ending, "it ended with exit status 0");
    const Saved won = ReadSaved(reference.path);
    ASSERT_EQ(won.stage, 1);
    ASSERT_GT(won.moneys, 150) << "the first level pays for its kills";

    struct Moment {
        const char* what;
        std::function<bool(std::string_view)> stopAt;
    };
    const Moment moments[] = {
        {"under the ad that opens the finish screen, as its close button is pressed",
         AfterTheWin("ads: interstitial closed")},
        {"as the built-in player sees the win screen, before the coins are counted",
         AfterTheWin("  win  ")},
        {"as the player presses continue, the coins counted",
         AfterTheWin("haptics: medium impact", "money")},
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.what);
        DataDir dir("killed-on-finish");
        const KilledGame run = RunGameUntilLine(FirstLevelRun(dir.path), m.stopAt);
        ASSERT_TRUE(run.killed) << run.ending;
        const Saved kept = ReadSaved(dir.path);
        EXPECT_EQ(kept.stage, won.stage);
        EXPECT_EQ(kept.moneys, won.moneys);
    }
}

TEST(SavedProgress, CountersStopAtTheTopOfTheirRange) {
    constexpr int kTop = std::numeric_limits<int>::max();
    struct Case {
        const char* key;
        int User::*counter;
        int before, after;
    };
    const Case cases[] = {
        {"Stage", &User::temporalStage, kTop - 1, kTop},
        {"Stage", &User::temporalStage, kTop, kTop},
        {"TotalLevelsStarted", &User::totalLevelsStarted, kTop - 1, kTop},
        {"TotalLevelsStarted", &User::totalLevelsStarted, kTop, kTop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} at {}", c.key, c.before));
        TestWorld world{{.systems = true}};
        world.LoadScene("Game");
        world.Step(2);
        User& user = *User::instance;
        user.*c.counter = c.before;
        user.RunGame();
        user.Finish(false);
        EXPECT_EQ(user.*c.counter, c.after);
        EXPECT_EQ(Prefs::GetInt(c.key, 0), c.after) << "as the win saved it";

        // The next start reads the counter back as it was saved.
        world.LoadScene("Game");
        world.Step(2);
        ASSERT_TRUE(User::instance);
        const int loaded = c.counter == &User::temporalStage ? User::instance->currentStage
                                                             : User::instance->*c.counter;
        EXPECT_EQ(loaded, c.after);
    }
}

// The stamp of the last quit reaches the disk with the save it goes with: the engine's
// shutdown is the quit of a player.
TEST(SavedProgress, AQuitStoresItsTimestamp) {
    DataDir dir("stamp");
    {
        TestWorld world{{.systems = true, .dataDir = dir.path}};
        world.LoadScene("Game");
        world.Step(2);
        ASSERT_TRUE(User::instance);
    }
    TestWorld next{{.dataDir = dir.path}};
    EXPECT_NE(Prefs::GetString("previous_time", ""), "");
}

}  // namespace br
