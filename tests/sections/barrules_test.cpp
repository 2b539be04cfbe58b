// The bars' anchors, sizes and keyboard tables.
#include "sections/barrules.h"

#include <gtest/gtest.h>

using namespace zunds;

// Both anchor functions add the last two arguments, multiplied by the zoom, to the given point.
// The point itself is not scaled, so only the offset and the side of the square shrink with the
// page.
TEST(BarRules, AnchorsFollowTheZoom)
{
    // At zoom 0.5 the section bar's square is 20 points, its top at the click.
    const QRectF half = sectionBarAnchor(0.5, false, QPointF(100, 50), 200, 300);
    // Here x is 100 + 200 * 0.5 = 200, y is 50 + 300 * 0.5 = 200 and the side is 40 * 0.5 = 20.
    // The next check uses the same input at zoom 1 and gets 300, 350 and 40.
    EXPECT_EQ(half, QRectF(200, 200, 20, 20));
    EXPECT_EQ(sectionBarAnchor(1.0, false, QPointF(100, 50), 200, 300), QRectF(300, 350, 40, 40));
    EXPECT_NEAR(sectionBarAnchor(1.0, true, QPointF(0, 0), 10, 10).width(), 27, 1e-4);
    // The component bar's square has a side of 28 at zoom 1, hence 14 here, and the offsets of 100
    // become 50.
    EXPECT_EQ(componentBarAnchor(0.5, false, QPointF(0, 0), 100, 100), QRectF(50, 50, 14, 14));
    // The start placeholder's anchor is not zoomed.
    EXPECT_EQ(componentBarAnchor(0.5, true, QPointF(10, 10), 100, 100), QRectF(110, 110, 44, 44));
    EXPECT_FLOAT_EQ(correctFloatForZoom(1.25, 40), 50.0f);
}

TEST(BarRules, SizesByTable)
{
    // 605 points over 6 columns would be 100.83 each; the width comes out as a whole 100.
    EXPECT_EQ(zundBarItemSize(605, 6), QSizeF(100, 70));
    EXPECT_EQ(columnsForSliderValue(6), 6);
    // The current column count follows from the first two arguments: 600 / 200 = 3. A last
    // argument of 1 steps towards fewer columns and 0 towards more, and the result stops at 2 and
    // at 10.
    EXPECT_EQ(nudgedColumns(600, 200, 1), 2); // 3 columns -> 2
    EXPECT_EQ(nudgedColumns(600, 300, 1), 2); // 2 stays
    EXPECT_EQ(nudgedColumns(1000, 100, 0), 10); // 10 stays
    EXPECT_EQ(nudgedColumns(900, 100, 0), 10);
    // The bar width changes in steps: a window of exactly 1000 already gets the 1000 bar, and 1199
    // still has it.
    const QList<std::pair<double, int>> widths = {{1000, 1000}, {900, 800}, {1700, 1200}, {1199, 1000}};
    for (const auto &[window, bar] : widths)
        EXPECT_EQ(getZundBarWidth(window), bar) << window;
    // The heights grow unevenly, by 164, 156, 162, 154 and 136, so one row height times the count
    // would not reproduce them. Seven rows lie outside the table and get the one-row height.
    const QList<std::pair<int, int>> rows = {{1, 244}, {2, 408}, {3, 564}, {4, 726}, {5, 880}, {6, 1016}, {7, 244}};
    for (const auto &[r, h] : rows)
        EXPECT_EQ(zundBarHeightForRows(r), h) << r;
    EXPECT_EQ(feskBarHeightForRows(2), 270);
    EXPECT_EQ(feskBarHeightForRows(1), 170);
    EXPECT_EQ(feskBarHeightForRows(7), 170);
    EXPECT_EQ(gridColumns(1000, 200), 5);
    EXPECT_EQ(gridColumns(900, 90), 10);
    // 50 / 200 leaves no whole column, so the result is held at one.
    EXPECT_EQ(gridColumns(50, 200), 1);
}

