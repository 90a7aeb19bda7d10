/*
 * Remembers each reported name, so a repeated call returns before the log line.
 */
#include "core/NotYetBuilt.h"

#include "platform/util/Log.h"

namespace br {

void NotYetBuilt::Report(std::string_view call) {
    if (logged.contains(call)) return;
    logged.emplace(call);
    Log::Line("{}: not built yet", call);
}

}  // namespace br
