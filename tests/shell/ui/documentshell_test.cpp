// The document window's shell in the real window: sidebars that collapse,
// come back and keep their widths across a restart, frame sizes chosen from
// the Window menu, drawn in light and dark.
#include "../../canvas/ui/canvastestsupport.h"

#include "app/menu/menutable.h"
#include "app/menu/ui/mainmenu.h"
#include "app/shell/framememory.h"
#include "controls/ui/appsplitview.h"
#include "app/shell/ui/documentshell.h"
#include "app/shell/ui/sidebarpanel.h"
#include "app/ui/mainappwindow.h"
#include "controls/controltheme.h"
#include "platform/preferences.h"
#include "support/scriptedprompter.h"
#include "support/uitesthelpers.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace zunds;
using namespace zunds::test;

namespace {

// A document window with a project open, its canvas drawn.
struct OpenWindow
{
    // The document holds this object's address, so an OpenWindow must stay where it was built; the
    // declared destructor and the unique_ptr rule out moving and copying it.
    ScriptedPrompter prompter;
    std::unique_ptr<mainAppWindow> window = std::make_unique<mainAppWindow>();
    // Fatal gtest assertions cannot be used in a constructor, so the outcome is kept here and each
    // test asserts it before touching the shell.
    bool opened = false;

    explicit OpenWindow(const QString &path)
    {
        // Set before the project is opened, so that a question raised during loading already goes
        // to the scripted prompter.
        window->document().setPrompter(&prompter);
        window->resize(1200, 780);
        window->show();
        int layers = 0;
        // Connected before openProjectFile(), so a layer tree that arrives during the call is
        // counted too.
        QObject::connect(&window->document(), &ZundsDocument::layerTreeReceived,
                         [&layers](const QString &, const QString &) { ++layers; });
        // A failed open skips the wait altogether. Otherwise the first layer tree is the sign that
        // the canvas has loaded, and the settling afterwards leaves time for painting.
        opened = window->openProjectFile(path) && waitUntil([&] { return layers > 0; }, 30000);
        settle(200);
    }
    ~OpenWindow()
    {
        // The window goes before the prompter it points at.
        window.reset();
    }
    // Keeps the event loop running for at least `ms` milliseconds instead of sleeping, so that
    // timers, repaints and queued signals are handled meanwhile.
    static void settle(int ms)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    DocumentShell &shell() { return *window->shell(); }
    appSplitView &split() { return *window->shell()->splitView(); }
};

int averageGrey(const QImage &image)
{
    // Samples every fourth pixel of every fourth row, which is enough for an average: a 260 by 700
    // image gives 65 * 175 = 11375 samples. An empty image gives n = 0 and the result 0, without a
    // division.
    qint64 sum = 0, n = 0;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4, ++n)
            sum += qGray(image.pixel(x, y));
    return n ? int(sum / n) : 0;
}

// An item anywhere in the window's menus, by its title.
QAction *menuItem(const QWidget *menu, const QString &title)
{
    // Searches depth first and returns the first match, so a title used in two menus finds the
    // earlier one.
    for (QAction *action : menu->actions()) {
        // An action's text may carry its shortcut after a tab: "Close\tCtrl+W" is compared as
        // "Close".
        if (action->text().section(QLatin1Char('\t'), 0, 0) == title)
            return action;
        if (action->menu())
            if (QAction *found = menuItem(action->menu(), title))
                return found;
    }
    return nullptr;
}

} // namespace

