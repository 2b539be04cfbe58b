// The shell's widgets on their own: notice cards over a canvas host, tool
// windows, and mouse-down routing in a document window.
#include "../fakenoticeclock.h"
#include "app/document/projectcontent.h"
#include "app/document/zundsdocument.h"
#include "app/notices/noticememory.h"
#include "app/notices/ui/noticearea.h"
#include "app/notices/ui/noticecardview.h"
#include "app/shell/shellflags.h"
#include "app/shell/ui/documenteventrouter.h"
#include "app/shell/ui/documentshell.h"
#include "app/shell/ui/sidebarpanel.h"
#include "app/shell/ui/toolwindow.h"
#include "controls/ui/appassetcollectionview.h"
#include "controls/ui/hoverbuttons.h"
#include "platform/preferences.h"
#include "support/recordingscriptview.h"
#include "support/uitesthelpers.h"

#include <QApplication>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWindow>
#include <gtest/gtest.h>
#include <map>

using namespace zunds;
using namespace zunds::test;

namespace {

// Delivers one wheel event directly to the widget, with dx as both pixel and angle delta, so a
// handler reading either sees the same swipe. sendEvent returns only after handling, which lets a
// caller check the result on the next line. Positive dx is the rightward swipe, negative the
// leftward one.
void sendHorizontalWheel(QWidget *target, int dx)
{
    QWheelEvent event(QPointF(10, 10), target->mapToGlobal(QPointF(10, 10)), QPoint(dx, 0), QPoint(dx, 0),
                      Qt::NoButton, Qt::NoModifier, Qt::ScrollBegin, false);
    QApplication::sendEvent(target, &event);
}

} // namespace

TEST(NoticeAreaView, CardsStackNewestLowestAndDismissByButtonOrSwipe)
{
    Preferences().setText("AppNotifications", "1");
    QWidget host;
    host.resize(900, 700);
    auto clock = std::make_unique<test::FakeNoticeClock>();
    // Taken before the move below, because clock is null once the area owns the object. The
    // pointer is valid only as long as area lives.
    test::FakeNoticeClock *time = clock.get();
    NoticeArea area(&host, std::move(clock));
    host.show();
    EXPECT_FALSE(area.isVisible());

    ASSERT_TRUE(area.stack().addNewNotification("First notice", "shellFirst", false));
    time->advance(10'000);
    ASSERT_TRUE(area.stack().addNewNotification("Second notice with a link", "shellSecond", true));
    EXPECT_TRUE(waitUntil([&] { return area.isVisible(); }));
    inAppNotification *first = area.cardView("shellFirst");
    inAppNotification *second = area.cardView("shellSecond");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->width(), 300);
    EXPECT_GE(second->height(), 60);
    // The cards slide into place: newest lowest, 20 above the area's bottom.
    EXPECT_TRUE(waitUntil([&] {
        // Both conditions have to hold in the same poll, since one alone could be true while the
        // cards are still moving. With an area 700 high and a second card 60 high, that card rests
        // at y 620.
        return first->y() + first->height() < second->y() &&
               area.height() - (second->y() + second->height()) == 20;
    }));
    EXPECT_EQ(area.x() + area.width(), host.width());

    // A leftward swipe does nothing; a rightward one dismisses.
    sendHorizontalWheel(first, -120);
    EXPECT_EQ(area.stack().notificationStack().size(), 2);
    sendHorizontalWheel(first, 120);
    EXPECT_EQ(area.stack().notificationStack().size(), 1);
    // A fresh Preferences object sees what the swipe stored, so the dismissal is kept under the
    // notice's id and not just in the area.
    EXPECT_TRUE(noticeDismissed(Preferences(), "shellFirst"));

    QPushButton *dismiss = second->findChild<QPushButton *>("dismissBtn");
    ASSERT_NE(dismiss, nullptr);
    QTest::mouseClick(dismiss, Qt::LeftButton);
    // The stack is empty as soon as the click returns, but the area may still be up while the card
    // slides out. That is why the visibility check polls, and why second must not be used once the
    // area has hidden: its card widget is gone by then.
    EXPECT_TRUE(area.stack().notificationStack().isEmpty());
    EXPECT_TRUE(noticeDismissed(Preferences(), "shellSecond"));
    EXPECT_TRUE(waitUntil([&] { return !area.isVisible(); })); // slide-out finished: the area hides
    EXPECT_TRUE(area.findChildren<inAppNotification *>().isEmpty());
}

