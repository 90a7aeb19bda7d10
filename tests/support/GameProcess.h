#pragma once
// The game program itself (the blob-rescue built beside the tests) run as a child process, for
// what only the whole program shows: its exit status, the lines it writes to standard error,
// what a signal does to it. Standard error goes to a file in a fresh folder the process owns;
// standard input and output are /dev/null.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace br {

class GameProcess final {
public:
    struct Options {
        // Runs the program as this user and group (a test as root that needs permission bits to
        // bite); -1: as the test runs.
        uid_t user = static_cast<uid_t>(-1);
        gid_t group = static_cast<gid_t>(-1);
    };

    explicit GameProcess(std::vector<std::string> args) : GameProcess(std::move(args), {}) {}
    GameProcess(std::vector<std::string> args, Options options);
    // Ends a child still running (SIGKILL) and removes the folder.
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool started() const { return pid_ > 0; }
    void Signal(int signal);
    // Waits up to `seconds` of real time for the end. The exit status; 128 + the signal's number
    // when a signal ended it; -1 when it was still running (it is then ended).
    int Wait(double seconds = 60);
    std::vector<std::string> errorLines() const;

    static std::filesystem::path Program();

private:
    std::filesystem::path dir_;
    pid_t pid_ = -1;
    bool ended_ = false;
};

}  // namespace br
