/*
 * Registers both journal-writing components, the early one with order -100.
 */
#include "support/Recorder.h"

#include "platform/object/Register.h"

namespace br {

BR_REGISTER_COMPONENT(Recorder)
BR_REGISTER_COMPONENT(EarlyRecorder, .executionOrder = -100)

}  // namespace br
