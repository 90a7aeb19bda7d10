/*
 * Checks where layout groups put their children and what sizes they give them. The first three
 * tests build a group with MakeGroup, write its settings straight into its fields, force a rebuild
 * and read each child back through Placed, which works on the children of the group built last.
 * The rebuild has to come after the settings and before the reading. The last test calls no
 * rebuild itself and lets ordinary frames do the layout, as in play.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UIFixture.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutRebuilder.h"

namespace br {
namespace {

class UILayoutTest : public UIFixture {
protected:
    // A reference member has to be bound here. MakeCanvas can be called this early because the
    // UIFixture base is already constructed.
    UILayoutTest() : canvas(MakeCanvas()) {}

    // A 300×200 group with three children of the given sizes.
    template <class Group>
    Group& MakeGroup(std::vector<glm::vec2> sizes) {
        RectTransform& r = MakeRect(canvas, "group", {0, 0}, {300, 200});
        auto* g = r.gameObject()->AddComponent<Group>();
        // Drops the pointers to the previous group's children, so that an index given to Placed
        // means a child of the newest group. The old objects themselves are not destroyed by this.
        children.clear();
        for (glm::vec2 s : sizes)
            children.push_back(&MakeRect(r, "child", {0, 0}, s));
        return *g;
    }
    // A child's rectangle in its group's space, with the group's top left at (0, 0) and y down.
    glm::vec4 Placed(int i) const {
        // Needs a MakeGroup call first and an index below the number of sizes passed to it;
        // nothing here checks the range.
        RectTransform& c = *children[size_t(i)];
        RectTransform& p = *c.parent();
        const UIRect pr = p.rect();
        const UIRect r = c.rect();
        // The child's pivot in the group's space, where y runs up. Adding the child's own rect
        // gives its edges, and measuring down from the group's yMax flips y. With centred pivots,
        // a 40×20 child in the top left corner of a 300×200 group has its pivot at (-130, 90): x
        // is -130 - 20 + 150 = 0 and y is 100 - (90 + 10) = 0.
        const glm::vec2 at = c.PositionWithin(pr);
        return {at.x + r.x - pr.x, pr.yMax() - (at.y + r.yMax()), r.width, r.height};
    }

    Canvas& canvas;
    std::vector<RectTransform*> children;
};

// The table fills this by position, so reordering the members means reordering every case.
struct LineCase {
    const char* name;
    bool vertical;
    // Written in the table as left, right, top, bottom: {10, 5, 7, 0} moves the first child to
    // (10, 7).
    RectOffset padding;
    float spacing;
    TextAnchor alignment;
    // Each flag is applied to both width and height.
    bool control, expand;
    std::vector<glm::vec4> expected;  // x, y from the group's top left, width, height
};

TEST_F(UILayoutTest, RowsAndColumnsPlaceTheirChildren) {
    // Together 180 wide and 90 high. Three different sizes make a mix-up in order or cross-axis
    // alignment show in the numbers.
    const std::vector<glm::vec2> sizes = {{40, 20}, {60, 30}, {80, 40}};
    // How the less obvious numbers arise: the centred row takes 180 + 2×10 = 200 of 300, so it
    // starts at 50. Force-expand splits the spare 120 into 40 per child, which moves the second to
    // 40 + 40 = 80 but leaves its size alone. When the group also controls sizes, 300 - 20 padding
    // - 10 spacing leaves 270, or 90 each. The controlled column shares 200 - 4 = 196 among three.
    const LineCase cases[] = {
        {"row from the top left",
         false,
         {},
         0,
         TextAnchor::UpperLeft,
         false,
         false,
         {{0, 0, 40, 20}, {40, 0, 60, 30}, {100, 0, 80, 40}}},
        {"row padded and spaced",
         false,
         {10, 5, 7, 0},
         4,
         TextAnchor::UpperLeft,
         false,
         false,
         {{10, 7, 40, 20}, {54, 7, 60, 30}, {118, 7, 80, 40}}},
        {"row centred both ways",
         false,
         {},
         10,
         TextAnchor::MiddleCenter,
         false,
         false,
         {{50, 90, 40, 20}, {100, 85, 60, 30}, {170, 80, 80, 40}}},
        {"row at the lower right",
         false,
         {0, 10, 0, 10},
         0,
         TextAnchor::LowerRight,
         false,
         false,
         {{110, 170, 40, 20}, {150, 160, 60, 30}, {210, 150, 80, 40}}},
        {"row spread by force-expand",
         false,
         {},
         0,
         TextAnchor::UpperLeft,
         false,
         true,
         {{0, 0, 40, 20}, {80, 0, 60, 30}, {180, 0, 80, 40}}},
        {"row sized by the group",
         false,
         {10, 10, 10, 10},
         5,
         TextAnchor::UpperLeft,
         true,
         true,
         {{10, 10, 90, 180}, {105, 10, 90, 180}, {200, 10, 90, 180}}},
        {"column spaced",
         true,
         {},
         5,
         TextAnchor::UpperLeft,
         false,
         false,
         {{0, 0, 40, 20}, {0, 25, 60, 30}, {0, 60, 80, 40}}},
        {"column centred",
         true,
         {},
         0,
         TextAnchor::MiddleCenter,
         false,
         false,
         {{130, 55, 40, 20}, {120, 75, 60, 30}, {110, 105, 80, 40}}},
        {"column sized by the group",
         true,
         {5, 5, 0, 0},
         2,
         TextAnchor::UpperLeft,
         true,
         true,
         {{5, 0, 290, 196.0f / 3},
          {5, 2 + 196.0f / 3, 290, 196.0f / 3},
          {5, 4 + 392.0f / 3, 290, 196.0f / 3}}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The two groups are different types, so one branch is cast to the shared base and the
        // other pointer then converts to it by itself.
        HorizontalOrVerticalLayoutGroup* g = c.vertical
                                                 ? static_cast<HorizontalOrVerticalLayoutGroup*>(
                                                       &MakeGroup<VerticalLayoutGroup>(sizes))
                                                 : &MakeGroup<HorizontalLayoutGroup>(sizes);
        g->padding = c.padding;
        g->spacing = c.spacing;
        g->childAlignment = c.alignment;
        g->childControlWidth = g->childControlHeight = c.control;
        g->childForceExpandWidth = g->childForceExpandHeight = c.expand;
        // No frame runs in this loop, so the layout has to be asked for before Placed can read it.
        LayoutRebuilder::ForceRebuildLayoutImmediate(*g->rectTransform());
        for (int i = 0; i < 3; ++i) {
            const glm::vec4 got = Placed(i), want = c.expected[size_t(i)];
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR(got[k], want[k], 1e-3f) << "child " << i << " component " << k;
        }
        // Takes this group out of play before the next case builds another at the same place on
        // the same canvas.
        g->gameObject()->SetActive(false);
    }
}

TEST_F(UILayoutTest, ControlledChildrenShareByMinPreferredAndFlexibleSizes) {
    // Zero starting sizes mean that the widths read below come from the LayoutElements and not
    // from the rectangles.
    auto& row = MakeGroup<HorizontalLayoutGroup>({{0, 0}, {0, 0}, {0, 0}});
    row.childControlWidth = true;
    // Force-expand would hand spare width to the fixed child too; without it the spare goes by
    // flexible size.
    row.childForceExpandWidth = false;
    auto* fixed = children[0]->gameObject()->AddComponent<LayoutElement>();
    fixed->SetMinWidth(50);
    fixed->SetPreferredWidth(50);
    auto* one = children[1]->gameObject()->AddComponent<LayoutElement>();
    one->SetPreferredWidth(50);
    one->SetFlexibleWidth(1);
    auto* two = children[2]->gameObject()->AddComponent<LayoutElement>();
    two->SetPreferredWidth(50);
    two->SetFlexibleWidth(2);
    // 300 wide: 150 preferred, the other 150 shared 1:2.
    LayoutRebuilder::ForceRebuildLayoutImmediate(*row.rectTransform());
    EXPECT_NEAR(Placed(0).z, 50, 1e-3f);
    // Preferred 50 plus a third of the spare 150; the next child gets 50 plus two thirds, 150.
    EXPECT_NEAR(Placed(1).z, 100, 1e-3f);
    EXPECT_NEAR(Placed(2).z, 150, 1e-3f);
    // 100 wide, below the preferred 150: the minimum first, then towards preferred.
    row.rectTransform()->sizeDelta.x = 100;
    LayoutRebuilder::ForceRebuildLayoutImmediate(*row.rectTransform());
    EXPECT_NEAR(Placed(0).z, 50, 1e-3f);
    // The fixed child's minimum takes 50 of the 100. The test pins the sum of the other two and
    // leaves their split open.
    EXPECT_NEAR(Placed(1).z + Placed(2).z, 50, 1e-3f);
    // An element that ignores layout keeps its own place.
    children[1]->gameObject()->GetComponent<LayoutElement>()->ignoreLayout = true;
    // Set after the earlier rebuilds, which placed this child themselves, so a group that still
    // moved it would overwrite the 7s.
    children[1]->anchoredPosition = {7, 7};
    LayoutRebuilder::ForceRebuildLayoutImmediate(*row.rectTransform());
    EXPECT_EQ(children[1]->anchoredPosition, glm::vec2(7, 7));
}

// Holds corners without sizes, since every cell must come out at the same 80×50.
struct GridCase {
    const char* name;
    GridLayoutGroup::Corner corner;
    GridLayoutGroup::Axis axis;
    GridLayoutGroup::Constraint constraint;
    TextAnchor alignment;
    std::vector<glm::vec2> expected;  // top left corners, group top left at (0, 0), y down
};

// Down the group, (200 + 10) / (50 + 10) = 3.5, so a column holds three cells before the next
// begins. The start corner sets the order within the block of cells while the alignment places the
// block: from the lower right, the first cell is at (180, 60), still in a block that touches the
// top left. Two columns by three rows measure 170×170, which centres at (65, 15).
TEST_F(UILayoutTest, GridsFillCellsFromTheirStartCorner) {
    using G = GridLayoutGroup;
    // Five 80×50 cells, 10 apart, in a 300×200 group: three fit across.
    const GridCase cases[] = {
        {"rows from the top left",
         G::Corner::UpperLeft,
         G::Axis::Horizontal,
         G::Constraint::Flexible,
         TextAnchor::UpperLeft,
         {{0, 0}, {90, 0}, {180, 0}, {0, 60}, {90, 60}}},
        {"columns from the top left",
         G::Corner::UpperLeft,
         G::Axis::Vertical,
         G::Constraint::Flexible,
         TextAnchor::UpperLeft,
         {{0, 0}, {0, 60}, {0, 120}, {90, 0}, {90, 60}}},
        {"rows from the lower right",
         G::Corner::LowerRight,
         G::Axis::Horizontal,
         G::Constraint::Flexible,
         TextAnchor::UpperLeft,
         {{180, 60}, {90, 60}, {0, 60}, {180, 0}, {90, 0}}},
        {"two fixed columns, centred",
         G::Corner::UpperLeft,
         G::Axis::Horizontal,
         G::Constraint::FixedColumnCount,
         TextAnchor::MiddleCenter,
         {{65, 15}, {155, 15}, {65, 75}, {155, 75}, {65, 135}}},
    };
    for (const GridCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The children start at 1×1, so finding 80×50 later proves that the grid sized them.
        auto& grid = MakeGroup<GridLayoutGroup>(std::vector<glm::vec2>(5, glm::vec2(1)));
        grid.cellSize = {80, 50};
        grid.spacing = {10, 10};
        grid.startCorner = c.corner;
        grid.startAxis = c.axis;
        // No column count is set here, so the fixed-column case relies on the group's default
        // being two.
        grid.constraint = c.constraint;
        grid.childAlignment = c.alignment;
        LayoutRebuilder::ForceRebuildLayoutImmediate(*grid.rectTransform());
        for (int i = 0; i < 5; ++i) {
            const glm::vec4 got = Placed(i);
            EXPECT_NEAR(got.x, c.expected[size_t(i)].x, 1e-3f) << "cell " << i;
            EXPECT_NEAR(got.y, c.expected[size_t(i)].y, 1e-3f) << "cell " << i;
            EXPECT_EQ(glm::vec2(got.z, got.w), glm::vec2(80, 50));
        }
        grid.gameObject()->SetActive(false);
    }
}

TEST_F(UILayoutTest, AFittedListGrowsWithItsItemsEveryFrame) {
    // The content of a scroll view: a column that is as tall as its items.
    RectTransform& list = MakeRect(canvas, "list", {0, 0}, {300, 0});
    // With the pivot on the top edge, the list grows downwards and its top stays put.
    list.pivot = {0.5f, 1};
    auto* column = list.gameObject()->AddComponent<VerticalLayoutGroup>();
    column->spacing = 10;
    column->padding = {0, 0, 20, 20};
    column->childForceExpandHeight = false;
    // The column works out the height its items need and the fitter writes it to the list, which
    // starts at height 0.
    list.gameObject()->AddComponent<ContentSizeFitter>()->verticalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 4; ++i)
        MakeRect(list, "item", {0, 0}, {300, 100});
    Step();
    // Top padding, four items, three gaps and bottom padding: 470. A fifth item adds its own 100
    // and one more gap, making 580.
    EXPECT_FLOAT_EQ(list.rect().height, 20 + 4 * 100 + 3 * 10 + 20);
    MakeRect(list, "item", {0, 0}, {300, 100});  // added in play, laid out by the next frame
    Step();
    EXPECT_FLOAT_EQ(list.rect().height, 20 + 5 * 100 + 4 * 10 + 20);
}

}  // namespace
}  // namespace br
