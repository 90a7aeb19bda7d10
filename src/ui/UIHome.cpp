#include "ui/UIHome.h"

#include "core/NotYetBuilt.h"
#include "platform/object/Register.h"

namespace br {

BR_REGISTER_COMPONENT(UIHome)

}  // namespace br
namespace br {
void UIHome::InitializeHomeScreen() {}
void UIHome::Show() { UIScreen::Show(); }
void UIHome::Hide() { UIScreen::Hide(); }
void UIHome::ClickHome() {}
void UIHome::ClickResume() {}
}  // namespace br
