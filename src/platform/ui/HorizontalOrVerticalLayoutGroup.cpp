/*
 * Lays out children in a row or a column with one shared implementation, where isVertical together
 * with the axis tells whether it works along the group or across it. CalcAlongAxis combines the
 * children's sizes into the group's own layout input, and SetChildrenAlongAxis later reads those
 * totals back to divide the actual size. For each axis the calculation must therefore come before
 * the placing. Both take child sizes from GetChildSizes, so they reckon with the same numbers.
 */
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "platform/object/Register.h"
#include "platform/ui/RectTransform.h"
#include "platform/util/Mathf.h"

namespace br {

BR_REGISTER_COMPONENT(
    HorizontalOrVerticalLayoutGroup,
    .fields = FieldTable::Of<HorizontalOrVerticalLayoutGroup>()
                  .Inherit<LayoutGroup>()
                  .Add("spacing", &HorizontalOrVerticalLayoutGroup::spacing)
                  .Add("childForceExpandWidth",
                       &HorizontalOrVerticalLayoutGroup::childForceExpandWidth)
                  .Add("childForceExpandHeight",
                       &HorizontalOrVerticalLayoutGroup::childForceExpandHeight)
                  .Add("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth)
                  .Add("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight)
                  .Add("reverseArrangement", &HorizontalOrVerticalLayoutGroup::reverseArrangement))
BR_REGISTER_COMPONENT(
    HorizontalLayoutGroup,
    .fields = FieldTable::Of<HorizontalLayoutGroup>().Inherit<HorizontalOrVerticalLayoutGroup>())
BR_REGISTER_COMPONENT(
    VerticalLayoutGroup,
    .fields = FieldTable::Of<VerticalLayoutGroup>().Inherit<HorizontalOrVerticalLayoutGroup>())

void HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child, int axis,
                                                    float& min, float& preferred,
                                                    float& flexible) const {
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    if (control) {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    } else {
        // A child whose size is not controlled counts with the size it has, as both minimum and
        // preferred.
        min = preferred = child.sizeDelta[axis];
        flexible = 0;
    }
    // Raises flexible to at least 1 and leaves a larger value alone: 0 becomes 1, 3 stays 3.
    if (expand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const float combinedPadding = axis == 0 ? padding.horizontal() : padding.vertical();
    // True when the axis is not the one the children follow: for a row, axis 1 gives false !=
    // true; for a column, axis 1 gives true != true, so it runs along.
    const bool across = isVertical != (axis == 1);
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
    for (RectTransform* child : rectChildren_) {
        float min, preferred, flexible;
        GetChildSizes(*child, axis, min, preferred, flexible);
        // Across the group the largest child decides; along it the sizes add up.
        if (across) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing;
            totalPreferred += preferred + spacing;
            totalFlexible += flexible;
        }
    }
    // Each child added one spacing, one more than there are gaps. Three children of 50 with
    // spacing 10 and padding 20 give 20 + 180 - 10 = 190. An empty group has nothing to take off.
    if (!across && !rectChildren_.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    // Keeps preferred from falling below the minimum, as a child may prefer less than its own
    // minimum.
    SetLayoutInputForAxis(totalMin, std::max(totalMin, totalPreferred), totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    const float size = rectTransform()->rect().size()[axis];
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const float alignment = GetAlignmentOnAxis(axis);
    const bool across = isVertical != (axis == 1);
    const float combinedPadding = axis == 0 ? padding.horizontal() : padding.vertical();
    const int count = int(rectChildren_.size());
    // Reversing changes which child is taken next; positions still run from the same end.
    auto childAt = [&](int i) -> RectTransform& {
        return *rectChildren_[size_t(reverseArrangement ? count - 1 - i : i)];
    };

    if (across) {
        const float inner = size - combinedPadding;
        for (int i = 0; i < count; ++i) {
            RectTransform& child = childAt(i);
            float min, preferred, flexible;
            GetChildSizes(child, axis, min, preferred, flexible);
            // With 200 inside, minimum 50 and preferred 120, an inflexible child gets 120 and a
            // flexible one 200. A minimum above the inner size wins, so the child then overflows.
            // The inner max keeps the clamp's limits in order.
            const float required =
                std::clamp(inner, min, std::max(min, flexible > 0 ? size : preferred));
            const float start = GetStartOffset(axis, required);
            // A controlled child is resized to the slot. Another keeps its size and is shifted
            // within it: 80 in a slot of 200 at alignment 0.5 moves by 60.
            if (control)
                SetChildAlongAxis(child, axis, start, required);
            else
                SetChildAlongAxis(child, axis,
                                  start + (required - child.sizeDelta[axis]) * alignment);
        }
        return;
    }

    // These are the totals from CalcAlongAxis, padding included.
    const float totalMin = axis == 0 ? minWidth() : minHeight();
    const float totalPreferred = axis == 0 ? preferredWidth() : preferredHeight();
    const float totalFlexible = axis == 0 ? flexibleWidth() : flexibleHeight();
    float pos = axis == 0 ? padding.left : padding.top;
    float perFlexible = 0;
    const float surplus = size - totalPreferred;
    // Room beyond the preferred total either moves the whole block by the alignment, when nobody
    // is flexible, or is shared out. A surplus of 90 over a flexible total of 3 gives 30 per unit.
    // The padding is taken off because GetStartOffset is given the size of the content alone.
    if (surplus > 0) {
        if (totalFlexible == 0)
            pos = GetStartOffset(axis, totalPreferred - combinedPadding);
        else if (totalFlexible > 0)
            perFlexible = surplus / totalFlexible;
    }
    // How far the children grow from minimum to preferred: size 250 between 200 and 300 gives 0.5.
    // Equal totals would divide by zero, and then 0 is right because the lerp has no range to
    // cover overall.
    const float minToPreferred =
        totalMin != totalPreferred ? Mathf::Clamp01((size - totalMin) / (totalPreferred - totalMin))
                                   : 0;
    for (int i = 0; i < count; ++i) {
        RectTransform& child = childAt(i);
        float min, preferred, flexible;
        GetChildSizes(child, axis, min, preferred, flexible);
        // At 0.5 a child with minimum 40 and preferred 80 gets 60. A flexible share is added only
        // when there is a surplus, as perFlexible is 0 otherwise.
        const float childSize =
            Mathf::Lerp(min, preferred, minToPreferred) + flexible * perFlexible;
        if (control)
            SetChildAlongAxis(child, axis, pos, childSize);
        else
            SetChildAlongAxis(child, axis, pos + (childSize - child.sizeDelta[axis]) * alignment);
        // Advances by the slot rather than the child's own size, which is what spreads
        // uncontrolled children apart.
        pos += childSize + spacing;
    }
}

// For a row, axis 0 runs along the children and axis 1 across them.
void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}
void HorizontalLayoutGroup::CalculateLayoutInputVertical() {
    CollectChildren();
    CalcAlongAxis(1, false);
}
void HorizontalLayoutGroup::SetLayoutHorizontal() {
    SetChildrenAlongAxis(0, false);
}
void HorizontalLayoutGroup::SetLayoutVertical() {
    SetChildrenAlongAxis(1, false);
}

// For a column the roles swap: widths are taken across, heights are added up.
void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, true);
}
void VerticalLayoutGroup::CalculateLayoutInputVertical() {
    CollectChildren();
    CalcAlongAxis(1, true);
}
void VerticalLayoutGroup::SetLayoutHorizontal() {
    SetChildrenAlongAxis(0, true);
}
void VerticalLayoutGroup::SetLayoutVertical() {
    SetChildrenAlongAxis(1, true);
}

}  // namespace br
