#include "app/delegate/appdelegate.h"
#include "app/delegate/recentprojects.h"
#include "app/document/bridgehost.h"
#include "app/document/projectcontentwait.h"
#include "app/document/projectfiles.h"
#include "app/document/wirepages.h"
#include "app/shell/ui/documenteventrouter.h"
#include "app/shell/ui/documentshell.h"
#include "app/tabs/projecttabs.h"
#include "classes/classsystemhooks.h"
#include "app/tabs/ui/appprojectwindow.h"
#include "app/tabs/ui/apptabbar.h"
#include "app/tabs/ui/apptabbaritem.h"
#include "app/ui/wireoutsideeditors.h"
#include "code/outside/externaleditorbridge.h"
#include "app/ui/filemenu.h"
#include "app/ui/mainappwindow.h"
#include "app/ui/savequestion.h"
#include "canvas/scriptview.h"
#include "pages/pageoperations.h"
#include "platform/preferences.h"
#include "platform/ui/webcanvasview.h"

#include <QAction>
#include <QChildEvent>
#include <QMenuBar>
#include <QCoreApplication>
#include <QFileInfo>
#include <QSet>
#include <QJsonObject>
#include <QStackedWidget>
#include <QMessageBox>
#include <QPushButton>
#include "canvas/zoom/ui/canvasbg.h"
#include <QTimer>

