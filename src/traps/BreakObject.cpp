#include "traps/BreakObject.h"

#include "core/NotYetBuilt.h"
#include "platform/object/Register.h"

namespace br {

BR_REGISTER_COMPONENT(BreakObject)

void BreakObject::Break() {
    NotYetBuilt::Report("BreakObject.Break");
}

}  // namespace br
