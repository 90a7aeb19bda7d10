/*
 * Checks how a list of argument strings becomes either a set of run options or a refusal with a
 * one-line reason. Nothing is run: each test hands its strings straight to CommandLine::Parse,
 * looks at ok(), and then reads either the options or error(). The refusal tests are tables of
 * rows looped over with the same checks, so a new bad argument usually needs just a new row.
 * Reasons are matched as substrings, which leaves the rest of the wording free to change.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/app/CommandLine.h"

namespace br {
namespace {

TEST(CommandLine, GoodArgumentsAreRead) {
    auto cl = CommandLine::Parse(
        {"--headless", "--seed", "42", "--frames", "120", "--data-dir", "/tmp/x", "--verbose"});
    ASSERT_TRUE(cl.ok()) << cl.error();
    EXPECT_TRUE(cl->headless);
    EXPECT_EQ(cl->seed, 42u);
    EXPECT_EQ(cl->frames, 120);
    // An option that was not given keeps its default. Here -1 cannot be mistaken for a request,
    // since --seconds accepts only values above 0.
    EXPECT_EQ(cl->seconds, -1);
    EXPECT_EQ(cl->dataDir, "/tmp/x");
    EXPECT_TRUE(cl->verbose);
    EXPECT_FALSE(CommandLine::Parse({})->seed) << "no seed given, none chosen here";
}

TEST(CommandLine, BadArgumentsAreRefusedWithTheirReason) {
    struct Case {
        std::vector<std::string> args;
        const char* reason;
    };
    // The fourth row pairs two values that are each valid alone, so it is their combination that
    // is refused. The last row ends the list where a value is due.
    const Case cases[] = {
        {{"--frames", "x"}, "--frames"},
        {{"--frames", "0"}, "--frames: a number of frames above 0"},
        {{"--seconds", "-2"}, "--seconds: a number of seconds above 0"},
        {{"--frames", "3", "--seconds", "1"}, "excludes"},
        {{"--seed", "abc"}, "--seed"},
        {{"--colour"}, "--colour"},
        {{"--data-dir"}, "--data-dir"},
    };
    for (const auto& c : cases) {
        auto cl = CommandLine::Parse(c.args);
        // The assertion leaves the test at the first accepted row, so error() below is read only
        // from a refusal.
        ASSERT_FALSE(cl.ok()) << c.args[0];
        EXPECT_NE(cl.error().find(c.reason), std::string::npos) << cl.error();
        EXPECT_EQ(cl.error().find('\n'), std::string::npos) << cl.error();
    }
}

TEST(CommandLine, AutoplayAdsAndAnalyticsOptions) {
    struct Case {
        std::vector<std::string> args;
        const char* reason;  // null: accepted
    };
    const Case cases[] = {
        {{"--autoplay"}, nullptr},
        {{"--autoplay", "--levels", "3"}, nullptr},
        {{"--autoplay", "--levels", "1", "--ads", "no-fill"}, nullptr},
        {{"--ads", "fill,delay=2,fill=0.5,seconds=3"}, nullptr},
        {{"--analytics-log", "/tmp/a.jsonl"}, nullptr},
        {{"--levels", "3"}, "--autoplay"},  // levels without the player
        {{"--autoplay", "--levels", "0"}, "--levels: a number of levels, 1 or more"},
        {{"--autoplay", "--levels", "-4"}, "--levels"},
        {{"--autoplay", "--levels", "many"}, "--levels"},
        {{"--ads", "sometimes"}, "--ads: "},
        {{"--ads", "fill,delay=soon"}, "--ads: "},
        {{"--ads", ""}, "--ads: "},
        {{"--ads"}, "--ads"},
        {{"--analytics-log", ""}, "--analytics-log: a file name"},
        {{"--analytics-log"}, "--analytics-log"},
    };
    for (const auto& c : cases) {
        std::string joined;
        for (const auto& a : c.args)
            joined += a + " ";
        auto cl = CommandLine::Parse(c.args);
        // A null reason must be dealt with before the find() below, which may not be given a null
        // pointer.
        if (!c.reason) {
            EXPECT_TRUE(cl.ok()) << joined << ": " << cl.error();
            continue;
        }
        ASSERT_FALSE(cl.ok()) << joined;
        EXPECT_NE(cl.error().find(c.reason), std::string::npos) << joined << ": " << cl.error();
        EXPECT_EQ(cl.error().find('\n'), std::string::npos) << cl.error();
    }
    auto cl = CommandLine::Parse(
        {"--autoplay", "--levels", "20", "--ads", "no-fill", "--analytics-log", "/tmp/a.jsonl"});
    ASSERT_TRUE(cl.ok()) << cl.error();
    EXPECT_TRUE(cl->autoplay);
    EXPECT_EQ(cl->levels, 20);
    ASSERT_TRUE(cl->ads);
    EXPECT_EQ(cl->ads->fillRate, 0);
    EXPECT_EQ(cl->analyticsLogFile, "/tmp/a.jsonl");
    auto plain = CommandLine::Parse({});
    EXPECT_FALSE(plain->autoplay);
    // Zero means that no count was given; it cannot come from the command line, where --levels 0
    // is refused.
    EXPECT_EQ(plain->levels, 0);
    EXPECT_FALSE(plain->ads) << "no --ads: the deployment's policy applies";
}

// Each of these once ran a game other than the one asked for: a run without end, a seed other
// than the one given, the player's real save, an empty script.
TEST(CommandLine, ValuesThatWouldRunAnotherGameAreRefused) {
    // A directory that really exists: --input must refuse it as a script, while --data-dir at the
    // end of the test must take the same path.
    const std::string dir = std::filesystem::temp_directory_path().string();
    struct Case {
        std::vector<std::string> args;
        // A string that owns its text, because one row builds its reason from dir and a bare
        // pointer would outlive that temporary.
        std::string reason;
    };
    // Several rows sit just past a limit: 18446744073709551616 is 2^64, one more than a 64-bit
    // seed can hold, and 1e309 exceeds the largest double, about 1.8e308. The --levels row brings
    // --autoplay along so that the number is what gets refused, not the missing player.
    const Case cases[] = {
        {{"--screenshot", "a.png", "--at", "nan"}, "--at: a time in seconds, 0 or later"},
        {{"--screenshot", "a.png", "--at", "1e309"}, "--at: "},
        {{"--seed", "-1"}, "--seed: a whole number (at most 18446744073709551615)"},
        {{"--seed", "99999999999999999999"}, "--seed: a whole number"},
        {{"--seed", "18446744073709551616"}, "--seed: a whole number"},
        {{"--seed", "0x10"}, "--seed: a whole number"},
        {{"--frames", "99999999999999999999"}, "--frames: a number of frames above 0"},
        {{"--frames", "-1"}, "--frames: a number of frames above 0"},
        {{"--seconds", "1e309"}, "--seconds: a number of seconds above 0, short of infinity"},
        {{"--seconds", "inf"}, "--seconds: "},
        {{"--seconds", "nan"}, "--seconds: "},
        {{"--autoplay", "--levels", "99999999999999999999"}, "--levels: a number of levels"},
        {{"--data-dir", ""}, "--data-dir: a directory name"},
        {{"--input", ""}, "--input: a file name"},
        {{"--input", dir}, "--input: " + dir + " is a directory, not a script file"},
        {{"--screenshot", ""}, "--screenshot: a file name"},
        {{"--frames", "1\n2"}, "--frames: "},
        {{"--colo\nur"}, "--colo ur"},  // the reason stays on its one line
    };
    for (const auto& c : cases) {
        std::string joined;
        // The quotes make an empty argument visible in a failure message.
        for (const auto& a : c.args)
            joined += "'" + a + "' ";
        auto cl = CommandLine::Parse(c.args);
        // Unlike an ASSERT, this records the failure and moves on, so one accepted row does not
        // hide the rows after it.
        if (cl.ok()) {
            ADD_FAILURE() << joined << "accepted";
            continue;
        }
        EXPECT_NE(cl.error().find(c.reason), std::string::npos) << joined << ": " << cl.error();
        EXPECT_EQ(cl.error().find('\n'), std::string::npos) << cl.error();
    }
    // The largest values that are numbers are what they say.
    auto largest = CommandLine::Parse(
        {"--seed", "18446744073709551615", "--frames", "9223372036854775807", "--data-dir", dir});
    ASSERT_TRUE(largest.ok()) << largest.error();
    // This is 2^64 - 1. Parsing it by way of a double would round it up to 2^64, so the exact
    // match shows that no digits are lost; the frame count, 2^63 - 1, tests the same for a signed
    // value.
    EXPECT_EQ(largest->seed, 18446744073709551615u);
    EXPECT_EQ(largest->frames, 9223372036854775807);
    EXPECT_EQ(largest->dataDir, dir);
}

TEST(CommandLine, HelpAndVersionPrintInsteadOfRunning) {
    // The help text is only searched for one option, so it can be reworded freely, whereas the
    // version output is compared whole, including its closing newline.
    EXPECT_NE(CommandLine::Parse({"--help"})->printAndExit->find("--seed"), std::string::npos);
    EXPECT_EQ(*CommandLine::Parse({"--version"})->printAndExit,
              std::string("blob-rescue ") + BR_VERSION + "\n");
}

}  // namespace
}  // namespace br
