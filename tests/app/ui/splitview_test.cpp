/*
 * Checks how a three-pane split view shares out its width, using a real window that is shown and
 * resized. SplitHost builds the window with fixed limits, and the tests then toggle sidebars, drag
 * dividers or resize it and read the pane widths back. Visibility and last widths go through
 * stored preferences, so each test clears those keys first, and a second host can stand for a
 * restart. In the sums, each visible divider takes one pixel.
 */
#include "controls/ui/appsplitview.h"
#include "platform/preferences.h"

#include <QApplication>
#include <QHBoxLayout>
#include <gtest/gtest.h>
#include <memory>

using namespace zunds;

namespace {

// A window hosting a split view, as a document window does.
struct SplitHost
{
    // Owns the whole widget tree. The layout makes the split view a child of this window, so the
    // raw pointer below must not be deleted and is valid only while the window lives.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    appSplitView *split = nullptr;

    explicit SplitHost(int width, bool allowResize = false)
    {
        auto *layout = new QHBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        split = new appSplitView;
        // The expected numbers in the tests follow from these limits, so changing one means
        // working the sums out again.
        split->config.sidebarWidth = 250;
        split->config.sidebarMaxWidth = 400;
        split->config.leftMinWidth = 200;
        split->config.rightMinWidth = 220;
        split->config.mainMinWidth = 500;
        split->config.allowResizeWindow = allowResize;
        // The keys are named before setUp() runs, so that it can find the stored state under them.
        split->leftSidebarUserDefaultsKey = QStringLiteral("testLeftSidebar");
        split->rightSidebarUserDefaultsKey = QStringLiteral("testRightSidebar");
        split->lastLeftWidthUserDefaultsKey = QStringLiteral("testLastLeftWidth");
        split->lastRightWidthUserDefaultsKey = QStringLiteral("testLastRightWidth");
        split->setPanes(new QWidget, new QWidget, new QWidget);
        layout->addWidget(split);
        window->resize(width, 600);
        window->show();
        // Lets the layout give the split view its real width before setUp() works with it.
        QApplication::processEvents();
        split->setUp();
        QApplication::processEvents();
    }
};

// All hosts use the same four keys, so values left by an earlier test would change how the next
// one starts.
void clearKeys()
{
    Preferences prefs;
    for (const char *key : {"testLeftSidebar", "testRightSidebar", "testLastLeftWidth", "testLastRightWidth"})
        prefs.remove(QString::fromLatin1(key));
}

} // namespace

TEST(SplitView, StartsHiddenWithoutStoredVisibility)
{
    clearKeys();
    SplitHost host(1200);
    EXPECT_FALSE(host.split->showLeftPane());
    EXPECT_FALSE(host.split->showRightPane());
    EXPECT_EQ(host.split->leftWidth(), 0);
    // A hidden pane measures 0, yet the width kept for its return is the configured 250.
    EXPECT_EQ(host.split->storedLeftPaneWidth(), 250);
    EXPECT_EQ(host.split->mainWidth(), 1200);
}

TEST(SplitView, CollapseReopenAndRestartKeepsWidths)
{
    clearKeys();
    {
        SplitHost host(1400);
        host.split->toggleLeftSidebar(true);
        host.split->toggleRightSidebar(true);
        // A divider's position counts from the left edge, so for the left one it equals the pane's
        // width.
        host.split->dragDivider(0, 320);
        EXPECT_EQ(host.split->leftWidth(), 320);
        // 1400 - 1 - 280 = 1119: the divider's pixel sits there and 280 pixels remain to its
        // right.
        host.split->dragDivider(1, 1400 - 1 - 280);
        EXPECT_EQ(host.split->rightWidth(), 280);
        EXPECT_EQ(host.split->leftWidth() + host.split->mainWidth() + host.split->rightWidth() + 2, 1400);

        host.split->toggleLeftSidebar(false);
        host.split->toggleRightSidebar(false);
        EXPECT_EQ(host.split->leftWidth(), 0);
        host.split->toggleLeftSidebar(true);
        host.split->toggleRightSidebar(true);
        EXPECT_EQ(host.split->leftWidth(), 320);
        EXPECT_EQ(host.split->rightWidth(), 280);
        // Hidden at quit: the stored width is still the last visible one.
        host.split->toggleLeftSidebar(false);
        // The right pane is still open at this point, and its 280 must also outlast the resize and
        // the restart.
        host.window->resize(1300, 600);
        QApplication::processEvents();
    }
    SplitHost again(1400);
    EXPECT_FALSE(again.split->showLeftPane());
    EXPECT_TRUE(again.split->showRightPane());
    EXPECT_EQ(again.split->rightWidth(), 280);
    again.split->toggleLeftSidebar(true);
    EXPECT_EQ(again.split->leftWidth(), 320);
}

