#pragma once
// Children in a row (horizontal) or a column (vertical), `spacing` apart. Along the group's
// axis each controlled child gets its minimum, then towards its preferred size as room allows,
// then its share of what is left by flexible size; across the axis it fills the inner
// rectangle up to its preferred size (or all of it when flexible). Force-expand counts every
// child as at least flexible 1, which spreads uncontrolled children over the space.

#include "platform/ui/LayoutGroup.h"

namespace br {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
    BR_TYPE(HorizontalOrVerticalLayoutGroup)

public:
    float spacing = 0;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool reverseArrangement = false;

protected:
    HorizontalOrVerticalLayoutGroup() = default;
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void GetChildSizes(const RectTransform& child, int axis, float& min, float& preferred,
                       float& flexible) const;
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
    BR_TYPE(HorizontalLayoutGroup)

public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
    BR_TYPE(VerticalLayoutGroup)

public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

}  // namespace br
