/*
 * Switches a window between open projects by exchanging containers, canvases and asset folders
 * instead of reloading. storeCurrentProjectData() copies the live project into a snapshot and
 * parks the shared asset folder; processLoadCachedProject() does the reverse for another project.
 * Storing has to come first, because the shared folder must be free before another project's
 * folder can take its place. Background edits are computed on a worker, then applied from the
 * event loop to the live project or a snapshot, whichever the identifier matches at that time.
 */
#include "model/cache/openprojectcache.h"

#include "canvas/scriptview.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

namespace zunds {

Q_LOGGING_CATEGORY(lcCache, "zunds.cache")

OpenProjectCache::OpenProjectCache(LiveProject &live, const QString &supportFolder, QObject *parent)
    : QObject(parent), m_live(live), m_supportFolder(supportFolder)
{
}

void OpenProjectCache::storeCurrentProjectData(bool newCanvas)
{
    // The first project of a window uses the canvas made when the window was set up.
    if (m_activeOpenProjectID.isEmpty())
        return;
    // Remembered before the swap below, since m_activeCanvas may then point to the fresh canvas
    // while the snapshot must keep the one being left.
    ScriptView *leftCanvas = m_activeCanvas;

    QString error;
    // A failed move is reported but does not stop the snapshot from being taken.
    if (!cacheProjectEmbeddedAssets(m_activeOpenProjectID, false, &error) && m_hooks.reportError)
        m_hooks.reportError(error);

    if (newCanvas && m_hooks.createNewWebViewCanvas) {
        if (ScriptView *fresh = m_hooks.createNewWebViewCanvas()) {
            if (m_hooks.swapCanvas)
                m_hooks.swapCanvas(leftCanvas, fresh);
            m_activeCanvas = fresh;
        }
    }

    // Containers are copied shallowly: the records inside are shared with the
    // live project, as they were before the switch.
    ProjectSnapshot snapshot;
    snapshot.project_ID = m_activeOpenProjectID;
    snapshot.webview = leftCanvas;
    snapshot.state = m_live.state;
    snapshot.session = m_live.session;

    // A project that was restored earlier still has its entry here. Overwriting it in place keeps
    // one entry per identifier and leaves pointers to that entry valid.
    for (ProjectSnapshot &existing : m_snapshots) {
        if (existing.project_ID == snapshot.project_ID) {
            existing = std::move(snapshot);
            return;
        }
    }
    m_snapshots.push_back(std::move(snapshot));
}

bool OpenProjectCache::processLoadCachedProject(const QString &projectID)
{
    ProjectSnapshot *snapshot = getCachedProjectWithID(projectID);
    if (!snapshot) {
        qCWarning(lcCache) << "Couldn't Find Project Inform User and Close Tab";
        qCWarning(lcCache) << "ERROR!";
        return false;
    }
    // Set after the lookup, so an unknown identifier leaves the flag alone. It stays true through
    // the canvas swap and projectRestored, whose code can query restoring().
    m_restoring = true;
    m_activeOpenProjectID = projectID;

    QString error;
    if (!cacheProjectEmbeddedAssets(projectID, true, &error) && m_hooks.reportError)
        m_hooks.reportError(error);

    ScriptView *leaving = m_activeCanvas;
    if (leaving && leaving != snapshot->webview)
        leaving->executeJS(QStringLiteral("resignProjectFocus();"));
    // A snapshot without a canvas, or with the one already showing, causes no swap and leaves
    // m_activeCanvas as it is.
    if (snapshot->webview && snapshot->webview != leaving) {
        if (m_hooks.swapCanvas)
            m_hooks.swapCanvas(leaving, snapshot->webview);
        m_activeCanvas = snapshot->webview;
    }

    // The snapshot's containers become the live ones again (no copy of the records).
    m_live.state = snapshot->state;
    m_live.session = snapshot->session;
    // Written after the state is assigned, which would overwrite it; the live state then carries
    // the identifier it was cached under.
    m_live.state.projectID = projectID;

    if (m_hooks.projectRestored)
        m_hooks.projectRestored(projectID);

    m_restoring = false;
    m_live.session.editedExternally = false;

    // Replay comes last because the hooks and the asset edit work on the active project, which
    // must already hold the restored containers. The tags are cleared afterwards so that the next
    // restore does not repeat them.
    replayChanges(*snapshot);
    snapshot->projectChanges.clear();
    return true;
}

void OpenProjectCache::replayChanges(ProjectSnapshot &snapshot)
{
    for (const QString &tag : snapshot.projectChanges) {
        if (tag == QLatin1String("added-assets")) {
            if (m_live.state.embedAssetsByDefault && snapshot.hasAssetsToEmbed) {
                // The paths are taken out of the snapshot before the edit starts, so a later
                // restore cannot queue the same assets again.
                const QStringList paths = snapshot.assetsToEmbed;
                snapshot.assetsToEmbed.clear();
                snapshot.hasAssetsToEmbed = false;
                embedWaitingAssets(snapshot.project_ID, paths);
            }
            continue;
        }
        static const QStringList known = {QStringLiteral("add-global-colors"),
                                          QStringLiteral("update-project-theme"),
                                          QStringLiteral("added-classes"), QStringLiteral("updated-classes")};
        if (known.contains(tag) && m_hooks.replayChange)
            m_hooks.replayChange(tag);
    }
}

void OpenProjectCache::embedWaitingAssets(const QString &projectID, const QStringList &paths)
{
    // The worker gets its own copy of the hook and never reads m_hooks, which belongs to the main
    // thread.
    auto convert = m_hooks.convertAssetToData;
    if (!convert)
        return;
    applyBackgroundEdit(
        projectID,
        [paths, convert]() -> Apply {
            std::vector<archive::Value> converted;
            for (const QString &path : paths) {
                // A path that yields no value is left out without stopping the rest: three paths
                // with one failure append two values.
                if (auto value = convert(path))
                    converted.push_back(*value);
            }
            return [converted](ProjectState &state, SessionContainers &) {
                if (!state.projectEmbeddedAssetArray.isArray())
                    state.projectEmbeddedAssetArray = archive::Value::array();
                for (const archive::Value &value : converted)
                    state.projectEmbeddedAssetArray.append(value);
            };
        },
        [this, projectID](bool applied) {
            // The captured this is used only while the cache exists, because applyBackgroundEdit()
            // checks its QPointer before calling done.
            if (applied && m_hooks.assetsChanged)
                m_hooks.assetsChanged(projectID);
        });
}

ProjectSnapshot *OpenProjectCache::getCachedProjectWithID(const QString &projectID)
{
    for (ProjectSnapshot &snapshot : m_snapshots) {
        if (snapshot.project_ID == projectID)
            return &snapshot;
    }
    return nullptr;
}

void OpenProjectCache::removeCachedProjectWithID(const QString &projectID)
{
    for (auto it = m_snapshots.begin(); it != m_snapshots.end(); ++it) {
        if (it->project_ID != projectID)
            continue;
        // The hook runs before the erase because it needs the canvas pointer held by the entry.
        // The cache itself does not delete the canvas.
        if (m_hooks.removeProjectView)
            m_hooks.removeProjectView(projectID, it->webview);
        m_snapshots.erase(it);
        return;
    }
}

void OpenProjectCache::logCachedProjectBackgroundChange(ProjectSnapshot &snapshot, const QString &change)
{
    // Logging "added-classes" twice replays it once, but each call marks the project as unsaved.
    if (!snapshot.projectChanges.contains(change))
        snapshot.projectChanges.append(change);
    snapshot.session.changesSaved = false;
    qCInfo(lcCache).noquote() << QStringLiteral("Log Cached Project Background Change: %1").arg(change);
}

QString OpenProjectCache::sharedEmbeddedAssetFolder() const
{
    return QDir(m_supportFolder)
        .filePath(QStringLiteral("tempAssetStorage/ExternalDrives/embedded-zunds-assets"));
}

QString OpenProjectCache::parkedEmbeddedAssetFolder(const QString &projectID) const
{
    return QDir(m_supportFolder)
        .filePath(QStringLiteral("tempAssetStorage/ExternalDrives/%1").arg(projectID));
}

bool OpenProjectCache::cacheProjectEmbeddedAssets(const QString &projectID, bool restoreMode, QString *error)
{
    // An identifier names a folder: anything that could leave ExternalDrives is refused.
    if (projectID.isEmpty() || projectID.contains(QLatin1Char('/')) ||
        projectID.contains(QLatin1String(".."))) {
        if (error)
            *error = QStringLiteral("Invalid project identifier for embedded assets: %1").arg(projectID);
        return false;
    }
    const QString shared = sharedEmbeddedAssetFolder();
    const QString parked = parkedEmbeddedAssetFolder(projectID);
    const QString from = restoreMode ? parked : shared;
    const QString to = restoreMode ? shared : parked;
    // No source folder means there are no embedded assets to move, which counts as success.
    // Storing project "A1" moves the shared folder to "ExternalDrives/A1"; restoring moves it
    // back.
    if (!QFileInfo::exists(from))
        return true;
    // An existing target is refused rather than merged, so the assets of two projects do not mix.
    if (QFileInfo::exists(to)) {
        if (error)
            *error =
                QStringLiteral("Couldn't move the embedded assets to %1: the folder already exists.").arg(to);
        return false;
    }
    QDir().mkpath(QFileInfo(to).absolutePath());
    // A rename either moves the whole folder or leaves it where it was.
    if (!QDir().rename(from, to)) {
        if (error)
            *error = QStringLiteral("Couldn't move the embedded assets from %1 to %2.").arg(from, to);
        return false;
    }
    return true;
}

static bool copyFolder(const QString &from, const QString &to)
{
    QDir source(from);
    if (!QDir().mkpath(to))
        return false;
    bool ok = true;
    const auto entries =
        source.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo &entry : entries) {
        const QString target = QDir(to).filePath(entry.fileName());
        // The copy stands before "&& ok" so that it still runs after an earlier failure; the other
        // way round, one bad file would skip all that follow. QFile::copy() does not overwrite, so
        // a file already in the target makes the result false.
        if (entry.isDir())
            ok = copyFolder(entry.filePath(), target) && ok;
        else
            ok = QFile::copy(entry.filePath(), target) && ok;
    }
    return ok;
}

