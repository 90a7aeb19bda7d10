/*
 * Turns the argument list into a filled-in CommandLine, or a one-line reason why it can't. Options
 * are first bound to fields of the result or to local variables, then CLI11 parses and writes
 * through those bindings, and last come the checks and defaults that need to know whether an
 * option was given. A request for help or the version returns early with only text to print,
 * before those checks and before a data directory is chosen.
 */
#include "platform/app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <cstdlib>

namespace br {

// A variable that is set but empty counts as unset, so the search moves on to the next one; with
// neither, the result is relative to the working directory.
std::string CommandLine::DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/blob-rescue";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/blob-rescue";
    return "blob-rescue-data";
}

Result<CommandLine> CommandLine::Parse(const std::vector<std::string>& args) {
    CommandLine out;
    CLI::App app{"Blob Rescue: a one-finger action game. Drag to aim, hold to fire.",
                 "blob-rescue"};
    app.set_version_flag("--version", std::string("blob-rescue ") + BR_VERSION);
    app.add_flag("--headless", out.headless, "run without a window or audio device");
    app.add_option("--data-dir", out.dataDir, "where progress and the log are kept");
    app.add_option("--assets", out.assetsDir, "play the content in DIR instead of the built-in one")
        ->check(CLI::ExistingDirectory);
    // Parsed into a local because out.seed is optional: --seed 0 is a real seed and must stay
    // distinct from no seed.
    uint64_t seed = 0;
    auto* seedOption =
        app.add_option("--seed", seed, "seed of every random draw, for a repeatable run");
    auto* frames = app.add_option("--frames", out.frames, "stop after N frames");
    auto* seconds = app.add_option("--seconds", out.seconds, "stop after S seconds");
    frames->excludes(seconds);
    app.add_option("--input", out.inputFile, "play back scripted pointer input from FILE");
    auto* shot =
        app.add_option("--screenshot", out.screenshotFile, "write the frame to FILE (PNG)");
    auto* at = app.add_option("--at", out.screenshotAt, "when to take the screenshot, in seconds");
    at->needs(shot);
    auto* autoplay =
        app.add_flag("--autoplay", out.autoplay,
                     "let the built-in player play (it treats the network as reachable)");
    auto* levels = app.add_option("--levels", out.levels,
                                  "with --autoplay: stop after N levels (exit 1 if one got stuck)");
    levels->needs(autoplay);
    std::string adsText;
    auto* ads = app.add_option("--ads", adsText,
                               "ad behaviour: fill, no-fill, fail-display, close-early, click, "
                               "gdpr, then ,delay=S ,fill=F ,seconds=S");
    auto* analytics =
        app.add_option("--analytics-log", out.analyticsLogFile,
                       "write analytics events to FILE (default: <data dir>/analytics.jsonl)");
    app.add_flag("--verbose", out.verbose, "print the engine's detail lines too");

    // CLI11 wants argv-style input, last argument first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    // Help and version requests derive from ParseError in CLI11, so their handlers must stand
    // before the general one or they would be reported as errors.
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        out.printAndExit = app.help();
        return out;
    } catch (const CLI::CallForVersion&) {
        out.printAndExit = std::string("blob-rescue ") + BR_VERSION + "\n";
        return out;
    } catch (const CLI::ParseError& e) {
        return Error{std::string(e.what()) + " (see --help)"};
    }
    // An option converts to true only when it was given, so the -1 defaults pass while an explicit
    // --frames -1 is refused.
    if (*frames && out.frames <= 0) return Error{"--frames: a number of frames above 0"};
    // Written as a negated comparison so that NaN is refused as well.
    if (*seconds && !(out.seconds > 0)) return Error{"--seconds: a number of seconds above 0"};
    if (*at && out.screenshotAt < 0) return Error{"--at: a time in seconds, 0 or later"};
    if (*levels && out.levels < 1) return Error{"--levels: a number of levels, 1 or more"};
    if (*ads) {
        auto policy = AdPolicy::Parse(adsText);
        if (!policy) return Error{"--ads: " + policy.error()};
        out.ads = policy.value();
    }
    // An empty name stands for the default file, so giving one explicitly is an error.
    if (*analytics && out.analyticsLogFile.empty()) return Error{"--analytics-log: a file name"};
    if (*seedOption) out.seed = seed;
    if (out.dataDir.empty()) out.dataDir = DefaultDataDir();
    return out;
}

}  // namespace br
