// The document window's Escape key, shortcuts overlay, window buttons and
// popover focus, and how tool windows take clicks, keys, pop-ups and sheets.
#include "app/document/zundsdocument.h"
#include "app/menu/ui/mainmenu.h"
#include "app/shell/framememory.h"
#include "app/shell/shellflags.h"
#include "controls/ui/appsplitview.h"
#include "app/shell/ui/documentshell.h"
#include "app/shell/ui/sidebarpanel.h"
#include "app/shell/ui/toolwindow.h"
#include "app/shell/ui/windowframecontrolview.h"
#include "app/shell/ui/windowrestorable.h"
#include "app/shell/ui/windowtogglebuttons.h"
#include "controls/controltheme.h"
#include "platform/preferences.h"
#include "support/recordingscriptview.h"
#include "support/uitesthelpers.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

using namespace zunds;
using namespace zunds::test;

namespace {

// A document window with the shell as its body and a main menu.
struct ShellWindow
{
    QMainWindow window;
    ZundsDocument document;
    DocumentShell *shell = nullptr;
    QLineEdit *field = nullptr;

    ShellWindow()
    {
        shell = new DocumentShell(nullptr, &document, &window);
        window.setCentralWidget(shell);
        installMainMenu(window, MainMenuHandlers{});
        // A control that leaves Escape alone, as most do.
        field = new QLineEdit(shell->leftSidebar());
        window.resize(1100, 700);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        field->setFocus();
    }
    ~ShellWindow() { shellFlags() = ShellFlags(); }
};

} // namespace

TEST(DocumentWindowControls, ShortcutsOverlayTogglesCentredAndFadesTheWindow)
{
    ShellWindow w;
    DocumentShell &shell = *w.shell;
    EXPECT_EQ(shell.shortcutsOverlay(), nullptr);
    shell.showKeyboardShortcutsWindow();
    ASSERT_NE(shell.shortcutsOverlay(), nullptr);
    QWidget *overlay = shell.shortcutsOverlay();
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_EQ(overlay->parentWidget(), &w.window);
    EXPECT_EQ(overlay->geometry().center().x(), w.window.rect().center().x());
    EXPECT_DOUBLE_EQ(shell.mainAppUIAlpha(), 0.4);
    // The fade covers the sidebars and canvas, not the overlay.
    auto *scrim = shell.findChild<QWidget *>("mainAppUIScrim");
    ASSERT_NE(scrim, nullptr);
    EXPECT_TRUE(scrim->isVisible());
    EXPECT_EQ(scrim->geometry(), shell.splitView()->geometry());

    // The second call hides it; the overlay is made once.
    shell.showKeyboardShortcutsWindow();
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_DOUBLE_EQ(shell.mainAppUIAlpha(), 1.0);
    EXPECT_FALSE(scrim->isVisible());
    shell.showKeyboardShortcutsWindow();
    EXPECT_EQ(shell.shortcutsOverlay(), overlay);

    // The canvas's "shortcutWindow" message closes and opens it too.
    test::RecordingScriptView canvas;
    w.document.dispatcher().setActiveCanvasProvider([&canvas]() -> ScriptView * { return &canvas; });
    w.document.dispatcher().dispatch({QStringLiteral("shortcutWindow"), QStringLiteral("close"), &canvas});
    EXPECT_FALSE(overlay->isVisible());
    w.document.dispatcher().dispatch({QStringLiteral("shortcutWindow"), QStringLiteral("open"), &canvas});
    EXPECT_TRUE(overlay->isVisible());
}

TEST(DocumentWindowControls, EscapeFromAFocusedControlRunsTheWindowsEscape)
{
    ShellWindow w;
    DocumentShell &shell = *w.shell;
    int newPageClosed = 0, canvasSettingsEnded = 0;
    bool canvasSettingsShown = true;
    shell.closeNewPageSheet = [&] { ++newPageClosed; };
    shell.canvasSettingsVisible = [&] { return canvasSettingsShown; };
    shell.endCanvasSettingsSheet = [&] { ++canvasSettingsEnded; };

    // A new-page sheet the user opened closes, and that is all.
    shell.showKeyboardShortcutsWindow();
    shellFlags().newPageSheetOpen = true;
    QTest::keyClick(w.field, Qt::Key_Escape);
    EXPECT_EQ(newPageClosed, 1);
    EXPECT_TRUE(shell.shortcutsOverlayVisible());
    EXPECT_EQ(canvasSettingsEnded, 0);

    // While a new project is being made, its sheet stays; the overlay goes
    // and the canvas settings sheet ends.
    shellFlags().newProjectInProgress = true;
    QTest::keyClick(w.field, Qt::Key_Escape);
    EXPECT_EQ(newPageClosed, 1);
    EXPECT_FALSE(shell.shortcutsOverlayVisible());
    EXPECT_DOUBLE_EQ(shell.mainAppUIAlpha(), 1.0);
    EXPECT_EQ(canvasSettingsEnded, 1);

    // Escape with a modifier is another key.
    shellFlags() = ShellFlags();
    QTest::keyClick(w.field, Qt::Key_Escape, Qt::ShiftModifier);
    EXPECT_EQ(canvasSettingsEnded, 1);
}

