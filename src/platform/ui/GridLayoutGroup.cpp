/*
 * Arranges children in a grid of equal cells. The width request comes from a column count, and the
 * height request from a row count that, without a constraint, depends on the width the rectangle
 * already has, so the horizontal steps must run before the vertical ones. The horizontal layout
 * step just sizes the children; the vertical one works out the grid and places them on both axes.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/object/Register.h"
#include "platform/ui/RectTransform.h"
#include "platform/util/Log.h"

namespace br {

BR_REGISTER_COMPONENT(GridLayoutGroup,
                      .fields = FieldTable::Of<GridLayoutGroup>()
                                    .Inherit<LayoutGroup>()
                                    .Add("cellSize", &GridLayoutGroup::cellSize)
                                    .Add("spacing", &GridLayoutGroup::spacing)
                                    .Add("startCorner", &GridLayoutGroup::startCorner)
                                    .Add("startAxis", &GridLayoutGroup::startAxis)
                                    .Add("constraint", &GridLayoutGroup::constraint)
                                    .Add("constraintCount", &GridLayoutGroup::constraintCount))

namespace {
// Division rounded up: 7 children at 3 per row need 3 rows. A `per` of zero or less gives `count`
// instead of dividing.
int CeilDiv(int count, int per) {
    return per <= 0 ? count : (count + per - 1) / per;
}
// How many cells of `cell` with `gap` between them fit in `space`; at least one.
int CellsThatFit(float space, float cell, float gap) {
    // Cells that take up no room would mean dividing by zero or less, so a huge count stands for
    // no limit; the layout clamps it to the children there are.
    if (cell + gap <= 0) return 1 << 20;
    // n cells need only n - 1 gaps, hence the extra gap added to the space: 320 wide with cells of
    // 100 and gaps of 10 gives 330 / 110 = 3. The 0.001 keeps rounding error from losing a cell
    // that just fits.
    return std::max(1, int(std::floor((space + gap + 0.001f) / (cell + gap))));
}
}  // namespace

void GridLayoutGroup::Awake() {
    LayoutGroup::Awake();
    if (constraint != Constraint::Flexible && constraintCount < 1)
        Log::Warning("{}: GridLayoutGroup constraintCount must be at least 1, is {}; 1 is used",
                     name(), constraintCount);
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int count = int(rectChildren_.size());
    const int fixed = std::max(1, constraintCount);
    int minColumns = 1, preferredColumns = 1;
    if (constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = fixed;
    } else if (constraint == Constraint::FixedRowCount) {
        minColumns = preferredColumns = std::max(1, CeilDiv(count, fixed));
    } else {
        // Without a constraint one column is the minimum, and a roughly square grid is preferred:
        // 10 children ask for 4 columns.
        preferredColumns = std::max(1, int(std::ceil(std::sqrt(float(count)))));
    }
    // Each column is counted with a gap and the last gap is taken off: 3 columns of 100 with
    // spacing 10 need 320 plus padding.
    SetLayoutInputForAxis(
        padding.horizontal() + (cellSize.x + spacing.x) * float(minColumns) - spacing.x,
        padding.horizontal() + (cellSize.x + spacing.x) * float(preferredColumns) - spacing.x, -1,
        0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    CollectChildren();
    const int count = int(rectChildren_.size());
    const int fixed = std::max(1, constraintCount);
    int rows = 1;
    if (constraint == Constraint::FixedColumnCount) {
        rows = CeilDiv(count, fixed);
    } else if (constraint == Constraint::FixedRowCount) {
        rows = fixed;
    } else {
        // Reads the actual width, so the rectangle must have been given its width before this
        // runs.
        const float width = rectTransform()->rect().width - padding.horizontal();
        rows = CeilDiv(count, CellsThatFit(width, cellSize.x, spacing.x));
    }
    const float space = padding.vertical() + (cellSize.y + spacing.y) * float(rows) - spacing.y;
    // Minimum and preferred are the same, since the number of rows is settled by now.
    SetLayoutInputForAxis(space, space, -1, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() {
    SetCellsAlongAxis(0);
}

void GridLayoutGroup::SetLayoutVertical() {
    SetCellsAlongAxis(1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    const int count = int(rectChildren_.size());
    if (axis == 0) {
        // Across first: every cell gets its size, so the rows can be placed on the way down.
        for (RectTransform* child : rectChildren_) {
            // With both anchors at one point, sizeDelta is the child's whole size.
            child->anchorMin = child->anchorMax = glm::vec2(0, 1);
            child->sizeDelta = cellSize;
        }
        return;
    }
    // Also guards the clamps below, whose upper limit must not be less than 1.
    if (count == 0) return;
    const glm::vec2 size = rectTransform()->rect().size();
    const int fixed = std::max(1, constraintCount);
    int cellsX = 1, cellsY = 1;
    if (constraint == Constraint::FixedColumnCount) {
        cellsX = fixed;
        cellsY = std::max(1, CeilDiv(count, cellsX));
    } else if (constraint == Constraint::FixedRowCount) {
        cellsY = fixed;
        cellsX = std::max(1, CeilDiv(count, cellsY));
    } else {
        cellsX = CellsThatFit(size.x - padding.horizontal(), cellSize.x, spacing.x);
        cellsY = CellsThatFit(size.y - padding.vertical(), cellSize.y, spacing.y);
    }
    // Relies on the order of the Corner values: odd ones are on the right, the last two at the
    // bottom. LowerLeft is 2, giving 0 and 1.
    const int cornerX = int(startCorner) % 2, cornerY = int(startCorner) / 2;
    int perMainAxis, usedX, usedY;
    // perMainAxis is where the filling wraps; usedX and usedY count the cells really occupied, so
    // alignment works on the filled block. With room for 4 by 3 cells, 5 children filled
    // horizontally use 4 by 2.
    if (startAxis == Axis::Horizontal) {
        perMainAxis = cellsX;
        usedX = std::clamp(cellsX, 1, count);
        usedY = std::clamp(cellsY, 1, CeilDiv(count, perMainAxis));
    } else {
        perMainAxis = cellsY;
        usedY = std::clamp(cellsY, 1, count);
        usedX = std::clamp(cellsX, 1, CeilDiv(count, perMainAxis));
    }
    const glm::vec2 required(float(usedX) * cellSize.x + float(usedX - 1) * spacing.x,
                             float(usedY) * cellSize.y + float(usedY - 1) * spacing.y);
    const glm::vec2 start(GetStartOffset(0, required.x), GetStartOffset(1, required.y));
    for (int i = 0; i < count; ++i) {
        // With 4 cells per row, child 5 lands at x = 1, y = 1.
        int x = startAxis == Axis::Horizontal ? i % perMainAxis : i / perMainAxis;
        int y = startAxis == Axis::Horizontal ? i / perMainAxis : i % perMainAxis;
        // Mirrors inside the occupied block, not the room available: x = 1 of 4 used columns
        // becomes 2.
        if (cornerX == 1) x = usedX - 1 - x;
        if (cornerY == 1) y = usedY - 1 - y;
        RectTransform& child = *rectChildren_[size_t(i)];
        SetChildAlongAxis(child, 0, start.x + (cellSize.x + spacing.x) * float(x), cellSize.x);
        SetChildAlongAxis(child, 1, start.y + (cellSize.y + spacing.y) * float(y), cellSize.y);
    }
}

}  // namespace br
