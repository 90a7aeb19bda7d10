#pragma once
// Runs the game program as a child process and kills it with SIGKILL at an exact moment: the
// instant its main thread begins to print a line the caller picks. The child runs traced and
// stops at each system call of its main thread; when one is a write to its standard output
// or error that holds the chosen line, the child dies before that write happens. Whatever the
// game did before the line is on disk as a kill would leave it, nothing after it ran, and the
// moment is the same however fast or loaded the machine is.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace br {

struct KilledGame {
    bool killed = false;             // stopped at the chosen line
    std::string ending;              // otherwise: how the run ended, or why it never started
    std::vector<std::string> lines;  // what it printed before the chosen line, both streams
};

// The game program built beside the tests.
std::filesystem::path GameProgram();

// Runs the program with `arguments` until `stopAt` accepts a line it is about to print (each
// line is offered once, in the order printed) or until it ends by itself.
KilledGame RunGameUntilLine(const std::vector<std::string>& arguments,
                            const std::function<bool(std::string_view line)>& stopAt);

// The same for another program: the test program itself, say, running one case that plays a
// moment of the game in a TestWorld.
KilledGame RunProgramUntilLine(const std::filesystem::path& program,
                               const std::vector<std::string>& arguments,
                               const std::function<bool(std::string_view line)>& stopAt);

}  // namespace br
