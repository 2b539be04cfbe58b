// Projects shown in windows of their own. A
// project in a window has no tab; it is still stored and restored through the
// open-project cache, so exactly one project is active at a time.
#include "app/tabs/projecttabs.h"

#include <QLoggingCategory>

namespace zunds {

Q_LOGGING_CATEGORY(lcProjectWindows, "zunds.tabs.windows")

bool ProjectTabs::moveProjectIntoWindow(const QString &projectID)
{
    // An empty identifier means no active project elsewhere in this class, so it must not match
    // one here.
    if (projectID.isEmpty())
        return false;
    ScriptView *canvas = nullptr;
    QString name;
    if (projectID == m_cache.activeOpenProjectID()) {
        canvas = m_cache.WKwebCanvas();
        name = m_live.session.projectName;
    } else if (const ProjectSnapshot *snapshot = m_cache.getCachedProjectWithID(projectID)) {
        canvas = snapshot->webview;
        name = snapshot->session.projectName;
    } else {
        return false;
    }
    // This list never shrinks. makeMainWindowProjectActive uses it to tell whether a project
    // window was ever opened, while m_openProjectWindows follows those still open.
    if (!m_projectWindows.contains(projectID))
        m_projectWindows.append(projectID);
    if (!m_openProjectWindows.contains(projectID))
        m_openProjectWindows.append(projectID);
    if (m_host.showProjectInWindow)
        m_host.showProjectInWindow(projectID, canvas, name);
    // The tab bar moves its selection without calling didSelectTabAtIndex, so no project is
    // switched here; the next line makes the moved project active.
    m_tabBar.moveTabToWindow(projectID);
    selectProjectInWindow(projectID);
    return true;
}

void ProjectTabs::selectProjectInWindow(const QString &projectID)
{
    // Loading the project that is already live would replace its current data with a stored state.
    if (projectID.isEmpty() || projectID == m_cache.activeOpenProjectID())
        return;
    m_cache.storeCurrentProjectData(false);
    m_cache.processLoadCachedProject(projectID);
}

void ProjectTabs::makeMainWindowProjectActive()
{
    if (m_projectWindows.isEmpty())
        return;
    // The selected tab can differ from the active project, because moving a tab to a window
    // changes the selection without loading anything.
    const QString tabID = m_tabBar.selectedTabID();
    if (tabID.isEmpty() || tabID == m_cache.activeOpenProjectID())
        return;
    m_cache.storeCurrentProjectData(false);
    m_cache.processLoadCachedProject(tabID);
}

// Unsaved changes refuse the close and leave the project as it was. Unlike changesSaved, an
// unknown identifier gives false here.
bool ProjectTabs::requestCloseProjectInWindow(const QString &projectID)
{
    bool saved = true;
    if (projectID == m_cache.activeOpenProjectID()) {
        saved = m_live.session.changesSaved;
    } else if (const ProjectSnapshot *snapshot = m_cache.getCachedProjectWithID(projectID)) {
        saved = snapshot->session.changesSaved;
    } else {
        return false;
    }
    if (!saved) {
        qCInfo(lcProjectWindows) << "Project Unsaved";
        return false;
    }
    dropProjectInWindow(projectID);
    return true;
}

void ProjectTabs::dropProjectInWindow(const QString &projectID)
{
    m_openProjectWindows.removeAll(projectID);
    // If the dropped project was active, this stores it in the cache and loads the selected tab's
    // project, so the removal below also clears that fresh snapshot.
    makeMainWindowProjectActive();
    if (projectID != m_cache.activeOpenProjectID()) {
        m_cache.removeCachedProjectWithID(projectID);
        return;
    }
    // No tab to go back to: the project closes and none stays active.
    ScriptView *canvas = m_cache.WKwebCanvas();
    // Looked up before the removal on the next line, which would make the answer false each time.
    const bool cached = m_cache.getCachedProjectWithID(projectID) != nullptr;
    m_cache.removeCachedProjectWithID(projectID);
    if (!cached && canvas && m_host.removeProjectView)
        m_host.removeProjectView(projectID, canvas);
    m_live = LiveProject{};
    m_cache.setActiveOpenProjectID(QString());
    m_cache.setActiveCanvas(nullptr);
}

} // namespace zunds
