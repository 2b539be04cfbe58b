#pragma once

#include "app/tabs/closechain.h"
#include "app/tabs/tabbarmodel.h"
#include "model/cache/openprojectcache.h"

#include <QJsonObject>
#include <QObject>
#include <functional>

namespace zunds {

class ScriptView;

// The open projects of one document window, seen as tabs: the live project,
// the open-project cache of the others, the tab bar's order and selection,
// and the chains that create, duplicate and close projects. Core code: the
// window supplies canvases, prompts and saves through `Host`.
class ProjectTabs : public QObject
{
    Q_OBJECT
public:
    struct Host
    {
        std::function<ScriptView *()> createNewWebViewCanvas;
        std::function<void(ScriptView *from, ScriptView *to)> swapCanvas;
        std::function<void(const QString &projectID, ScriptView *view)> removeProjectView;
        // Title, navigator and the other views of project data, after a switch.
        std::function<void(const QString &projectID)> projectRestored;
        std::function<void(const QString &tag)> replayChange;
        std::function<void(const QString &message)> reportError;
        // Resets the live project to new-project values (and reloads the canvas page).
        std::function<void()> resetGlobals;
        // Brings the window's controls back to their empty state.
        std::function<void()> refreshAPP;
        std::function<SaveChoice(const QString &projectID)> promptSaveBeforeClose;
        std::function<void(const QString &projectID, std::function<void(SaveOutcome)> done)> saveProject;
        std::function<void()> closeWindow;
        std::function<void()> terminate;
        std::function<void()> relaunch;
        std::function<void(const QString &title)> setMainWindowTitle;
        // A duplicate's copy got its identifier and canvas (the canvas was
        // made by createNewWebViewCanvas); the window registers it.
        std::function<void(const QString &projectID, ScriptView *canvas)> adoptDuplicate;
        // Calls `ready` once the canvas's page can take the copy's content
        // (true), or will never (false). Unset: the canvas is taken as ready.
        std::function<void(ScriptView *canvas, std::function<void(bool)> ready)> whenCanvasReady;
        // The copy is complete and shown under its name.
        std::function<void(const QString &projectID, const QString &name)> duplicateFinished;
        // The active project's page is selected again: the page shows and its
        // layers reach the tree (the copy's canvas got its content last).
        std::function<void()> reselectActivePage;
        // Shows a project's canvas in a window of its own, titled with its name.
        std::function<void(const QString &projectID, ScriptView *canvas, const QString &name)>
            showProjectInWindow;
        // Brings a project's window forward, and closes it for good (its
        // project has been let go); both may be empty.
        std::function<void(const QString &projectID)> raiseProjectWindow;
        std::function<void(const QString &projectID)> closeProjectWindow;
    };

    ProjectTabs(const QString &supportFolder, QObject *parent = nullptr);

    void setHost(Host host);
    LiveProject &live() { return m_live; }
    OpenProjectCache &cache() { return m_cache; }
    TabBarModel &tabBar() { return m_tabBar; }
    ProjectCloseChain &closeChain() { return m_close; }
    QString activeOpenProjectID() const { return m_cache.activeOpenProjectID(); }
    // The one copy of an open project's containers (live or cached).
    ProjectState *projectState(const QString &projectID) { return m_cache.projectState(projectID); }
    ScriptView *WKwebCanvas() const { return m_cache.WKwebCanvas(); }

    // The first canvas of a window, made when the window was set up.
    void setInitialCanvas(ScriptView *view) { m_cache.setActiveCanvas(view); }

    // Opens an empty project in a new tab. With `newProjectInProgress` the
    // template chooser gives it its identifier and tab later.
    QString createNewZundsProject(bool newProjectInProgress = false);
    // Adds a tab for a project that has just become the live one (an opened file).
    void addOpenedProject(const QString &projectID, const QString &title);

    // Duplicates an open project into a new tab and answers once with
    // {success, originalProjectID, newProjectID[, message]}.
    void processDuplicateProject(const QString &projectID, std::function<void(QJsonObject)> completion);

    void selectProjectWithID(const QString &projectID);
    bool changesSaved(const QString &projectID);
    QString projectName(const QString &projectID);

    // --- project windows (projectwindows.cpp) ---
    // Moves a project out of the tab bar into a window of its own and makes it
    // active; false when it is neither active nor cached.
    bool moveProjectIntoWindow(const QString &projectID);
    // A project window became key: its project becomes the active one.
    void selectProjectInWindow(const QString &projectID);
    // The document window got a click: the selected tab's project becomes
    // active again (only once a project window has been opened).
    void makeMainWindowProjectActive();
    // A project window asks to close: true (the window may close, its project
    // is dropped) only when the project has no unsaved changes.
    bool requestCloseProjectInWindow(const QString &projectID);
    const QStringList &subProjectWindowArray() const { return m_projectWindows; }
    // The project windows still open, in the order they were opened.
    const QStringList &openProjectWindows() const { return m_openProjectWindows; }

    // Delay before a duplicate's new canvas is primed (ms).
    int duplicatePrimeDelayMs = 500;

Q_SIGNALS:
    // A tab was dragged to another place (the split view follows tab order).
    void tabMoved(int from, int to);

private:
    void didSelectTabAtIndex(int index);
    void didCloseTabAtIndex(int index, const QString &tabID);
    void duplicateFromCanvas(const QString &sourceID, const QVariant &result,
                             std::shared_ptr<std::function<void(QJsonObject)>> reply,
                             std::shared_ptr<QString> newID);
    void abandonDuplicate(const QString &sourceID, const QString &copyID);
    void primeDuplicate(const QString &sourceID, ScriptView *copyCanvas, const QString &bg,
                        const QString &bgLive, const QString &content, const QString &copyName,
                        std::shared_ptr<std::function<void(QJsonObject)>> reply,
                        std::shared_ptr<QString> newID);

    LiveProject m_live;
    OpenProjectCache m_cache;
    TabBarModel m_tabBar;
    ProjectCloseChain m_close;
    Host m_host;
    // Drops a window's project (its window is closing): the selected tab's
    // project becomes active, or none when no tab is left.
    void dropProjectInWindow(const QString &projectID);

    // Every project window opened (closed ones stay listed, as the window's own list does).
    QStringList m_projectWindows;
    QStringList m_openProjectWindows;
};

} // namespace zunds
