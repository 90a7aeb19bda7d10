#include "progression/UIReviveScreen.h"

#include "core/NotYetBuilt.h"
#include "platform/object/Register.h"

namespace br {

BR_REGISTER_COMPONENT(UIReviveScreen)

}  // namespace br
namespace br {
void UIReviveScreen::ShowReviveScreen() { NotYetBuilt("UIReviveScreen.ShowReviveScreen"); }
bool UIReviveScreen::isReviveReady() const { return !reviveSucceded; }
}  // namespace br
