#include "ui/UITutorial.h"

#include "core/NotYetBuilt.h"
#include "platform/object/Register.h"

namespace br {

BR_REGISTER_COMPONENT(UITutorial, .fields = FieldTable::Of<UITutorial>().Inherit<UIScreen>())

void UITutorial::ShowTutorInfo() {
    NotYetBuilt::Report("UITutorial.ShowTutorInfo");
}

void UITutorial::InfinityCursor() {
    NotYetBuilt::Report("UITutorial.InfinityCursor");
}

void UITutorial::HideAll() {
    NotYetBuilt::Report("UITutorial.HideAll");
}

}  // namespace br
