#include "platform/app/CommandLine.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>

namespace br {
namespace {

// Whole numbers are read here rather than by CLI11, which takes "-1" for an unsigned seed as
// its largest value and a number past the type's range as that largest value too: a run other
// than the one asked for, or one without end. Decimal digits only, the whole text, `least` or
// more; otherwise the reason, `expected` and what was given.
template <class T>
Result<T> ReadWholeNumber(const std::string& text, T least, std::string_view expected) {
    T value{};
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || value < least)
        return Error{fmt::format("{} (at most {}), not {:?}", expected,
                                 std::numeric_limits<T>::max(), text)};
    return value;
}

// The reason goes out as one line; a newline inside an argument must not break it.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

}  // namespace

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
    auto* dataDir =
        app.add_option("--data-dir", out.dataDir, "where progress and the log are kept");
    app.add_option("--assets", out.assetsDir, "play the content in DIR instead of the built-in one")
        ->check(CLI::ExistingDirectory);
    std::string seedText, framesText, levelsText;
    auto* seed =
        app.add_option("--seed", seedText, "seed of every random draw, for a repeatable run");
    auto* frames = app.add_option("--frames", framesText, "stop after N frames");
    auto* seconds = app.add_option("--seconds", out.seconds, "stop after S seconds");
    frames->excludes(seconds);
    auto* input =
        app.add_option("--input", out.inputFile, "play back scripted pointer input from FILE");
    auto* shot =
        app.add_option("--screenshot", out.screenshotFile, "write the frame to FILE (PNG)");
    auto* at = app.add_option("--at", out.screenshotAt, "when to take the screenshot, in seconds");
    at->needs(shot);
    auto* autoplay =
        app.add_flag("--autoplay", out.autoplay,
                     "let the built-in player play (it treats the network as reachable)");
    auto* levels = app.add_option("--levels", levelsText,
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
    app.add_flag("--debug", out.debug, "show the developers' panel on the start menu");

    // CLI11 wants argv-style input, last argument first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        out.printAndExit = app.help();
        return out;
    } catch (const CLI::CallForVersion&) {
        out.printAndExit = std::string("blob-rescue ") + BR_VERSION + "\n";
        return out;
    } catch (const CLI::ParseError& e) {
        return Error{OneLine(std::string(e.what()) + " (see --help)")};
    }
    if (*seed) {
        auto number = ReadWholeNumber<uint64_t>(seedText, 0, "--seed: a whole number");
        if (!number) return Error{number.error()};
        out.seed = *number;
    }
    if (*frames) {
        auto number = ReadWholeNumber<long>(framesText, 1, "--frames: a number of frames above 0");
        if (!number) return Error{number.error()};
        out.frames = *number;
    }
    // NaN passes no comparison and infinity never comes: either would be a run without end.
    if (*seconds && !(out.seconds > 0 && std::isfinite(out.seconds)))
        return Error{fmt::format(
            "--seconds: a number of seconds above 0, short of infinity, not {}", out.seconds)};
    if (*at && !(out.screenshotAt >= 0 && std::isfinite(out.screenshotAt)))
        return Error{fmt::format("--at: a time in seconds, 0 or later, short of infinity, not {}",
                                 out.screenshotAt)};
    if (*levels) {
        auto number =
            ReadWholeNumber<int>(levelsText, 1, "--levels: a number of levels, 1 or more");
        if (!number) return Error{number.error()};
        out.levels = *number;
    }
    // An empty name would quietly mean the default: the player's real save, or no file at all.
    if (*dataDir && out.dataDir.empty()) return Error{"--data-dir: a directory name"};
    if (*input && out.inputFile.empty()) return Error{"--input: a file name"};
    if (*shot && out.screenshotFile.empty()) return Error{"--screenshot: a file name"};
    if (std::error_code ec; *input && std::filesystem::is_directory(out.inputFile, ec))
        return Error{
            OneLine(fmt::format("--input: {} is a directory, not a script file", out.inputFile))};
    if (*ads) {
        auto policy = AdPolicy::Parse(adsText);
        if (!policy) return Error{"--ads: " + policy.error()};
        out.ads = policy.value();
    }
    if (*analytics && out.analyticsLogFile.empty()) return Error{"--analytics-log: a file name"};
    if (out.dataDir.empty()) out.dataDir = DefaultDataDir();
    return out;
}

}  // namespace br
