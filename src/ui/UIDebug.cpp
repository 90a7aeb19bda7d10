#include "ui/UIDebug.h"

#include "core/NotYetBuilt.h"
#include "platform/object/Register.h"

namespace br {

BR_REGISTER_COMPONENT(UIDebug)

void UIDebug::Start() {
    NotYetBuilt::Report("UIDebug.Start");
}

}  // namespace br
