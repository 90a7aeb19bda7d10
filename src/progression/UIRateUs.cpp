#include "progression/UIRateUs.h"

#include "core/NotYetBuilt.h"
#include "platform/object/Register.h"

namespace br {

BR_REGISTER_COMPONENT(UIRateUs)

}  // namespace br
namespace br {
void UIRateUs::InitializeRateUs() { NotYetBuilt("UIRateUs.InitializeRateUs"); }
}  // namespace br