TEST(DocumentWindowShell, SidebarsCollapseReopenAndKeepTheirWidthsAcrossARestart)
{
    QTemporaryDir dir;
    const QString path = copyArchiveFixture(dir, QStringLiteral("full.zund"), QStringLiteral("Shell.zund"));
    ASSERT_FALSE(path.isEmpty());
    // Declared outside the block, because the second window is compared with them after the first
    // is gone.
    int left = 0, right = 0;
    {
        OpenWindow first(path);
        ASSERT_TRUE(first.opened);
        appSplitView &split = first.split();
        // A first start shows both sidebars at the sidebar width.
        ASSERT_TRUE(split.showLeftPane());
        ASSERT_TRUE(split.showRightPane());
        EXPECT_EQ(split.leftWidth(), 260);
        EXPECT_EQ(split.rightWidth(), 260);
        EXPECT_TRUE(first.shell().leftSidebar()->isVisible());

        split.dragDivider(0, 310);
        // The position counts from the split view's left edge, and one unit goes to the divider.
        // At a width of 1200 the divider goes to 909, leaving 1200 - 909 - 1 = 290 for the right
        // pane.
        split.dragDivider(1, split.width() - 2 - 290 + 1);
        left = split.leftWidth();
        right = split.rightWidth();
        EXPECT_EQ(left, 310);
        EXPECT_EQ(right, 290);

        QSignalSpy titles(&first.shell(), &DocumentShell::interfaceMenuTitlesChanged);
        // hideSideBar() toggles: these two calls hide the sidebars, and the same calls further
        // down bring them back.
        first.shell().hideSideBar(0);
        first.shell().hideSideBar(1);
        EXPECT_EQ(split.leftWidth(), 0);
        EXPECT_EQ(split.rightWidth(), 0);
        EXPECT_FALSE(first.shell().leftSidebar()->isVisible());
        EXPECT_EQ(split.mainWidth(), split.width());
        ASSERT_EQ(titles.count(), 2);
        // Argument 0 is the left sidebar's menu title and argument 2 the whole interface's. The
        // latter turns to "Show" with both sidebars hidden; one visible sidebar is enough for
        // "Hide" again.
        EXPECT_EQ(titles.last().at(2).toString(), "Show Interface");
        EXPECT_EQ(titles.last().at(0).toString(), "Show Layer Tree");

        first.shell().hideSideBar(0);
        EXPECT_EQ(titles.last().at(2).toString(), "Hide Interface");
        first.shell().hideSideBar(1);
        EXPECT_EQ(split.leftWidth(), left);
        EXPECT_EQ(split.rightWidth(), right);

        // Hide-interface hides both, then brings both back.
        first.shell().hideUI();
        EXPECT_TRUE(first.shell().interfaceHidden());
        first.shell().hideUI();
        EXPECT_EQ(split.leftWidth(), left);
        EXPECT_EQ(split.rightWidth(), right);
    }
    // Restart: a new window finds the same widths.
    OpenWindow second(path);
    ASSERT_TRUE(second.opened);
    EXPECT_TRUE(second.split().showLeftPane());
    EXPECT_TRUE(second.split().showRightPane());
    EXPECT_EQ(second.split().leftWidth(), left);
    EXPECT_EQ(second.split().rightWidth(), right);

    // Reset width: back to the sidebar width, and nothing when already there.
    second.shell().resetSideBarWidth(0);
    EXPECT_EQ(second.split().leftWidth(), 260);
    second.shell().resetSideBarWidth(1);
    EXPECT_EQ(second.split().rightWidth(), 260);
    second.shell().resetSideBarWidth(1);
    EXPECT_EQ(second.split().rightWidth(), 260);

    // The same from the sidebars' strips: a right click on a tab offers
    // "Reset Width" and "Hide Sidebar".
    auto strip = [&](SidebarPanel *panel, const char *item) {
        QWidget *tab = panel->tabStrip()->findChildren<QWidget *>().value(0);
        // A fatal assertion in a lambda leaves the lambda alone, so the test goes on with the
        // expectations after the strip() call.
        ASSERT_NE(tab, nullptr);
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), tab->mapToGlobal(QPoint(5, 5)));
        // sendEvent() delivers before it returns, so the menu is looked up without waiting. This
        // relies on the strip opening its menu without blocking; a nested menu loop would keep the
        // call from returning.
        QApplication::sendEvent(tab, &click);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->actions().size(), 2);
        EXPECT_EQ(menu->actions()[0]->text(), "Reset Width");
        EXPECT_EQ(menu->actions()[1]->text(), "Hide Sidebar");
        for (QAction *action : menu->actions())
            if (action->text() == QLatin1String(item))
                action->trigger();
        // Triggering an action from code does not dismiss its popup, and one left open would be
        // found as the active popup by the next call.
        menu->close();
    };
    // Moves the width away from 260 first; otherwise the reset below would pass without doing
    // anything.
    second.split().dragDivider(0, 330);
    ASSERT_NE(second.split().leftWidth(), 260);
    strip(second.shell().leftSidebar(), "Reset Width");
    EXPECT_EQ(second.split().leftWidth(), 260);
    strip(second.shell().rightSidebar(), "Hide Sidebar");
    EXPECT_FALSE(second.split().showRightPane());
    EXPECT_TRUE(second.split().showLeftPane());
    // Toggles the right sidebar back on, so that a window opened later does not start with it
    // hidden.
    second.shell().hideSideBar(1);
}

