// The canvas's views in the document window: canvases placed at their
// breakpoint width and zoom in the workspace and in the split view's panes,
// the workspace's wheel, pinch and menu, multi-view mode's zoom steps, and the
// Mode and View menu commands.
#include "app/ui/wirecanvasviews.h"

#include "app/delegate/appdelegate.h"
#include "app/document/canvasviews.h"
#include "app/menu/menucommands.h"
#include "app/menu/ui/mainmenu.h"
#include "app/shell/shellflags.h"
#include "controls/ui/appsplitview.h"
#include "app/shell/ui/documentshell.h"
#include "app/shell/ui/sidebarpanel.h"
#include "app/tabs/projecttabs.h"
#include "app/tabs/ui/canvassplitview.h"
#include "app/ui/mainappwindow.h"
#include "canvas/bridge/canvasviewstate.h"
#include "canvas/bridge/splitviewrules.h"
#include "canvas/bridge/viewmodes.h"
#include "canvas/zoom/canvasframes.h"
#include "canvas/zoom/ui/canvasbg.h"
#include "canvas/zoom/ui/canvasframesbinding.h"
#include "platform/ui/webcanvasview.h"
#include "preview/previewhooks.h"

#include <QAction>

namespace zunds {

namespace {

// Maps both widgets to screen coordinates first, so that they can be compared whatever their
// parents are, and returns the width in pixels of the area they share. A sidebar 250 wide at x 0
// and a container that starts at x 200 give 50, if they also share some rows; rectangles that
// don't meet give 0.
double overlapWidth(QWidget *sidebar, QWidget *container)
{
    // A hidden widget keeps its last geometry, so without the visibility test a closed sidebar
    // would still count as covering the canvas.
    if (!sidebar || !container || !sidebar->isVisible())
        return 0;
    const QRect a(sidebar->mapToGlobal(QPoint(0, 0)), sidebar->size());
    const QRect b(container->mapToGlobal(QPoint(0, 0)), container->size());
    return a.intersected(b).width();
}

} // namespace

// The window is the parent and deletes this object with itself. The host's callbacks are filled in
// before the binding is made, so whatever the binding asks of the frames already finds them.
CanvasViewWidgets::CanvasViewWidgets(mainAppWindow &window) : QObject(&window), m_window(window)
{
    // canvasViewWidgets() finds the object by this exact name; if the two strings differed,
    // wireCanvasViewWidgets() would make another set at every call.
    setObjectName(QStringLiteral("canvasViewWidgets"));
    ZundsDocument &document = window.document();
    ZundsDocument *doc = &document;
    CanvasViews &views = canvasViews(document);
    CanvasFrames *frames = views.frames;
    DocumentShell *shell = window.shell();
    canvasBG *workspace = window.canvasContainer();

    // What the frames read from the window.
    CanvasFrames::Host &host = frames->host();
    host.previewMode = [] { return shellFlags().previewModeActive; };
    host.previewZoom = [](bool zoomIn) { previewHooks().setCanvasZoom(zoomIn); };
    // Worked out afresh at each call, because sidebars open, close and change width. The visible
    // flags come from the split view's state, the widths from the widgets' places on screen;
    // without a shell the overlap keeps its default values.
    host.sidebars = [shell, workspace] {
        SidebarOverlap overlap;
        if (shell) {
            overlap.leftVisible = shell->splitView()->showLeftPane();
            overlap.rightVisible = shell->splitView()->showRightPane();
            overlap.left = overlapWidth(shell->leftSidebar(), workspace);
            overlap.right = overlapWidth(shell->rightSidebar(), workspace);
        }
        return overlap;
    };

    // The workspace and the split view get the same placement, so a canvas follows the same rules
    // in either of them.
    binding = new CanvasFramesBinding(*frames, this);
    binding->watchContainer(workspace);
    workspace->setPlacement(binding->placement());
    window.canvasSplitView()->setPlacement(binding->placement());

    // The callbacks below ask the document for its canvas when they run, not now, so a gesture
    // after a tab switch reaches the canvas that is active then.
    workspace->panCanvas = [doc, frames](double dx) { frames->processCanvasPan(doc->WKwebCanvas(), dx); };
    workspace->splitViewMode = [doc] { return doc->canvasSplitViewMode; };
    workspace->magnify = [frames](double m) { frames->magnify(m); };
    workspace->centerCanvas = [doc, frames] { frames->setWebviewWidth(doc->WKwebCanvas(), true); };
    workspace->fitWorkspace = [frames] { frames->fitWorkspace(); };
    workspace->hideSideBar = [shell](int tag) { shell->hideSideBar(tag); };
    workspace->leftPaneHidden = [shell] { return !shell->splitView()->showLeftPane(); };
    workspace->rightPaneHidden = [shell] { return !shell->splitView()->showRightPane(); };
    // Set once here and again at each colour change, since the signal alone would leave the
    // starting appearance unset. The workspace is the connection's context, so the connection ends
    // with it.
    if (AppDelegate *delegate = AppDelegate::instance()) {
        workspace->setDarkAppearance(delegate->darkInterface());
        connect(delegate, &AppDelegate::changeAppColour, workspace,
                [workspace, delegate] { workspace->setDarkAppearance(delegate->darkInterface()); });
    }

    // The breakpoint's window-side steps.
    CanvasViewModes *modes = views.modes;
    // The breakpoint items' check marks compare with the active breakpoint, so the menu is
    // validated again when that changes. The menu is looked up at each signal, and having none is
    // no error.
    connect(modes, &CanvasViewModes::activeBreakpointChanged, this, [] {
        if (MainMenu *menu = MainMenu::current())
            menu->validateMenuItems();
    });

    // Window and sidebar resizes fit the canvases again (the workspace's own
    // resize does so through the binding).
    connect(shell, &DocumentShell::windowSidebarResized, frames, [doc, frames] {
        // Outside split view only the active canvas is fitted; in split view every canvas is,
        // since each has a pane whose width may have changed.
        for (ScriptView *canvas : doc->projectWebViewsArray())
            if (canvas == doc->WKwebCanvas() || doc->canvasSplitViewMode)
                frames->zoomFitWebViewCanvas(canvas);
    });
    // Switching projects shows the new canvas's level at once.
    connect(doc, &ZundsDocument::activeProjectChanged, frames, [frames] { frames->setZoomBtnLabel(false); });
    connect(&window.projectTabs(), &ProjectTabs::tabMoved, this, [this] { reorderSplitViewPanes(); });

    setUpToolbar();
    setUpAPIWebView();
}

// Finds the pane that holds each tab's canvas, lets reorderedPanes() turn that list into a new
// pane order, and hands the order to the split view. Tabs A, B and C with their canvases in panes
// 2, 0 and 1 give the list 2, 0, 1. Outside split view it does nothing.
void CanvasViewWidgets::reorderSplitViewPanes()
{
    ZundsDocument &document = m_window.document();
    appCanvasSplitView *split = m_window.canvasSplitView();
    if (!document.canvasSplitViewMode || !split)
        return;
    // Each canvas's pane, in the order of the tabs.
    QList<int> paneOfCanvas;
    const QStringList tabs = m_window.projectTabs().tabBar().tabIDs();
    const QList<WebCanvasView *> views = m_window.canvases();
    for (const QString &tab : tabs) {
        // A tab whose canvas sits in no pane keeps -1 and is still appended, so that entry i of
        // the list always belongs to tab i.
        int pane = -1;
        // The canvas must be a direct child of the pane to match; a widget put between the two
        // would leave the tab at -1.
        for (WebCanvasView *view : views)
            if (view->projectID() == tab)
                for (int i = 0; i < split->paneCount(); ++i)
                    if (view->parentWidget() == split->pane(i))
                        pane = i;
        paneOfCanvas.append(pane);
    }
    // An empty order means that there is nothing to move, and the panes are left alone.
    const QList<int> order = reorderedPanes(paneOfCanvas, split->paneCount());
    if (!order.isEmpty())
        split->reorderSplitViewPanes(order);
}

void wireCanvasViewWidgets(mainAppWindow &window)
{
    // A second call finds the first object and makes nothing. The new object needs no variable,
    // because its constructor gives it to the window.
    if (!canvasViewWidgets(window))
        new CanvasViewWidgets(window);
}

CanvasViewWidgets *canvasViewWidgets(mainAppWindow &window)
{
    // Null until wireCanvasViewWidgets() has run, so callers test the result.
    return window.findChild<CanvasViewWidgets *>(QStringLiteral("canvasViewWidgets"),
                                                 Qt::FindDirectChildrenOnly);
}

void multiViewCanvasesWillMove(mainAppWindow &window, bool everyCanvas)
{
    ZundsDocument &document = window.document();
    CanvasFrames *frames = canvasViews(document).frames;
    // Asked for before any zoom is reset, while the canvases still stand at their old levels.
    previewHooks().generateNewTempScreenShot();
    if (everyCanvas) {
        for (ScriptView *canvas : document.projectWebViewsArray())
            frames->setZoomScale(1.0, false, canvas);
    } else if (ScriptView *active = document.WKwebCanvas()) {
        frames->setZoomScale(1.0, false, active);
    }
}

// The order matters: panes are sorted and pages placed first, then every canvas goes to 100 %, and
// only then are canvases fitted, because a fit depends on the final place.
void multiViewCanvasesDidMove(mainAppWindow &window)
{
    ZundsDocument &document = window.document();
    CanvasFrames *frames = canvasViews(document).frames;
    if (CanvasViewWidgets *widgets = canvasViewWidgets(window))
        widgets->reorderSplitViewPanes();
    window.canvasContainer()->placePages();
    // The panes took their sizes one after another while the canvases moved;
    // every canvas starts again from 100 % in its final place.
    const QList<ScriptView *> canvases = document.projectWebViewsArray();
    for (ScriptView *canvas : canvases)
        frames->setZoomScale(1.0, false, canvas);
    // Outside split view only the active canvas is fitted; the others stay at the 100 % set above.
    for (ScriptView *canvas : canvases) {
        if (!document.canvasSplitViewMode && canvas != document.WKwebCanvas())
            continue;
        frames->refitCanvas(canvas);
        frames->autoCenterWebView(canvas);
        frames->zoomFitWebViewCanvas(canvas);
    }
    frames->setZoomBtnLabel(false);
    // Comes last, when the canvases already stand fitted in their places.
    previewHooks().fadeoutWorkingViewWithDelay(0.1, 0.5);
}

void addCanvasViewMenuHandlers(mainAppWindow &window, MainMenuHandlers &handlers)
{
    namespace mc = menucommand;
    ZundsDocument *document = &window.document();
    CanvasViews &views = canvasViews(*document);
    CanvasFrames *frames = views.frames;
    CanvasViewModes *modes = views.modes;
    // Used as the enabled test of every item below and evaluated when asked, so the items follow
    // projects being opened and closed.
    auto hasProject = [document] { return document->WKwebCanvas() != nullptr; };

    // The breakpoints stay as they are while the new-page sheet covers the
    // canvas (the items stay enabled: nothing validates them again on its close).
    const char *const breakpoints[] = {"breakpointLG", "breakpointMD", "breakpointSM", "breakpointXS"};
    // Breakpoints count from 1 and the array from 0, so n = 1 is breakpointLG and n = 4 is
    // breakpointXS. The lambdas capture n by value; a reference would be dead once the loop ends.
    for (int n = 1; n <= 4; ++n)
        handlers.set(
            QString::fromLatin1(breakpoints[n - 1]),
            [modes, n] {
                if (!shellFlags().newPageSheetOpen)
                    modes->processSettingViewMode(n);
            },
            hasProject, [n] { return canvasViewState().activeBreakpoint == n; });

    mainAppWindow *w = &window;
    // Builds one menu action for each view option. It keeps only the pointer to the class name,
    // which holds because string literals last as long as the program; a temporary string would
    // not do.
    auto toggle = [w](const char *className) {
        return [w, className] {
            w->shell()->toggleDesignCanvasControlsMenuItem(QString::fromLatin1(className));
        };
    };
    // The check marks of the three view options read the document's flags, so they also follow
    // changes made outside the menu.
    handlers.set("toggleOutlineMode", toggle("outline-mode"), hasProject,
                 [document] { return document->canvasOutlineMode; });
    handlers.set("toggleWireframeMode", toggle("wireframe-mode"), hasProject,
                 [document] { return document->canvasWireframeMode; });
    // Two class names in one string, split by a space, go to the shell in a single call.
    handlers.set("toggleDarkSiteMode", toggle("site-dark-mode dark-theme"), hasProject,
                 [document] { return document->canvasDarkSiteMode; });

    handlers.set(
        mc::zoomIn, [frames] { frames->zoomInCanvas(); }, hasProject);
    handlers.set(
        mc::zoomOut, [frames] { frames->zoomOutCanvas(); }, hasProject);
    handlers.set(
        mc::zoom100, [frames] { frames->zoomTo100(); }, hasProject);
    handlers.set(
        mc::zoomOutMax, [frames] { frames->zoomOutCanvasMax(); }, hasProject);
}

} // namespace zunds
