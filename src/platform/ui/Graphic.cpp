/*
 * Links an enabled graphic to the rectangle of its object through the rectangle's graphic_
 * pointer, which holds one graphic at a time.
 */
#include "platform/ui/Graphic.h"

#include "platform/object/Register.h"
#include "platform/ui/RectTransform.h"
#include "platform/util/Log.h"

namespace br {

BR_REGISTER_COMPONENT(Graphic, .fields = FieldTable::Of<Graphic>()
                                             .Add("color", &Graphic::color_)
                                             .Add("raycastTarget", &Graphic::raycastTarget))

Canvas* Graphic::canvas() const {
    return rectTransform()->canvas();
}

void Graphic::OnEnable() {
    UIBehaviour::OnEnable();
    RectTransform& r = *rectTransform();
    if (r.graphic_ && r.graphic_ != this)
        Log::Warning("{}: a second graphic on one object; only the last enabled one draws", name());
    r.graphic_ = this;
}

void Graphic::OnDisable() {
    UIBehaviour::OnDisable();
    // Clears the link only if it still points here: another graphic enabled later on the same
    // object may have taken it over.
    if (RectTransform* r = existingRect(); r && r->graphic_ == this) r->graphic_ = nullptr;
}

}  // namespace br
