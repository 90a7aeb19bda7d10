#pragma once
// The program's command line:
//   blob-rescue [--headless] [--data-dir DIR] [--assets DIR] [--seed N] [--frames N | --seconds S]
//               [--input FILE] [--screenshot FILE --at SECONDS] [--verbose] [--help] [--version]

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/util/Result.h"

namespace br {

struct CommandLine {
    bool headless = false;
    std::string dataDir;           // empty: $XDG_DATA_HOME/blob-rescue
    std::string assetsDir;         // empty: the assets this program was built with
    std::optional<uint64_t> seed;  // none: a fresh seed, printed so a run can be repeated
    long frames = -1;              // -1: no limit
    double seconds = -1;           // -1: no limit
    bool verbose = false;
    std::string inputFile;       // scripted pointer input to play back
    std::string screenshotFile;  // a PNG of the frame at `screenshotAt` seconds
    double screenshotAt = 0;
    // Set when the command line asked for text instead of a run (--help, --version).
    std::optional<std::string> printAndExit;

    // The reason on failure is one line, fit for "blob-rescue: <reason>".
    static Result<CommandLine> Parse(const std::vector<std::string>& args);
    static std::string DefaultDataDir();
};

}  // namespace br