bool OpenProjectCache::copyProjectEmbeddedAssets(const QString &projectID, QString *error)
{
    const QString parked = parkedEmbeddedAssetFolder(projectID);
    if (projectID.isEmpty() || projectID.contains(QLatin1Char('/')) || !QFileInfo::exists(parked))
        return true;
    if (!copyFolder(parked, sharedEmbeddedAssetFolder())) {
        if (error)
            *error = QStringLiteral("Couldn't copy every embedded asset of the project.");
        return false;
    }
    return true;
}

bool OpenProjectCache::applyToProject(const QString &projectID, const Apply &apply)
{
    if (projectID.isEmpty())
        return false;
    // The active project is tested first because its old snapshot stays in the list after a
    // restore, and an edit made there would miss the live containers.
    if (projectID == m_activeOpenProjectID) {
        apply(m_live.state, m_live.session);
        return true;
    }
    if (ProjectSnapshot *snapshot = getCachedProjectWithID(projectID)) {
        apply(snapshot->state, snapshot->session);
        return true;
    }
    return false;
}

ProjectState *OpenProjectCache::projectState(const QString &projectID)
{
    if (projectID.isEmpty())
        return nullptr;
    // The pointer to the live state stays valid across a switch but then shows another project, so
    // look it up again instead of keeping it.
    if (projectID == m_activeOpenProjectID)
        return &m_live.state;
    ProjectSnapshot *snapshot = getCachedProjectWithID(projectID);
    return snapshot ? &snapshot->state : nullptr;
}

void OpenProjectCache::applyBackgroundEdit(const QString &projectID, std::function<Apply()> compute,
                                           std::function<void(bool)> done)
{
    // Counted at once and released after done has run, so the signal follows the last callback.
    // Two overlapping edits take the count from 2 to 1 to 0 and signal once.
    ++m_pendingEdits;
    QPointer<OpenProjectCache> self(this);
    auto future = QtConcurrent::run([compute = std::move(compute)]() { return compute(); });
    future.then(this, [self, projectID, done = std::move(done)](Apply apply) {
        if (!self)
            return;
        // A computation that finished before this continuation was attached
        // would run it at once, inside the caller; the edit is always applied
        // from the event loop, after the caller has returned.
        QMetaObject::invokeMethod(
            self.data(),
            [self, projectID, done, apply = std::move(apply)]() {
                if (!self)
                    return;
                // The project is looked up now: it may have become active, or closed.
                const bool applied = apply && self->applyToProject(projectID, apply);
                if (done)
                    done(applied);
                if (--self->m_pendingEdits == 0)
                    Q_EMIT self->backgroundEditsFinished();
            },
            Qt::QueuedConnection);
    });
}

} // namespace zunds
