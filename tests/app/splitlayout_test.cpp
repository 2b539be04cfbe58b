#include "controls/splitlayout.h"

#include <gtest/gtest.h>

using namespace zunds;

namespace {

SplitLayoutConfig documentConfig()
{
    SplitLayoutConfig c;
    c.sidebarWidth = 250;
    c.sidebarMaxWidth = 400;
    c.leftMinWidth = 200;
    c.rightMinWidth = 220;
    c.mainMinWidth = 500;
    c.allowResizeWindow = true;
    return c;
}

} // namespace

TEST(SplitLayout, StartWidthsUseSidebarWidthOrStoredRaisedToMinimum)
{
    const SplitLayoutConfig c = documentConfig();
    const auto none = splitStartWidths(c, std::nullopt, std::nullopt);
    EXPECT_EQ(none.left, 250);
    EXPECT_EQ(none.right, 250);
    const auto stored = splitStartWidths(c, 120.0, 180.0);
    EXPECT_EQ(stored.left, 200);
    EXPECT_EQ(stored.right, 220);
    // The maximum is not applied at start-up.
    EXPECT_EQ(splitStartWidths(c, 520.0, std::nullopt).left, 520);
}

TEST(SplitLayout, WideLeftPaneStaysWhileMiddleHasRoom)
{
    SplitLayoutState s{1400, 520, 630, 250, true, true, 520, 250, 1400};
    const auto r = fitSplitLayout(documentConfig(), s);
    EXPECT_EQ(r.leftWidth, 520); // above the maximum, but the middle is wide enough
    EXPECT_EQ(r.rightWidth, 250);
    EXPECT_EQ(r.mainWidth, 630);
    EXPECT_FALSE(r.windowWidth);
}

TEST(SplitLayout, WindowGrowsToFitBothSidebarsAndMinimumTracksIt)
{
    SplitLayoutConfig c = documentConfig();
    // Showing both sidebars in a window of 800: 2 × 250 + 500 = 1000.
    SplitLayoutState s{800, 0, 800, 0, true, true, 250, 250, 800};
    const auto r = fitSplitLayout(c, s);
    ASSERT_TRUE(r.windowWidth);
    EXPECT_EQ(*r.windowWidth, 1000);
    ASSERT_TRUE(r.windowMinimumSize);
    EXPECT_EQ(*r.windowMinimumSize, QSizeF(1000, 250));
    EXPECT_EQ(r.leftWidth + r.mainWidth + r.rightWidth, 1000);

    // One sidebar: S + M, only when the window is narrower.
    EXPECT_EQ(*splitWindowSize(c, 600, true, false).windowWidth, 750);
    EXPECT_FALSE(splitWindowSize(c, 900, true, false).windowWidth);
    // Dividers that take room widen the target with them.
    SplitLayoutConfig withDividers = c;
    withDividers.dividerThickness = 1;
    EXPECT_EQ(*splitWindowSize(withDividers, 800, true, true).windowWidth, 1002);
    // Not allowed to size the window: nothing at all.
    c.allowResizeWindow = false;
    const auto none = splitWindowSize(c, 600, true, true);
    EXPECT_FALSE(none.windowWidth);
    EXPECT_FALSE(none.minimumSize);
}

TEST(SplitLayout, HidingBothNeverResizesAndMinimumFallsBackTo300)
{
    SplitLayoutConfig c = documentConfig();
    auto w = splitWindowSize(c, 400, false, false);
    EXPECT_FALSE(w.windowWidth);
    EXPECT_EQ(*w.minimumSize, QSizeF(500, 250));
    c.mainMinWidth.reset();
    w = splitWindowSize(c, 400, false, false);
    EXPECT_EQ(*w.minimumSize, QSizeF(300, 250));
}

