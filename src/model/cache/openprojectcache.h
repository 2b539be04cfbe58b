#pragma once

#include "model/cache/projectsnapshot.h"

#include <QObject>
#include <QString>
#include <functional>
#include <list>
#include <optional>

namespace zunds {

// The open projects of one document window that are not the active one. The
// active project lives in `live`; every other open project is kept here as a
// snapshot that holds the same shared containers it had when it was left,
// together with its own canvas, so switching projects swaps containers and
// views and never reloads a page. Everything here runs on the main thread;
// only the work of background edits is computed elsewhere.
class OpenProjectCache : public QObject
{
    Q_OBJECT
public:
    // What the window around the cache does at each step; any may be empty.
    struct Hooks
    {
        // A fresh canvas for a project that is about to be opened or created.
        std::function<ScriptView *()> createNewWebViewCanvas;
        // Hides `from` and shows `to` as the active canvas.
        std::function<void(ScriptView *from, ScriptView *to)> swapCanvas;
        // Refreshes what shows project data after a restore (title, navigator...).
        std::function<void(const QString &projectID)> projectRestored;
        // Replays one logged change tag (all but "added-assets") on the active project.
        std::function<void(const QString &tag)> replayChange;
        // Turns one asset path into embedded data. Runs off the main thread:
        // it must touch nothing but its argument.
        std::function<std::optional<archive::Value>(const QString &path)> convertAssetToData;
        // The asset manager shows the project's assets again.
        std::function<void(const QString &projectID)> assetsChanged;
        // Drops a closed project's canvas (and its outside-editor files).
        std::function<void(const QString &projectID, ScriptView *view)> removeProjectView;
        // Reports a failure the user should hear about.
        std::function<void(const QString &message)> reportError;
    };

    OpenProjectCache(LiveProject &live, const QString &supportFolder, QObject *parent = nullptr);

    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }
    const Hooks &hooks() const { return m_hooks; }
    LiveProject &live() { return m_live; }

    QString activeOpenProjectID() const { return m_activeOpenProjectID; }
    void setActiveOpenProjectID(const QString &projectID) { m_activeOpenProjectID = projectID; }
    ScriptView *WKwebCanvas() const { return m_activeCanvas; }
    void setActiveCanvas(ScriptView *view) { m_activeCanvas = view; }
    bool restoring() const { return m_restoring; }

    // Snapshots the active project into the cache. With `newCanvas` a fresh
    // canvas becomes the active canvas for the project about to be opened.
    void storeCurrentProjectData(bool newCanvas);
    // Makes the cached project the active one; false (nothing changed) when
    // the cache does not hold it.
    bool processLoadCachedProject(const QString &projectID);
    ProjectSnapshot *getCachedProjectWithID(const QString &projectID);
    const std::list<ProjectSnapshot> &openProjectDataArray() const { return m_snapshots; }
    void removeCachedProjectWithID(const QString &projectID);
    // Records a change made to a background project; it is replayed on restore.
    void logCachedProjectBackgroundChange(ProjectSnapshot &snapshot, const QString &change);

    // Parks the shared embedded-asset folder under the project's identifier
    // (restoreMode false) or brings the parked folder back (true). A move that
    // cannot be made is reported and leaves both folders as they were.
    bool cacheProjectEmbeddedAssets(const QString &projectID, bool restoreMode, QString *error = nullptr);
    // Copies the project's parked folder to the shared folder (for a duplicate).
    bool copyProjectEmbeddedAssets(const QString &projectID, QString *error = nullptr);
    QString sharedEmbeddedAssetFolder() const;
    QString parkedEmbeddedAssetFolder(const QString &projectID) const;

    // An edit to an open project whose work is done off the main thread:
    // `compute` runs on a worker and returns the change; the change is then
    // applied on the main thread to the project found by its identifier
    // (live when it is active by then, else its snapshot). `done` tells
    // whether the project was still open.
    using Apply = std::function<void(ProjectState &state, SessionContainers &session)>;
    void applyBackgroundEdit(const QString &projectID, std::function<Apply()> compute,
                             std::function<void(bool applied)> done = {});
    // Applies a change now to the open project with that identifier.
    bool applyToProject(const QString &projectID, const Apply &apply);
    // The containers of the open project with that identifier: the live ones
    // when it is active, else its snapshot's; null for no open project.
    ProjectState *projectState(const QString &projectID);

Q_SIGNALS:
    void backgroundEditsFinished();

private:
    void replayChanges(ProjectSnapshot &snapshot);
    void embedWaitingAssets(const QString &projectID, const QStringList &paths);

    LiveProject &m_live;
    QString m_supportFolder;
    Hooks m_hooks;
    QString m_activeOpenProjectID;
    ScriptView *m_activeCanvas = nullptr;
    bool m_restoring = false;
    int m_pendingEdits = 0;
    // std::list: snapshots handed out by pointer stay put while others come and go.
    std::list<ProjectSnapshot> m_snapshots;
};

} // namespace zunds
