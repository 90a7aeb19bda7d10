#include "progression/UIFinish.h"

#include "core/NotYetBuilt.h"
#include "platform/object/Register.h"

namespace br {

BR_REGISTER_COMPONENT(UIFinish)

}  // namespace br
namespace br {
void UIFinish::FinishMenu() { NotYetBuilt("UIFinish.FinishMenu"); }
void UIFinish::FailMenu(bool) { NotYetBuilt("UIFinish.FailMenu"); }
void UIFinish::WinNext(bool) {}
void UIFinish::FailNext() {}
}  // namespace br