TEST(ToolWindows, FloatAboveTheDocumentWindowDimAndHideWhileInactive)
{
    Preferences prefs;
    prefs.setNumber("windowDimming", 1);
    prefs.setBool("subWindowsVisibleWhenZundsNotActive", false);
    QWidget document;
    document.setGeometry(100, 100, 900, 700);
    document.show();
    auto *button = new QPushButton("Assets", &document);
    // The document is the parent, yet the panel is deleted by hand below, while the document still
    // lives. Qt then takes it off the parent's child list, so it is not deleted twice.
    auto *panel = new appPanelWindow(&document);
    panel->setContentWidget(new QWidget);
    panel->setLaunchBtn(button);
    // Spans 200 to 500 both ways, inside the document's 100 to 1000 across and 100 to 800 down, so
    // the overlap is complete and passes the dimming test later on.
    panel->setGeometry(200, 200, 300, 300);
    EXPECT_TRUE(panel->windowFlags().testFlag(Qt::Tool));
    EXPECT_TRUE(toolWindowList().contains(panel));

    panel->makeKeyAndOrderFront();
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel));
    EXPECT_TRUE(panel->windowInUse());
    EXPECT_TRUE(button->isChecked());
    // A widget has no window handle until its native window exists, so this is checked only after
    // showing. The transient parent is what ties the tool window to its document window in the
    // window system's stacking.
    ASSERT_NE(panel->windowHandle(), nullptr);
    EXPECT_EQ(panel->windowHandle()->transientParent(), document.windowHandle());

    // Fully over the document window: the pointer leaving starts the timer,
    // which dims it; coming back undims it.
    EXPECT_TRUE(panel->windowOverlapsMain());
    panel->startWindowExitTimer();
    EXPECT_TRUE(panel->exitTimerPending());
    EXPECT_TRUE(waitUntil([&] { return panel->isDimmed(); }));
    panel->makeKeyAndOrderFront();
    EXPECT_FALSE(panel->isDimmed());

    // Only in full screen with setting 2.
    prefs.setNumber("windowDimming", 2);
    // shellFlags() is state that other tests here change too, so the value is set instead of
    // assumed. With setting 2 and no full screen the start request is ignored, and no timer is
    // left pending.
    shellFlags().fullScreenActive = false;
    panel->startWindowExitTimer();
    EXPECT_FALSE(panel->exitTimerPending());
    prefs.setNumber("windowDimming", 1);

    // Hidden while the program is inactive, back when it is active again.
    applyApplicationStateToToolWindows(Qt::ApplicationInactive);
    EXPECT_FALSE(panel->isVisible());
    applyApplicationStateToToolWindows(Qt::ApplicationActive);
    EXPECT_TRUE(panel->isVisible());
    prefs.setBool("subWindowsVisibleWhenZundsNotActive", true);
    applyApplicationStateToToolWindows(Qt::ApplicationInactive);
    EXPECT_TRUE(panel->isVisible());
    applyApplicationStateToToolWindows(Qt::ApplicationActive);

    // The documentation button is there only with an address.
    EXPECT_EQ(panel->infoButton(), nullptr);
    // The button comes and goes with the address, so fetch infoButton() again after each
    // setInfoURL call and test it for null before use.
    panel->setInfoURL("https://help.example/assets");
    ASSERT_NE(panel->infoButton(), nullptr);
    EXPECT_EQ(panel->infoButton()->toolTip(), "View Documentation");
    panel->setInfoURL("");
    EXPECT_EQ(panel->infoButton(), nullptr);

    // Escape closes it and turns its button off.
    QTest::keyClick(panel, Qt::Key_Escape);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(panel->windowInUse());
    EXPECT_FALSE(button->isChecked());
    delete panel;
    EXPECT_FALSE(toolWindowList().contains(panel));
}

