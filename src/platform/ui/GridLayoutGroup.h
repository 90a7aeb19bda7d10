#pragma once
// Children in cells of one size, filled from `startCorner` along `startAxis`, `spacing` apart.
// The number of columns (or rows) is fixed by the constraint, or else as many as fit.

#include <array>

#include "platform/ui/LayoutGroup.h"

namespace br {

class GridLayoutGroup final : public LayoutGroup {
    BR_TYPE(GridLayoutGroup)

public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    glm::vec2 cellSize{100, 100};
    glm::vec2 spacing{0, 0};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void Awake() override;
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

private:
    void SetCellsAlongAxis(int axis);
};

template <>
struct EnumNames<GridLayoutGroup::Corner> {
    static constexpr std::array names{"upperLeft", "upperRight", "lowerLeft", "lowerRight"};
};
template <>
struct EnumNames<GridLayoutGroup::Axis> {
    static constexpr std::array names{"horizontal", "vertical"};
};
template <>
struct EnumNames<GridLayoutGroup::Constraint> {
    static constexpr std::array names{"flexible", "fixedColumnCount", "fixedRowCount"};
};

}  // namespace br
