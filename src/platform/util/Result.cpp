/*
 * Ends the program through the log, whose header Result.h leaves out.
 */
#include "platform/util/Result.h"

#include "platform/util/Log.h"

namespace br {

void ValueOfFailedResult(std::string_view error) {
    Log::Fatal("value() of a failed Result: {}", error);
}

}  // namespace br