TEST(DocumentEventRouting, AMouseDownIsDeliveredOnce)
{
    QWidget window;
    auto *button = new QPushButton("Press", &window);
    window.resize(300, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    DocumentEventRouter router(&window, nullptr);
    int routedActions = 0;
    router.performActions = [&](const MouseDownActions &) { ++routedActions; };
    int pressed = 0;
    QObject::connect(button, &QPushButton::pressed, [&] { ++pressed; });
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(router.routedMouseDowns(), 1);
    EXPECT_EQ(routedActions, 1);
    // A press that travels up from a child that ignores it is still one.
    auto *plain = new QWidget(&window);
    plain->setGeometry(100, 100, 50, 50);
    plain->show();
    QTest::mouseClick(plain, Qt::LeftButton);
    // The count carries on from the button's press: 1 + 1 = 2. A plain QWidget ignores the press
    // and Qt offers it to the parent too, so counting each delivery would give 3.
    EXPECT_EQ(router.routedMouseDowns(), 2);
}

TEST(DocumentShellCanvasToggles, ScriptsFlagsAndPreferences)
{
    ZundsDocument document;
    test::RecordingScriptView canvas("C0FFEE01");
    document.addProject("C0FFEE01", &canvas, ProjectStartContent{});
    DocumentShell shell(nullptr, &document);
    QStringList codePage;
    shell.executeCodePageJS = [&](const QString &script) { codePage << script; };

    // Read first because the starting mode need not be off. If it is false, the script ends in
    // true, and the document flag and the stored preference become true; if it is true, all three
    // go the other way.
    const bool wireframe = document.canvasWireframeMode;
    shell.toggleDesignCanvasControlsMenuItem("wireframe-mode");
    // The class follows the recorded mode.
    EXPECT_EQ(canvas.scripts.last(), QStringLiteral(R"($('#doc-root').toggleClass("wireframe-mode", %1))")
                                         .arg(wireframe ? QStringLiteral("false") : QStringLiteral("true")));
    EXPECT_EQ(document.canvasWireframeMode, !wireframe);
    EXPECT_EQ(Preferences().boolValue("canvasWireframeMode"), !wireframe);
    EXPECT_EQ(Preferences().kind("canvasWireframeMode"), PrefKind::Number);
    EXPECT_TRUE(document.changesSaved());

    shell.toggleDesignCanvasControlsMenuItem("site-dark-mode dark-theme");
    EXPECT_TRUE(document.canvasDarkSiteMode);
    EXPECT_FALSE(document.changesSaved());
    // One script with two statements: the first of the space-separated classes goes on the root
    // element, the second on the body.
    EXPECT_EQ(codePage.last(), R"(document.documentElement.classList.toggle("site-dark-mode", true);)"
                               R"(document.body.classList.toggle("dark-theme", true);)");

    const bool zunds = document.displayAddZundButtons;
    shell.toggleDesignCanvasControls("hideAddZundControls");
    EXPECT_EQ(document.displayAddZundButtons, !zunds);
    // Hostile names stay inside their literal.
    shell.toggleDesignCanvasControls("x'); alert('1");
    // A name with no recorded mode gets a plain toggle without a true or false argument. The
    // single quotes need no escape because the literal is in double quotes.
    EXPECT_EQ(canvas.scripts.last(), R"($('#doc-root').toggleClass("x'); alert('1"))");

    shell.toggleHorizontalScroll();
    EXPECT_EQ(Preferences().kind("lockCanvasHorizontalScroll"), PrefKind::Number);
    const bool locked = Preferences().boolValue("lockCanvasHorizontalScroll");
    shell.toggleHorizontalScroll();
    EXPECT_NE(Preferences().boolValue("lockCanvasHorizontalScroll"), locked);
}

TEST(DocumentShellSidebars, PaneSelectionAndSingleTabMode)
{
    DocumentShell shell(nullptr, nullptr);
    shell.resize(1200, 700);
    shell.show();
    SidebarPanel &left = *shell.leftSidebar();
    EXPECT_EQ(left.selectedPane(), "layers");
    // Created after the initial selection, so that is not counted. The click on pages and the
    // menu's layers make 2; the refused inspector emits nothing.
    QSignalSpy selected(&left, &SidebarPanel::paneSelected);
    QTest::mouseClick(left.tabButton("pages"), Qt::LeftButton);
    EXPECT_EQ(left.selectedPane(), "pages");
    EXPECT_TRUE(left.tabButton("pages")->isChecked());
    EXPECT_FALSE(left.tabButton("layers")->isChecked());
    EXPECT_TRUE(left.pane("pages")->isVisible());
    EXPECT_FALSE(left.pane("layers")->isVisible());
    shell.selectSidebarPaneFromMenu("layers");
    EXPECT_EQ(left.selectedPane(), "layers");
    shell.selectSidebarPaneFromMenu("inspector"); // not a left pane: nothing
    EXPECT_EQ(left.selectedPane(), "layers");
    EXPECT_EQ(selected.count(), 2);

    SidebarPanel &right = *shell.rightSidebar();
    EXPECT_FALSE(right.tabStrip()->isVisible()); // inspector alone until a class is edited
    shell.toggleRightSidebarSingleTabUIMode(false);
    EXPECT_TRUE(right.tabStrip()->isVisible());
    EXPECT_EQ(right.selectedPane(), "inspector");
}

TEST(DocumentShellDrags, AFileDragUndimsToolWindowsOutsidePreviewMode)
{
    Preferences().setNumber("windowDimming", 1);
    Preferences().setBool("subWindowsVisibleWhenZundsNotActive", false);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *shell = new DocumentShell(nullptr, nullptr, &window);
    layout->addWidget(shell);
    window.setGeometry(0, 0, 1200, 700);
    window.show();
    auto *panel = new appPanelWindow(&window); // no drops
    panel->setGeometry(100, 100, 200, 200);
    panel->show();
    auto *dropTarget = new appPanelWindow(&window);
    dropTarget->supportsExternalDrop = true;
    dropTarget->setGeometry(300, 100, 200, 200);
    dropTarget->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel) && QTest::qWaitForWindowExposed(dropTarget));

    QMimeData files;
    files.setUrls({QUrl::fromLocalFile("/tmp/picture.png")});
    // Qt drag events hold a pointer to the mime data, not a copy, so files must outlive each
    // event. Sending the enter event directly stands for a drag without starting a real one.
    auto dragOver = [&](QWidget *target) {
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
    };
    shellFlags().previewModeActive = true;
    panel->dimWindow();
    dropTarget->dimWindow();
    ASSERT_TRUE(panel->isDimmed() && dropTarget->isDimmed());
    dragOver(shell->canvasHost());
    EXPECT_TRUE(panel->isDimmed());       // preview mode: not undimmed
    EXPECT_FALSE(dropTarget->isDimmed()); // the drop target comes forward
    // Cleared so the window stays up for a drag that began in another program, which leaves this
    // one inactive. The state change below shows the effect: the drop target stays, the plain
    // panel hides.
    EXPECT_FALSE(dropTarget->hidesWhileInactive);
    applyApplicationStateToToolWindows(Qt::ApplicationInactive);
    EXPECT_TRUE(dropTarget->isVisible());
    EXPECT_FALSE(panel->isVisible());
    applyApplicationStateToToolWindows(Qt::ApplicationActive);

    shellFlags().previewModeActive = false;
    dragOver(shell->canvasHost());
    EXPECT_FALSE(panel->isDimmed());
    EXPECT_FALSE(dropTarget->hidesWhileInactive);
    // A drop that a manager's grid refuses leaves the drop targets up; one it
    // takes ends the drag.
    QWidget manager;
    auto *grid = new appAssetCollectionView(&manager);
    bool take = false;
    grid->acceptDrop = [&take](const QMimeData *, int) { return take; };
    shell->hideDropWindowsAfterDropsOn(&manager);
    shell->hideDropWindowsAfterDropsOn(&manager); // wrapped once
    manager.resize(300, 300);
    manager.show();
    auto dropOnGrid = [&] {
        // The events go to the viewport because that is where Qt's scrolling views receive drags,
        // and the enter comes before the drop as in a real drag.
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &enter);
        QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &drop);
    };
    dropOnGrid();
    EXPECT_FALSE(dropTarget->hidesWhileInactive);
    take = true;
    dropOnGrid();
    EXPECT_TRUE(dropTarget->hidesWhileInactive);

    // Without a drop, the pointer passing over the window ends it too.
    dragOver(shell->canvasHost());
    ASSERT_FALSE(dropTarget->hidesWhileInactive);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(dropTarget, &leave);
    EXPECT_TRUE(dropTarget->hidesWhileInactive);
    delete panel;
    delete dropTarget;
}
