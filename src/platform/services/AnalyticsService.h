#pragma once
// The app-analytics service: reports an event with an ordered map of named parameters, keeps
// what it was given in memory (tests read it back) and writes it as JSON lines, one object per
// event ({"event": name, "params": {…in order…}}), to a file in the data directory or to the
// file given on the command line. Lines are buffered and written at Flush() and when the
// engine stops, like an SDK that sends in batches. The file is kept open from the first flush
// (close-on-exec) and to a bounded size, with one previous file kept beside it as "<file>.1".
//
// A file that cannot be opened is reported once; events are then kept in memory only.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/util/Result.h"

namespace br {

class Engine;

class AnalyticsService final {
public:
    // A parameter's value; monostate is a missing (null) text.
    using Value = std::variant<std::monostate, int, bool, float, std::string>;
    using Parameters = std::vector<std::pair<std::string, Value>>;
    struct Record {
        std::string name;
        Parameters parameters;
    };

    // One service per engine. `file` empty: events stay in memory.
    static AnalyticsService& Install(Engine& engine, std::filesystem::path file);
    static AnalyticsService* current();

    void ReportEvent(const std::string& name, const Parameters& parameters);
    // Sends (writes) the buffered events now.
    void Flush();

    const std::vector<Record>& recorded() const;
    int flushCount() const;
    // One event as the file holds it (a JSON object on one line, no newline).
    static std::string ToJsonLine(const Record& record);

    explicit AnalyticsService(std::filesystem::path file);
    ~AnalyticsService();
    AnalyticsService(const AnalyticsService&) = delete;
    AnalyticsService& operator=(const AnalyticsService&) = delete;

private:
    Result<void> Send(std::string_view batch);

    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace br
