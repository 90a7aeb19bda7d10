#include "ui/UIPopups.h"

#include "core/NotYetBuilt.h"
#include "platform/object/Register.h"

namespace br {

BR_REGISTER_COMPONENT(UIPopups)

void UIPopups::CountRuby() {
    NotYetBuilt::Report("UIPopups.CountRuby");
}

}  // namespace br
