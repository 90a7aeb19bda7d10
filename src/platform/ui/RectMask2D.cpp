/*
 * Registers this component as the mask of its object's RectTransform while enabled.
 */
#include "platform/ui/RectMask2D.h"

#include "platform/object/Register.h"
#include "platform/ui/RectTransform.h"

namespace br {

BR_REGISTER_COMPONENT(RectMask2D)

void RectMask2D::OnEnable() {
    UIBehaviour::OnEnable();
    rectTransform()->mask_ = this;
}

void RectMask2D::OnDisable() {
    UIBehaviour::OnDisable();
    // Another mask may have registered since, so only its own entry is cleared.
    if (RectTransform* r = existingRect(); r && r->mask_ == this) r->mask_ = nullptr;
}

}  // namespace br