TEST(DocumentWindowControls, PopoverFocusGoesToTheRegisteredControl)
{
    ShellWindow w;
    auto *grid = new QListWidget(w.shell->rightSidebar());
    grid->addItems({"Hero", "Footer"});
    auto *search = new QLineEdit(w.shell->rightSidebar());
    grid->show();
    search->show();
    w.shell->setPopoverFocusTarget(PopoverFocusTarget::SectionBarGrid, grid);
    w.shell->setPopoverFocusTarget(PopoverFocusTarget::SectionLibrarySearch, search);

    w.shell->activatePopoverUI(5);
    w.shell->activatePopoverUI(0);
    EXPECT_EQ(w.window.focusWidget(), w.field);
    w.shell->activatePopoverUI(2);
    EXPECT_EQ(w.window.focusWidget(), search);
    // The grid also selects its first item.
    w.shell->activatePopoverUI(1);
    EXPECT_EQ(w.window.focusWidget(), grid);
    EXPECT_EQ(grid->currentRow(), 0);
    // A request for a control nobody registered does nothing.
    w.shell->activatePopoverUI(3);
    EXPECT_EQ(w.window.focusWidget(), grid);
}

TEST(DocumentWindowControls, FrameButtonsSwapImagesOnHoverAndOptionAndAct)
{
    ShellWindow w;
    windowFrameControlView *group = w.shell->windowFrameControls();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(w.shell->windowFrameControls(), group);
    group->setParent(&w.window);
    group->move(10, 40);
    group->show();
    windowFrameControlView second(&w.window);
    second.move(10, 80);
    second.show();
    settle(20);
    EXPECT_EQ(windowFrameControlView::imageName(group->closeButton()), "close");
    EXPECT_EQ(windowFrameControlView::imageName(group->zoomButton()), "zoom");

    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(group, &enter);
    EXPECT_TRUE(windowFrameControlView::pointerInsideGroup());
    EXPECT_EQ(windowFrameControlView::imageName(group->closeButton()), "close-active");
    EXPECT_EQ(windowFrameControlView::imageName(group->minimizeButton()), "minimize-active");
    EXPECT_EQ(windowFrameControlView::imageName(group->zoomButton()), "zoom-active");
    // Alt down and up over the group, wherever the keyboard focus is; the
    // flag is shared, so the other group follows.
    QTest::keyPress(w.field, Qt::Key_Alt, Qt::AltModifier);
    EXPECT_EQ(windowFrameControlView::imageName(group->zoomButton()), "fillscreen-active");
    EXPECT_EQ(windowFrameControlView::imageName(second.zoomButton()), "fillscreen-active");
    QTest::keyRelease(w.field, Qt::Key_Alt);
    EXPECT_EQ(windowFrameControlView::imageName(group->zoomButton()), "zoom-active");
    QTest::keyPress(w.field, Qt::Key_A);
    EXPECT_EQ(windowFrameControlView::imageName(group->zoomButton()), "zoom-active");
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(group, &leave);
    EXPECT_FALSE(windowFrameControlView::pointerInsideGroup());
    EXPECT_EQ(windowFrameControlView::imageName(group->closeButton()), "close");
    EXPECT_EQ(windowFrameControlView::imageName(group->zoomButton()), "zoom");
    // Without the pointer over a group, Alt changes nothing.
    QTest::keyPress(w.field, Qt::Key_Alt, Qt::AltModifier);
    EXPECT_EQ(windowFrameControlView::imageName(group->zoomButton()), "zoom");
    QTest::keyRelease(w.field, Qt::Key_Alt);

    // The close button runs the window's closing road.
    int closes = 0;
    w.shell->closeMainWindow = [&] { ++closes; };
    QTest::mouseClick(group->closeButton(), Qt::LeftButton);
    EXPECT_EQ(closes, 1);
    // Zoom with Option maximises; it does not enter full screen.
    w.shell->fullScreenButton(true);
    ASSERT_TRUE(waitUntil([&] { return w.window.isMaximized(); }));
    EXPECT_FALSE(w.window.isFullScreen());
    EXPECT_FALSE(Preferences().boolValue("fullScreenModeMainWindow"));
    // Full screen hides the group, leaving it shows it again.
    w.shell->toggleFullScreenUI(true);
    EXPECT_FALSE(group->isVisible());
    w.shell->toggleFullScreenUI(false);
    EXPECT_TRUE(group->isVisible());
}

