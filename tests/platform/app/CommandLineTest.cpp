#include <gtest/gtest.h>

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
        ASSERT_FALSE(cl.ok()) << c.args[0];
        EXPECT_NE(cl.error().find(c.reason), std::string::npos) << cl.error();
        EXPECT_EQ(cl.error().find('\n'), std::string::npos) << cl.error();
    }
}

TEST(CommandLine, HelpAndVersionPrintInsteadOfRunning) {
    EXPECT_NE(CommandLine::Parse({"--help"})->printAndExit->find("--seed"), std::string::npos);
    EXPECT_EQ(*CommandLine::Parse({"--version"})->printAndExit,
              std::string("blob-rescue ") + BR_VERSION + "\n");
}

}  // namespace
}  // namespace br
