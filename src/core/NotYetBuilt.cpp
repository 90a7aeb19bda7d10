#include "core/NotYetBuilt.h"

#include <set>
#include <string>

#include "platform/util/Log.h"

namespace br {

namespace {

// Everything runs on the main thread, so the names need no lock.
std::set<std::string, std::less<>>& LoggedNames() {
    static std::set<std::string, std::less<>> names;
    return names;
}

}  // namespace

void NotYetBuilt(std::string_view call) {
    auto& logged = LoggedNames();
    if (logged.contains(call)) return;
    logged.emplace(call);
    Log::Line("{}: not built yet", call);
}

void ResetNotYetBuilt() {
    LoggedNames().clear();
}

}  // namespace br
