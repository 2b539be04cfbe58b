/*
 * Closes projects one at a time: closeProject takes one away and calls didCloseProject, which
 * picks the next from closeAllTabs and tabsToClose until the window closes, the application ends
 * or cancelChain drops the rest. The host's lists are read afresh at each step, so the host must
 * have dropped a project from them when removeTab or closeProjectWindow returns, or a close-all
 * would pick it again. With nothing to save, the whole chain runs nested inside the first call.
 */
#include "app/tabs/closechain.h"

#include <QLoggingCategory>
#include <QObject>

namespace zunds {

Q_LOGGING_CATEGORY(lcClose, "zunds.tabs.close")

QString promptSaveBeforeCloseMessage(const QString &projectName, bool hasFile)
{
    if (!hasFile)
        return QObject::tr("Would you like to save this project before closing it?");
    return QObject::tr("Would you like to save changes to %1 before closing it?").arg(projectName);
}

QStringList ProjectCloseChain::projectWindowIDs() const
{
    return m_host.projectWindowIDs ? m_host.projectWindowIDs() : QStringList();
}

QString ProjectCloseChain::nextProjectToClose() const
{
    const QStringList tabs = m_host.tabIDs();
    if (!tabs.isEmpty())
        return tabs.first();
    // value(0) gives an empty string when no window is left, which didCloseProject takes as the
    // end of a close-all.
    return projectWindowIDs().value(0);
}

bool ProjectCloseChain::applicationShouldTerminate(bool documentWindowOpen)
{
    if (!documentWindowOpen || (m_host.tabIDs().isEmpty() && projectWindowIDs().isEmpty()))
        return true;
    // Set before the close starts: if every project is already saved, processWindowClose reads
    // this flag before closeMainWindow returns.
    quitRequested = true;
    closeMainWindow();
    // The quit finishes from processWindowClose once every project is gone.
    return false;
}

void ProjectCloseChain::closeMainWindow()
{
    if (m_host.leaveMultiViewMode)
        m_host.leaveMultiViewMode();
    const QStringList tabs = m_host.tabIDs();
    if (tabs.isEmpty() && projectWindowIDs().isEmpty()) {
        if (m_host.closeWindow)
            m_host.closeWindow();
        return;
    }
    // The selected tab goes first, then the rest in tab order: with A, B, C open and B selected,
    // the order is B, A, C.
    const QString first = tabs.isEmpty() ? projectWindowIDs().first() : m_host.selectedTabID();
    if (first.isEmpty())
        return;
    closeAllTabs = true;
    requestCloseProject(first);
}

void ProjectCloseChain::closeAllOtherTabs(const QString &keptProjectID)
{
    tabsToClose.clear();
    for (const QString &id : m_host.tabIDs()) {
        if (id != keptProjectID)
            tabsToClose.append(id);
    }
    // The id leaves the queue before its close starts, so didCloseProject finds only the remaining
    // ones. With A, B, C, D open and B kept, A is requested while C and D wait.
    if (!tabsToClose.isEmpty())
        requestCloseTab(tabsToClose.takeFirst());
}

void ProjectCloseChain::requestCloseTab(const QString &projectID)
{
    if (m_host.tabIDs().contains(projectID))
        requestCloseProject(projectID);
}

void ProjectCloseChain::requestCloseProject(const QString &projectID)
{
    const bool inTab = m_host.tabIDs().contains(projectID);
    if (!inTab && !projectWindowIDs().contains(projectID))
        return;
    if (m_host.changesSaved(projectID)) {
        closeProject(projectID);
        return;
    }
    // The user sees which project the question is about.
    if (!inTab) {
        if (m_host.selectProjectWindow)
            m_host.selectProjectWindow(projectID);
    } else if (m_host.selectedTabID() != projectID) {
        m_host.selectTab(projectID);
    }
    switch (m_host.promptSaveBeforeClose(projectID)) {
    case SaveChoice::DontSave:
        closeProject(projectID);
        return;
    case SaveChoice::Cancel:
        cancelChain();
        return;
    case SaveChoice::Save:
        break;
    }
    // The outcome may arrive after this call has returned; the chain's state waits in the members,
    // and the callback holds a plain this, so the chain must outlive a pending save.
    m_host.saveProject(projectID, [this, projectID](SaveOutcome outcome) {
        if (outcome == SaveOutcome::Saved) {
            closeProject(projectID);
            return;
        }
        // A dismissed save panel is a Cancel; a failed save never closes the
        // project nor lets a quit go on (the save has told the user why).
        qCInfo(lcClose) << "Close stopped:"
                        << (outcome == SaveOutcome::Failed ? "save failed" : "save cancelled");
        cancelChain();
    });
}

void ProjectCloseChain::closeProject(const QString &projectID)
{
    if (m_host.tabIDs().contains(projectID))
        m_host.removeTab(projectID);
    else if (m_host.closeProjectWindow)
        m_host.closeProjectWindow(projectID);
    didCloseProject();
}

void ProjectCloseChain::didCloseProject()
{
    // Tested before tabsToClose, so a close-all overrides a queue left from closeAllOtherTabs.
    if (closeAllTabs) {
        const QString next = nextProjectToClose();
        if (!next.isEmpty()) {
            requestCloseProject(next);
        } else {
            closeAllTabs = false;
            processWindowClose();
        }
        return;
    }
    if (!tabsToClose.isEmpty()) {
        requestCloseTab(tabsToClose.takeFirst());
        return;
    }
    if (!m_host.tabIDs().isEmpty())
        return;
    // The last tab went: the window closes, and the projects in windows of
    // their own go with it, each asked about like a tab.
    if (!projectWindowIDs().isEmpty()) {
        // From here the walk ends in processWindowClose instead of the direct closeWindow call
        // below.
        closeAllTabs = true;
        requestCloseProject(projectWindowIDs().first());
        return;
    }
    if (m_host.closeWindow)
        m_host.closeWindow();
}

void ProjectCloseChain::processWindowClose()
{
    // A relaunch needs both flags; relaunchPending alone just closes the window. The flags are
    // cleared before the host is called, so a later close does not repeat the request.
    if (quitRequested && relaunchPending) {
        relaunchPending = false;
        quitRequested = false;
        if (m_host.relaunch)
            m_host.relaunch();
        return;
    }
    if (quitRequested) {
        quitRequested = false;
        if (m_host.terminate)
            m_host.terminate();
        return;
    }
    if (m_host.closeWindow)
        m_host.closeWindow();
}

void ProjectCloseChain::cancelChain()
{
    // Projects closed earlier in the chain stay closed; only the remaining steps are forgotten.
    closeAllTabs = false;
    tabsToClose.clear();
    quitRequested = false;
    relaunchPending = false;
}

} // namespace zunds