TEST(SplitLayout, NarrowWindowNarrowsOnlyTheLeftPane)
{
    SplitLayoutConfig c = documentConfig();
    c.allowResizeWindow = false;
    struct Case
    {
        double splitWidth, left, right;
        double expectLeft, expectRight, expectMain;
    } cases[] = {
        // Room for the left pane to give way: 950 − 500 − 250 = 200.
        {950, 300, 250, 200, 250, 500},
        // Never below its minimum; the middle gets what is left.
        {850, 300, 250, 200, 250, 400},
        // The right pane is never narrowed.
        {700, 300, 300, 200, 300, 200},
    };
    for (const Case &k : cases) {
        SplitLayoutState s{k.splitWidth, k.left, k.splitWidth - k.left - k.right, k.right, true, true, 0, 0,
                           k.splitWidth};
        const auto r = fitSplitLayout(c, s);
        EXPECT_EQ(r.leftWidth, k.expectLeft) << k.splitWidth;
        EXPECT_EQ(r.rightWidth, k.expectRight) << k.splitWidth;
        EXPECT_EQ(r.mainWidth, k.expectMain) << k.splitWidth;
    }
}

TEST(SplitLayout, HiddenPanesTakeNoRoomAndKeepTheirStoredWidth)
{
    SplitLayoutConfig c = documentConfig();
    c.allowResizeWindow = false;
    // Split narrower than the middle minimum with the left pane hidden: the
    // left pane must not get a negative width (which would push the middle
    // pane past the view's edge).
    SplitLayoutState s{400, 0, 400, 0, false, false, 260, 270, 400};
    const auto r = fitSplitLayout(c, s);
    EXPECT_EQ(r.leftWidth, 0);
    EXPECT_EQ(r.rightWidth, 0);
    EXPECT_EQ(r.mainWidth, 400);
    EXPECT_EQ(r.storedLeftWidth, 260);
    EXPECT_EQ(r.storedRightWidth, 270);

    // The visible widths become the stored ones.
    SplitLayoutState shown{1200, 310, 630, 260, true, true, 250, 250, 1200};
    const auto r2 = fitSplitLayout(c, shown);
    EXPECT_EQ(r2.storedLeftWidth, 310);
    EXPECT_EQ(r2.storedRightWidth, 260);
}

TEST(SplitLayout, ShowingResetsStoredWidthWhenMiddleWouldBeTooNarrow)
{
    const SplitLayoutConfig c = documentConfig();
    EXPECT_EQ(storedWidthForShowing(c, 900, 380), 380);
    EXPECT_EQ(storedWidthForShowing(c, 800, 380), 250);
}

TEST(SplitLayout, DividerLimits)
{
    const SplitLayoutConfig c = documentConfig();
    // First divider, right pane shown: limited by the maximum and by the
    // middle minimum before the right pane.
    auto d0 = splitDividerLimits(c, 0, 1400, 300, 1150, true);
    ASSERT_TRUE(d0);
    EXPECT_EQ(d0->minimum, 200);
    EXPECT_EQ(d0->maximum, 400);
    EXPECT_EQ(constrainDivider(*d0, 900), 400);
    EXPECT_EQ(constrainDivider(*d0, 50), 200);
    d0 = splitDividerLimits(c, 0, 1000, 300, 850, true);
    EXPECT_EQ(d0->maximum, 350);
    // Right pane hidden: the split width minus the middle minimum.
    d0 = splitDividerLimits(c, 0, 800, 300, 800, false);
    EXPECT_EQ(d0->maximum, 300);
    d0 = splitDividerLimits(c, 0, 1400, 300, 1400, false);
    EXPECT_EQ(d0->maximum, 400);

    const auto d1 = splitDividerLimits(c, 1, 1400, 250, 1150, true);
    ASSERT_TRUE(d1);
    EXPECT_EQ(d1->minimum, 750);
    EXPECT_EQ(d1->maximum, 1180);
    EXPECT_FALSE(splitDividerLimits(c, 2, 1400, 250, 1150, true));
}

TEST(SplitLayout, WideRightPaneSnapsBackAndSkipsTheResizeAction)
{
    const SplitLayoutConfig c = documentConfig();
    const auto snapped = afterSplitResize(c, 450, true);
    EXPECT_TRUE(snapped.snapped);
    EXPECT_EQ(snapped.rightWidth, 400);
    EXPECT_FALSE(afterSplitResize(c, 350, true).snapped);
    EXPECT_FALSE(afterSplitResize(c, 450, false).snapped);
}