TEST(DocumentWindowControls, ToggleButtonTintsWhenOnAndAsksForTheDocumentWindow)
{
    QWidget window;
    auto *button = new windowToggleButtons(&window);
    QImage shape(16, 16, QImage::Format_ARGB32);
    shape.fill(Qt::black);
    button->setTemplateImage(shape);
    window.show();
    const QColor accent = button->palette().color(QPalette::Highlight);
    button->setState(true);
    EXPECT_EQ(button->contentTintColor(), accent);
    // Off keeps the tint; on in the dark theme is white.
    button->setState(false);
    EXPECT_EQ(button->contentTintColor(), accent);
    ControlTheme::instance().setAppDarkMode(true);
    button->setState(true);
    EXPECT_EQ(button->contentTintColor(), QColor(Qt::white));
    ControlTheme::instance().setAppDarkMode(false);
    // A tool window's launch button drives the same state.
    appPanelWindow panel(&window);
    panel.setLaunchBtn(button);
    panel.makeKeyAndOrderFront();
    EXPECT_TRUE(button->isChecked());

    QSignalSpy asks(&ShellNotifications::instance(), &ShellNotifications::makeAppMainWindowKey);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(asks.count(), 1);
}

TEST(ToolWindowInputHandling, SubWindowComesForwardOnAClickOnAnyControlDeliveredOnce)
{
    Preferences().setNumber("windowDimming", 1);
    QWidget document;
    document.resize(800, 600);
    document.show();
    appPanelWindow sub(&document, ToolWindowKind::SubWindow);
    auto *button = new QPushButton("Import");
    sub.setContentWidget(button);
    sub.resize(200, 150);
    sub.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sub));
    // The document window is the active one.
    document.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &document; }));
    ASSERT_FALSE(sub.isActiveWindow());
    sub.dimWindow();
    ASSERT_TRUE(sub.isDimmed());
    EXPECT_FALSE(sub.windowInUse());
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(sub.windowInUse());
    EXPECT_FALSE(sub.isDimmed());
    Preferences().setNumber("windowDimming", 0);
}

TEST(ToolWindowInputHandling, AssistantEndsDictationOnClicksKeysAndLeaving)
{
    QWidget document;
    document.show();
    appPanelWindow assistant(&document, ToolWindowKind::Assistant);
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    auto *prompt = new QLineEdit;
    auto *transcript = new QWidget; // ignores clicks: they travel up to the window
    transcript->setMinimumSize(100, 60);
    layout->addWidget(prompt);
    layout->addWidget(transcript);
    assistant.setContentWidget(content);
    assistant.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&assistant));
    int ended = 0;
    assistant.endDictation = [&] { ++ended; };
    QTest::mouseClick(prompt, Qt::LeftButton);
    EXPECT_EQ(ended, 1);
    QTest::mouseClick(prompt, Qt::RightButton);
    EXPECT_EQ(ended, 2);
    QTest::keyClick(prompt, Qt::Key_H);
    EXPECT_EQ(ended, 3);
    // A click that passes through several widgets is one click.
    QTest::mouseClick(transcript, Qt::LeftButton);
    EXPECT_EQ(ended, 4);
    // Another window becoming active ends it too.
    assistant.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &assistant; }));
    const int before = ended;
    document.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &document; }));
    ASSERT_FALSE(assistant.isActiveWindow());
    EXPECT_GT(ended, before);
}

