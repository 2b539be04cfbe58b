// Multi-view mode with real canvases: equal pinned panes, each canvas fitted
// in its pane, panes in tab order, and a fifth project leaving the mode.
#include "../../canvas/ui/canvastestsupport.h"
#include "app/document/canvasviews.h"
#include "app/shell/ui/documentshell.h"
#include "app/tabs/projecttabs.h"
#include "app/tabs/ui/canvassplitview.h"
#include "canvas/zoom/canvasframes.h"
#include "canvas/zoom/ui/canvasbg.h"
#include "support/scriptedprompter.h"
#include "support/uitesthelpers.h"

#include <QSplitterHandle>
#include <QTest>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

TEST(SplitViewCanvases, ThreeProjectsInEqualPinnedPanesInTabOrder)
{
    ScriptedPrompter prompter;
    mainAppWindow window;
    window.document().setPrompter(&prompter);
    window.askSaveBeforeClose = [](const QString &) { return SaveChoice::DontSave; };
    window.resize(1300, 800);
    window.show();
    window.shell()->hideUI();
    for (int i = 0; i < 3; ++i)
        window.openProjectContent(ProjectStartContent{});
    ASSERT_TRUE(waitUntil([&] { return window.canvases().size() == 3; }));
    QCoreApplication::processEvents();
    // Make the split view 1200 wide.
    const int extra = window.width() - window.canvasContainer()->width();
    window.resize(1200 + extra, 800);
    ASSERT_TRUE(waitUntil([&] { return window.canvasContainer()->width() == 1200; }));

    window.performToggleMultiViewMode();
    appCanvasSplitView *split = window.canvasSplitView();
    ASSERT_EQ(split->paneCount(), 3);
    ASSERT_TRUE(waitUntil([&] { return split->width() == 1200; }));
    EXPECT_EQ(split->dividerRectAtIndex(0).x(), 400);
    EXPECT_EQ(split->dividerRectAtIndex(1).x(), 800);

    // A drag on a divider changes nothing.
    QSplitterHandle *handle = split->handle(1);
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(1, 20));
    QTest::mouseMove(handle, QPoint(200, 20));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(200, 20));
    EXPECT_EQ(split->dividerRectAtIndex(0).x(), 400);

    // Every canvas is fitted into its own pane and centred there.
    CanvasFrames &frames = *canvasViews(window.document()).frames;
    const QList<WebCanvasView *> canvases = window.canvases();
    for (int i = 0; i < 3; ++i) {
        WebCanvasView *canvas = canvases[i];
        ASSERT_EQ(canvas->parentWidget(), split->pane(i)) << i;
        EXPECT_LT(frames.zoomScale(canvas), 1.0) << i;
        EXPECT_LE(canvas->width(), split->pane(i)->width() + 1) << i;
        EXPECT_NEAR(canvas->geometry().center().x(), split->pane(i)->width() / 2, 2) << i;
    }

    // Dragging the first tab to the end puts its pane last.
    TabBarModel &tabs = window.projectTabs().tabBar();
    tabs.setBarSize(900, 38);
    const QRectF first = tabs.frameForTabAtIndex(0);
    tabs.mouseDown(0, first.center().x(), first);
    for (double x = first.center().x(); x < 880; x += 40)
        tabs.mouseDragged(x);
    tabs.mouseUp();
    ASSERT_EQ(tabs.tabIDs().last(), canvases[0]->projectID());
    EXPECT_EQ(canvases[0]->parentWidget(), split->pane(2));
    EXPECT_EQ(canvases[1]->parentWidget(), split->pane(0));
    EXPECT_EQ(split->dividerRectAtIndex(0).x(), 400);

    // A fourth project gets a pane; a fifth ends the mode.
    window.openProjectContent(ProjectStartContent{});
    ASSERT_TRUE(waitUntil([&] { return split->paneCount() == 4; }));
    EXPECT_EQ(split->dividerRectAtIndex(2).x(), 900);
    window.openProjectContent(ProjectStartContent{});
    ASSERT_TRUE(waitUntil([&] { return !window.document().canvasSplitViewMode; }));
    EXPECT_EQ(split->paneCount(), 0);
    WebCanvasView *active = window.WKwebCanvas();
    EXPECT_EQ(active->parentWidget(), window.canvasContainer());
    EXPECT_TRUE(active->isVisible());
    EXPECT_EQ(frames.zoomScale(active), frames.zoomScale(window.canvases().first()));
}