namespace zunds {

void mainAppWindow::setUpProjectTabs()
{
    ProjectFiles &files = ProjectFiles::of(*m_document);
    // Each project's containers live once, in the tabs (live or cached);
    // loading, saving and the bridge all reach them there.
    files.setStateLookup([this](const QString &projectID) { return m_tabs->projectState(projectID); });
    ProjectTabs::Host host;
    // Classes the bridge changed while the project was in the background
    // reach its canvas when it comes forward.
    host.replayChange = [](const QString &tag) {
        if (tag == QLatin1String("added-classes") || tag == QLatin1String("updated-classes"))
            classSystemHooks().refreshClassDataInDoc(true);
    };
    // Canvases made by the tabs themselves (a duplicate's copy).
    host.createNewWebViewCanvas = [this]() -> ScriptView * { return createNewWebViewCanvas(QString()); };
    host.swapCanvas = [this](ScriptView *, ScriptView *to) {
        // A canvas in a project window stays there; in multi-view mode every
        // canvas keeps its pane.
        auto *canvas = dynamic_cast<WebCanvasView *>(to);
        if (canvas && !shownInProjectWindow(canvas) && !m_document->canvasSplitViewMode)
            m_canvasContainer->setCurrentWidget(canvas);
    };
    host.showProjectInWindow = [this](const QString &projectID, ScriptView *view, const QString &name) {
        const AppDelegate *delegate = AppDelegate::instance();
        appProjectWindow *window =
            openProjectWindow(*m_tabs, projectID, name, dynamic_cast<WebCanvasView *>(view), nullptr, this,
                              delegate && delegate->darkInterface());
        // Linux has no menu bar shared by all windows: the main menu's keys
        // work in the project window too, on the project it shows.
        for (QAction *menu : menuBar()->actions())
            window->addAction(menu);
        // Both titles follow once the tab has left the tab bar.
        QMetaObject::invokeMethod(this, &mainAppWindow::updateTitle, Qt::QueuedConnection);
    };
    host.raiseProjectWindow = [](const QString &projectID) {
        if (appProjectWindow *window = findProjectWindow(projectID)) {
            window->raise();
            window->activateWindow();
        }
    };
    // The project is being let go: its window closes without asking again.
    host.closeProjectWindow = [](const QString &projectID) {
        if (appProjectWindow *window = findProjectWindow(projectID)) {
            window->setAllowClose(true);
            window->close();
        }
    };
    host.adoptDuplicate = [this, &files](const QString &projectID, ScriptView *canvas) {
        if (auto *view = dynamic_cast<WebCanvasView *>(canvas))
            view->setProjectID(projectID);
        ProjectStartContent content;
        if (const ProjectState *state = m_tabs->projectState(projectID)) {
            if (!state->frameworkVersion.isEmpty())
                content.frameworkVersion = state->frameworkVersion;
            content.bgColor = state->bgColor;
        }
        files.registerProject(projectID);
        m_restoringTab = true;
        m_document->addProject(projectID, canvas, content);
        m_restoringTab = false;
    };
    host.whenCanvasReady = [this](ScriptView *canvas, std::function<void(bool)> ready) {
        QString projectID;
        for (const ZundsDocument::OpenProject &project : m_document->openProjectDataArray())
            if (project.canvas == canvas)
                projectID = project.projectID;
        // A page that never loads must not hold the duplicate forever.
        whenProjectContentShown(*m_document, projectID, false, std::move(ready));
    };
    host.duplicateFinished = [&files](const QString &projectID, const QString &name) {
        files.setUntitledName(projectID, name);
    };
    host.reselectActivePage = [this] {
        PageOperations &pages = documentPageOperations(*m_document);
        if (const ProjectState *state = pages.state())
            pages.setActiveProjPage(state->currentActivePage);
    };
    // The document shows the restored project's own canvas; nothing reloads.
    host.projectRestored = [this](const QString &projectID) {
        m_restoringTab = true;
        m_document->selectProjectWithID(projectID);
        m_restoringTab = false;
        updateTitle();
    };
    host.removeProjectView = [this, &files](const QString &projectID, ScriptView *view) {
        // A closing tab's working files for outside editors go with it.
        if (ZundsExternalEditorBridge *bridge = outsideeditorcalls::codeEditorBridge(*this))
            bridge->removeAllExternalEditorFiles(projectID);
        m_document->removeProject(projectID);
        files.forgetProject(projectID);
        if (auto *canvas = dynamic_cast<WebCanvasView *>(view)) {
            m_canvasContainer->removeWidget(canvas);
            canvas->deleteLater();
        }
        QMetaObject::invokeMethod(this, &mainAppWindow::canvasesChanged, Qt::QueuedConnection);
    };
    // The last project closed: the window's containers go back to their
    // new-project values. Only once no project is open, so no open
    // project's containers can be the ones reset.
    host.resetGlobals = [this, &files] {
        if (m_document->openProjectDataArray().isEmpty())
            files.resetGlobals();
    };
    host.refreshAPP = [this, &files] {
        if (m_document->openProjectDataArray().isEmpty())
            files.refreshAPP();
    };
    host.reportError = [this](const QString &message) { m_document->fileErrorAlert(message); };
    host.promptSaveBeforeClose = [this](const QString &projectID) { return askSaveBeforeClose(projectID); };
    askSaveBeforeClose = [this, &files](const QString &projectID) {
        const QString message = promptSaveBeforeCloseMessage(files.displayName(projectID),
                                                             !files.documentPath(projectID).isEmpty());
        return runSaveProjectAlertQuit(message, this);
    };
    // The chain selects the tab before it asks, so the project saved is the active one.
    host.saveProject = [this, &files](const QString &projectID, std::function<void(SaveOutcome)> done) {
        if (m_document->activeOpenProjectID() != projectID) {
            done(SaveOutcome::Failed);
            return;
        }
        files.saveBeforeClose([done](ProjectFiles::SaveResult result) {
            switch (result) {
            case ProjectFiles::SaveResult::Saved:
                done(SaveOutcome::Saved);
                return;
            case ProjectFiles::SaveResult::PanelCancelled:
                done(SaveOutcome::PanelCancelled);
                return;
            case ProjectFiles::SaveResult::Failed:
                done(SaveOutcome::Failed);
                return;
            }
        });
    };
    host.closeWindow = [this] {
        m_closeAccepted = true;
        close();
    };
    host.terminate = [this] {
        if (terminateApplication)
            terminateApplication();
        else if (AppDelegate *delegate = AppDelegate::instance())
            delegate->terminate();
        else
            QCoreApplication::exit(0);
    };
    host.relaunch = [this] {
        if (relaunchApplication)
            relaunchApplication();
        else if (AppDelegate *delegate = AppDelegate::instance())
            delegate->relaunchAfterDelay(1.0, true);
    };
    // The title comes from the project's name (without ".zund").
    host.setMainWindowTitle = [this](const QString &) { updateTitle(); };
    m_tabs->setHost(std::move(host));

    m_tabBar->newProject = [this] { newProjectFromUser(); };
    // Projects open in a tab (or being opened) are left out.
    m_tabBar->recentProjects = [this, &files] {
        QSet<QString> open;
        for (const ZundsDocument::OpenProject &project : m_document->openProjectDataArray())
            if (const QString path = files.documentPath(project.projectID); !path.isEmpty())
                open.insert(QFileInfo(path).absoluteFilePath());
        QList<QPair<QString, QString>> recents;
        for (const QString &path : files.recentDocuments())
            if (!open.contains(QFileInfo(path).absoluteFilePath()))
                recents.append({QFileInfo(path).completeBaseName(), path});
        return recents;
    };
    m_tabBar->openRecentProject = [this](const QString &path) { openRecentProject(*this, path); };
    // "Move to New Window" in a tab's context menu. Tab items come and go with
    // the tabs, so each is connected when it is first polished.
    m_tabBar->installEventFilter(this);

    // A click on a web view of the document window, while a project window
    // is key, makes the selected tab's project the active one again; in
    // multi-view mode a click on another canvas selects its project.
    if (auto *router = m_shell->findChild<DocumentEventRouter *>()) {
        auto previousFacts = router->completeFacts;
        router->completeFacts = [this, previousFacts](QWidget *hit, MouseDownFacts &facts) {
            facts.multiViewMode = m_document->canvasSplitViewMode;
            if (previousFacts)
                previousFacts(hit, facts);
        };
        auto previous = router->performActions;
        router->performActions = [this, previous](const MouseDownActions &actions) {
            if (actions.makeMainWindowProjectActive)
                m_tabs->makeMainWindowProjectActive();
            if (previous)
                previous(actions);
        };
    }

    connect(m_document.get(), &ZundsDocument::unsavedStateChanged, this,
            [this](const QString &projectID, bool changesSaved) {
                m_tabs->cache().applyToProject(projectID,
                                               [changesSaved](ProjectState &, SessionContainers &session) {
                                                   session.changesSaved = changesSaved;
                                               });
            });
    connect(&files, &ProjectFiles::projectLoaded, this, [this] { syncTabTitles(); });

    DocumentBridgeHost::Hooks hooks;
    hooks.projectWindowOpen = [this] { return isVisible(); };
    hooks.recentProjects = [] {
        Preferences prefs;
        return recentProjectsJson(prefs);
    };
    hooks.newProject = [&files] { files.createNewZundsProject(); };
    // The answer waits for the project to have loaded (or failed, with why).
    hooks.openProject = [&files](const QString &path, std::function<void(bool, QString)> done) {
        files.openProjectReporting(path, [done](bool ok, const QString &error) { done(ok, error); });
    };
    hooks.projectEdited = [this](const QString &projectID) { m_document->setProjectStateUnsaved(projectID); };
    hooks.homePageChanged = [this](const QString &) { followHomePageChange(*m_document); };
    hooks.activeCanvas = [this] { return m_document->WKwebCanvas(); };
    // The bridge makes pages only in a canvas that shows its project.
    hooks.whenActiveProjectReady = [this](const QString &projectID, std::function<void(bool)> ready) {
        whenProjectContentShown(*m_document, projectID, /*needsActive=*/true, std::move(ready));
    };
    m_bridgeHost = std::make_unique<DocumentBridgeHost>(*m_tabs, std::move(hooks));
}

bool mainAppWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_tabBar && event->type() == QEvent::ChildPolished) {
        auto *item = qobject_cast<appTabBarItem *>(static_cast<QChildEvent *>(event)->child());
        if (item && !item->property("zundsWindowConnected").toBool()) {
            item->setProperty("zundsWindowConnected", true);
            connect(item, &appTabBarItem::moveProjectToWindow, this,
                    [this](const QString &tabID) { m_tabs->moveProjectIntoWindow(tabID); });
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void mainAppWindow::syncActiveProjectToTabs(const QString &projectID)
{
    if (projectID.isEmpty() || m_restoringTab)
        return;
    OpenProjectCache &cache = m_tabs->cache();
    const ZundsDocument::OpenProject *project = m_document->project(projectID);
    if (!project || cache.activeOpenProjectID() == projectID)
        return;
    // A project that already has a tab: switching goes through the tab bar.
    if (m_tabs->tabBar().indexOfTabID(projectID) != TabBarModel::NotFound) {
        m_tabs->selectProjectWithID(projectID);
        return;
    }
    // A project the document just opened or created: the one left goes into the cache.
    m_restoringTab = true;
    cache.storeCurrentProjectData(false);
    m_tabs->live() = LiveProject{};
    cache.setActiveCanvas(project->canvas);
    // Its containers arrive from the files once the document holds it.
    ProjectFiles &files = ProjectFiles::of(*m_document);
    m_tabs->live().state.projectID = projectID;
    SessionContainers &session = m_tabs->live().session;
    session.projectName = files.projectName(projectID);
    session.saveLocation = files.documentPath(projectID);
    setProjectSessionName(session);
    session.changesSaved = project->changesSaved;
    m_tabs->addOpenedProject(projectID, files.displayName(projectID));
    m_restoringTab = false;
}

void mainAppWindow::syncTabTitles()
{
    ProjectFiles &files = ProjectFiles::of(*m_document);
    for (const QString &projectID : m_tabs->tabBar().tabIDs()) {
        m_tabs->tabBar().updateTabTitle(files.displayName(projectID), projectID);
        const QString name = files.projectName(projectID);
        const QString path = files.documentPath(projectID);
        m_tabs->cache().applyToProject(projectID, [name, path](ProjectState &, SessionContainers &session) {
            session.projectName = name;
            session.saveLocation = path;
            setProjectSessionName(session);
        });
    }
}

} // namespace zunds
