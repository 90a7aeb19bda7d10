#pragma once
// The player's preferences: int, float and string entries under string keys, kept in
// <dataDir>/prefs.db. Game code calls the static functions, `Prefs::GetInt("coins", 0)`, and
// they go to the one store the engine has open; using them with none open is a programmer's
// mistake (BR_ASSERT).
//
// Writes change memory only. Save commits every change since the last Save in one transaction,
// so after a crash the file holds exactly what the last returned Save wrote. Closing a store
// does not save: the engine calls Save when the game pauses or quits.
//
// Nothing about the file stops play. An unreadable file is moved aside with one line in the
// log and the game starts from defaults; a data directory that cannot be written is reported
// with one line, and from then on the entries live in memory and Save returns the reason.
// A key read as a type other than the one it holds gives the call's default and one line in
// the log (once per key until it is written again), and keeps what it holds.
//
// Main thread only, like the rest of the game's state.

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/prefs/PrefsValue.h"
#include "platform/util/Result.h"

namespace br {

class PrefsDatabase;

class Prefs final {
public:
    // Opens <dataDir>/prefs.db, creating the directory and the file when missing, reads every
    // entry and becomes the store the static calls use.
    explicit Prefs(const std::filesystem::path& dataDir);
    // A store in memory only, for tests that need no disk: Save succeeds and writes nothing.
    Prefs();
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // The open store, or nullptr.
    static Prefs* instance() { return instance_; }

    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);  // NaN is refused: SQLite has none
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static Result<void> Save();

private:
    static Prefs* Open();
    void OpenFile(const std::filesystem::path& dataDir);
    void KeepInMemory(const std::string& reason);

    template <class T>
    T Read(std::string_view key, T defaultValue);
    void Write(std::string_view key, PrefsValue value);
    void Erase(std::string_view key);
    void EraseAll();
    Result<void> Commit();

    static inline Prefs* instance_ = nullptr;

    std::filesystem::path file_;         // empty for a store in memory
    std::unique_ptr<PrefsDatabase> db_;  // null in memory
    std::string unsaved_;                // why Save cannot reach file_, once that is known
    PrefsEntries entries_;               // everything, as the game sees it now
    PrefsChanges changes_;               // since the last Save
    bool deleteAll_ = false;             // DeleteAll since the last Save
    std::set<std::string, std::less<>> reported_;  // keys whose mismatch is in the log
};

}  // namespace br
