#include "progression/UISelectableItem.h"

#include "platform/object/Register.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace br {

BR_REGISTER_COMPONENT(UISelectableItem,
                      .fields = FieldTable::Of<UISelectableItem>()
                                    .Add("selected", &UISelectableItem::selected)
                                    .Add("clickSound", &UISelectableItem::clickSound)
                                    .Optional("icon", &UISelectableItem::icon)
                                    .Optional("background", &UISelectableItem::background)
                                    .Optional("highlight", &UISelectableItem::highlight)
                                    .Optional("selectedBack", &UISelectableItem::selectedBack)
                                    .Optional("lockedImage", &UISelectableItem::lockedImage)
                                    .Optional("itemNameText", &UISelectableItem::itemNameText))

void UISelectableItem::HighlightSlot() {
    HighlightSlot(true);
}

void UISelectableItem::HighlightSlot(bool sound) {
    (void)sound;
}

void UISelectableItem::Select() {
    selected = true;
}

void UISelectableItem::Unselect() {
    selected = false;
}

void UISelectableItem::OnPointerDown(PointerEventData& e) {
    (void)e;
}

}  // namespace br
