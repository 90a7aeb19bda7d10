/*
 * Raises onClick for a pointer click, dropping it while the button is inactive, disabled or not
 * interactable.
 */
#include "platform/ui/Button.h"

#include "platform/object/Register.h"

namespace br {

BR_REGISTER_COMPONENT(Button, .fields = FieldTable::Of<Button>().Inherit<Selectable>())

void Button::OnPointerClick(PointerEventData& e) {
    (void)e;
    if (isActiveAndEnabled() && IsInteractable()) onClick.Raise();
}

}  // namespace br
