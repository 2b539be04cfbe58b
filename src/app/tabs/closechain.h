#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace zunds {

// The user's answer to "save before closing?".
enum class SaveChoice
{
    Save,
    DontSave,
    Cancel,
};

// How a save asked for during a close ended.
enum class SaveOutcome
{
    Saved,
    PanelCancelled, // the save panel of a project without a file was dismissed
    Failed,
};

// Closing project tabs one after another, closing the window and quitting.
// A project with unsaved changes is selected and asked about; Cancel, a
// dismissed save panel or a failed save stop the whole chain (and any quit or
// relaunch waiting on it). The window never closes before its tabs have.
class ProjectCloseChain
{
public:
    struct Host
    {
        std::function<QStringList()> tabIDs; // in tab order
        std::function<QString()> selectedTabID;
        std::function<bool(const QString &projectID)> changesSaved;
        std::function<void(const QString &projectID)> selectTab;
        std::function<SaveChoice(const QString &projectID)> promptSaveBeforeClose;
        std::function<void(const QString &projectID, std::function<void(SaveOutcome)> done)> saveProject;
        // Removes the tab (selecting a neighbour when it was selected) and drops
        // the project from the open-project cache.
        std::function<void(const QString &projectID)> removeTab;
        // Leaves multi-view mode before the tabs close.
        std::function<void()> leaveMultiViewMode;
        // Resets the project state and closes the document window.
        std::function<void()> closeWindow;
        std::function<void()> terminate;
        std::function<void()> relaunch;
    };

    explicit ProjectCloseChain(Host host) : m_host(std::move(host)) {}

    // Quit asked for: true when the application may end now; otherwise the
    // tabs are closed first and the quit completes after the last one.
    bool applicationShouldTerminate(bool documentWindowOpen);
    // The window's close button: closes every tab, then the window.
    void closeMainWindow();
    // A tab's close button.
    void requestCloseTab(const QString &projectID);
    // Closes every tab but the kept one, one after another.
    void closeAllOtherTabs(const QString &keptProjectID);
    // The last step after the last tab has closed.
    void processWindowClose();

    bool quitRequested = false;
    bool relaunchPending = false;
    bool closeAllTabs = false;
    QStringList tabsToClose;

private:
    void closeTab(const QString &projectID);
    void didCloseTab(const QString &projectID);
    void cancelChain();

    Host m_host;
};

} // namespace zunds
