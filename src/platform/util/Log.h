#pragma once
// Diagnostic lines: plain text without levels, to standard error and to the log file in the
// data directory. A warning is the same line with "Warning: " in front, for things a developer
// should look at. Verbose lines appear only with --verbose. A fatal line is the last one: the
// program cannot go on and ends right after writing it.
//
// The file is kept to `kFileBytes`: past it, the file moves to "<file>.1" (replacing the one
// there) and starts afresh, so a long life of play never fills the disk.

#include <fmt/format.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace br {

class Log final {
public:
    static constexpr std::uintmax_t kFileBytes = 4 << 20;

    // Opens (appends to) the log file; lines before this call go to standard error only. A file
    // that cannot be opened or written is reported once; lines then go to standard error only.
    static void OpenFile(const std::filesystem::path& file, std::uintmax_t maxBytes = kFileBytes);
    static void CloseFile();
    static void SetVerbose(bool verbose);
    static bool verbose();
    // Standard error is quiet in tests; the file and any listener still see every line.
    static void SetEchoToStderr(bool echo);

    static void Line(std::string_view text);
    static void Warning(std::string_view text);
    static void Verbose(std::string_view text);
    // Writes "Fatal: " and the text to standard error (whatever the echo setting) and to the log
    // file, flushed, then aborts, so a debugger or a crash report still sees where it stopped.
    [[noreturn]] static void Fatal(std::string_view text);

    template <class... A>
    static void Line(fmt::format_string<A...> f, A&&... args) {
        Line(std::string_view(fmt::format(f, std::forward<A>(args)...)));
    }
    template <class... A>
    static void Warning(fmt::format_string<A...> f, A&&... args) {
        Warning(std::string_view(fmt::format(f, std::forward<A>(args)...)));
    }
    template <class... A>
    [[noreturn]] static void Fatal(fmt::format_string<A...> f, A&&... args) {
        Fatal(std::string_view(fmt::format(f, std::forward<A>(args)...)));
    }
    template <class... A>
    static void Verbose(fmt::format_string<A...> f, A&&... args) {
        if (verbose()) Verbose(std::string_view(fmt::format(f, std::forward<A>(args)...)));
    }

    // Tests listen to the log to check the lines a behaviour writes. Returns a token for
    // RemoveListener.
    using Listener = std::function<void(std::string_view line)>;
    static int AddListener(Listener listener);
    static void RemoveListener(int token);
};

}  // namespace br
