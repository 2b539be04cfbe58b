// Multi-view mode: when it is offered, what a toggle turns it into, and where
// each canvas goes.
#include "app/tabs/multiview.h"

#include <gtest/gtest.h>

using namespace zunds;

// Compares three free functions with fixed expected values: two answer from the mode and a canvas
// count, and planMultiViewToggle turns the current mode, the canvas list and the active project's
// ID into a plan. A plan carries the new mode, a pane count, a zoom flag and one placement for
// each canvas, in the order of the list passed in. No widget is made and no state is shared, so
// the tests can run in any order.
TEST(MultiView, OfferedForTwoToFiveCanvasesButOnlyEverOnForTwoToFour)
{
    struct Row
    {
        int canvases;
        bool offered, fromOff, fromOn;
    };
    // Five is the special row: the item is offered, yet a toggle from off stays off, so being
    // offered does not mean the mode can turn on. fromOn is false in each row because a toggle
    // from on ends in off whatever the count.
    const Row rows[] = {{0, false, false, false}, {1, false, false, false}, {2, true, true, false},
                        {3, true, true, false},   {4, true, true, false},   {5, true, false, false},
                        {6, false, false, false}};
    for (const Row &r : rows) {
        EXPECT_EQ(multiViewModeItemShown(r.canvases), r.offered) << r.canvases;
        EXPECT_EQ(toggledMultiViewMode(false, r.canvases), r.fromOff) << r.canvases;
        EXPECT_EQ(toggledMultiViewMode(true, r.canvases), r.fromOn) << r.canvases;
    }
}

TEST(MultiView, EnteringPutsEachCanvasInItsOwnPaneShowingItsCodePageWhenItIsOne)
{
    const QList<MultiViewCanvas> canvases = {{QStringLiteral("AAAAAAAA"), false},
                                             {QStringLiteral("BBBBBBBB"), true},
                                             {QStringLiteral("CCCCCCCC"), false}};
    const MultiViewPlan plan = planMultiViewToggle(false, canvases, QStringLiteral("AAAAAAAA"));
    EXPECT_TRUE(plan.multiViewMode);
    EXPECT_EQ(plan.paneCount, 3);
    // Entering from single view: only the active canvas had a zoom to reset.
    EXPECT_FALSE(plan.resetZoomOfEveryCanvas);
    // A placement reads pane, canvas shown, code page shown. BBBBBBBB is second in the list and a
    // code page, so it becomes {1, false, true}.
    const QList<MultiViewPlacement> expected = {{0, true, false}, {1, false, true}, {2, true, false}};
    EXPECT_EQ(plan.placements, expected);
}

TEST(MultiView, LeavingShowsOnlyTheActiveProjectInTheSingleContainer)
{
    struct Row
    {
        const char *name;
        QList<MultiViewCanvas> canvases;
        QList<MultiViewPlacement> expected;
    };
    const QString active = QStringLiteral("AAAAAAAA");
    const QString other = QStringLiteral("BBBBBBBB");
    // Pane -1 means the single container. An inactive project shows neither view, even when it is
    // a code page, as the second canvas of the second row does.
    const Row rows[] = {
        {"plain active canvas", {{other, false}, {active, false}}, {{-1, false, false}, {-1, true, false}}},
        {"active code page", {{active, true}, {other, true}}, {{-1, false, true}, {-1, false, false}}},
        // A canvas not yet given to a project counts as the active one.
        {"canvas without project",
         {{QString(), false}, {other, false}},
         {{-1, true, false}, {-1, false, false}}},
    };
    for (const Row &r : rows) {
        const MultiViewPlan plan = planMultiViewToggle(true, r.canvases, active);
        EXPECT_FALSE(plan.multiViewMode) << r.name;
        EXPECT_TRUE(plan.resetZoomOfEveryCanvas) << r.name;
        EXPECT_EQ(plan.paneCount, 0) << r.name;
        EXPECT_EQ(plan.placements, r.expected) << r.name;
    }
}

TEST(MultiView, ToggleWithOneOrFiveCanvasesLeavesTheModeOffAndLaysOutSingleView)
{
    QList<MultiViewCanvas> five;
    for (int i = 0; i < 5; ++i)
        five.append({QStringLiteral("PROJ000%1").arg(i), false});
    // Both lists start with the project passed as active, so one check of the first placement fits
    // either length.
    for (const QList<MultiViewCanvas> &canvases : {five.mid(0, 1), five}) {
        for (bool current : {false, true}) {
            const MultiViewPlan plan = planMultiViewToggle(current, canvases, five.first().projectID);
            EXPECT_FALSE(plan.multiViewMode);
            EXPECT_EQ(plan.paneCount, 0);
            ASSERT_EQ(plan.placements.size(), canvases.size());
            EXPECT_TRUE(plan.placements.first().canvasVisible);
            for (qsizetype i = 1; i < plan.placements.size(); ++i)
                EXPECT_EQ(plan.placements.at(i), (MultiViewPlacement{-1, false, false}));
        }
    }
}
