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

// The question asked before an edited project closes: about the project by
// name when it has a file, else about "this project".
QString promptSaveBeforeCloseMessage(const QString &projectName, bool hasFile);

// How a save asked for during a close ended.
enum class SaveOutcome
{
    Saved,
    PanelCancelled, // the save panel of a project without a file was dismissed
    Failed,
};

// Closing project tabs one after another, closing the window and quitting.
// The window's projects are its tabs and the projects moved into windows of
// their own; closing the window or quitting walks all of them, tabs first.
// A project with unsaved changes is selected and asked about; Cancel, a
// dismissed save panel or a failed save stop the whole chain (and any quit or
// relaunch waiting on it). The window never closes before its projects have.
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
        // Projects shown in windows of their own, in the order they moved
        // there; the three may be empty while no such window exists.
        std::function<QStringList()> projectWindowIDs;
        // Makes a window's project the active one and brings its window forward.
        std::function<void(const QString &projectID)> selectProjectWindow;
        // Drops a window's project and closes its window.
        std::function<void(const QString &projectID)> closeProjectWindow;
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
    // A tab's close button. Closing the last tab closes the window, so any
    // project windows are asked about next.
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
    QStringList projectWindowIDs() const;
    void requestCloseProject(const QString &projectID);
    void closeProject(const QString &projectID);
    void didCloseProject();
    // The next project of a close-all: the tabs first, then the windows.
    QString nextProjectToClose() const;
    void cancelChain();

    Host m_host;
};

} // namespace zunds
