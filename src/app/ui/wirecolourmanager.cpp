/*
 * Sets up the colour manager: a model over the document's colours, and a tool window that shows
 * it. wireColourManager builds the model as a child of the document window and a holder object as
 * a child of the model, then registers the holder as the opener. The panel and its view are built
 * when the holder is first activated. Nothing here is kept in globals: the lookup functions find
 * model and holder again by object name, and return null when either is absent.
 */
#include "app/ui/wirecolourmanager.h"
#include "app/shell/ui/documentshell.h"
#include "app/ui/wiretoolbarbuttons.h"

#include "app/delegate/appdelegate.h"
#include "app/document/canvasviews.h"
#include "app/shell/shellflags.h"
#include "app/shell/toolwindowopeners.h"
#include "app/shell/ui/toolwindow.h"
#include "app/ui/mainappwindow.h"
#include "app/ui/wirecolours.h"
#include "canvas/bridge/viewmodes.h"
#include "classes/classsystemhooks.h"
#include "colours/colourdocument.h"
#include "colours/colourmanagermodel.h"
#include "colours/ui/colormanager.h"
#include "inspector/inspectorhooks.h"

#include <QLineEdit>
#include <QPointer>

namespace zunds {

namespace {

const char kModelName[] = "colourManagerModel";

// The window of the colour manager, made the first time it opens.
class ColourManagerWindow : public QObject
{
public:
    // Being a child of the model, the holder is deleted along with it, and windowOf can reach it
    // from there.
    ColourManagerWindow(mainAppWindow &window, ColourManagerModel &model)
        : QObject(&model), m_window(window), m_model(model)
    {
        // windowOf searches for this exact name, so both literals must change together.
        setObjectName(QStringLiteral("colourManagerWindow"));
    }

    appPanelWindow *panel() const { return m_panel; }
    colorManager *view() const { return m_view; }

    void create()
    {
        // A second call keeps the existing panel. If the panel has been destroyed, the QPointer
        // reads null and a new one is built.
        if (m_panel)
            return;
        m_panel = new appPanelWindow(&m_window, ToolWindowKind::Panel);
        m_panel->setWindowTitle(QObject::tr("Colour Manager"));
        m_panel->setFrameAutosaveName(QStringLiteral("colorManager"));
        m_panel->setLaunchBtn(toolWindowLaunchButton(m_window, toolwindow::colorManager));
        m_view = new colorManager(m_model);
        m_view->showSystemNotification = [](const QString &message) {
            if (AppDelegate *delegate = AppDelegate::instance())
                delegate->requestSystemNotification(message);
        };
        m_panel->setContentWidget(m_view);
        // Undo and redo in this window (Edit's keys) act on the document's
        // page history; its text fields keep their own.
        m_panel->setProperty("sharesCanvasUndo", true);
        if (DocumentShell *shell = m_window.shell()) {
            shell->removeWindowDimmingWhenDragsLeave(m_view);
            shell->hideDropWindowsAfterDropsOn(m_view);
        }
        m_panel->resize(1000, 620);
    }

    // Shows the window (none in preview mode or without a project).
    void activate()
    {
        // Both conditions are tested on every activation, before create(), so a refused opening
        // builds no widgets.
        if (shellFlags().previewModeActive || m_window.document().activeOpenProjectID().isEmpty())
            return;
        create();
        if (m_panel->isMinimized())
            m_panel->showNormal();
        m_panel->makeKeyAndOrderFront();
        m_view->searchField()->setFocus();
    }

private:
    mainAppWindow &m_window;
    ColourManagerModel &m_model;
    QPointer<appPanelWindow> m_panel;
    QPointer<colorManager> m_view;
};

// The class has no Q_OBJECT, so findChild can't tell its type from a plain QObject: the name alone
// picks the holder and must stay unique among the model's direct children.
ColourManagerWindow *windowOf(mainAppWindow &window)
{
    ColourManagerModel *model = colourManagerModel(window);
    return model ? model->findChild<ColourManagerWindow *>(QStringLiteral("colourManagerWindow"),
                                                           Qt::FindDirectChildrenOnly)
                 : nullptr;
}

} // namespace

ColourManagerModel *colourManagerModel(mainAppWindow &window)
{
    return window.findChild<ColourManagerModel *>(QLatin1String(kModelName), Qt::FindDirectChildrenOnly);
}

// Null before wiring, and also after it until the panel is first created.
appPanelWindow *colourManagerWindow(mainAppWindow &window)
{
    ColourManagerWindow *holder = windowOf(window);
    return holder ? holder->panel() : nullptr;
}

colorManager *colourManagerView(mainAppWindow &window)
{
    ColourManagerWindow *holder = windowOf(window);
    return holder ? holder->view() : nullptr;
}

void wireColourManager(mainAppWindow &window)
{
    // Without document colours no model, holder or opener is made, and the lookups above keep
    // returning null.
    ColourDocument *colours = documentColours(window);
    if (!colours)
        return;
    ZundsDocument *document = &window.document();
    mainAppWindow *w = &window;
    ColourManagerModel::Host host;
    host.chooseExportLocation = [w](const QString &name) {
        return colourFileChoosers(*w).chooseExportLocation(name);
    };
    host.selectionStyleAutoClass = [] { return inspectorHooks().selectionStyleAutoClass(); };
    host.classRecords = [] { return classSystemHooks().classCoreDataArray(); };
    host.activeBreakpoint = [document] {
        // Looked up on each call, not captured; with no view modes the breakpoint falls back to 1.
        CanvasViewModes *modes = canvasViews(*document).modes;
        return modes ? modes->activeBreakpoint() : 1;
    };
    // The window owns the model. Using the model as context object below drops both connections
    // when it is destroyed.
    auto *model = new ColourManagerModel(*colours, std::move(host), &window);
    model->setObjectName(QLatin1String(kModelName));
    auto *holder = new ColourManagerWindow(window, *model);

    // The manager always shows the active project's sets and swatches.
    QObject::connect(document, &ZundsDocument::activeProjectChanged, model,
                     [model] { model->refreshLibrary(); });
    QObject::connect(document, &ZundsDocument::projectContentShown, model,
                     [model, document](const QString &projectID) {
                         // Content shown for project B while A is active leaves the library as it
                         // is.
                         if (projectID == document->activeOpenProjectID())
                             model->refreshLibrary();
                     });

    // The openers outlive a closed document window: they hold it weakly.
    const QPointer<ColourManagerWindow> weak(holder);
    ToolWindowOpeners::instance().registerOpener(toolwindow::colorManager, ToolWindowOpeners::weakPanelHooks(weak));
}

} // namespace zunds
