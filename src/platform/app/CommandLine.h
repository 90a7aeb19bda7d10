#pragma once
// The program's command line:
//   blob-rescue [--headless] [--data-dir DIR] [--assets DIR] [--seed N] [--frames N | --seconds S]
//               [--autoplay [--levels N]] [--input FILE] [--screenshot FILE --at SECONDS]
//               [--analytics-log FILE] [--ads POLICY] [--verbose] [--help] [--version]
//
//   --autoplay           the built-in player plays: it drags the aim onto targets, holds the beam
//                        and presses the screens' buttons through the pointer, printing a line
//                        per level and a summary. It treats the network as reachable, so the
//                        revive offer is the same on every machine.
//   --levels N           with --autoplay: stop once N levels ended and the next one began; exit
//                        status 1 when a level never reached its finish or fail screen
//   --ads POLICY         how the local ad service behaves: fill, no-fill, fail-display,
//                        close-early, click or gdpr, then ",delay=S", ",fill=F", ",seconds=S"
//                        (default: the deployment configuration's)
//   --analytics-log FILE where analytics events go (default: <data dir>/analytics.jsonl)
//
// --seed, --frames and --levels take whole numbers in decimal digits that their type holds;
// --seconds and --at take finite numbers. An option given with an empty value is refused
// rather than read as the default.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/AdService.h"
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
    bool debug = false;          // the developers' panel on the start menu, for this run
    std::string inputFile;       // scripted pointer input to play back
    std::string screenshotFile;  // a PNG of the frame at `screenshotAt` seconds
    double screenshotAt = 0;
    bool autoplay = false;
    int levels = 0;                // with autoplay: how many levels to play; 0: no end
    std::optional<AdPolicy> ads;   // none: the deployment configuration's
    std::string analyticsLogFile;  // empty: <data dir>/analytics.jsonl
    // Set when the command line asked for text instead of a run (--help, --version).
    std::optional<std::string> printAndExit;

    // The reason on failure is one line, fit for "blob-rescue: <reason>".
    static Result<CommandLine> Parse(const std::vector<std::string>& args);
    static std::string DefaultDataDir();
};

}  // namespace br
