/*
 * Writes a log line that carries the text it is given.
 */
#include "core/NotYetBuilt.h"

#include "platform/util/Log.h"

namespace br {

void NotYetBuilt(std::string_view call) {
    Log::Line("{}: not built yet", call);
}

}  // namespace br
