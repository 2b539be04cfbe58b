/*
 * Keeps one project live in m_live and joins the tab bar, the open-project cache and the close
 * chain through callbacks. Selecting a tab comes back as didSelectTabAtIndex, which stores the
 * live project and then loads the chosen one. A close request goes to the close chain, which
 * removes the tab through the tab bar; didCloseTabAtIndex then lets the project go. The cache's
 * active identifier tells which project m_live holds, so code that adds a tab sets it before the
 * tab gets selected.
 */
#include "app/tabs/projecttabs.h"

#include "canvas/scriptview.h"
#include "model/objecthelpers.h"

#include <QLoggingCategory>

namespace zunds {

Q_LOGGING_CATEGORY(lcTabs, "zunds.tabs")

ProjectTabs::ProjectTabs(const QString &supportFolder, QObject *parent)
    : QObject(parent), m_cache(m_live, supportFolder, this), m_close(ProjectCloseChain::Host{})
{
    // Joins tab bar, cache and close chain even while no window has supplied callbacks; every host
    // callback is still empty at this point.
    setHost({});
}

void ProjectTabs::setHost(Host host)
{
    // Stored first, because the lambdas below read m_host each time they run. The cache hooks are
    // copies taken now, so a changed callback reaches the cache only through another setHost.
    m_host = std::move(host);

    OpenProjectCache::Hooks hooks;
    hooks.createNewWebViewCanvas = m_host.createNewWebViewCanvas;
    hooks.swapCanvas = m_host.swapCanvas;
    hooks.projectRestored = m_host.projectRestored;
    hooks.replayChange = m_host.replayChange;
    hooks.removeProjectView = m_host.removeProjectView;
    hooks.reportError = m_host.reportError;
    m_cache.setHooks(hooks);

    TabBarModel::Delegate delegate;
    delegate.didSelectTabAtIndex = [this](int index) { didSelectTabAtIndex(index); };
    // A close request removes nothing here: the close chain decides, and calls removeTab below
    // when the tab may go.
    delegate.didRequestCloseTabAtIndex = [this](int, const QString &id) { m_close.requestCloseTab(id); };
    delegate.didCloseTabAtIndex = [this](int index, const QString &id) { didCloseTabAtIndex(index, id); };
    delegate.didMoveTabFromIndex = [this](int from, int to) {
        qCInfo(lcTabs).noquote() << QStringLiteral("Moved tab from %1 to %2").arg(from).arg(to);
        Q_EMIT tabMoved(from, to);
    };
    m_tabBar.setDelegate(delegate);

    ProjectCloseChain::Host closeHost;
    closeHost.tabIDs = [this] { return m_tabBar.tabIDs(); };
    closeHost.selectedTabID = [this] { return m_tabBar.selectedTabID(); };
    closeHost.changesSaved = [this](const QString &id) { return changesSaved(id); };
    closeHost.selectTab = [this](const QString &id) { m_tabBar.selectTabAtIndex(m_tabBar.indexOfTabID(id)); };
    // Without a prompt the answer is Cancel, so a missing callback never counts as consent to
    // discard changes.
    closeHost.promptSaveBeforeClose = [this](const QString &id) {
        return m_host.promptSaveBeforeClose ? m_host.promptSaveBeforeClose(id) : SaveChoice::Cancel;
    };
    // `done` is called on the path without a save callback too, with Failed, so the chain still
    // gets its answer.
    closeHost.saveProject = [this](const QString &id, std::function<void(SaveOutcome)> done) {
        if (m_host.saveProject)
            m_host.saveProject(id, std::move(done));
        else
            done(SaveOutcome::Failed);
    };
    // The tab bar selects a neighbour if needed and then calls didCloseTabAtIndex, which drops the
    // project's data.
    closeHost.removeTab = [this](const QString &id) { m_tabBar.removeTabAtIndex(m_tabBar.indexOfTabID(id)); };
    closeHost.projectWindowIDs = [this] { return m_openProjectWindows; };
    // The project becomes active before its window is raised.
    closeHost.selectProjectWindow = [this](const QString &id) {
        selectProjectInWindow(id);
        if (m_host.raiseProjectWindow)
            m_host.raiseProjectWindow(id);
    };
    closeHost.closeProjectWindow = [this](const QString &id) {
        // The window hands its views back before the project (and its canvas) goes.
        if (m_host.closeProjectWindow)
            m_host.closeProjectWindow(id);
        dropProjectInWindow(id);
    };
    closeHost.closeWindow = [this] {
        // Nothing of the last project may leak into the next one.
        m_live = LiveProject{};
        // The live data and the active identifier are cleared before the window's callbacks run,
        // and closing the window comes last.
        m_cache.setActiveOpenProjectID(QString());
        if (m_host.refreshAPP)
            m_host.refreshAPP();
        if (m_host.resetGlobals)
            m_host.resetGlobals();
        if (m_host.closeWindow)
            m_host.closeWindow();
    };
    closeHost.terminate = [this] {
        if (m_host.terminate)
            m_host.terminate();
    };
    closeHost.relaunch = [this] {
        if (m_host.relaunch)
            m_host.relaunch();
    };
    // The assignment below replaces the whole chain, so these two flags are carried over by hand;
    // otherwise a new host would forget a pending quit or relaunch.
    const bool quit = m_close.quitRequested;
    const bool relaunch = m_close.relaunchPending;
    m_close = ProjectCloseChain(closeHost);
    m_close.quitRequested = quit;
    m_close.relaunchPending = relaunch;
}

// The live session is asked first, since it holds the active project's current values. An
// identifier that is neither active nor cached counts as saved.
bool ProjectTabs::changesSaved(const QString &projectID)
{
    if (projectID == m_cache.activeOpenProjectID())
        return m_live.session.changesSaved;
    if (ProjectSnapshot *snapshot = m_cache.getCachedProjectWithID(projectID))
        return snapshot->session.changesSaved;
    return true;
}

QString ProjectTabs::projectName(const QString &projectID)
{
    if (projectID == m_cache.activeOpenProjectID())
        return m_live.session.projectName;
    if (ProjectSnapshot *snapshot = m_cache.getCachedProjectWithID(projectID))
        return snapshot->session.projectName;
    // An unknown project has an empty name.
    return {};
}

// The tab bar reports a selection even when the tab was already selected, so the active project is
// filtered out here. Storing must come before loading, which puts another project in the live
// one's place.
void ProjectTabs::didSelectTabAtIndex(int index)
{
    if (index < 0 || index >= m_tabBar.count())
        return;
    const QString id = m_tabBar.tabItems()[index].tabID;
    if (id == m_cache.activeOpenProjectID())
        return;
    m_cache.storeCurrentProjectData(false);
    m_cache.processLoadCachedProject(id);
}

// A project in a window of its own has no tab, so this does nothing for it; selectProjectInWindow
// handles that case.
void ProjectTabs::selectProjectWithID(const QString &projectID)
{
    if (projectID == m_cache.activeOpenProjectID())
        return;
    const int index = m_tabBar.indexOfTabID(projectID);
    if (index != TabBarModel::NotFound)
        m_tabBar.selectTabAtIndex(index);
}

void ProjectTabs::didCloseTabAtIndex(int, const QString &tabID)
{
    // Both facts are read before the cached entry is removed. When another tab took over the
    // selection, the tab bar has already switched projects, so the closed one is normally no
    // longer active here.
    const bool stillActive = tabID == m_cache.activeOpenProjectID();
    const bool cached = m_cache.getCachedProjectWithID(tabID) != nullptr;
    m_cache.removeCachedProjectWithID(tabID);
    // The last tab's project is the live one, never handed to the cache (no
    // other tab was selected before it went): its view and its entry in the
    // document go here, so the window's globals can be reset after it.
    if (stillActive && !cached && m_tabBar.count() == 0 && m_openProjectWindows.isEmpty()) {
        // The view is fetched and handed to the host while it is still the active canvas; the
        // lines after that clear the pointer.
        ScriptView *canvas = m_cache.WKwebCanvas();
        if (canvas && m_host.removeProjectView)
            m_host.removeProjectView(tabID, canvas);
        m_live = LiveProject{};
        m_cache.setActiveOpenProjectID(QString());
        m_cache.setActiveCanvas(nullptr);
        return;
    }
    // The close chain goes on with queued tabs; a last tab with projects
    // still cached (moved out of the bar) hands over to the first tab.
    if (stillActive && m_tabBar.count() > 0 && !m_close.closeAllTabs && m_close.tabsToClose.isEmpty())
        m_tabBar.selectTabAtIndex(0);
}

QString ProjectTabs::createNewZundsProject(bool newProjectInProgress)
{
    // Must run while the old identifier is still active, or the old project's data would be stored
    // under the new one.
    m_cache.storeCurrentProjectData(true);
    // While the template chooser still has to name the project, no identifier
    // is active: nothing of the new project can be stored over the one left.
    const QString id = newProjectInProgress ? QString() : generateShortID();
    // Set before the tab is added: the tab bar selects the new tab at once, and
    // didSelectTabAtIndex then finds it active and leaves the cache alone.
    m_cache.setActiveOpenProjectID(id);
    m_live = LiveProject{};
    m_live.state.projectID = id;
    if (m_host.resetGlobals)
        m_host.resetGlobals();
    // A project still without an identifier gets no tab, and the caller receives an empty string.
    if (!id.isEmpty())
        m_tabBar.addTabWithTitle(QStringLiteral("New Project"), id, true);
    return id;
}

// The caller has already filled m_live and must have stored the project left behind, as nothing is
// stored here. The identifier is set first so that selecting the new tab does not trigger a store
// and load.
void ProjectTabs::addOpenedProject(const QString &projectID, const QString &title)
{
    m_cache.setActiveOpenProjectID(projectID);
    m_live.state.projectID = projectID;
    m_tabBar.addTabWithTitle(title, projectID, true);
}

} // namespace zunds
