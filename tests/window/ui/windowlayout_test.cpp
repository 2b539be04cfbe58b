// The document window's sidebars and its Escape key: each pane's view fills
// its sidebar, and Escape hides the shortcuts overlay wherever the keyboard is.
#include "../../canvas/ui/canvastestsupport.h"

#include "app/shell/ui/documentshell.h"
#include "app/shell/ui/sidebarpanel.h"
#include "app/ui/mainappwindow.h"
#include "canvas/layertree/ui/layertreepane.h"
#include "classes/ui/classeditorview.h"
#include "inspector/ui/sidebar.h"
#include "pages/ui/pagenavigator.h"
#include "support/scriptedprompter.h"

#include <QApplication>
#include <QStackedWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// The view a subsystem put into a pane, or null.
template <typename View> View *paneView(SidebarPanel &panel, const char *name)
{
    // Direct children only: a view nested deeper gives null. This also makes the later size check
    // meaningful, since a widget's geometry is given in its parent's coordinates.
    QWidget *pane = panel.pane(QString::fromLatin1(name));
    return pane ? pane->findChild<View *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

} // namespace

TEST(DocumentWindowLayout, EverySidebarPaneFillsItsSidebar)
{
    mainAppWindow window;
    window.resize(1400, 900);
    window.show();
    SidebarPanel &left = *window.shell()->leftSidebar();
    SidebarPanel &right = *window.shell()->rightSidebar();
    struct Case
    {
        SidebarPanel *panel;
        const char *name;
        QWidget *view;
    };
    // The views are looked up before any pane is selected, so each must already be in its pane
    // when the window has been built. A missing one is reported by name in the loop.
    const Case cases[] = {
        {&left, "layers", paneView<layerTreePane>(left, "layers")},
        {&left, "pages", paneView<pageNavigator>(left, "pages")},
        {&right, "inspector", paneView<sidebar>(right, "inspector")},
        {&right, "classEditor", paneView<ClassEditorView>(right, "classEditor")},
    };
    for (const Case &c : cases) {
        ASSERT_NE(c.view, nullptr) << c.name;
        ASSERT_TRUE(c.panel->selectPaneNamed(QString::fromLatin1(c.name))) << c.name;
        // Lets pending layout work run after the pane is switched, before sizes are read.
        QCoreApplication::processEvents();
        QWidget *pane = c.panel->pane(QString::fromLatin1(c.name));
        // The pane takes the sidebar below its tab strip, and its view the whole pane.
        EXPECT_GT(pane->height(), window.height() / 2) << c.name;
        // For a pane of 300 by 800 the view must be at 0,0 with exactly that size; a margin of one
        // pixel fails.
        EXPECT_EQ(c.view->geometry(), pane->rect()) << c.name;
    }
}

TEST(DocumentWindowLayout, EscapeHidesTheShortcutsOverlayWhileTheCanvasHasTheKeyboard)
{
    ScriptedPrompter prompter;
    mainAppWindow window;
    window.document().setPrompter(&prompter);
    window.resize(1400, 900);
    window.show();
    // Qt gives a widget the keyboard focus only within the active window, so the setFocus below
    // depends on this.
    QApplication::setActiveWindow(&window);
    window.openProjectContent(ProjectStartContent{});
    WebCanvasView *canvas = window.WKwebCanvas();
    ASSERT_NE(canvas, nullptr);
    // The canvas passes its focus to another widget, which may not be there at once. Keys have to
    // be sent to that widget to arrive as they do while the user works in the canvas.
    ASSERT_TRUE(waitUntil([&] { return canvas->focusProxy() != nullptr; }, 30000));
    QWidget *keyboard = canvas->focusProxy();

    DocumentShell &shell = *window.shell();
    shell.showKeyboardShortcutsWindow();
    ASSERT_TRUE(shell.shortcutsOverlayVisible());
    // Comes after the overlay is shown, so the canvas holds the keyboard even if showing the
    // overlay moved the focus.
    keyboard->setFocus();
    QTest::keyClick(keyboard, Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return !shell.shortcutsOverlayVisible(); }));
    // Not waited for: the interface must be fully opaque again by the time the overlay reports
    // itself hidden.
    EXPECT_DOUBLE_EQ(shell.mainAppUIAlpha(), 1.0);
}
