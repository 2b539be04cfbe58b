#include "app/tabs/closechain.h"

#include <QLoggingCategory>

namespace zunds {

Q_LOGGING_CATEGORY(lcClose, "zunds.tabs.close")

bool ProjectCloseChain::applicationShouldTerminate(bool documentWindowOpen)
{
    if (!documentWindowOpen || m_host.tabIDs().isEmpty())
        return true;
    quitRequested = true;
    closeMainWindow();
    // The quit finishes from processWindowClose once every tab is gone.
    return false;
}

void ProjectCloseChain::closeMainWindow()
{
    if (m_host.leaveMultiViewMode)
        m_host.leaveMultiViewMode();
    const QStringList tabs = m_host.tabIDs();
    if (tabs.isEmpty()) {
        if (m_host.closeWindow)
            m_host.closeWindow();
        return;
    }
    const QString selected = m_host.selectedTabID();
    if (selected.isEmpty())
        return;
    closeAllTabs = true;
    requestCloseTab(selected);
}

void ProjectCloseChain::closeAllOtherTabs(const QString &keptProjectID)
{
    tabsToClose.clear();
    for (const QString &id : m_host.tabIDs()) {
        if (id != keptProjectID)
            tabsToClose.append(id);
    }
    if (!tabsToClose.isEmpty())
        requestCloseTab(tabsToClose.takeFirst());
}

void ProjectCloseChain::requestCloseTab(const QString &projectID)
{
    if (!m_host.tabIDs().contains(projectID))
        return;
    if (m_host.changesSaved(projectID)) {
        closeTab(projectID);
        return;
    }
    if (m_host.selectedTabID() != projectID)
        m_host.selectTab(projectID);
    switch (m_host.promptSaveBeforeClose(projectID)) {
    case SaveChoice::DontSave:
        closeTab(projectID);
        return;
    case SaveChoice::Cancel:
        cancelChain();
        return;
    case SaveChoice::Save:
        break;
    }
    m_host.saveProject(projectID, [this, projectID](SaveOutcome outcome) {
        if (outcome == SaveOutcome::Saved) {
            closeTab(projectID);
            return;
        }
        // A dismissed save panel is a Cancel; a failed save never closes the
        // tab nor lets a quit go on (the save has told the user why).
        qCInfo(lcClose) << "Close stopped:"
                        << (outcome == SaveOutcome::Failed ? "save failed" : "save cancelled");
        cancelChain();
    });
}

void ProjectCloseChain::closeTab(const QString &projectID)
{
    m_host.removeTab(projectID);
    didCloseTab(projectID);
}

void ProjectCloseChain::didCloseTab(const QString &)
{
    const QStringList remaining = m_host.tabIDs();
    if (closeAllTabs) {
        if (!remaining.isEmpty()) {
            requestCloseTab(remaining.first());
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
    if (remaining.isEmpty() && m_host.closeWindow)
        m_host.closeWindow();
}

void ProjectCloseChain::processWindowClose()
{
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
    closeAllTabs = false;
    tabsToClose.clear();
    quitRequested = false;
    relaunchPending = false;
}

} // namespace zunds