TEST(BarRules, KeyboardTable)
{
    struct Case
    {
        const char *label;
        GridKey key;
        int s, i;
        // The number of items in each section, indexed by section; zeros stand for empty sections.
        QList<int> counts;
        int columns;
        GridMove::Kind kind;
        // The expected target, compared only when the kind is Select.
        int section, item;
    };
    // Row and column follow from the item index and the column count. Item 11 in 5 columns is row
    // 2, column 1, so Down lands on item 1 of the next section. Going up from column 2 into a
    // section of 7, the last row holds only items 5 and 6, so the selection is pulled back to 6.
    const QList<Case> cases = {
        {"down one row", GridKey::Down, 0, 2, {12}, 5, GridMove::Select, 0, 7},
        {"down, 90-point columns", GridKey::Down, 0, 0, {30}, 10, GridMove::Select, 0, 10},
        {"down from the last row keeps the column", GridKey::Down, 0, 11, {12, 3}, 5, GridMove::Select, 1, 1},
        {"down from the first column of the last row", GridKey::Down, 0, 10, {12, 3}, 5, GridMove::Select, 1, 0},
        {"down in the last section", GridKey::Down, 1, 2, {12, 3}, 5, GridMove::None, 0, 0},
        {"right to the next section", GridKey::Right, 0, 11, {12, 3}, 5, GridMove::Select, 1, 0},
        {"right on the very last item", GridKey::Right, 1, 2, {12, 3}, 5, GridMove::None, 0, 0},
        {"left to the previous section's last", GridKey::Left, 1, 0, {12, 3}, 5, GridMove::Select, 0, 11},
        {"left on the first item", GridKey::Left, 0, 0, {12}, 5, GridMove::None, 0, 0},
        {"up out of the first row", GridKey::Up, 0, 3, {12}, 5, GridMove::FocusAbove, 0, 0},
        {"up keeps the column in the last row above", GridKey::Up, 1, 1, {12, 3}, 5, GridMove::Select, 0, 11},
        {"up into a short section", GridKey::Up, 1, 0, {3, 8}, 5, GridMove::Select, 0, 0},
        {"up one row", GridKey::Up, 0, 7, {12}, 5, GridMove::Select, 0, 2},
        // The shipped library leaves most categories empty: the keys cross them.
        {"right over empty sections", GridKey::Right, 3, 0, {0, 1, 1, 1, 0, 1, 0, 1}, 5, GridMove::Select, 5, 0},
        {"left over empty sections", GridKey::Left, 5, 0, {0, 1, 1, 1, 0, 1}, 5, GridMove::Select, 3, 0},
        {"down over empty sections", GridKey::Down, 3, 0, {0, 1, 1, 1, 0, 0, 4}, 5, GridMove::Select, 6, 0},
        {"up over empty sections", GridKey::Up, 6, 2, {0, 7, 0, 0, 0, 0, 4}, 5, GridMove::Select, 1, 6},
        {"up from the first filled section", GridKey::Up, 1, 0, {0, 3}, 5, GridMove::FocusAbove, 0, 0},
        {"right from no selection without favourites", GridKey::Right, 0, 0, {0, 0, 2}, 5, GridMove::Select, 2, 0},
        {"right past the last filled section", GridKey::Right, 1, 0, {0, 1, 0}, 5, GridMove::None, 0, 0},
        {"return", GridKey::Return, 0, 0, {12}, 5, GridMove::ReturnKey, 0, 0},
        {"escape", GridKey::Escape, 0, 0, {12}, 5, GridMove::EscapeKey, 0, 0},
        {"other keys", GridKey::Other, 0, 4, {12}, 5, GridMove::None, 0, 0},
    };
    for (const Case &c : cases) {
        const GridMove m = gridKeyMove(c.key, c.s, c.i, c.counts, c.columns);
        EXPECT_EQ(m.kind, c.kind) << c.label;
        // The other kinds carry no target, and their table rows hold 0, 0 as filler.
        if (c.kind == GridMove::Select) {
            EXPECT_EQ(m.section, c.section) << c.label;
            EXPECT_EQ(m.item, c.item) << c.label;
        }
    }
}
