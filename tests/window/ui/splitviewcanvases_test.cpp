// Multi-view mode with real canvases: equal pinned panes, each canvas fitted
// in its pane, panes in tab order, and a fifth project leaving the mode.
#include "../../canvas/ui/canvastestsupport.h"
#include "app/document/canvasviews.h"
#include "app/shell/ui/documentshell.h"
#include "app/tabs/projecttabs.h"
#include "app/tabs/ui/apptabbar.h"
#include "app/tabs/ui/apptabbaritem.h"
#include "app/tabs/ui/canvassplitview.h"
#include "canvas/zoom/canvasframes.h"
#include "canvas/zoom/ui/canvasbg.h"
#include "controls/appicons.h"
#include "support/scriptedprompter.h"
#include "support/uitesthelpers.h"

#include <QEnterEvent>
#include <QSplitterHandle>
#include <QTest>
#include <QToolButton>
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

// The selected tab's multi-view button: shown under the pointer with two
// projects open; a click enters the mode and the image is then the split
// struck through, "Exit Multi View Mode"; a second click leaves it.
TEST(SplitViewCanvases, TheTabsMultiViewButtonEntersAndLeavesTheModeAndShowsWhichByItsImage)
{
    ScriptedPrompter prompter;
    mainAppWindow window;
    window.document().setPrompter(&prompter);
    window.askSaveBeforeClose = [](const QString &) { return SaveChoice::DontSave; };
    window.resize(1300, 800);
    window.show();
    for (int i = 0; i < 2; ++i)
        window.openProjectContent(ProjectStartContent{});
    ASSERT_TRUE(waitUntil([&] { return window.canvases().size() == 2; }));
    appTabBarItem *tab = nullptr;
    for (appTabBarItem *item : window.tabBar()->tabItems())
        if (item->isSelected())
            tab = item;
    ASSERT_NE(tab, nullptr);
    QToolButton *button = tab->multiViewButton();
    auto image = [](const QIcon &icon) { return icon.pixmap(QSize(16, 16)).toImage(); };
    const QImage plain = image(appIcon(QStringLiteral("columns")));
    EXPECT_EQ(image(button->icon()), plain);

    // The offscreen platform sends no enter events of its own.
    auto hover = [tab] {
        const QPointF centre = QRectF(tab->rect()).center();
        QEnterEvent enter(centre, tab->mapTo(tab->window(), centre), tab->mapToGlobal(centre));
        QCoreApplication::sendEvent(tab, &enter);
    };
    hover();
    ASSERT_TRUE(waitUntil(
        [&] { return button->isVisible() && !button->testAttribute(Qt::WA_TransparentForMouseEvents); }));
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    ASSERT_TRUE(waitUntil(
        [&] { return window.document().canvasSplitViewMode && window.canvasSplitView()->paneCount() == 2; }));
    EXPECT_EQ(button->toolTip(), QStringLiteral("Exit Multi View Mode"));
    EXPECT_EQ(image(button->icon()), image(appIconSlashed(QStringLiteral("columns"))));
    EXPECT_NE(image(button->icon()), plain);

    hover();
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    ASSERT_TRUE(waitUntil([&] { return !window.document().canvasSplitViewMode; }));
    EXPECT_EQ(button->toolTip(), QStringLiteral("Multi View"));
    EXPECT_EQ(image(button->icon()), plain);
}
