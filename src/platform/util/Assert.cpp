/*
 * Formats a failed check into one log line; the two handlers declared noreturn rely on Log::Fatal
 * to abort.
 */
#include "platform/util/Assert.h"

#include "platform/util/Log.h"

namespace br {

void AssertFailed(const char* expr, std::string_view what, const char* file, int line) {
    Log::Fatal("assertion failed: {} ({}) at {}:{}", what, expr, file, line);
}

// Returns, so that BR_ASSERT can yield false to its caller.
void AssertLogged(const char* expr, std::string_view what, const char* file, int line) {
    Log::Warning("assertion failed: {} ({}) at {}:{}", what, expr, file, line);
}

void RequireFailed(const char* expr, std::string_view what, const char* file, int line) {
    Log::Fatal("cannot go on: {} ({}) at {}:{}", what, expr, file, line);
}

}  // namespace br
