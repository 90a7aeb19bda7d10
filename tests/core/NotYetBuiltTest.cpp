// Pieces of the game still to come: each is reached from the game scene through its real
// reference, and each unbuilt method says so in the log once per run, however often it is
// called.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/NotYetBuilt.h"
#include "core/User.h"
#include "platform/util/Log.h"
#include "progression/BoostersManager.h"
#include "progression/UIExposedGift.h"
#include "progression/UIFinish.h"
#include "progression/UISkinProgress.h"
#include "progression/UpgradesUI.h"
#include "support/GameProcess.h"
#include "support/Playthrough.h"
#include "support/TestWorld.h"
#include "ui/UICounterManager.h"
#include "ui/UIManager.h"
#include "ui/UIPopups.h"
#include "ui/UITutorial.h"

namespace br {
namespace {

namespace fs = std::filesystem;

// Listeners match on this ending and count by the whole line, so a seam's name plus this text must
// equal the logged line exactly.
constexpr std::string_view kNotBuilt = ": not built yet";

// How often each "…: not built yet" line was written while it lives.
struct NotBuiltLines {
    // Declared before token, so the map exists by the time the listener can be called.
    std::map<std::string, int> counts;
    int token = Log::AddListener([this](std::string_view line) {
        if (line.ends_with(kNotBuilt)) ++counts[std::string(line)];
    });
    // The listener captured this, so it must be gone before the object is.
    ~NotBuiltLines() { Log::RemoveListener(token); }
};

struct Seam {
    // The name as logged, without the ending.
    std::string line;
    std::function<void(UIManager&, User&)> call;
};

TEST(NotYetBuilt, EachSeamOfTheGameSceneLogsOnceHoweverOftenItIsCalled) {
    // GetUpgrade also has a result to check: until it is built it returns null.
    const std::vector<Seam> seams = {
        {"UpgradesUI.Initialize", [](UIManager& ui, User&) { ui.upgrades->Initialize(); }},
        {"UpgradesUI.GetUpgrade",
         [](UIManager& ui, User&) { EXPECT_EQ(ui.upgrades->GetUpgrade("Attack_speed"), nullptr); }},
        {"UICounterManager.InitializeTimer",
         [](UIManager& ui, User&) { ui.counterManager->InitializeTimer(); }},
        {"UITutorial.ShowTutorInfo", [](UIManager& ui, User&) { ui.tutorial->ShowTutorInfo(); }},
        {"UITutorial.InfinityCursor", [](UIManager& ui, User&) { ui.tutorial->InfinityCursor(); }},
        {"UITutorial.HideAll", [](UIManager& ui, User&) { ui.tutorial->HideAll(); }},
        {"BoostersManager.PreloadBoostersTimers",
         [](UIManager&, User& user) { user.boostersManager->PreloadBoostersTimers(); }},
        {"BoostersManager.Initialize",
         [](UIManager&, User& user) { user.boostersManager->Initialize(); }},
    };

    TestWorld world{{.systems = true}};
    world.LoadScene("Game");
    world.Step(2);
    ASSERT_TRUE(UIManager::instance && User::instance);
    UIManager& ui = *UIManager::instance;
    User& user = *User::instance;
    // The calls below go straight through these references, so a missing one has to end the test
    // here.
    ASSERT_TRUE(ui.shop && ui.upgrades && ui.counterManager && ui.tutorial && ui.popupsModule &&
                ui.debugModule && user.boostersManager && ui.finishModule &&
                ui.finishModule->skinProgress && ui.finishModule->skinScreen)
        << "the game scene reaches every piece still to come through its reference";

    // Loading the scene may already have called some seams, and a name in this set is not logged
    // again. Clearing it lets the first round write every line.
    NotYetBuilt::logged.clear();
    NotBuiltLines log;
    // Five rounds over eight seams make 40 calls, which may leave 8 lines.
    for (int round = 0; round < 5; ++round)
        for (const Seam& seam : seams)
            seam.call(ui, user);
    // Indexing adds a missing line with count 0, so a silent seam fails here, while an unexpected
    // extra line shows in the size below.
    for (const Seam& seam : seams)
        EXPECT_EQ(log.counts[seam.line + std::string(kNotBuilt)], 1) << seam.line;
    EXPECT_EQ(log.counts.size(), seams.size());

    // A new run (a reset, as before each test) hears from a piece again.
    NotYetBuilt::logged.clear();
    // The listener's counts were not cleared, so the second line brings the total to 2.
    ui.tutorial->HideAll();
    EXPECT_EQ(log.counts["UITutorial.HideAll: not built yet"], 2);
}

TEST(NotYetBuilt, AShortRunOfThreeLevelsNamesEachPieceStillToComeOnce) {
    // mkdtemp replaces the X characters in place, so pattern holds the real path only after the
    // call.
    std::string pattern = (fs::temp_directory_path() / "br-seams-XXXXXX").string();
    ASSERT_TRUE(::mkdtemp(pattern.data()));
    const fs::path data = pattern;
    std::map<std::string, int> counts;
    {
        // The game runs as a separate process with its own set of logged names. Its lines are read
        // after Wait returns, when the run is complete, and the block ends the process object
        // before its data directory is removed.
        GameProcess game({"--headless", "--autoplay", "--levels", "3", "--seed", "1", "--data-dir",
                          data.string()});
        ASSERT_TRUE(game.started());
        ASSERT_EQ(game.Wait(), 0);
        for (const std::string& line : game.errorLines())
            if (line.ends_with(kNotBuilt)) ++counts[line];
    }
    fs::remove_all(data);

    // Three scene loads start up the game manager, the upgrades and the tutorial three times.
    for (const char* seam : {"UpgradesUI.Initialize", "BoostersManager.Initialize",
                             "UICounterManager.InitializeTimer", "UITutorial.InfinityCursor"})
        EXPECT_TRUE(counts.contains(seam + std::string(kNotBuilt))) << seam;
    // This covers whatever unbuilt pieces the run reached, not just the four named above; a count
    // of 3 would mean that a scene load had made the piece speak again.
    for (const auto& [line, count] : counts)
        EXPECT_EQ(count, 1) << line;
}

}  // namespace
}  // namespace br
