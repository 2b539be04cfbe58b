/*
 * Builds the body of the document window, a split view with a canvas between two sidebars, and
 * reacts to what happens to the window around it. The constructor wires the parts together, but
 * the stored frame, the split view's settings and full screen wait for the first show, in that
 * order. After that, sidebar changes go through processHideSidebar, which also updates the menu
 * titles, while window events arrive through eventFilter and lead to frame saving and full-screen
 * handling. Tool windows are shared with the rest of the program through toolWindowList(), and
 * flags such as full screen through shellFlags().
 */
#include "app/shell/ui/documentshell.h"

#include "app/document/zundsdocument.h"
#include "app/notices/ui/noticearea.h"
#include "app/shell/canvascontrols.h"
#include "app/shell/framememory.h"
#include "app/shell/shellflags.h"
#include "app/shell/tooldimming.h"
#include "controls/ui/appassetcollectionview.h"
#include "controls/ui/appsplitview.h"
#include "app/shell/ui/documenteventrouter.h"
#include "app/shell/ui/sidebarpanel.h"
#include "app/shell/ui/toolwindow.h"
#include "app/shell/ui/windowframecontrolview.h"
#include "canvas/scriptview.h"
#include "platform/preferences.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <utility>
#include <QVBoxLayout>

namespace zunds {

// These strings are the names under which values are stored in the preferences. Renaming one loses
// the remembered value unless it is carried over, as setUpSplitView does for the older visibility
// names.
const char *const DocumentShell::leftSidebarKey = "mainAppLeftSidebar";
const char *const DocumentShell::rightSidebarKey = "mainAppRightSidebar";
const char *const DocumentShell::lastLeftWidthKey = "mainWindowLastLeftSidebarWidth";
const char *const DocumentShell::lastRightWidthKey = "mainWindowLastRightSidebarWidth";
const char *const DocumentShell::frameAutosaveName = "mainAppWindow";

DocumentShell::DocumentShell(QWidget *canvasContainer, ZundsDocument *document, QWidget *parent)
    : QWidget(parent), m_document(document)
{
    setObjectName(QStringLiteral("documentShell"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    m_split = new appSplitView(this);
    m_split->setObjectName(QStringLiteral("mainSplitView"));
    m_leftSidebar = new SidebarPanel(QStringLiteral("leftSidebar"));
    m_leftSidebar->addPane(QStringLiteral("layers"), tr("Layers"));
    m_leftSidebar->addPane(QStringLiteral("pages"), tr("Pages"));
    m_rightSidebar = new SidebarPanel(QStringLiteral("rightSidebar"));
    m_rightSidebar->addPane(QStringLiteral("inspector"), tr("Inspector"));
    m_rightSidebar->addPane(QStringLiteral("classEditor"), tr("Class Editor"));
    // The class editor joins the sidebar only while a class is being edited.
    m_rightSidebar->setSingleTabMode(true);
    // The sidebars are addressed by tag here: 0 for the left one and 1 for the right one.
    connect(m_leftSidebar, &SidebarPanel::resetWidthRequested, this, [this] { resetSideBarWidth(0); });
    connect(m_leftSidebar, &SidebarPanel::hideRequested, this, [this] { hideSideBar(0); });
    connect(m_rightSidebar, &SidebarPanel::resetWidthRequested, this, [this] { resetSideBarWidth(1); });
    connect(m_rightSidebar, &SidebarPanel::hideRequested, this, [this] { hideSideBar(1); });
    connect(m_leftSidebar, &SidebarPanel::paneSelected, this, &DocumentShell::leftPaneSelected);
    m_canvasHost = new QWidget;
    m_canvasHost->setObjectName(QStringLiteral("canvasHost"));
    auto *hostLayout = new QVBoxLayout(m_canvasHost);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    // Adding the container to this layout makes m_canvasHost its parent, so it is taken out of
    // wherever it was before. A null container leaves the middle pane empty.
    if (canvasContainer)
        hostLayout->addWidget(canvasContainer);
    m_split->setPanes(m_leftSidebar, m_canvasHost, m_rightSidebar);
    layout->addWidget(m_split);

    m_notices = new NoticeArea(m_canvasHost);
    if (m_document) {
        m_notices->registerCanvasOperations(m_document->dispatcher());
        m_notices->setURLOpener(
            [document](const QString &address) { document->openURLlinkBrowser(address); });
    }
    connect(m_split, &appSplitView::panesDidResize, this, &DocumentShell::windowSidebarResized);

    // window() is looked up once, so the shell must already have its parent inside the final
    // window when it is built. Without a parent, window() is the shell itself, and neither the
    // event filter nor the router is installed.
    m_window = window();
    if (m_window && m_window != this) {
        m_window->installEventFilter(this);
        m_router = new DocumentEventRouter(m_window, document, this);
        m_router->dragEntered = [this](bool carriesUrls) { fileDragEntered(carriesUrls); };
        // Drags over the window's own areas are seen too (and refused).
        m_window->setAcceptDrops(true);
    }
    installToolWindowDeactivationHiding();
    // The frame is written when a move or resize has settled.
    m_frameSaveTimer.setSingleShot(true);
    // Each further move or resize restarts the timer. A drag that sends an event every 50 ms
    // therefore writes nothing until 300 ms after its last event.
    m_frameSaveTimer.setInterval(300);
    connect(&m_frameSaveTimer, &QTimer::timeout, this, &DocumentShell::saveWindowFrame);
    setUpControls();
}

DocumentShell::~DocumentShell() = default;

void DocumentShell::setUpSplitView()
{
    // The limits and keys are set before setUp() is called below. With both sidebars open the
    // minimum widths add up to 200 + 420 + 240 = 860, not counting the handles.
    m_split->config.sidebarWidth = 260;
    m_split->config.sidebarMaxWidth = 460;
    m_split->config.leftMinWidth = 200;
    m_split->config.rightMinWidth = 240;
    m_split->config.mainMinWidth = 420;
    m_split->config.allowResizeWindow = false;
    m_split->leftSidebarUserDefaultsKey = QLatin1String(leftSidebarKey);
    m_split->rightSidebarUserDefaultsKey = QLatin1String(rightSidebarKey);
    m_split->lastLeftWidthUserDefaultsKey = QLatin1String(lastLeftWidthKey);
    m_split->lastRightWidthUserDefaultsKey = QLatin1String(lastRightWidthKey);
    // Earlier builds kept the visibility under other names: carry a stored
    // choice over once. A first start shows both sidebars.
    Preferences prefs;
    const std::pair<const char *, const char *> keys[] = {
        {"mainWindowShowLeftSidebar", leftSidebarKey}, {"mainWindowShowRightSidebar", rightSidebarKey}};
    // A value under the old name wins over one under the new name, and removing the old name makes
    // this a one-time step. For example, a stored false for mainWindowShowLeftSidebar becomes
    // false under mainAppLeftSidebar, and later starts leave that key alone. Where neither name
    // exists, true is written.
    for (const auto &[oldKey, key] : keys) {
        if (prefs.contains(QLatin1String(oldKey))) {
            prefs.setBool(QLatin1String(key), prefs.boolValue(QLatin1String(oldKey)));
            prefs.remove(QLatin1String(oldKey));
        } else if (!prefs.contains(QLatin1String(key))) {
            prefs.setBool(QLatin1String(key), true);
        }
    }
    m_split->setUp();
    // From here on showEvent does nothing extra, and moves and resizes of the window start the
    // save timer.
    m_splitSetUp = true;
    emitMenuTitles();
}

void DocumentShell::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_splitSetUp)
        return;
    // The frame comes first, while m_splitSetUp is still false, so the move and resize events it
    // causes do not start a save. The split view is then set up at the window's restored size.
    restoreWindowFrame();
    setUpSplitView();
    restoreFullScreen();
}

void DocumentShell::saveWindowFrame()
{
    // A full-screen or maximised window is not recorded, so the last normal frame stays stored and
    // is what the next start gets back.
    if (!m_window || m_window->isFullScreen() || m_window->isMaximized() || !m_window->screen())
        return;
    Preferences prefs;
    // The prefix picks the free function over this method of the same name. geometry() leaves out
    // the title bar and borders, which matches the setGeometry() call in restoreWindowFrame.
    zunds::saveWindowFrame(prefs, QLatin1String(frameAutosaveName), m_window->geometry(),
                           screenIdentifier(m_window->screen()));
}

void DocumentShell::restoreWindowFrame()
{
    if (!m_window)
        return;
    // With no usable stored frame the window keeps the geometry it already has.
    if (const auto frame =
            restoredWindowFrame(Preferences(), QLatin1String(frameAutosaveName), connectedScreens()))
        m_window->setGeometry(*frame);
}

void DocumentShell::restoreFullScreen()
{
    // The switch waits for the event loop, so the show in progress finishes first. Since
    // toggleFullScreen flips the state, it is scheduled just when the window is not in full screen
    // yet.
    if (m_window && !m_window->isFullScreen() &&
        Preferences().boolValue(QStringLiteral("fullScreenModeMainWindow")))
        QTimer::singleShot(0, this, &DocumentShell::toggleFullScreen);
}

InterfaceMenuTitles DocumentShell::interfaceMenuTitles() const
{
    return zunds::interfaceMenuTitles(m_split->showLeftPane(), m_split->showRightPane());
}

bool DocumentShell::interfaceHidden() const
{
    return zunds::interfaceHidden(m_split->showLeftPane(), m_split->showRightPane());
}

void DocumentShell::emitMenuTitles()
{
    const InterfaceMenuTitles titles = interfaceMenuTitles();
    Q_EMIT interfaceMenuTitlesChanged(titles.layerTree, titles.inspector, titles.interface);
}

// This flips the sidebar: called for a hidden one, it brings it back.
void DocumentShell::hideSideBar(int tag)
{
    processHideSidebar(sidebarPaneForTag(tag), true);
}

void DocumentShell::hideUI()
{
    // The target is worked out from both panes before either moves, because toggling the left one
    // changes what the split view reports. processHideSidebar flips a pane, so it is called just
    // for a pane that differs from its target.
    const PaneVisibility target = hideInterfaceTarget(m_split->showLeftPane(), m_split->showRightPane());
    if (m_split->showLeftPane() != target.left)
        processHideSidebar(SidebarPane::Left, false);
    if (m_split->showRightPane() != target.right)
        processHideSidebar(SidebarPane::Right, true);
}

void DocumentShell::processHideSidebar(SidebarPane pane, bool resetMainView)
{
    // A caller may come before the window's first show, and the split view needs its limits and
    // stored visibility before a pane is toggled.
    if (!m_splitSetUp)
        setUpSplitView();
    if (pane == SidebarPane::Left)
        m_split->toggleLeftSidebar(!m_split->showLeftPane());
    else
        m_split->toggleRightSidebar(!m_split->showRightPane());
    emitMenuTitles();
    // The signal is sent again 10 ms later, giving the new layout time to settle before its
    // receivers measure the canvas.
    if (resetMainView)
        QTimer::singleShot(10, this, &DocumentShell::windowSidebarResized);
}

void DocumentShell::resetSideBarWidth(int tag)
{
    const bool right = sidebarPaneForTag(tag) == SidebarPane::Right;
    const int width = right ? m_split->rightWidth() : m_split->leftWidth();
    if (!sidebarWidthNeedsReset(width, m_split->sidebarWidth()))
        return;
    // Dragging the divider keeps the split view's limits and stored widths.
    const int sidebar = int(m_split->sidebarWidth());
    const int handle = m_split->handleWidth();
    const int visible = 1 + int(m_split->showLeftPane()) + int(m_split->showRightPane());
    // Width left for the panes once the handles between visible ones are taken off. With a split
    // view 1400 wide, a handle of 1, both sidebars shown and a target of 260, this is 1398, and
    // the right divider goes to 1398 - 260 + 1 = 1139. With the left sidebar hidden there is one
    // handle fewer, so 1399 - 260 gives the same 1139.
    const int splitWidth = m_split->width() - handle * (visible - 1);
    if (right)
        m_split->dragDivider(1, splitWidth - sidebar + (m_split->showLeftPane() ? handle : 0));
    else
        m_split->dragDivider(0, sidebar);
    m_split->fitLayout();
}

void DocumentShell::toggleFullScreen()
{
    if (!m_window)
        return;
    if (m_window->isFullScreen())
        m_window->showNormal();
    else
        m_window->showFullScreen();
    // Stored from the window's state after the switch. restoreFullScreen reads the same key at the
    // next start.
    Preferences().setBool(QStringLiteral("fullScreenModeMainWindow"), m_window->isFullScreen());
}

// Called on each state change of the window, minimising and maximising included. The comparison
// with the shared flag drops those that do not enter or leave full screen. The button strip is
// touched just while it has a parent, since showing a widget without one would open it as a window
// of its own.
void DocumentShell::toggleFullScreenUI(bool entering)
{
    if (shellFlags().fullScreenActive == entering)
        return;
    shellFlags().fullScreenActive = entering;
    // The system draws its own buttons in full screen.
    if (m_frameControls && m_frameControls->parentWidget())
        m_frameControls->setVisible(!entering);
    Q_EMIT fullScreenChanged(entering);
}

void DocumentShell::processSetWindowSize(int width, int height)
{
    if (!m_window)
        return;
    // A maximised window keeps the screen's size whatever it is given.
    if (m_window->isMaximized())
        m_window->showNormal();
    QScreen *screen = m_window->screen();
    // Without a screen the area is the requested size at the origin, so there is still a rectangle
    // to centre in.
    const QRect area = screen ? screen->geometry() : QRect(0, 0, width, height);
    const QRect frame = centredWindowFrame(area, width, height);
    // The size is the frame's, the system's title bar and borders included;
    // moving a window places its frame.
    const QSize borders = m_window->frameGeometry().size() - m_window->geometry().size();
    // resize() takes the size without title bar and borders. If the frame is to be 1200 by 800 and
    // the borders take 2 by 30, the window is resized to 1198 by 770.
    m_window->resize(frame.size() - borders);
    m_window->move(frame.topLeft());
}

void DocumentShell::selectSidebarPaneFromMenu(const QString &type)
{
    if (type == QLatin1String("pages") || type == QLatin1String("layers"))
        m_leftSidebar->selectPaneNamed(type);
}

void DocumentShell::toggleRightSidebarSingleTabUIMode(bool single)
{
    m_rightSidebar->setSingleTabMode(single);
}

// The canvas is cast with dynamic_cast because the document does not hand it out as a QWidget.
// With no canvas the cast gives null and the focus stays where it is.
void DocumentShell::leftPaneSelected(const QString &name)
{
    // The page navigator focuses its own search field; any other pane hands
    // the keyboard back to the canvas.
    if (name != QLatin1String("pages") && m_document)
        if (auto *canvas = dynamic_cast<QWidget *>(m_document->WKwebCanvas()))
            canvas->setFocus();
}

// The script runs for any identifier. The two names below also flip a flag on the document, which
// has to change together with the class in the page.
void DocumentShell::toggleDesignCanvasControls(const QString &identifier)
{
    if (!m_document)
        return;
    m_document->executeJS(canvasClassToggleScript(identifier));
    if (identifier == QLatin1String("hideAddZundControls"))
        m_document->displayAddZundButtons = !m_document->displayAddZundButtons;
    else if (identifier == QLatin1String("hideAddFeskControls"))
        m_document->displayAddFeskButtons = !m_document->displayAddFeskButtons;
}

void DocumentShell::toggleDesignCanvasControlsMenuItem(const QString &className)
{
    if (!m_document)
        return;
    // Class names without a known toggle have no recorded state, so the class is simply flipped in
    // the canvas and, if the hook is set, in the code page. Nothing is stored for them.
    const auto toggle = canvasControlToggleForClass(className);
    if (!toggle) {
        m_document->executeJS(canvasClassToggleScript(className));
        if (executeCodePageJS)
            executeCodePageJS(codePageClassToggleScript(className));
        return;
    }
    // The pointer is dereferenced right after the switch, so a value added to CanvasToggleFlag
    // needs a case here too.
    bool *flag = nullptr;
    switch (toggle->flag) {
    case CanvasToggleFlag::DisplayLineReturns:
        flag = &m_document->displayLineReturns;
        break;
    case CanvasToggleFlag::WireframeMode:
        flag = &m_document->canvasWireframeMode;
        break;
    case CanvasToggleFlag::OutlineMode:
        flag = &m_document->canvasOutlineMode;
        break;
    case CanvasToggleFlag::DarkSiteMode:
        flag = &m_document->canvasDarkSiteMode;
        break;
    }
    *flag = !*flag;
    // The class follows the recorded mode, so the page and the menu's check
    // mark never disagree.
    m_document->executeJS(canvasClassSetScript(className, *flag));
    if (executeCodePageJS)
        executeCodePageJS(codePageClassSetScript(className, *flag));
    if (toggle->flag == CanvasToggleFlag::DarkSiteMode)
        m_document->setCanvasDarkSiteMode(*flag); // the project keeps it for its save
    // Stored as the number 1 or 0.
    if (!toggle->userDefaultKey.isEmpty())
        Preferences().setNumber(toggle->userDefaultKey, *flag ? 1 : 0);
    // The project is marked unsaved before the preview is re-themed, and by then the flag and the
    // preference already hold the new value.
    if (toggle->marksProjectUnsaved) {
        m_document->setProjectStateUnsaved();
        if (setPreviewColourTheme)
            setPreviewColourTheme();
    }
}

// This changes the stored preference and nothing else; no script is sent to the canvas. As with
// the canvas toggles, the value is kept as the number 1 or 0.
void DocumentShell::toggleHorizontalScroll()
{
    Preferences prefs;
    const bool locked = prefs.boolValue(QStringLiteral("lockCanvasHorizontalScroll"));
    prefs.setNumber(QStringLiteral("lockCanvasHorizontalScroll"), locked ? 0 : 1);
}

void DocumentShell::sheetShown(bool open)
{
    setMainAppUIAlpha(open ? 0.4 : 1.0);
    toggleSheetSubWindows(open);
}

void DocumentShell::toggleSheetSubWindows(bool hide)
{
    // hiddenForSheet records which windows were visible when the sheet opened. A second call with
    // hide set finds them hidden already and leaves the mark alone, so they still return at the
    // end. Windows that report being in use are shown at the end even without the mark.
    for (appPanelWindow *window : toolWindowList()) {
        if (!window->hideWithModal)
            continue;
        if (hide && window->isVisible()) {
            window->hiddenForSheet = true;
            window->hide();
        } else if (!hide && (window->windowInUse() || window->hiddenForSheet)) {
            window->hiddenForSheet = false;
            window->show();
        }
    }
    // Done last, because showing the tool windows can move activation away from the document
    // window.
    if (!hide && m_window)
        m_window->activateWindow();
}

void DocumentShell::toggleDropWindows(bool show)
{
    // When the user keeps tool windows visible while the program is inactive, there is nothing to
    // bring forward or hide again.
    if (Preferences().boolValue(QStringLiteral("subWindowsVisibleWhenZundsNotActive")))
        return;
    for (appPanelWindow *window : toolWindowList()) {
        if (!window->isVisible() || !window->supportsExternalDrop)
            continue;
        // During a drag from another program this one is inactive, so hiding on inactivity is
        // switched off for the windows that could take the drop. Calling with show false switches
        // it back on.
        window->hidesWhileInactive = !show;
        if (show)
            window->makeKeyAndOrderFront();
    }
}

void DocumentShell::fileDragEntered(bool carriesUrls)
{
    // Undimming depends on the kind of drag and the current modes, but bringing drop windows
    // forward below happens for drags without URLs too.
    const bool dimmingOn = dimmingEnabled(Preferences().integerValue(QStringLiteral("windowDimming")),
                                          shellFlags().fullScreenActive);
    if (fileDragUndimsToolWindows(carriesUrls, shellFlags().previewModeActive, dimmingOn))
        for (appPanelWindow *window : toolWindowList())
            if (window->isVisible())
                window->exitDimming();
    toggleDropWindows(true);
}

void DocumentShell::removeWindowDimmingWhenDragsLeave(QWidget *manager)
{
    if (!manager)
        return;
    // This reaches the grids that exist now, so it has to be called again after new ones are made.
    // Qt::UniqueConnection keeps repeated calls from connecting twice, and it needs a member
    // function here, as it does not work with lambdas.
    for (appAssetCollectionView *grid : manager->findChildren<appAssetCollectionView *>())
        connect(grid, &appAssetCollectionView::collectionViewDragExit, this, &DocumentShell::removeWindowDimming,
                Qt::UniqueConnection);
}

void DocumentShell::hideDropWindowsAfterDropsOn(QWidget *manager)
{
    if (!manager)
        return;
    // The grids may outlive the shell, so their handlers hold a guarded pointer and check it after
    // the drop.
    QPointer<DocumentShell> shell(this);
    for (appAssetCollectionView *grid : manager->findChildren<appAssetCollectionView *>()) {
        if (!grid->acceptDrop || grid->property("hidesDropWindows").toBool())
            continue;
        // The property keeps a second call from wrapping the wrapper. A grid without a handler is
        // skipped unmarked and can be picked up later. A handler assigned after this point
        // replaces the wrapper and is not wrapped again, so set it first.
        grid->setProperty("hidesDropWindows", true);
        // The earlier handler is copied into the lambda before the assignment replaces it. Its
        // answer is passed on unchanged, and a refused drop leaves the tool windows in front.
        grid->acceptDrop = [shell, accept = grid->acceptDrop](const QMimeData *data, int row) {
            const bool taken = accept(data, row);
            if (taken && shell)
                shell->toggleDropWindows(false);
            return taken;
        };
    }
}

void DocumentShell::removeWindowDimming()
{
    if (!dimmingEnabled(Preferences().integerValue(QStringLiteral("windowDimming")),
                        shellFlags().fullScreenActive))
        return;
    for (appPanelWindow *window : toolWindowList())
        if (window->isVisible() && window != m_window)
            window->exitDimming();
}

// The overlay gets the first look at events from any watched object, then the window's own keys
// are tried. Either one returning true stops the event there. The window events handled in the
// switch are observed and still delivered.
bool DocumentShell::eventFilter(QObject *watched, QEvent *event)
{
    if (handleOverlayKey(watched, event))
        return true;
    if (watched == m_window) {
        if (handleWindowKey(event))
            return true;
        switch (event->type()) {
        case QEvent::WindowStateChange:
            toggleFullScreenUI(m_window->isFullScreen());
            break;
        case QEvent::Resize:
            shellFlags().windowResizedInPreview = true;
            // Moves and resizes before the first set-up come from building and restoring the
            // window, not from the user, so they are not saved.
            if (m_splitSetUp)
                m_frameSaveTimer.start();
            break;
        case QEvent::Move:
            if (m_splitSetUp)
                m_frameSaveTimer.start();
            break;
        case QEvent::Close:
            // Saved at once, since the program may end before a pending timer fires.
            saveWindowFrame();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zunds
