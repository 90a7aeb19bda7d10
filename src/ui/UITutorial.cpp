#include "ui/UITutorial.h"

#include "core/NotYetBuilt.h"
#include "platform/object/Register.h"

namespace br {

BR_REGISTER_COMPONENT(UITutorial, .fields = FieldTable::Of<UITutorial>().Inherit<UIScreen>())

void UITutorial::ShowTutorInfo() {
    NotYetBuilt("UITutorial.ShowTutorInfo");
}

void UITutorial::InfinityCursor() {
    NotYetBuilt("UITutorial.InfinityCursor");
}

void UITutorial::HideAll() {
    NotYetBuilt("UITutorial.HideAll");
}

}  // namespace br
