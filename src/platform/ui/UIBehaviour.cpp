/*
 * Looks up the object's RectTransform, keeps it for later calls, and lists the component there as
 * a layout element while it is enabled.
 */
#include "platform/ui/UIBehaviour.h"

#include "platform/object/GameObject.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"

namespace br {

RectTransform* UIBehaviour::rectTransform() const {
    if (RectTransform* r = rect_.get()) return r;
    rect_ = &RectTransform::On(*gameObject());
    return rect_.get();
}

void UIBehaviour::Awake() {
    rectTransform();
}

void UIBehaviour::OnEnable() {
    if (auto* e = dynamic_cast<ILayoutElement*>(this))
        rectTransform()->layoutElements_.push_back(e);
}

void UIBehaviour::OnDisable() {
    // The same cast as in OnEnable gives the same interface pointer, so the entry is found.
    if (auto* e = dynamic_cast<ILayoutElement*>(this))
        if (RectTransform* r = existingRect()) std::erase(r->layoutElements_, e);
}

}  // namespace br
