/*
 * Keeps each reported event in memory and, when a file is given, also turns it at once into a JSON
 * line that waits in a buffer. A flush joins the waiting lines into one batch and appends it to a
 * size-bounded file. The first send that fails switches the service to memory only for the rest of
 * its life. An engine system owns the service, and a file-level pointer, set at installation, lets
 * other code find it.
 */
#include "platform/services/AnalyticsService.h"

#include <cmath>
#include <optional>
#include <system_error>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/app/Engine.h"
#include "platform/app/EngineSystem.h"
#include "platform/util/BoundedFile.h"
#include "platform/util/Log.h"

namespace br {
namespace {

AnalyticsService* g_current = nullptr;

// Like the log: past this the file moves to "<file>.1" and starts afresh.
constexpr std::uintmax_t kFileBytes = 4 << 20;

// Owns the engine's analytics service; its end (the engine's) sends what is still buffered.
class AnalyticsSystem final : public EngineSystem {
public:
    explicit AnalyticsSystem(std::filesystem::path file) : service(std::move(file)) {}
    const char* name() const override { return "analytics"; }
    AnalyticsService service;
};

nlohmann::ordered_json ToJson(const AnalyticsService::Value& value) {
    struct Visitor {
        nlohmann::ordered_json operator()(std::monostate) const { return nullptr; }
        nlohmann::ordered_json operator()(int v) const { return v; }
        nlohmann::ordered_json operator()(bool v) const { return v; }
        // The shortest decimal that reads back as the same float: 0.1f is written 0.1.
        nlohmann::ordered_json operator()(float v) const {
            // JSON has no notation for infinity or NaN, so both become null.
            if (!std::isfinite(v)) return nullptr;
            // The trip through text matters: widened directly to double, 0.1f would be written as
            // 0.10000000149011612.
            return std::stod(fmt::format("{}", v));
        }
        nlohmann::ordered_json operator()(const std::string& v) const { return v; }
    };
    return std::visit(Visitor{}, value);
}

}  // namespace

struct AnalyticsService::State {
    std::filesystem::path file;
    std::optional<BoundedFile> out;  // opened at the first flush with something to send
    std::vector<Record> recorded;
    std::vector<std::string> buffered;
    int flushes = 0;
    bool failed = false;  // reported once; from then on events stay in memory
};

AnalyticsService::AnalyticsService(std::filesystem::path file) : state_(std::make_unique<State>()) {
    state_->file = std::move(file);
}

AnalyticsService::~AnalyticsService() {
    Flush();
    // Another instance may have been installed since, and its pointer must survive this one's end.
    if (g_current == this) g_current = nullptr;
}

AnalyticsService& AnalyticsService::Install(Engine& engine, std::filesystem::path file) {
    // A second call for the same engine returns the running service and ignores the new file.
    if (auto* running = engine.FindSystem<AnalyticsSystem>()) {
        g_current = &running->service;
        return running->service;
    }
    auto system = std::make_unique<AnalyticsSystem>(std::move(file));
    // The reference stays valid after the move below, which hands over ownership and leaves the
    // object where it is.
    AnalyticsService& service = system->service;
    engine.AddSystem(std::move(system));
    g_current = &service;
    return service;
}

AnalyticsService* AnalyticsService::current() {
    return g_current;
}

void AnalyticsService::ReportEvent(const std::string& name, const Parameters& parameters) {
    Record record{name, parameters};
    // The line is built before the record is moved away. Without a file, or after a failed send,
    // nothing is buffered, so Flush() finds nothing to write.
    if (!state_->file.empty() && !state_->failed) state_->buffered.push_back(ToJsonLine(record));
    state_->recorded.push_back(std::move(record));
}

void AnalyticsService::Flush() {
    State& s = *state_;
    // Counts calls, including those that have nothing to send.
    ++s.flushes;
    if (s.buffered.empty() || s.failed) return;
    std::string batch;
    for (const auto& line : s.buffered)
        batch.append(line).append(1, '\n');
    // Cleared before the outcome is known: a batch that fails is not retried, but its events
    // remain in `recorded`.
    s.buffered.clear();
    Result<void> sent = Send(batch);
    if (!sent) {
        s.failed = true;
        s.out.reset();
        Log::Warning("analytics: {}; events are kept in memory only", sent.error());
    }
}

Result<void> AnalyticsService::Send(std::string_view batch) {
    State& s = *state_;
    if (!s.out) {
        std::error_code ec;
        // A bare file name has no parent, and so no directory to create.
        if (s.file.has_parent_path()) std::filesystem::create_directories(s.file.parent_path(), ec);
        if (ec)
            return Error{
                fmt::format("cannot create {}: {}", s.file.parent_path().string(), ec.message())};
        s.out.emplace(s.file, kFileBytes);
        // On failure `out` stays set but unopened; Flush() then resets it and sets `failed`, so no
        // later send reaches it.
        if (auto opened = s.out->Open(); !opened) return opened;
    }
    return s.out->Append(batch);
}

const std::vector<AnalyticsService::Record>& AnalyticsService::recorded() const {
    return state_->recorded;
}

int AnalyticsService::flushCount() const {
    return state_->flushes;
}

std::string AnalyticsService::ToJsonLine(const Record& record) {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    // A name given twice appears once, in its first position with its last value.
    for (const auto& [key, value] : record.parameters)
        params[key] = ToJson(value);
    nlohmann::ordered_json line;
    line["event"] = record.name;
    line["params"] = std::move(params);
    // Text that is not UTF-8 is written with replacement characters rather than refused.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace br