// The sidebars' visibility lives under the program's own keys; a choice
// stored by an earlier build under the old names is carried over once.
TEST(DocumentWindowShell, SidebarVisibilityIsReadFromTheStoredKeys)
{
    QTemporaryDir dir;
    const QString path = copyArchiveFixture(dir, QStringLiteral("full.zund"), QStringLiteral("Keys.zund"));
    ASSERT_FALSE(path.isEmpty());
    {
        // Written before the window exists, since the shell takes its starting visibility from
        // these keys. The right sidebar uses the current key and the left one just the old key, so
        // both roads are covered.
        Preferences prefs;
        prefs.setBool("mainAppRightSidebar", false);
        // With a value under the current key, the test could not tell whether the old one had been
        // read.
        prefs.remove("mainAppLeftSidebar");
        prefs.setBool("mainWindowShowLeftSidebar", false);
    }
    {
        OpenWindow window(path);
        ASSERT_TRUE(window.opened);
        EXPECT_FALSE(window.split().showRightPane());
        EXPECT_FALSE(window.split().showLeftPane());
        Preferences prefs;
        EXPECT_FALSE(prefs.contains("mainWindowShowLeftSidebar"));
        EXPECT_FALSE(prefs.boolValue("mainAppLeftSidebar"));

        // Shown again from the Interface menu: the same keys record it.
        for (const char *title : {"Show Layer Tree", "Show Inspector"}) {
            // Finding the items by their "Show" titles also checks that the menu knows both
            // sidebars are hidden.
            QAction *item = menuItem(window.window->menuBar(), QLatin1String(title));
            ASSERT_NE(item, nullptr) << title;
            item->trigger();
        }
        EXPECT_TRUE(window.split().showLeftPane());
        EXPECT_TRUE(window.split().showRightPane());
    }
    Preferences prefs;
    EXPECT_TRUE(prefs.boolValue("mainAppLeftSidebar"));
    EXPECT_TRUE(prefs.boolValue("mainAppRightSidebar"));
    EXPECT_FALSE(prefs.contains("mainWindowShowRightSidebar"));
}

TEST(DocumentWindowShell, WindowFrameComesBackOnItsScreen)
{
    QRect frame;
    {
        mainAppWindow window;
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_NE(window.screen(), nullptr);
        const QRect available = window.screen()->availableGeometry();
        // The margins keep the whole frame on the screen: with 600 by 400 available it becomes 560
        // by 360 at offset 20, 30, ending 20 short of the right edge and 10 short of the bottom.
        frame = QRect(available.topLeft() + QPoint(20, 30),
                      QSize(std::min(700, available.width() - 40), std::min(500, available.height() - 40)));
        window.setGeometry(frame);
        // The frame is stored once the move has settled.
        const QString stored = frameRectString(frame);
        // Each poll reads through a new Preferences object, and the window stays alive until the
        // value has been written.
        EXPECT_TRUE(waitUntil([&] {
            return Preferences().stringValue(QStringLiteral("mainAppWindow_Frame")) == stored;
        }));
        EXPECT_EQ(window.geometry(), frame);
    }
    mainAppWindow again;
    again.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
    EXPECT_EQ(again.geometry(), frame);
}

