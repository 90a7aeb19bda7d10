// These tests build as the shipped game does, where a broken assertion only logs and the caller
// goes on: they show that what cannot go on still ends the program there, with one clear line.
#ifndef BR_ASSERTS_LOG_ONLY
#define BR_ASSERTS_LOG_ONLY
#endif

#include "platform/util/Assert.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/object/Ref.h"
#include "platform/util/Log.h"
#include "platform/util/Result.h"

namespace br {
namespace {

using ::testing::HasSubstr;

struct Score {
    int points = 0;
};

// An interface no object implements here, so a Ref to it stays empty.
struct ITarget {
    // Lets an implementation be destroyed correctly through a pointer to this interface.
    virtual ~ITarget() = default;
    virtual int hits() const = 0;
};

TEST(AssertDeathTest, AnAssertionOnlyLogsWhereARequirementEndsTheProgram) {
    const int sum = 1 + 1;
    std::vector<std::string> lines;
    const int token = Log::AddListener([&](std::string_view line) { lines.emplace_back(line); });
    // The macro returns whether the condition held, so a caller can carry on or back out after the
    // warning.
    const bool held = BR_ASSERT(sum == 3, "the sum is three");
    // The listener holds a reference to `lines`, so it is removed before the ASSERT below, which
    // can leave the test early.
    Log::RemoveListener(token);
    EXPECT_FALSE(held);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0], HasSubstr("Warning: assertion failed: the sum is three (sum == 3)"));

    // EXPECT_DEATH runs the statement in a child process and matches its error output against a
    // regular expression, hence the escaped brackets.
    EXPECT_DEATH(BR_REQUIRE(sum == 3, "the sum is three"),
                 "Fatal: cannot go on: the sum is three \\(sum == 3\\) at .*AssertTest.cpp:[0-9]+");
}

TEST(AssertDeathTest, AMisusedResultEndsTheProgramNamingTheError) {
    Result<Score> failed = Error{"prefs.db: disk full"};
    EXPECT_DEATH((void)failed.value(),
                 "Fatal: value\\(\\) of a failed Result: prefs.db: disk full");
    // The arrow goes through the same check as value(), so it reports the stored error too.
    EXPECT_DEATH((void)failed->points,
                 "Fatal: value\\(\\) of a failed Result: prefs.db: disk full");
    const Result<Score> fine = Score{3};
    // The check works both ways: asking a success for its error also ends the program.
    EXPECT_DEATH((void)fine.error(), "Fatal: cannot go on: error\\(\\) of a successful Result");
    EXPECT_EQ(fine.value().points, 3);
}

TEST(AssertDeathTest, AnEmptyRefEndsTheProgramWhereItIsUsed) {
    const Ref<ITarget> none;
    // The program ends in the arrow or the star, before hits() could be called on nothing.
    EXPECT_DEATH((void)none->hits(), "Fatal: cannot go on: use of an empty or dead Ref");
    EXPECT_DEATH((void)(*none).hits(), "Fatal: cannot go on: use of an empty or dead Ref");
}

TEST(AssertDeathTest, AFatalLineIsTheLastLineOfTheLogFile) {
    // The process id keeps test runs going on at the same time out of each other's file.
    const std::filesystem::path file =
        std::filesystem::path(::testing::TempDir()) / fmt::format("br-fatal-{}.log", getpid());
    // The log adds to an existing file, so leftovers would spoil the exact comparison below.
    std::filesystem::remove(file);
    Log::OpenFile(file);
    Log::Line("before the end");
    // The child process writes the fatal line to the log opened above, and it must reach the file
    // before that process dies.
    EXPECT_DEATH(Log::Fatal("the {} is gone", "engine"), "Fatal: the engine is gone");
    Log::CloseFile();
    std::ifstream in(file);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(text, "before the end\nFatal: the engine is gone\n");
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace br
