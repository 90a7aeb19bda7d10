#include "progression/UISettings.h"

#include "core/NotYetBuilt.h"
#include "platform/object/Register.h"

namespace br {

BR_REGISTER_COMPONENT(UISettings)

}  // namespace br
namespace br {
void UISettings::InitializeSettings() { NotYetBuilt("UISettings.InitializeSettings"); }
}  // namespace br
