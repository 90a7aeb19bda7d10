#include "platform/util/Log.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/util/BoundedFile.h"

namespace br {
namespace {

struct LogState {
    std::unique_ptr<BoundedFile> file;
    bool verbose = false;
    bool echo = true;
    int nextToken = 1;
    std::vector<std::pair<int, Log::Listener>> listeners;
};

// Built on first use, so logging works even during static initialisation elsewhere.
LogState& State() {
    static LogState state;
    return state;
}

void Echo(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}

// A file that fails is closed and said so on standard error: writing that line to the log
// would come back here.
void WriteToFile(LogState& s, std::string_view line) {
    if (!s.file) return;
    if (auto written = s.file->Append(std::string(line).append(1, '\n')); !written) {
        s.file.reset();
        Echo("Warning: the log " + written.error() + "; logging to standard error only");
    }
}

void Write(std::string_view line) {
    LogState& s = State();
    if (s.echo) Echo(line);
    WriteToFile(s, line);
    // A listener may remove itself; iterate over a snapshot.
    auto listeners = s.listeners;
    for (auto& [token, listener] : listeners)
        listener(line);
}

}  // namespace

void Log::OpenFile(const std::filesystem::path& file, std::uintmax_t maxBytes) {
    LogState& s = State();
    s.file.reset();
    auto opened = std::make_unique<BoundedFile>(file, maxBytes);
    if (auto open = opened->Open(); !open) {
        Warning("the log {}; logging to standard error only", open.error());
        return;
    }
    s.file = std::move(opened);
}

void Log::CloseFile() {
    State().file.reset();
}
void Log::SetVerbose(bool verbose) {
    State().verbose = verbose;
}
bool Log::verbose() {
    return State().verbose;
}
void Log::SetEchoToStderr(bool echo) {
    State().echo = echo;
}

void Log::Line(std::string_view text) {
    Write(text);
}
void Log::Warning(std::string_view text) {
    Write(std::string("Warning: ").append(text));
}
void Log::Verbose(std::string_view text) {
    if (State().verbose) Write(text);
}

void Log::Fatal(std::string_view text) {
    // No listener is called: the program is past the point where anything else should run.
    const std::string line = std::string("Fatal: ").append(text).append("\n");
    LogState& s = State();
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
    if (s.file) (void)s.file->Append(line);  // nothing more to say if that fails too
    std::abort();
}

int Log::AddListener(Listener listener) {
    LogState& s = State();
    s.listeners.emplace_back(s.nextToken, std::move(listener));
    // Tokens count up from 1 and are not reused after removal.
    return s.nextToken++;
}

// An unknown token is ignored. A listener removed while a line is being delivered may still
// receive that line from the snapshot.
void Log::RemoveListener(int token) {
    auto& l = State().listeners;
    std::erase_if(l, [token](const auto& entry) { return entry.first == token; });
}

}  // namespace br
