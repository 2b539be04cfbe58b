// The multi-view split view: its panes and where the canvases go.
#include "app/tabs/ui/canvassplitview.h"

#include <QPointer>
#include <QSplitterHandle>
#include <QTest>
#include <gtest/gtest.h>

using namespace zunds;

// The whole test runs on one widget, so each block starts from the width and pane order the block
// before it left. The positions are plain division: 1200 / 3 = 400 at first, 900 / 3 = 300 after
// the resize.
TEST(CanvasSplitView, PanesFollowTheCanvasCountAndShareTheWidth)
{
    appCanvasSplitView split;
    split.resize(1200, 600);
    split.show();
    split.setPaneCount(3);
    ASSERT_EQ(split.paneCount(), 3);
    split.equalizePanes();
    // The dividers sit at 400 and 800: every pane starts a third further on.
    EXPECT_EQ(split.dividerRectAtIndex(0).x(), 400);
    EXPECT_EQ(split.dividerRectAtIndex(1).x(), 800);
    // Three panes have two dividers, so index 2 is past the last one and gives an empty rectangle.
    EXPECT_EQ(split.dividerRectAtIndex(2), QRect());
    EXPECT_TRUE(split.pointIsOnDivider(QPoint(400, 300)));
    EXPECT_FALSE(split.pointIsOnDivider(QPoint(600, 300)));

    // No drag moves a divider.
    QSplitterHandle *handle = split.handle(1);
    // QSplitter keeps its handle 0 hidden at the left edge, so handle(1) is the divider with index
    // 0 here. If dragging worked, -150 would carry it from 400 to about 250.
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(0, 10));
    QTest::mouseMove(handle, QPoint(-150, 10));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(-150, 10));
    EXPECT_EQ(split.dividerRectAtIndex(0).x(), 400);
    EXPECT_EQ(handle->cursor().shape(), Qt::ArrowCursor);
    // Resizing keeps the panes equal.
    split.resize(900, 600);
    // Lets the pending events run, so the layout after the resize is done before the positions are
    // read.
    QTest::qWait(0);
    EXPECT_EQ(split.dividerRectAtIndex(0).x(), 300);
    EXPECT_EQ(split.dividerRectAtIndex(1).x(), 600);

    // Tab order: panes move into the order given, or not at all.
    QWidget *first = split.pane(0);
    // Pane 0 is named twice and pane 2 not at all, so this is no permutation and must change
    // nothing.
    EXPECT_FALSE(split.reorderSplitViewPanes({0, 0, 1}));
    EXPECT_EQ(split.pane(0), first);
    // Each entry is an old index: old pane 2 goes first and old pane 0 second, which is why the
    // former first pane is now pane(1).
    EXPECT_TRUE(split.reorderSplitViewPanes({2, 0, 1}));
    EXPECT_EQ(split.pane(1), first);
    EXPECT_EQ(split.dividerRectAtIndex(0).x(), 300);

    // A view left in a removed pane comes back unparented and hidden.
    QPointer<QWidget> view = new QWidget(split.pane(2));
    // Going from three panes to two drops pane(2). The QPointer would turn null if the view were
    // deleted along with its pane.
    split.setPaneCount(2);
    EXPECT_EQ(split.paneCount(), 2);
    ASSERT_FALSE(view.isNull());
    EXPECT_EQ(view->parentWidget(), nullptr);
    EXPECT_TRUE(view->isHidden());
    delete view;
}

TEST(CanvasSplitView, EnteringAndLeavingMovesEveryCanvasAndItsCodePage)
{
    QWidget window;
    auto *single = new QWidget(&window);
    auto *split = new appCanvasSplitView(&window);
    split->resize(900, 500);
    window.show();

    QList<QWidget *> canvases, codePages;
    for (int i = 0; i < 3; ++i) {
        canvases << new QWidget(single);
        codePages << new QWidget(single);
    }
    const QList<MultiViewCanvas> projects = {{QStringLiteral("AAAAAAAA"), false},
                                             {QStringLiteral("BBBBBBBB"), true},
                                             {QStringLiteral("CCCCCCCC"), false}};
    QList<QWidget *> backInSingle;
    // Receives each pair that leaves the split view and notes the order of the calls. setParent
    // also hides a widget, so whatever is visible afterwards was shown on purpose.
    auto putBack = [&](QWidget *canvas, QWidget *codePage) {
        backInSingle << canvas;
        codePage->setParent(single);
        canvas->setParent(single);
    };

    const MultiViewPlan on = planMultiViewToggle(false, projects, QStringLiteral("AAAAAAAA"));
    // The panes must exist before the placements that name them are applied. On the way back the
    // order is reversed, so the views are out before their panes go.
    split->setPaneCount(on.paneCount);
    applyMultiViewPlacements(on.placements, canvases, codePages, split, putBack);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(canvases[i]->parentWidget(), split->pane(i)) << i;
        EXPECT_EQ(codePages[i]->parentWidget(), split->pane(i)) << i;
        // The canvas lies over its code-page view.
        const QObjectList stack = split->pane(i)->children();
        // Children are kept in stacking order, so the higher index lies on top.
        EXPECT_GT(stack.indexOf(canvases[i]), stack.indexOf(codePages[i])) << i;
    }
    EXPECT_TRUE(canvases[0]->isVisible());
    EXPECT_FALSE(canvases[1]->isVisible());
    EXPECT_TRUE(codePages[1]->isVisible());
    EXPECT_TRUE(backInSingle.isEmpty());

    // The panes keep their views filling them when the split view resizes.
    split->resize(1200, 500);
    split->equalizePanes();
    QTest::qWait(0);
    EXPECT_EQ(canvases[2]->geometry(), split->pane(2)->rect());

    const MultiViewPlan off = planMultiViewToggle(true, projects, QStringLiteral("CCCCCCCC"));
    applyMultiViewPlacements(off.placements, canvases, codePages, split, putBack);
    split->setPaneCount(off.paneCount);
    // Equal lists mean that every canvas came back exactly once and in project order.
    EXPECT_EQ(backInSingle, canvases);
    EXPECT_EQ(split->paneCount(), 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(canvases[i]->parentWidget(), single) << i;
    EXPECT_FALSE(canvases[0]->isVisible());
    EXPECT_FALSE(codePages[1]->isVisible());
    EXPECT_TRUE(canvases[2]->isVisible());
}
