/*
 * Reports failed assertions through the log; one function then aborts the process, the other
 * returns so that BR_ASSERT can yield false.
 */
#include "platform/util/Assert.h"

#include <cstdlib>

#include "platform/util/Log.h"

namespace br {

void AssertFailed(const char* expr, std::string_view what, const char* file, int line) {
    Log::Line("assertion failed: {} ({}) at {}:{}", what, expr, file, line);
    std::abort();
}

void AssertLogged(const char* expr, std::string_view what, const char* file, int line) {
    Log::Warning("assertion failed: {} ({}) at {}:{}", what, expr, file, line);
}

}  // namespace br
