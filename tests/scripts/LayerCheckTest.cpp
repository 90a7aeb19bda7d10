// The layer check (scripts/check-layers) run on a small source tree planted in a fresh folder:
// the clean tree passes, and each fault planted in it fails with one line naming the file, the
// line and the edge.

#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace br {
namespace {

namespace fs = std::filesystem;

struct Plant {
    const char* file;
    const char* text;  // appended to the file, which is made when missing
};

struct Outcome {
    int status = -1;
    std::vector<std::string> lines;
};

const char* const kReadme =
    "# Game\n"
    "\n"
    "## How the code is laid out\n"
    "\n"
    "```layers\n"
    "ui -> core\n"
    "```\n"
    "\n"
    "## Next\n";

class LayerCheck : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "br-layers-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    void TearDown() override { fs::remove_all(root_); }

    // The engine, two game folders and a list that allows the one edge between them.
    void PlantCleanTree(const char* readme = kReadme) {
        fs::remove_all(root_ / "src");
        Write({"README.md", readme}, std::ios::trunc);
        Write({"src/platform/object/Object.h", "#pragma once\n#include <string>\n"});
        Write({"src/core/User.h", "#pragma once\n#include \"platform/object/Object.h\"\n"});
        Write({"src/ui/Screen.h", "#pragma once\n"});
        Write({"src/ui/Screen.cpp", "#include \"ui/Screen.h\"\n#include \"core/User.h\"\n"});
    }

    void Write(const Plant& plant, std::ios::openmode mode = std::ios::app) {
        fs::create_directories((root_ / plant.file).parent_path());
        std::ofstream(root_ / plant.file, mode) << plant.text;
    }

    Outcome Run(const std::string& option = "") {
        // The check sits in the source tree's scripts/, beside the assets folder.
        const fs::path script = fs::path(BR_SOURCE_ASSETS).parent_path() / "scripts/check-layers";
        const std::string command =
            "'" + script.string() + "' " + option + " '" + root_.string() + "' 2>&1";
        Outcome outcome;
        FILE* out = ::popen(command.c_str(), "r");
        if (!out) return outcome;
        char buffer[1024];
        while (::fgets(buffer, sizeof buffer, out)) {
            std::string line = buffer;
            if (!line.empty() && line.back() == '\n') line.pop_back();
            outcome.lines.push_back(line);
        }
        const int status = ::pclose(out);
        outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return outcome;
    }

    fs::path root_;
};

TEST_F(LayerCheck, PassesTheCleanTreeAndNamesEachPlantedEdge) {
    struct Case {
        const char* what;
        std::vector<Plant> plants;
        int status;
        std::vector<std::string> lines;
    };
    const std::string offList =
        ": not on the list of game-folder edges in README.md "
        "(\"How the code is laid out\")";
    const std::string engine = ": the engine layer includes nothing of the game";
    const Case cases[] = {
        {"the clean tree", {}, 0, {}},
        {"game code included into the engine",
         {{"src/platform/object/Object.h", "#include \"core/User.h\"\n"}},
         1,
         {"src/platform/object/Object.h:3: platform -> core" + engine}},
        // A path from beside the file, or in angle brackets, reaches the same headers.
        {"the same by a relative path and in angle brackets",
         {{"src/platform/object/Object.h",
           "#include \"../../core/User.h\"\n#include <ui/Screen.h>\n"}},
         1,
         {"src/platform/object/Object.h:3: platform -> core" + engine,
          "src/platform/object/Object.h:4: platform -> ui" + engine}},
        {"a game-folder edge outside the list",
         {{"src/core/User.h", "#include \"ui/Screen.h\"\n"}},
         1,
         {"src/core/User.h:3: core -> ui" + offList}},
        // Every folder of src/ but the engine is a game folder, a new one too.
        {"a new game folder's edge",
         {{"src/traps/Trap.cpp", "#include \"core/User.h\"\n"}},
         1,
         {"src/traps/Trap.cpp:1: traps -> core" + offList}},
        {"a commented-out include and a third-party header in quotes",
         {{"src/platform/object/Object.h",
           "// #include \"core/User.h\"\n#include \"stb_image.h\"\n"}},
         0,
         {}},
    };
    for (const Case& c : cases) {
        PlantCleanTree();
        for (const Plant& plant : c.plants)
            Write(plant);
        const Outcome outcome = Run();
        EXPECT_EQ(outcome.status, c.status) << c.what;
        EXPECT_EQ(outcome.lines, c.lines) << c.what;
    }
}

TEST_F(LayerCheck, AListedEdgeNoIncludeUsesFailsAsStale) {
    PlantCleanTree();
    Write({"src/ui/Screen.cpp", "#include \"ui/Screen.h\"\n"}, std::ios::trunc);
    const Outcome outcome = Run();
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.lines, std::vector<std::string>{"README.md:6: ui -> core: listed, but no "
                                                      "include uses it any more; remove it from "
                                                      "the list"});
}

TEST_F(LayerCheck, RefusesAListItCannotRead) {
    struct Case {
        const char* readme;
        std::string line;
    };
    const Case cases[] = {
        {"# Game\n\n## How the code is laid out\n\nno list\n\n## Next\n```layers\nui -> "
         "core\n```\n",
         "check-layers: README.md: no ```layers block in the section \"How the code is laid out\""},
        {"## How the code is laid out\n```layers\nui core\n```\n",
         "check-layers: README.md:3: not a `from -> to ...` line: ui core"},
        {"## How the code is laid out\n```layers\nui -> core\nui -> core\n```\n",
         "check-layers: README.md:4: ui -> core: listed twice"},
        // Edges into the engine are always allowed and edges out of it never.
        {"## How the code is laid out\n```layers\nui -> platform\n```\n",
         "check-layers: README.md:3: ui -> platform: not an edge between two game folders; "
         "remove it"},
    };
    for (const Case& c : cases) {
        PlantCleanTree(c.readme);
        const Outcome outcome = Run();
        EXPECT_EQ(outcome.status, 2) << c.readme;
        EXPECT_EQ(outcome.lines, std::vector<std::string>{c.line}) << c.readme;
    }
}

TEST_F(LayerCheck, PrintWritesTheEdgesInUseInTheListsFormat) {
    PlantCleanTree();
    Write({"src/core/User.h", "#include \"ui/Screen.h\"\n"});
    Write({"src/ads/Ads.cpp", "#include \"core/User.h\"\n#include \"ui/Screen.h\"\n"});
    const Outcome outcome = Run("--print");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.lines,
              (std::vector<std::string>{"ads -> core ui", "core -> ui", "ui -> core"}));
}

}  // namespace
}  // namespace br
