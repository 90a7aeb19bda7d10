/*
 * Registers itself on its RectTransform while enabled and, when the layout calls arrive, resizes
 * that rectangle to its content's minimum or preferred size. Both calls share Fit, with axis 0 for
 * width and 1 for height.
 */
#include "platform/ui/ContentSizeFitter.h"

#include "platform/object/Register.h"
#include "platform/ui/RectTransform.h"

namespace br {

BR_REGISTER_COMPONENT(ContentSizeFitter,
                      .fields = FieldTable::Of<ContentSizeFitter>()
                                    .Add("horizontalFit", &ContentSizeFitter::horizontalFit)
                                    .Add("verticalFit", &ContentSizeFitter::verticalFit))

void ContentSizeFitter::OnEnable() {
    UIBehaviour::OnEnable();
    rectTransform()->fitter_ = this;
}

void ContentSizeFitter::OnDisable() {
    UIBehaviour::OnDisable();
    // Uses existingRect because the rectangle may already be gone, and leaves another fitter's
    // registration alone.
    if (RectTransform* r = existingRect(); r && r->fitter_ == this) r->fitter_ = nullptr;
}

void ContentSizeFitter::SetLayoutHorizontal() {
    Fit(0);
}

void ContentSizeFitter::SetLayoutVertical() {
    Fit(1);
}

void ContentSizeFitter::Fit(int axis) {
    const FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    // An unconstrained axis is never written, so its size stays under whatever else sets it.
    if (mode == FitMode::Unconstrained) return;
    RectTransform& r = *rectTransform();
    const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(r, axis)
                                                : LayoutUtility::GetPreferredSize(r, axis);
    r.SetSizeWithCurrentAnchors(RectTransform::Axis(axis), size);
}

}  // namespace br