TEST(ToolWindowInputHandling, PopupsAndSheetsKeepAPanelFromDimming)
{
    Preferences().setNumber("windowDimming", 1);
    QWidget document;
    document.setGeometry(0, 0, 800, 600);
    document.show();
    appPanelWindow panel(&document);
    auto *content = new QPushButton("Options");
    panel.setContentWidget(content);
    panel.setGeometry(100, 100, 200, 200); // wholly over the document window
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));

    QMenu menu(content);
    menu.addAction("Sort by name");
    menu.popup(QPoint(120, 120));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    EXPECT_TRUE(panel.preventDimming);
    panel.startWindowExitTimer();
    EXPECT_FALSE(panel.exitTimerPending());
    menu.hide();
    EXPECT_FALSE(panel.preventDimming);

    auto *sheet = new QDialog;
    int result = -1;
    panel.beginSheet(sheet, [&](int r) { result = r; });
    EXPECT_TRUE(panel.preventDimming);
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    sheet->accept();
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_FALSE(panel.preventDimming);
    panel.startWindowExitTimer();
    EXPECT_TRUE(panel.exitTimerPending());

    // A sheet opened the way the managers open theirs (a window-modal dialog
    // of the content, shown with open()) does the same, and the pointer
    // leaving for it starts no dimming.
    panel.startWindowExitTimer();
    QDialog managerSheet(content);
    managerSheet.setWindowModality(Qt::WindowModal);
    managerSheet.open();
    settle(20);
    EXPECT_TRUE(panel.preventDimming);
    EXPECT_FALSE(panel.exitTimerPending());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&panel, &leave);
    EXPECT_FALSE(panel.exitTimerPending());
    managerSheet.reject();
    settle(20);
    EXPECT_FALSE(panel.preventDimming);
    Preferences().setNumber("windowDimming", 0);
}

TEST(ToolWindowInputHandling, EscapeInAFocusedFieldClosesTheToolWindowAndSavesItsFrame)
{
    QWidget document;
    document.show();
    QPushButton launch("Notes", &document);
    appPanelWindow panel(&document, ToolWindowKind::SubWindow);
    auto *field = new QLineEdit;
    panel.setContentWidget(field);
    panel.setFrameAutosaveName("notesWindow");
    panel.setLaunchBtn(&launch);
    panel.makeKeyAndOrderFront();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_FALSE(panel.isVisible());
    EXPECT_FALSE(panel.windowInUse());
    EXPECT_FALSE(launch.isChecked());
    EXPECT_TRUE(Preferences().contains("notesWindow_Frame"));
}

// A tool window whose least width grew since its frame was saved comes back
// wider and still whole on its screen, its top left kept where it can be.
TEST(WindowFrameMemory, AToolWindowGrownPastItsSavedFrameStaysOnItsScreen)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    const QRect free = screen->availableGeometry();
    QWidget document;
    document.show();
    {
        Preferences prefs;
        ASSERT_TRUE(saveWindowFrame(prefs, QStringLiteral("grownWindow"),
                                    QRect(free.right() - 300, free.top() + 20, 300, 200), screenIdentifier(screen)));
    }
    const struct
    {
        int least;
        int left; // where the frame's left edge should end up
    } cases[] = {
        {200, free.right() - 300},        // the saved frame fits: kept as saved
        {500, free.right() - 500 + 1},    // grown: pulled left to end at the screen's edge
        {free.width() + 100, free.left()}, // wider than the screen: its left edge on it
    };
    for (const auto &c : cases) {
        appPanelWindow panel(&document, ToolWindowKind::SubWindow);
        panel.setContentWidget(new QWidget);
        panel.setFrameAutosaveName(QStringLiteral("grownWindow"));
        panel.setMinimumWidth(c.least);
        panel.makeKeyAndOrderFront();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
        EXPECT_EQ(panel.frameGeometry().left(), c.left) << c.least;
        EXPECT_EQ(panel.frameGeometry().top(), free.top() + 20) << c.least;
        EXPECT_GE(panel.width(), std::max(300, c.least)) << c.least;
        panel.hide(); // hidden, not closed: the saved frame stays as written
    }
}

TEST(WindowFrameMemory, ARestorableWindowComesBackWhereItWasOnItsScreen)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect stored(available.left() + 40, available.top() + 50, 320, 240);
    {
        QWidget window;
        auto *memory = new appWindowRestorable(&window, "statusWindow");
        window.resize(200, 150);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.setGeometry(stored);
        ASSERT_TRUE(waitUntil([&] { return window.geometry() == stored; }));
        memory->saveWindowFrame();
        EXPECT_TRUE(Preferences().contains("statusWindow_Frame"));
    }
    QWidget again;
    new appWindowRestorable(&again, "statusWindow");
    again.resize(200, 150);
    again.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
    EXPECT_TRUE(waitUntil([&] { return again.geometry() == stored; }))
        << again.geometry().x() << "," << again.geometry().y() << " " << again.geometry().width() << "x"
        << again.geometry().height();

    // A frame that no longer fits its screen is ignored.
    Preferences().setText("statusWindow_Frame",
                          frameRectString(QRect(available.topLeft(), QSize(available.width() + 500, 100))));
    QWidget tooWide;
    new appWindowRestorable(&tooWide, "statusWindow");
    tooWide.resize(200, 150);
    tooWide.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tooWide));
    EXPECT_EQ(tooWide.size(), QSize(200, 150));
}