// Window > Window Frame Size offers its sizes greyed where they do not fit
// the screen; one chosen there becomes the window's frame, borders
// included, centred on the screen, also from a maximised window.
TEST(DocumentWindowShell, WindowFrameSizeItemsSizeAndCentreTheFrame)
{
    mainAppWindow window;
    window.resize(600, 400);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_NE(window.screen(), nullptr);
    // Two rectangles are needed: sizes are centred on the full screen, but whether they fit is
    // judged by the available area, without panels and docks.
    const QRect screen = window.screen()->geometry();
    const QRect available = window.screen()->availableGeometry();
    MainMenu *menu = MainMenu::current();
    ASSERT_NE(menu, nullptr);
    QMenu *sizes = menu->menu(QStringLiteral("windowFrameSizeMenu"));
    ASSERT_NE(sizes, nullptr);
    EXPECT_EQ(sizes->menuAction()->text(), QStringLiteral("Window Frame Size"));

    // Chooses `size` with a click in the opened submenu.
    auto choose = [&](const QSize &size) {
        // Goes through a real popup and mouse click, so the menu's own handling is tested as well.
        // The result is false if the popup never shows or the size is missing or greyed.
        sizes->popup(window.geometry().center());
        if (!QTest::qWaitForWindowExposed(sizes))
            return false;
        for (QAction *action : sizes->actions())
            if (action->text() == windowFrameSizeTitle(size) && action->isEnabled()) {
                QTest::mouseClick(sizes, Qt::LeftButton, {}, sizes->actionGeometry(action).center());
                return true;
            }
        // No click has dismissed the popup on this path, so it is hidden by hand.
        sizes->hide();
        return false;
    };
    sizes->popup(window.geometry().center());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sizes));
    QList<QSize> fitting;
    // Fatal on a mismatch, because the loop below uses one index for both lists.
    ASSERT_EQ(sizes->actions().size(), windowFrameSizes().size());
    for (qsizetype i = 0; i < windowFrameSizes().size(); ++i) {
        const QSize size = windowFrameSizes()[i];
        const bool fits = size.width() <= available.width() && size.height() <= available.height();
        EXPECT_EQ(sizes->actions()[i]->text(), windowFrameSizeTitle(size));
        EXPECT_EQ(sizes->actions()[i]->isEnabled(), fits) << qPrintable(windowFrameSizeTitle(size));
        if (fits)
            fitting << size;
    }
    sizes->hide();
    // The test platform's own screen takes none; its wide screen and the X
    // server's take some.
    if (fitting.isEmpty())
        return;

    auto centred = [&](const QSize &size) {
        // For example, 1280 by 800 on a 1920 by 1080 screen at 0, 0 gives x = 640 / 2 = 320 and y
        // = 280 / 2 = 140.
        return QRect(screen.x() + (screen.width() - size.width()) / 2,
                     screen.y() + (screen.height() - size.height()) / 2, size.width(), size.height());
    };
    ASSERT_TRUE(choose(fitting.last()));
    // The window system may apply a new frame later, so the result is polled rather than read
    // once.
    EXPECT_TRUE(waitUntil([&] { return window.frameGeometry() == centred(fitting.last()); }))
        << qPrintable(frameRectString(window.frameGeometry()));

    window.showMaximized();
    ASSERT_TRUE(waitUntil([&] { return window.isMaximized(); }));
    // Takes the other end of the fitting list, so that with two or more sizes the frame has to
    // change again after maximising.
    ASSERT_TRUE(choose(fitting.first()));
    EXPECT_TRUE(waitUntil([&] { return window.frameGeometry() == centred(fitting.first()); }))
        << qPrintable(frameRectString(window.frameGeometry()));
    EXPECT_FALSE(window.isMaximized());
}

TEST(DocumentWindowShell, DrawnInLightAndDark)
{
    QTemporaryDir dir;
    const QString path = copyArchiveFixture(dir, QStringLiteral("full.zund"), QStringLiteral("Shell.zund"));
    OpenWindow open(path);
    ASSERT_TRUE(open.opened);
    // Visibility is remembered between windows, so an earlier one may have left the sidebar
    // hidden; as the call toggles, it is made just in that case.
    if (!open.split().showLeftPane())
        open.shell().hideSideBar(0);

    QList<int> sidebarGrey;
    // Light comes first, so sidebarGrey[0] is the light value and sidebarGrey[1] the dark one.
    for (bool dark : {false, true}) {
        ControlTheme::instance().setAppDarkMode(dark);
        OpenWindow::settle(150);
        const QImage shot = open.window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(shot.isNull());
        EXPECT_GT(distinctColours(shot), 8)
            << (dark ? "dark" : "light"); // canvas, sidebars, text: not one fill
        // The sidebar is grabbed by itself, so the canvas's content cannot mask a sidebar that
        // failed to change its colours.
        const QImage sidebar =
            open.shell().leftSidebar()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        sidebarGrey << averageGrey(sidebar);
        // ZUNDS_SCREENSHOT_DIR keeps the pictures for a look by eye.
        const QString keep = qEnvironmentVariable("ZUNDS_SCREENSHOT_DIR");
        if (!keep.isEmpty())
            shot.save(keep + (dark ? "/shell-dark.png" : "/shell-light.png"));
    }
    // The theme is shared by the whole process, so it is set back to light for the tests that
    // follow.
    ControlTheme::instance().setAppDarkMode(false);
    EXPECT_LT(sidebarGrey[1], sidebarGrey[0]);
}
