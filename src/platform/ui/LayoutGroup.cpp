/*
 * Holds what layout groups share: gathering the children to place, storing the group's own totals
 * and turning alignment into positions. The horizontal input step refreshes rectChildren_, so it
 * has to run before a group measures or places children. Axis 0 is horizontal and axis 1 vertical
 * throughout, also as the index into the totals.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/ui/RectTransform.h"

namespace br {

BR_REGISTER_COMPONENT(LayoutGroup,
                      .fields = FieldTable::Of<LayoutGroup>()
                                    .Add("padding", &LayoutGroup::padding)
                                    .Add("childAlignment", &LayoutGroup::childAlignment))

const FieldTable& RectOffset::Fields() {
    static const std::shared_ptr<const FieldTable> table = FieldTable::Of<RectOffset>()
                                                               .Add("left", &RectOffset::left)
                                                               .Add("right", &RectOffset::right)
                                                               .Add("top", &RectOffset::top)
                                                               .Add("bottom", &RectOffset::bottom);
    return *table;
}

void LayoutGroup::OnEnable() {
    UIBehaviour::OnEnable();
    rectTransform()->layoutGroup_ = this;
}

// Clears the link only if it still points here, since another group on the same rectangle may have
// replaced it.
void LayoutGroup::OnDisable() {
    UIBehaviour::OnDisable();
    if (RectTransform* r = existingRect(); r && r->layoutGroup_ == this) r->layoutGroup_ = nullptr;
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    CollectChildren();
}

// Rebuilt from scratch, so children that were deactivated, removed or told to ignore layout drop
// out at the next pass. The pointers are not owned.
void LayoutGroup::CollectChildren() {
    rectChildren_.clear();
    for (Transform* t : transform()->children()) {
        GameObject* child = t->gameObject();
        if (!child->activeInHierarchy()) continue;
        RectTransform* r = RectTransform::Of(child);
        if (r && !LayoutUtility::IgnoresLayout(*r)) rectChildren_.push_back(r);
    }
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    totalMin_[axis] = min;
    totalPreferred_[axis] = preferred;
    totalFlexible_[axis] = flexible;
}

// Reads the anchor as a cell of a grid three wide, so it relies on the enum's values running row
// by row. Value 5 gives 5 % 3 = 2, or 1.0 across, and 5 / 3 = 1, or 0.5 down.
float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    const int i = int(childAlignment);
    return axis == 0 ? float(i % 3) * 0.5f : float(i / 3) * 0.5f;
}

// With a width of 200, padding 10 left and 20 right and content of 90, 80 is spare; centred, the
// content starts at 10 + 40 = 50. Content too long for the space makes the spare part negative, so
// centred or far alignment starts it before the padding.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float required =
        requiredSpaceWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
    const float available = rectTransform()->rect().size()[axis];
    return (axis == 0 ? padding.left : padding.top) +
           (available - required) * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) const {
    child.SetInsetAndSizeFromParentEdge(
        axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) const {
    SetChildAlongAxis(child, axis, pos, child.sizeDelta[axis]);
}

}  // namespace br
