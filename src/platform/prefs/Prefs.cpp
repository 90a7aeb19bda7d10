/*
 * Keeps typed preferences in memory and writes them to a database file when Save is called. The
 * static calls reach the one registered instance through Open; reads are served from entries_,
 * while writes and deletions change entries_ at once and are queued in changes_ and deleteAll_ for
 * Commit. If the file cannot be used, unsaved_ holds the reason: reads and writes go on, and Save
 * returns it as an error. No lock guards this state, so callers must not use it from several
 * threads at once.
 */
#include "platform/prefs/Prefs.h"

#include <cmath>

#include "platform/prefs/PrefsDatabase.h"
#include "platform/util/Log.h"

namespace br {
namespace {

// A key comes from outside the code (a level name, a product id); quoted and with its control
// characters spelt out, it stays on its one line of the log.
std::string Quoted(std::string_view key) {
    // The casts to unsigned keep bytes of 0x80 and up, as in UTF-8 text, from counting as control
    // characters where char is signed. A newline comes out as \x0a.
    std::string out = "\"";
    for (char c : key) {
        if (c == '"' || c == '\\')
            out.append({'\\', c});
        else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            out += fmt::format("\\x{:02x}", static_cast<unsigned char>(c));
        else
            out += c;
    }
    return out + "\"";
}

template <class T>
const char* TypeName() {
    if constexpr (std::is_same_v<T, int>) return "an int";
    if constexpr (std::is_same_v<T, float>) return "a float";
    if constexpr (std::is_same_v<T, std::string>) return "a string";
}

std::string Describe(const PrefsValue& value) {
    if (std::holds_alternative<int>(value)) return TypeName<int>();
    if (std::holds_alternative<float>(value)) return TypeName<float>();
    if (std::holds_alternative<std::string>(value)) return TypeName<std::string>();
    // What is not one of the three readable types must be PrefsUnreadable, which brings its own
    // wording; std::get would throw on anything else.
    return std::get<PrefsUnreadable>(value).storedAs;
}

}  // namespace

// file_ is set before OpenFile, which uses it for opening and for its messages. With an instance
// already registered, the static calls stay with that one.
Prefs::Prefs(const std::filesystem::path& dataDir) : file_(dataDir / "prefs.db") {
    if (BR_ASSERT(!instance_, "one Prefs open at a time")) instance_ = this;
    OpenFile(dataDir);
}

// Memory only by choice: with db_ null and unsaved_ empty, Save succeeds and writes nothing.
Prefs::Prefs() {
    if (BR_ASSERT(!instance_, "one Prefs open at a time")) instance_ = this;
}

// Only the registered instance clears the pointer, so the end of a second one leaves the first in
// use. Changes not yet saved are not committed here.
Prefs::~Prefs() {
    if (instance_ == this) instance_ = nullptr;
}

// Steps of opening: the directory, the file, and for a file that cannot be read one more try
// after moving it aside. Entries read from a file that then refused writes stay, so a player
// whose file went read-only still plays with their settings.
void Prefs::OpenFile(const std::filesystem::path& dataDir) {
    std::error_code error;
    std::filesystem::create_directories(dataDir, error);
    // The error code decides, since create_directories also returns false for a directory that
    // already exists.
    if (error)
        return KeepInMemory(fmt::format("cannot create {}: {}", dataDir.string(), error.message()));

    PrefsDatabase::Opening opening = PrefsDatabase::Open(file_, entries_);
    if (opening.problem && opening.problem->fault == PrefsDatabase::Fault::kUnreadable) {
        // The failed read may have left some entries, which must not mix with those of the new
        // file.
        entries_.clear();
        Result<std::filesystem::path> aside = PrefsDatabase::MoveAside(file_);
        if (!aside)
            return KeepInMemory(fmt::format("the file cannot be read ({}) and {}",
                                            opening.problem->reason, aside.error()));
        Log::Warning(
            "preferences in {} cannot be read ({}); moved it to {} and starting from defaults",
            file_.string(), opening.problem->reason, aside->string());
        opening = PrefsDatabase::Open(file_, entries_);
    }
    // Reached after the first try or the second; a file that is unreadable twice is not moved
    // again. db_ stays null.
    if (opening.problem) return KeepInMemory(opening.problem->reason);
    db_ = std::move(opening.db);
}

// A non-empty unsaved_ is also the flag by which Commit refuses to save.
void Prefs::KeepInMemory(const std::string& reason) {
    unsaved_ = fmt::format("preferences in {} are not saved: {}", file_.string(), reason);
    Log::Warning("{}; play goes on with them in memory", unsaved_);
}

// Returns null when nothing is open and the assertion lets execution go on, so each caller checks
// the result.
Prefs* Prefs::Open() {
    BR_ASSERT(instance_, "the engine opens Prefs before the game uses them");
    return instance_;
}

int Prefs::GetInt(std::string_view key, int defaultValue) {
    Prefs* prefs = Open();
    return prefs ? prefs->Read<int>(key, defaultValue) : defaultValue;
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
    Prefs* prefs = Open();
    return prefs ? prefs->Read<float>(key, defaultValue) : defaultValue;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    Prefs* prefs = Open();
    std::string fallback(defaultValue);
    // The move happens only on the branch that calls Read, so the other still returns the full
    // fallback.
    return prefs ? prefs->Read<std::string>(key, std::move(fallback)) : fallback;
}

void Prefs::SetInt(std::string_view key, int value) {
    if (Prefs* prefs = Open()) prefs->Write(key, value);
}

void Prefs::SetFloat(std::string_view key, float value) {
    if (!BR_ASSERT(!std::isnan(value), "a preference is a number, not NaN")) return;
    if (Prefs* prefs = Open()) prefs->Write(key, value);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    if (Prefs* prefs = Open()) prefs->Write(key, std::string(value));
}

// True whatever type the entry holds, so a getter of another type may still return its default.
bool Prefs::HasKey(std::string_view key) {
    Prefs* prefs = Open();
    return prefs && prefs->entries_.find(key) != prefs->entries_.end();
}

void Prefs::DeleteKey(std::string_view key) {
    if (Prefs* prefs = Open()) prefs->Erase(key);
}

void Prefs::DeleteAll() {
    if (Prefs* prefs = Open()) prefs->EraseAll();
}

Result<void> Prefs::Save() {
    Prefs* prefs = Open();
    return prefs ? prefs->Commit() : Error{"no preferences are open"};
}

// Types must match exactly, with no conversion: after SetInt of 1, GetFloat returns its default,
// not 1.0.
template <class T>
T Prefs::Read(std::string_view key, T defaultValue) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return defaultValue;
    if (const T* value = std::get_if<T>(&it->second)) return *value;
    // Once per key: a read in Update would otherwise write sixty lines a second.
    if (reported_.emplace(key).second)
        Log::Warning("preference {} holds {}, read as {}; using the default", Quoted(key),
                     Describe(it->second), TypeName<T>());
    return defaultValue;
}

