// Multi-view mode of the document window: the open projects' canvases side
// by side in the canvas split view. The decisions (which pane, what shows,
// whose zoom resets) come from multiview.h; this file moves the widgets.
#include "app/menu/ui/mainmenu.h"
#include "app/tabs/multiview.h"
#include "app/tabs/projecttabs.h"
#include "app/tabs/ui/apptabbar.h"
#include "app/tabs/ui/canvassplitview.h"
#include "app/ui/mainappwindow.h"
#include "app/ui/wirecanvasviews.h"
#include "canvas/zoom/ui/canvasbg.h"
#include "platform/ui/webcanvasview.h"

#include <QAction>
#include <QLabel>
#include <QLoggingCategory>

namespace zunds {

Q_LOGGING_CATEGORY(lcMultiView, "zunds.window.multiview")

namespace {

// Whether the project's selected page is a code page (its view shows in the pane).
bool showsCodePage(ProjectTabs &tabs, const QString &projectID)
{
    if (projectID == tabs.activeOpenProjectID())
        return tabs.live().session.isCodePage;
    const ProjectSnapshot *snapshot = tabs.cache().getCachedProjectWithID(projectID);
    return snapshot && snapshot->session.isCodePage;
}

QList<MultiViewCanvas> multiViewCanvases(const QList<WebCanvasView *> &views, ProjectTabs &tabs)
{
    QList<MultiViewCanvas> list;
    for (WebCanvasView *view : views)
        list.append(MultiViewCanvas{view->projectID(), view->codePageWebView() && showsCodePage(tabs, view->projectID())});
    return list;
}

QList<QWidget *> codePageViews(const QList<WebCanvasView *> &views)
{
    QList<QWidget *> list;
    for (WebCanvasView *view : views)
        list.append(view->codePageWebView());
    return list;
}

} // namespace

void mainAppWindow::setUpMultiView()
{
    m_canvasSplit = new appCanvasSplitView(m_canvasContainer);
    m_canvasContainer->addWidget(m_canvasSplit);

    m_tabBar->multiViewMode = [this] { return m_document->canvasSplitViewMode; };
    m_tabBar->toggleMultiView = [this](const QString &) { performToggleMultiViewMode(); };
    // Queued: the document lists a new canvas only after announcing it, and
    // the window's own handler shows the new canvas first.
    connect(m_document.get(), &ZundsDocument::activeProjectChanged, this, &mainAppWindow::canvasesChanged,
            Qt::QueuedConnection);
}

void mainAppWindow::performToggleMultiViewMode()
{
    const QList<WebCanvasView *> views = canvases();
    const QList<MultiViewCanvas> list = multiViewCanvases(views, *m_tabs);
    const MultiViewPlan plan =
        planMultiViewToggle(m_document->canvasSplitViewMode, list, m_document->activeOpenProjectID());
    multiViewCanvasesWillMove(*this, plan.resetZoomOfEveryCanvas);
    m_canvasSplit->setPaneCount(plan.paneCount);
    m_canvasSplit->equalizePanes();
    QList<QWidget *> widgets;
    for (WebCanvasView *view : views)
        widgets.append(view);
    applyMultiViewPlacements(plan.placements, widgets, codePageViews(views), m_canvasSplit,
                             [this](QWidget *canvas, QWidget *) { m_canvasContainer->addWidget(canvas); });
    m_document->canvasSplitViewMode = plan.multiViewMode;
    m_multiViewCanvasCount = int(views.size());
    if (plan.multiViewMode) {
        m_canvasContainer->setCurrentWidget(m_canvasSplit);
    } else {
        WebCanvasView *active = WKwebCanvas();
        m_canvasContainer->setCurrentWidget(active && m_canvasContainer->indexOf(active) >= 0
                                                ? static_cast<QWidget *>(active)
                                                : static_cast<QWidget *>(m_emptyLabel));
        // A code page shows in its view, in the canvas's place.
        if (active && active->codePageWebView() && showsCodePage(*m_tabs, active->projectID())) {
            active->codePageWebView()->show();
            active->hide();
        }
    }
    multiViewCanvasesDidMove(*this);
    qCInfo(lcMultiView) << "Multi view mode" << plan.multiViewMode << "with" << views.size() << "canvases";
    if (m_tabBar)
        m_tabBar->layoutTabs();
    if (MainMenu *menu = MainMenu::current())
        menu->validateMenuItems();
}

void mainAppWindow::canvasesChanged()
{
    const QList<WebCanvasView *> views = canvases();
    if (MainMenu *menu = MainMenu::current())
        if (QAction *item = menu->actionForCommand(QStringLiteral("toggleMultiViewMode")))
            item->setVisible(multiViewModeItemShown(int(views.size())));
    if (!m_document->canvasSplitViewMode || m_multiViewCanvasCount == int(views.size()))
        return;
    // A canvas came or went while the mode is on: outside 2 to 4 canvases the
    // mode ends, otherwise every canvas gets its pane again.
    if (!toggledMultiViewMode(false, int(views.size()))) {
        performToggleMultiViewMode();
        return;
    }
    const QList<MultiViewCanvas> list = multiViewCanvases(views, *m_tabs);
    multiViewCanvasesWillMove(*this, true);
    m_canvasSplit->setPaneCount(int(views.size()));
    m_canvasSplit->equalizePanes();
    QList<QWidget *> widgets;
    for (WebCanvasView *view : views)
        widgets.append(view);
    applyMultiViewPlacements(multiViewPlacements(true, list, m_document->activeOpenProjectID()), widgets,
                             codePageViews(views), m_canvasSplit,
                             [this](QWidget *canvas, QWidget *) { m_canvasContainer->addWidget(canvas); });
    m_canvasContainer->setCurrentWidget(m_canvasSplit);
    m_multiViewCanvasCount = int(views.size());
    multiViewCanvasesDidMove(*this);
}

} // namespace zunds
