#pragma once
// The values the preferences store holds in memory, shared by Prefs and the file behind it.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace br {

// A row found in the file that is none of the store's types (a blob, a number too large for
// its type). Reads of its key fall back to their default; the row itself stays on disk as it
// is until the game writes or deletes that key.
struct PrefsUnreadable {
    std::string storedAs;  // "a blob", for the log line
};

using PrefsValue = std::variant<int, float, std::string, PrefsUnreadable>;
using PrefsEntries = std::map<std::string, PrefsValue, std::less<>>;
// What the next Save writes: a value for a key, or nothing for a key to delete.
using PrefsChanges = std::map<std::string, std::optional<PrefsValue>, std::less<>>;

}  // namespace br