// Forgets an earlier mismatch report, so a new one is logged again. The value is copied into
// entries_ before it is moved into changes_, and repeated writes to a key leave just the last one
// queued.
void Prefs::Write(std::string_view key, PrefsValue value) {
    if (auto it = reported_.find(key); it != reported_.end()) reported_.erase(it);
    entries_.insert_or_assign(std::string(key), value);
    changes_.insert_or_assign(std::string(key), std::move(value));
}

void Prefs::Erase(std::string_view key) {
    auto it = entries_.find(key);
    // An absent key queues nothing, so deleting it gives Save no work.
    if (it == entries_.end()) return;
    entries_.erase(it);
    if (auto reported = reported_.find(key); reported != reported_.end()) reported_.erase(reported);
    // An empty optional marks the key for deletion at the next commit.
    changes_.insert_or_assign(std::string(key), std::nullopt);
}

void Prefs::EraseAll() {
    entries_.clear();
    // The wipe covers whatever was queued before it, so changes_ then holds only what comes after:
    // DeleteAll followed by SetInt commits the wipe together with that one value.
    changes_.clear();
    reported_.clear();
    deleteAll_ = true;
}

// A failed commit keeps the changes, so the next Save tries them again.
Result<void> Prefs::Commit() {
    if (!unsaved_.empty()) return Error{unsaved_};
    // With nothing pending, the database is not touched.
    if (db_ && (deleteAll_ || !changes_.empty())) {
        Result<void> committed = db_->Commit(deleteAll_, changes_);
        if (!committed) return committed;
    }
    // Only the queue is emptied; entries_ goes on serving reads.
    changes_.clear();
    deleteAll_ = false;
    return Ok();
}

}  // namespace br
