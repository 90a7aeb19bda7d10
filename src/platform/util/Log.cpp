#include "platform/util/Log.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <vector>

namespace br {
namespace {

struct LogState {
    std::ofstream file;
    bool verbose = false;
    bool echo = true;
    int nextToken = 1;
    std::vector<std::pair<int, Log::Listener>> listeners;
};

LogState& State() {
    static LogState state;
    return state;
}

void Write(std::string_view line) {
    LogState& s = State();
    if (s.echo) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
    if (s.file.is_open()) {
        s.file << line << '\n';
        s.file.flush();
    }
    // A listener may remove itself; iterate over a snapshot.
    auto listeners = s.listeners;
    for (auto& [token, listener] : listeners)
        listener(line);
}

}  // namespace

void Log::OpenFile(const std::filesystem::path& file) {
    LogState& s = State();
    s.file.close();
    s.file.open(file, std::ios::app);
    if (!s.file)
        Warning("cannot open the log file {}; logging to standard error only", file.string());
}

void Log::CloseFile() {
    State().file.close();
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
    if (s.file.is_open()) {
        s.file << line;
        s.file.flush();
    }
    std::abort();
}

int Log::AddListener(Listener listener) {
    LogState& s = State();
    s.listeners.emplace_back(s.nextToken, std::move(listener));
    return s.nextToken++;
}

void Log::RemoveListener(int token) {
    auto& l = State().listeners;
    std::erase_if(l, [token](const auto& entry) { return entry.first == token; });
}

}  // namespace br
