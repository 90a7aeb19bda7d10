/*
 * Checks how analytics events become JSON lines, when those lines reach the disk, and what happens
 * when they can't. The tests that touch the disk take a directory from FreshDir, let an
 * AnalyticsService live in an inner scope, and read the file back with Lines once the service has
 * flushed or ended. The inner scopes matter: the destructor is what writes the remaining lines and
 * closes the file, so the checks after a closing brace are checks on the destructor.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/services/AnalyticsService.h"
#include "platform/util/Log.h"
#include "support/OpenFiles.h"
#include "support/TestWorld.h"

namespace br {
namespace {

std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The process id keeps parallel runs apart, and leftovers of an earlier process with the same id
// are removed. The directory is not created here, so the service has to make its own parents.
std::filesystem::path FreshDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() /
               ("br-analytics-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    return dir;
}

TEST(AnalyticsService, AnEventIsOneJsonObjectWithItsParametersInOrder) {
    const AnalyticsService::Record record{"level_finish",
                                          {{"level_number", 3},
                                           {"level_name", std::string("stage_3")},
                                           {"level_random", false},
                                           {"result", std::string("win")},
                                           {"price", 0.1f},
                                           {"missing", std::monostate{}},
                                           {"quote", std::string("a \"b\"")}}};
    // The price pins float formatting: 0.1f widened to double would print as 0.10000000149011612,
    // not 0.1. An empty variant becomes null instead of being dropped, and quotes inside strings
    // are escaped.
    EXPECT_EQ(AnalyticsService::ToJsonLine(record),
              R"({"event":"level_finish","params":{"level_number":3,"level_name":"stage_3",)"
              R"("level_random":false,"result":"win","price":0.1,"missing":null,)"
              R"("quote":"a \"b\""}})");
    EXPECT_EQ(AnalyticsService::ToJsonLine({"rate_us", {}}), R"({"event":"rate_us","params":{}})");
}

TEST(AnalyticsService, BufferedLinesAreAppendedAtFlushAndAtTheEnd) {
    const auto dir = FreshDir("flush");
    const auto file = dir / "nested" / "analytics.jsonl";
    {
        AnalyticsService analytics(file);
        analytics.ReportEvent("level_start", {{"level_number", 1}});
        analytics.ReportEvent("video_ads_watch", {{"result", std::string("watched")}});
        EXPECT_FALSE(std::filesystem::exists(file)) << "nothing is sent before a flush";
        analytics.Flush();
        ASSERT_EQ(Lines(file).size(), 2u);
        EXPECT_EQ(Lines(file)[0], R"({"event":"level_start","params":{"level_number":1}})");
        // Lines already written must leave the buffer, or this second flush would append them
        // again and give four.
        analytics.Flush();
        EXPECT_EQ(Lines(file).size(), 2u) << "a flush with nothing new writes nothing";
        analytics.ReportEvent("level_finish", {{"result", std::string("win")}});
        // The in-memory record keeps flushed events too: two already on disk plus one still
        // buffered.
        EXPECT_EQ(analytics.recorded().size(), 3u);
        EXPECT_EQ(analytics.recorded()[1].name, "video_ads_watch");
        // Counts calls, not writes: the empty flush is the second.
        EXPECT_EQ(analytics.flushCount(), 2);
    }
    EXPECT_EQ(Lines(file).size(), 3u) << "the end of the service sends the rest";

    // Installed in an engine, the end of the engine is the end of the service.
    {
        TestWorld world;
        EXPECT_EQ(AnalyticsService::current(), nullptr);
        AnalyticsService& analytics = AnalyticsService::Install(world.engine(), file);
        EXPECT_EQ(AnalyticsService::current(), &analytics);
        analytics.ReportEvent("rate_us", {{"rate_result", 5}});
    }
    EXPECT_EQ(AnalyticsService::current(), nullptr);
    // The same path is used again, so this line lands after the three earlier ones, and only the
    // last is compared.
    EXPECT_EQ(Lines(file).back(), R"({"event":"rate_us","params":{"rate_result":5}})");
    std::filesystem::remove_all(dir);
}

// The browser's xdg-open, and any other program the game starts, must not inherit the file.
TEST(AnalyticsService, TheFileIsClosedOnExec) {
    const auto dir = FreshDir("exec");
    const auto file = dir / "analytics.jsonl";
    {
        AnalyticsService analytics(file);
        analytics.ReportEvent("level_start", {{"level_number", 1}});
        analytics.Flush();
        const auto open = DescriptorsOpenOn(file);
        ASSERT_FALSE(open.empty()) << "the file stays open between flushes";
        // F_GETFD reads the flags of the descriptor itself, which is where close-on-exec is kept.
        for (int fd : open)
            EXPECT_TRUE(::fcntl(fd, F_GETFD) & FD_CLOEXEC) << "descriptor " << fd;
    }
    EXPECT_TRUE(DescriptorsOpenOn(file).empty()) << "the end of the service closes it";
    std::filesystem::remove_all(dir);
}

TEST(AnalyticsService, AFileThatCannotBeWrittenIsReportedOnceAndEventsStayInMemory) {
    const auto dir = FreshDir("blocked");
    std::filesystem::create_directories(dir);
    // The temporary stream closes at the end of the statement, leaving a regular file where the
    // service needs a directory.
    std::ofstream(dir / "a-file") << "not a directory";
    std::vector<std::string> warnings;
    const int token = Log::AddListener([&](std::string_view line) {
        if (line.find("analytics") != std::string_view::npos) warnings.emplace_back(line);
    });
    {
        AnalyticsService analytics(dir / "a-file" / "analytics.jsonl");
        for (int i = 0; i < 3; ++i) {
            analytics.ReportEvent("level_start", {{"level_number", i}});
            analytics.Flush();
        }
        EXPECT_EQ(analytics.recorded().size(), 3u);
    }
    // Removed only after the service has ended, so a second warning from its destructor would be
    // counted too, and before the captured vector goes out of scope.
    Log::RemoveListener(token);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("a-file"), std::string::npos) << warnings[0];
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace br
