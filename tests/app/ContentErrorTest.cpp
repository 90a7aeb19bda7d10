// Broken content under --assets, as a player who edits or half-copies the game's files meets
// it: the program names the file and the place in it on one line and exits with status 2. It
// neither waits on the loading screen for ever nor plays an empty level.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/GameProcess.h"

namespace br {
namespace {

namespace fs = std::filesystem;

struct GameRun {
    int status = -1;
    std::string errors;
};

// The game, headless, with the built-in player on the content in `assets`; game seconds are
// capped so that a run that would hang ends and fails the test instead.
GameRun PlayOn(const fs::path& assets, const fs::path& dataDir) {
    GameProcess game({"--headless", "--autoplay", "--levels", "2", "--seed", "1", "--seconds", "30",
                      "--data-dir", dataDir.string(), "--assets", assets.string()});
    GameRun run;
    run.status = game.Wait();
    for (const std::string& line : game.errorLines())
        run.errors += line + "\n";
    return run;
}

// Takes `field` out of every component of type `type` in a content file.
void DropField(const fs::path& file, const std::string& type, const std::string& field) {
    nlohmann::json doc;
    std::ifstream(file) >> doc;
    std::function<void(nlohmann::json&)> walk = [&](nlohmann::json& j) {
        if (j.is_object() && j.value("type", "") == type && j.contains("fields"))
            j["fields"].erase(field);
        if (j.is_structured())
            for (auto& child : j)
                walk(child);
    };
    walk(doc);
    std::ofstream(file) << doc.dump(1);
}

void Truncate(const fs::path& file) {
    const auto size = fs::file_size(file);
    fs::resize_file(file, size / 2);
}

struct Breakage {
    const char* what;
    std::function<void(const fs::path& assets)> breakIt;
    const char* line;  // what the reason on standard error says
};

TEST(ContentErrors, BrokenContentEndsTheRunWithItsFileAndPlace) {
    const Breakage cases[] = {
        {"a truncated game scene", [](const fs::path& a) { Truncate(a / "scenes/Game.json"); },
         "blob-rescue: assets/scenes/Game.json: /: valid JSON"},
        {"a missing stage template",
         [](const fs::path& a) { fs::remove(a / "Resources/Stages/Classic/Stage 7.json"); },
         "assets/prefabs/StageManager.json: /prefab/components/0/fields/stagesPacks/0/stageData/"
         "6/path: the path of a stage template"},
        {"a broken stage template, the first one played",
         [](const fs::path& a) { Truncate(a / "Resources/Stages/Classic/Stage 1.json"); },
         "blob-rescue: assets/Resources/Stages/Classic/Stage 1.json: /: valid JSON"},
        // Without its finish screen the game could never show a win.
        {"a game scene without its finish screen",
         [](const fs::path& a) { DropField(a / "scenes/Game.json", "UIManager", "finishModule"); },
         "blob-rescue: assets/scenes/Game.json: /objects/7/components/2/fields/finishModule: a "
         "reference to an object of this file (the field is required)"},
    };
    const fs::path root = fs::temp_directory_path() / ("br-content-" + std::to_string(getpid()));
    for (const Breakage& c : cases) {
        fs::remove_all(root);
        fs::create_directories(root / "data");
        fs::copy(BR_SOURCE_ASSETS, root / "assets", fs::copy_options::recursive);
        c.breakIt(root / "assets");
        const GameRun run = PlayOn(root / "assets", root / "data");
        EXPECT_EQ(run.status, 2) << c.what << "\n" << run.errors;
        EXPECT_NE(run.errors.find(c.line), std::string::npos) << c.what << "\n" << run.errors;
    }
    fs::remove_all(root);
}

}  // namespace
}  // namespace br
