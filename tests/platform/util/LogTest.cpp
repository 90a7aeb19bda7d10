#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/util/BoundedFile.h"
#include "platform/util/Log.h"
#include "support/OpenFiles.h"

namespace br {
namespace {

namespace fs = std::filesystem;

std::string Text(const fs::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct LogFile : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("br-log-" + std::to_string(::getpid()));
    fs::path file = dir / "blob-rescue.log";
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
        Log::SetEchoToStderr(false);
    }
    void TearDown() override {
        Log::CloseFile();
        Log::SetEchoToStderr(true);
        fs::remove_all(dir);
    }
};

// Lines of 10 bytes with their newline, a bound of 35: a file holds three lines, a fourth starts
// a fresh file and the full one becomes the previous file, which the next full one replaces.
TEST_F(LogFile, AtItsBoundTheFileMovesAsideAndOnlyOnePreviousFileIsKept) {
    std::ofstream(file) << "earlier\n";  // what a run before this one left
    Log::OpenFile(file, 35);
    for (int n = 1; n <= 7; ++n)
        Log::Line("line {:04}", n);
    Log::CloseFile();
    EXPECT_EQ(Text(file), "line 0006\nline 0007\n");
    EXPECT_EQ(Text(BoundedFile::PreviousFile(file)), "line 0003\nline 0004\nline 0005\n");
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir))
        ++files;
    EXPECT_EQ(files, 2) << "the log and one previous file";

    // A file already past the bound (an older game's log) moves aside at the first line.
    std::ofstream(file, std::ios::trunc) << std::string(100, 'x') << "\n";
    Log::OpenFile(file, 35);
    Log::Line("line 0008");
    EXPECT_EQ(Text(file), "line 0008\n");
    EXPECT_EQ(Text(BoundedFile::PreviousFile(file)).size(), 101u);
}

// The browser's xdg-open, and any other program the game starts, must not inherit the log.
TEST_F(LogFile, IsClosedOnExec) {
    Log::OpenFile(file);
    Log::Line("a line");
    const auto open = DescriptorsOpenOn(file);
    ASSERT_FALSE(open.empty()) << "the log stays open while the game runs";
    for (int fd : open)
        EXPECT_TRUE(::fcntl(fd, F_GETFD) & FD_CLOEXEC) << "descriptor " << fd;
}

TEST_F(LogFile, AFileThatCannotBeOpenedIsReportedWithItsCause) {
    std::vector<std::string> lines;
    const int token = Log::AddListener([&](std::string_view line) { lines.emplace_back(line); });
    Log::OpenFile(dir / "missing" / "blob-rescue.log");
    Log::RemoveListener(token);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("No such file or directory"), std::string::npos) << lines[0];
}

}  // namespace
}  // namespace br
