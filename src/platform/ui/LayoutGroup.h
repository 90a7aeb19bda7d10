#pragma once
// The base of the layout groups: it places the active children that take part in layout
// (those with a RectTransform and no LayoutElement that ignores layout) inside its rectangle
// less the padding, and reports the size they need so a fitter or an outer group can size it.
//
// Children are placed from the top left: a group sets each child's anchors on an axis to the
// parent's left or top edge, its size along that axis and its inset from that edge, so whatever
// the child's pivot the result is the same rectangle.

#include <vector>

#include "platform/content/FieldTable.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/TextAnchor.h"

namespace br {

class RectTransform;

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
    static const FieldTable& Fields();
};

class LayoutGroup : public UIBehaviour, public ILayoutElement, public ILayoutController {
    BR_TYPE(LayoutGroup)

public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    void CalculateLayoutInputHorizontal() override;
    float minWidth() const override { return totalMin_[0]; }
    float preferredWidth() const override { return totalPreferred_[0]; }
    float flexibleWidth() const override { return totalFlexible_[0]; }
    float minHeight() const override { return totalMin_[1]; }
    float preferredHeight() const override { return totalPreferred_[1]; }
    float flexibleHeight() const override { return totalFlexible_[1]; }

    void OnEnable() override;
    void OnDisable() override;

    // The children this group places, as of the last layout pass.
    const std::vector<RectTransform*>& rectChildren() const { return rectChildren_; }

protected:
    LayoutGroup() = default;

    void CollectChildren();
    void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
    // Where content `requiredSpaceWithoutPadding` long starts along an axis, per childAlignment.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    // 0, 0.5 or 1: how far along the axis childAlignment puts content (down, on the vertical).
    float GetAlignmentOnAxis(int axis) const;
    // Places a child `pos` in from the group's left (axis 0) or top (axis 1) edge, `size` long;
    // the one without a size keeps the child's own.
    void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) const;
    void SetChildAlongAxis(RectTransform& child, int axis, float pos) const;

    std::vector<RectTransform*> rectChildren_;

private:
    float totalMin_[2] = {0, 0};
    float totalPreferred_[2] = {0, 0};
    float totalFlexible_[2] = {0, 0};
};

}  // namespace br
