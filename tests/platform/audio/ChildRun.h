#pragma once
// OpenAL Soft settles on one output per process, so a test of another output runs again in a
// child process of this test binary, with its own environment. The child finds `marker` set
// and does the work; the parent waits and reads what it left behind.

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace br {

// Runs the current test in a child with `variables` ("NAME=value") added to the environment;
// true when the child's run of it passed.
inline bool RunThisTestInAChild(std::vector<std::string> variables) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string filter =
        std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<char*> env;
    // The child's own settings replace what this process set (an audio system installed
    // earlier in the run may have set the same variables), rather than sit behind them.
    auto overridden = [&variables](std::string_view entry) {
        for (const auto& v : variables)
            if (entry.substr(0, entry.find('=')) == std::string_view(v).substr(0, v.find('=')))
                return true;
        return false;
    };
    // Nor does the child take this run's share of a sharded run: the one test it is asked for
    // could fall in another shard, and a child that runs nothing exits as if it passed.
    auto sharding = [](std::string_view entry) {
        return entry.starts_with("GTEST_TOTAL_SHARDS=") ||
               entry.starts_with("GTEST_SHARD_INDEX=") ||
               entry.starts_with("GTEST_SHARD_STATUS_FILE=");
    };
    for (char** e = environ; *e; ++e)
        if (!overridden(*e) && !sharding(*e)) env.push_back(*e);
    for (auto& v : variables)
        env.push_back(v.data());
    env.push_back(nullptr);
    char* argv[] = {self.data(), filter.data(), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, env.data()) != 0) return false;
    int status = 0;
    if (waitpid(child, &status, 0) != child) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace br
