// The game program as a whole: what its exit status, its standard error and its data
// directory show after bad arguments, signals and a data directory it cannot write.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/prefs/Prefs.h"
#include "support/GameProcess.h"

namespace br {
namespace {

namespace fs = std::filesystem;

struct TempDir {
    fs::path path;
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "br-program-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path = pattern;
        fs::permissions(path, fs::perms(0755));  // a test that drops privileges reaches in
    }
    ~TempDir() {
        std::error_code ec;
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path, ec);
    }
};

int CountLines(const fs::path& file, std::string_view text) {
    std::ifstream in(file);
    int count = 0;
    for (std::string line; std::getline(in, line);)
        count += line.find(text) != std::string::npos;
    return count;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& line : lines)
        all += line + "\n";
    return all;
}

TEST(Program, ABadArgumentEndsTheRunWithStatusTwoAndOneLine) {
    GameProcess game({"--headless", "--frames", "2", "--seed", "-1"});
    ASSERT_TRUE(game.started());
    EXPECT_EQ(game.Wait(), 2);
    const auto lines = game.errorLines();
    ASSERT_EQ(lines.size(), 1u) << Joined(lines);
    EXPECT_TRUE(lines[0].starts_with("blob-rescue: --seed: ")) << lines[0];
}

// The built-in player has started a level that nothing has saved yet; the signal must end the
// run normally, with every started level in the save.
TEST(Program, AHangUpSavesAndQuitsAsTerminateAndInterruptDo) {
    for (int signal : {SIGHUP, SIGTERM, SIGINT}) {
        TempDir data;
        GameProcess game({"--headless", "--autoplay", "--seconds", "3000", "--seed", "7",
                          "--data-dir", data.path.string()});
        ASSERT_TRUE(game.started());
        const fs::path analytics = data.path / "analytics.jsonl";
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (CountLines(analytics, "\"level_start\"") == 0 &&
               std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_GT(CountLines(analytics, "\"level_start\""), 0) << Joined(game.errorLines());

        game.Signal(signal);
        EXPECT_EQ(game.Wait(), 0) << strsignal(signal) << "\n" << Joined(game.errorLines());
        Prefs saved(data.path);
        EXPECT_EQ(Prefs::GetInt("TotalLevelsStarted", 0), CountLines(analytics, "\"level_start\""))
            << strsignal(signal);
    }
}

// Tests may run as root, for whom permission bits stop nothing: the read-only directory is then
// read-only to the user the program runs as (nobody).
TEST(Program, ADataDirectoryThatCannotBeWrittenIsReportedWithItsRealCause) {
    TempDir temp;
    std::ofstream(temp.path / "a-file") << "not a directory";
    const fs::path readOnly = temp.path / "read-only";
    fs::create_directories(readOnly);
    fs::permissions(readOnly, fs::perms(0555));
    GameProcess::Options asNobody;
    if (::geteuid() == 0) asNobody = {.user = 65534, .group = 65534};
    struct Case {
        fs::path dataDir;
        GameProcess::Options options;
        const char* cause;
    };
    const Case cases[] = {
        {temp.path / "a-file" / "data", {}, "Not a directory"},
        {readOnly, asNobody, "Permission denied"},
    };
    for (const auto& c : cases) {
        GameProcess game({"--headless", "--frames", "3", "--data-dir", c.dataDir.string()},
                         c.options);
        ASSERT_TRUE(game.started());
        const int status = game.Wait();
        if (status == 126) GTEST_SKIP() << "cannot run the program as another user here";
        EXPECT_EQ(status, 0) << "play goes on in memory";
        const std::string lines = Joined(game.errorLines());
        EXPECT_NE(lines.find(c.dataDir.string()), std::string::npos) << lines;
        EXPECT_NE(lines.find(c.cause), std::string::npos) << lines;
        EXPECT_EQ(lines.find("No such file"), std::string::npos) << lines;
    }
}

}  // namespace
}  // namespace br