TEST(SplitView, DividerLimitsHold)
{
    clearKeys();
    SplitHost host(1400);
    host.split->toggleLeftSidebar(true);
    host.split->toggleRightSidebar(true);
    host.split->dragDivider(0, 900); // above the sidebar maximum
    EXPECT_EQ(host.split->leftWidth(), 400);
    host.split->dragDivider(0, 20); // below the minimum
    EXPECT_EQ(host.split->leftWidth(), 200);
    // The right divider cannot leave the middle pane below its minimum.
    host.split->dragDivider(1, 300);
    // With the left pane at 200, a divider at 300 would leave the middle only 99 pixels.
    EXPECT_GE(host.split->mainWidth(), 500);
    // Nor the right pane wider than the maximum: it snaps back.
    host.split->dragDivider(1, 1400 - 1 - 450);
    EXPECT_EQ(host.split->rightWidth(), 400);

    // With the right pane hidden the left divider stops at the split width
    // minus the middle minimum.
    host.split->toggleRightSidebar(false);
    host.window->resize(800, 600);
    QApplication::processEvents();
    // 390 is below the sidebar maximum of 400, so here it is the middle's minimum that limits the
    // pane, to 299.
    host.split->dragDivider(0, 390);
    EXPECT_LE(host.split->leftWidth(), 800 - 1 - 500);
}

TEST(SplitView, WidensTheWindowForBothSidebars)
{
    clearKeys();
    SplitHost host(800, true);
    host.split->toggleLeftSidebar(true);
    host.split->toggleRightSidebar(true);
    QApplication::processEvents();
    // 2 × 250 + 500, plus the two one-pixel dividers.
    EXPECT_EQ(host.window->width(), 1002);
    EXPECT_EQ(host.window->minimumWidth(), 1002);
    EXPECT_EQ(host.split->mainWidth(), 500);
    EXPECT_EQ(host.window->minimumHeight(), 250);
    host.split->toggleLeftSidebar(false);
    host.split->toggleRightSidebar(false);
    EXPECT_EQ(host.window->width(), 1002); // hiding never shrinks the window
    // With both sidebars hidden only the middle's 500 is still required, so the user may make the
    // window narrower again.
    EXPECT_EQ(host.window->minimumWidth(), 500);
}

TEST(SplitView, NarrowWindowNarrowsTheLeftPaneOnly)
{
    clearKeys();
    SplitHost host(1400);
    host.split->toggleLeftSidebar(true);
    host.split->toggleRightSidebar(true);
    host.split->dragDivider(0, 350);
    host.window->resize(980, 600);
    QApplication::processEvents();
    EXPECT_EQ(host.split->rightWidth(), 250);
    // This comes to 228: the left pane gives up 122 of its 350 pixels while the right one keeps
    // its width.
    EXPECT_EQ(host.split->leftWidth(), 980 - 2 - 500 - 250);
    // The same sum would now give the left pane 148, which is under its minimum of 200.
    host.window->resize(900, 600);
    QApplication::processEvents();
    EXPECT_EQ(host.split->leftWidth(), 200); // never below its minimum
    EXPECT_EQ(host.split->rightWidth(), 250);
}

TEST(SplitView, ResizeActionRunsExceptWhenTheRightPaneSnapsBack)
{
    clearKeys();
    SplitHost host(1400);
    host.split->toggleLeftSidebar(true);
    host.split->toggleRightSidebar(true);
    // Any slot of the window without arguments serves; hide() is easy to see.
    host.split->resizeAction = QStringLiteral("hide");
    host.split->dragDivider(1, 1400 - 1 - 450); // wider than the maximum: snaps back
    EXPECT_EQ(host.split->rightWidth(), 400);
    EXPECT_TRUE(host.window->isVisible());
    // 300 lies within the limits, so this drag is accepted and the action runs.
    host.split->dragDivider(0, 300);
    EXPECT_FALSE(host.window->isVisible());
    // A name that matches no slot must be passed over without effect. The window is shown again
    // first, since otherwise it would still be hidden from the drag before.
    host.split->resizeAction = QStringLiteral("noSuchAction");
    host.window->show();
    host.split->dragDivider(0, 320);
    EXPECT_TRUE(host.window->isVisible());
}
