/*
 * Keeps the code of page elements in step with the files outside editors work on. Code goes out as
 * a file on disk or, when the live edit server has the document open, as one edit message; it
 * comes back through the file watcher or the server, after a 300 ms pause. A watch ID made of
 * project and element keys the shared maps of paths, file hashes and live hashes. The hashes tell
 * the bridge's own writes from an editor's changes, so they are set with each outgoing text. After
 * each change to m_filePaths, syncLiveEditWatchList() must run.
 */
#include "code/outside/externaleditorbridge.h"

#include "code/codepages/codefolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QLoggingCategory>
#include <QPointer>
#include <QSaveFile>
#include <QStringDecoder>

Q_LOGGING_CATEGORY(lcOutsideBridge, "zunds.code.outside", QtInfoMsg)

namespace zunds {

namespace {

constexpr int kOwnWriteRewatchMs = 50;
constexpr int kReplacedRewatchMs = 100;
constexpr int kSyncDelayMs = 300;

bool isHighSurrogate(QChar c) { return c.unicode() >= 0xD800 && c.unicode() <= 0xDBFF; }
bool isLowSurrogate(QChar c) { return c.unicode() >= 0xDC00 && c.unicode() <= 0xDFFF; }

// The file as UTF-8 text; nullopt when it cannot be read or is not UTF-8.
std::optional<QString> readUtf8File(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

bool writeUtf8File(const QString &path, const QString &text, QString *error)
{
    // commit() renames a temporary file over the path, so a reader finds the old or the new text
    // in full. It also replaces the watched file, so a watch on the old one has to be set anew.
    QSaveFile file(path);
    const QByteArray bytes = text.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

// The path of a working file, refused when it would lie outside the folder.
QString pathInside(const QString &folder, const QString &name)
{
    // The folder "/w/p" with "a.html" gives "/w/p/a.html"; "css/a.html" gives "", because working
    // files lie directly in the folder. The closing slash keeps "/w/p2/a" from passing as inside
    // "/w/p".
    const QString base = QDir(folder).absolutePath() + u'/';
    const QString path = QFileInfo(base + name).absoluteFilePath();
    return path.startsWith(base) && !path.mid(base.size()).contains(u'/') ? path : QString();
}

void restartTimer(QHash<QString, QTimer *> &timers, const QString &key, QObject *owner, std::function<void()> work)
{
    QTimer *&timer = timers[key];
    if (!timer) {
        timer = new QTimer(owner);
        timer->setSingleShot(true);
        timer->setInterval(kSyncDelayMs);
    }
    // Drops the work connected by the previous call; otherwise one timeout would run the work once
    // for each restart.
    timer->disconnect();
    QObject::connect(timer, &QTimer::timeout, owner, std::move(work));
    timer->start();
}

} // namespace

// Finds the one replacement that turns oldText into newText by skipping the common start p and the
// common end s. "abcd" to "abXd" gives p = 2 and s = 1, so one character at 2 is replaced by "X".
// Positions count UTF-16 units.
ChangedRange changedRangeFrom(const QString &oldText, const QString &newText)
{
    const qsizetype a = oldText.size(), b = newText.size(), m = qMin(a, b);
    qsizetype p = 0;
    while (p < m && oldText.at(p) == newText.at(p))
        ++p;
    // Two emoji can share their first half, as D83D DE00 and D83D DE01 do; stepping back from p =
    // 1 to 0 replaces the whole pair.
    if (p > 0 && isHighSurrogate(oldText.at(p - 1)))
        --p;
    qsizetype s = 0;
    if (p != m) {
        // The limit m - p keeps the common end from overlapping the common start: "aab" to "ab"
        // has p = 1, and a second step of s would make the replacement's length -1.
        while (s < m - p && oldText.at(a - 1 - s) == newText.at(b - 1 - s))
            ++s;
        // A common end that begins with the second half of a pair is shortened, so that the full
        // pair is replaced.
        if (s > 0 && isLowSurrogate(oldText.at(a - s)))
            --s;
    }
    return {p, a - p - s, newText.mid(p, b - p - s)};
}

QString hashForString(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    if (const qsizetype zero = bytes.indexOf('\0'); zero >= 0)
        bytes.truncate(zero);
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
}

QString watchIDForProjectID(const QString &projectID, const QString &zundsID)
{
    return projectID + QStringLiteral("::") + zundsID;
}

QString projectIDFromWatchID(const QString &watchID)
{
    // The first "::" ends the project ID, so a project ID must not contain it while an element ID
    // may: "p1::a::b" splits into "p1" and "a::b".
    const qsizetype at = watchID.indexOf(QStringLiteral("::"));
    return at < 0 ? QString() : watchID.left(at);
}

QString zundsIDFromWatchID(const QString &watchID)
{
    const qsizetype at = watchID.indexOf(QStringLiteral("::"));
    return at < 0 ? watchID : watchID.mid(at + 2);
}

// "a/b" with "html" gives "a-b.html", and ".x" with "css" gives "_.x.css", so the name has no
// folder part and no leading dot. With an empty extension the result ends in a dot, which
// updateExtensionForID() uses as a search prefix.
QString workingFileName(const QString &zundsID, const QString &ext)
{
    QString name = zundsID + u'.' + ext;
    name.replace(u'/', u'-');
    name.replace(QChar(0), u'-');
    if (name.startsWith(u'.'))
        name.prepend(u'_');
    return name;
}

ZundsExternalEditorBridge::ZundsExternalEditorBridge(Host host, std::unique_ptr<LiveEditServer> server,
                                                     QObject *parent)
    : QObject(parent), m_host(std::move(host)), m_liveEdit(std::move(server))
{
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &ZundsExternalEditorBridge::fileEvent);
    if (!m_liveEdit)
        return;
    connect(m_liveEdit.get(), &LiveEditServer::documentDidOpen, this, &ZundsExternalEditorBridge::documentOpened);
    connect(m_liveEdit.get(), &LiveEditServer::documentDidChange, this,
            [this](const LiveEditDocument &doc, const QList<LiveEditChange> &) { debounceLiveUpdate(doc.path); });
    // Nothing is offered to editors before the first document.
    m_liveEdit->setWatchedPaths(QStringList());
    LiveEditServer::StartError error;
    // When the start fails the server object stays, and m_liveRunning sends updates to the file
    // instead.
    m_liveRunning = m_liveEdit->start(&error);
    if (!m_liveRunning)
        qCWarning(lcOutsideBridge).noquote() << "❌ Live edit server failed to start:" << error.message;
}

ZundsExternalEditorBridge::~ZundsExternalEditorBridge()
{
    if (m_liveEdit)
        m_liveEdit->stop();
}

QString ZundsExternalEditorBridge::projectFolder(const QString &projectID, const QString &session) const
{
    // A session name passed in wins over the active one, and a fixed name steps in when both are
    // empty. As the active session can change, the same project ID can give another folder later;
    // m_filePaths keeps the path really used.
    const QString name = !session.isEmpty()         ? session
                         : m_host.activeSessionName ? m_host.activeSessionName()
                                                    : QString();
    return projectCodeFolder(m_host.supportFolder, name.isEmpty() ? QStringLiteral("Zunds - New Project") : name,
                             projectID);
}

QString ZundsExternalEditorBridge::openExternalEditorForID(const QString &zundsID, const QString &content,
                                                           const QString &projectID, const QString &ext)
{
    const QString folder = projectFolder(projectID);
    QDir().mkpath(folder);
    const QString watchID = watchIDForProjectID(projectID, zundsID);
    const QString path = pathInside(folder, workingFileName(zundsID, ext));
    QString error;
    // Must come before m_filePaths gets the new path: stopWatcher() looks up the old one there,
    // which would otherwise stay in the watcher.
    stopWatcher(watchID);
    if (path.isEmpty() || !writeUtf8File(path, content, &error)) {
        // The editor would open a missing or stale file: nothing is handed out.
        qCWarning(lcOutsideBridge).noquote() << "❌ Failed to write file:" << (path.isEmpty() ? zundsID : error);
        return QString();
    }
    m_filePaths.insert(watchID, path);
    m_projectWatchers[projectID].insert(watchID);
    // Both hashes take the outgoing text, so a later event that finds this same text on disk or in
    // the editor is not reported as a change.
    const QString hash = hashForString(content);
    m_fileHashes.insert(watchID, hash);
    m_liveHashes.insert(watchID, hash);
    startWatchingFile(path, watchID);
    syncLiveEditWatchList();
    if (zundsID.contains(QLatin1String("[pageCode]"))) {
        QDir().mkdir(folder + QStringLiteral("css"));
        QDir().mkdir(folder + QStringLiteral("js"));
    }
    return path;
}

void ZundsExternalEditorBridge::updateExternalDocument(const ExternalDocumentUpdate &update)
{
    if (update.projectID.isEmpty() || update.zundsID.isEmpty())
        return;
    const QString watchID = watchIDForProjectID(update.projectID, update.zundsID);
    const QString path = m_filePaths.value(watchID);
    // An update with another extension needs a file of that name, so "a.html" with the extension
    // "php" takes the file route even while the document is open.
    if (!path.isEmpty() && m_liveEdit && m_liveRunning && QFileInfo(path).suffix() == update.ext) {
        if (const std::optional<LiveEditDocument> doc = m_liveEdit->documentForPath(path)) {
            sendLiveEdit(update, *doc, watchID);
            return;
        }
    }
    writeExternalDocument(update);
}

bool ZundsExternalEditorBridge::writeExternalDocument(const ExternalDocumentUpdate &update)
{
    const QString watchID = watchIDForProjectID(update.projectID, update.zundsID);
    stopWatcher(watchID);
    const QString folder = projectFolder(update.projectID, update.session);
    QDir().mkpath(folder);
    const QString path = pathInside(folder, workingFileName(update.zundsID, update.ext));
    QString error;
    if (path.isEmpty() || !writeUtf8File(path, update.content, &error)) {
        qCWarning(lcOutsideBridge).noquote() << "❌ Failed to write file:" << (path.isEmpty() ? update.zundsID : error);
        return false;
    }
    m_filePaths.insert(watchID, path);
    const QString hash = hashForString(update.content);
    m_fileHashes.insert(watchID, hash);
    m_liveHashes.insert(watchID, hash);
    m_projectWatchers[update.projectID].insert(watchID);
    syncLiveEditWatchList();
    // Notices of the write that arrive during the wait are ignored, as fileEvent() skips IDs that
    // are not watched. If the ID was forgotten or got another path in the meantime, this path is
    // not watched again.
    QTimer::singleShot(kOwnWriteRewatchMs, this, [this, path, watchID] {
        if (m_filePaths.value(watchID) == path)
            startWatchingFile(path, watchID);
    });
    return true;
}

QString ZundsExternalEditorBridge::updateExtensionForID(const QString &zundsID, const QString &projectID,
                                                        const QString &newExt)
{
    if (zundsID.isEmpty() || projectID.isEmpty() || newExt.isEmpty())
        return QString();
    const QString folder = projectFolder(projectID);
    // The prefix ends in a dot, so "a" finds "a.css" but not "ab.css"; of several matches the
    // first by name is taken.
    const QString prefix = workingFileName(zundsID, QString());
    QString found;
    for (const QString &entry : QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name))
        if (entry.startsWith(prefix)) {
            found = entry;
            break;
        }
    if (found.isEmpty())
        return QString();
    const QString watchID = watchIDForProjectID(projectID, zundsID);
    stopWatcher(watchID);
    const QString target = pathInside(folder, workingFileName(zundsID, newExt));
    // A file that already has the wanted name must not be removed as an obstacle to itself. Any
    // other file at the target is removed first, because QFile::rename() does not overwrite.
    const bool same = QFileInfo(folder + found).absoluteFilePath() == target;
    if (target.isEmpty() || (!same && QFileInfo::exists(target) && !QFile::remove(target)) ||
        (!same && !QFile::rename(folder + found, target))) {
        qCWarning(lcOutsideBridge).noquote() << "❌ Failed to rename file:" << found;
        return QString();
    }
    m_filePaths.insert(watchID, target);
    // A known hash is kept, so an edit that was saved but not yet synced still counts as a change;
    // a timer pending for the ID then reads the file under its new path.
    if (!m_fileHashes.contains(watchID))
        if (const std::optional<QString> text = readUtf8File(target)) {
            m_fileHashes.insert(watchID, hashForString(*text));
            m_liveHashes.insert(watchID, hashForString(*text));
        }
    m_projectWatchers[projectID].insert(watchID);
    startWatchingFile(target, watchID);
    syncLiveEditWatchList();
    return target;
}

void ZundsExternalEditorBridge::removeAllExternalEditorFiles(const QString &projectID)
{
    // The folder the project's files were written to (a closing tab is
    // seldom the active one, whose session name the folder would take).
    QString folder = projectFolder(projectID);
    for (const QString &watchID : m_projectWatchers.value(projectID))
        if (const QString path = m_filePaths.value(watchID); !path.isEmpty()) {
            folder = QFileInfo(path).path() + u'/';
            break;
        }
    if (!QFileInfo(folder).isDir())
        return;
    // Watching ends first, since the removal would otherwise come back as files deleted by an
    // editor.
    stopWatchingProject(projectID);
    QDir(folder).removeRecursively();
}

// stopWatcher() needs the path, so m_filePaths is cleared last. A sync timer still running finds
// no path and does nothing. The caller takes the ID out of m_projectWatchers and renews the live
// list.
void ZundsExternalEditorBridge::forget(const QString &watchID)
{
    stopWatcher(watchID);
    m_fileHashes.remove(watchID);
    m_liveHashes.remove(watchID);
    m_filePaths.remove(watchID);
}

void ZundsExternalEditorBridge::stopWatchingProject(const QString &projectID)
{
    for (const QString &watchID : m_projectWatchers.value(projectID))
        forget(watchID);
    m_projectWatchers.remove(projectID);
    syncLiveEditWatchList();
}

void ZundsExternalEditorBridge::stopWatchingID(const QString &zundsID, const QString &projectID)
{
    const QString watchID = watchIDForProjectID(projectID, zundsID);
    forget(watchID);
    auto it = m_projectWatchers.find(projectID);
    if (it != m_projectWatchers.end())
        it->remove(watchID);
    syncLiveEditWatchList();
}

bool ZundsExternalEditorBridge::isWatchingID(const QString &zundsID, const QString &projectID) const
{
    return m_watching.contains(watchIDForProjectID(projectID, zundsID));
}

QString ZundsExternalEditorBridge::pathForID(const QString &zundsID, const QString &projectID) const
{
    return m_filePaths.value(watchIDForProjectID(projectID, zundsID));
}

void ZundsExternalEditorBridge::startWatchingFile(const QString &path, const QString &watchID)
{
    if (m_watching.contains(watchID))
        return;
    if (!m_watcher.addPath(path))
        return; // a file that cannot be watched is simply not followed
    m_watching.insert(watchID);
}

void ZundsExternalEditorBridge::stopWatcher(const QString &watchID)
{
    if (!m_watching.remove(watchID))
        return;
    const QString path = m_filePaths.value(watchID);
    if (!path.isEmpty())
        m_watcher.removePath(path);
}

void ZundsExternalEditorBridge::fileEvent(const QString &path)
{
    QString watchID;
    for (auto it = m_filePaths.constBegin(); it != m_filePaths.constEnd(); ++it)
        if (it.value() == path && m_watching.contains(it.key())) {
            watchID = it.key();
            break;
        }
    if (watchID.isEmpty())
        return;
    // A delete or a rename over the file (editors that save by replacing)
    // takes the file out of the watch list.
    if (QFileInfo::exists(path) && m_watcher.files().contains(path)) {
        debounceSync(watchID);
        return;
    }
    m_watching.remove(watchID);
    m_watcher.removePath(path);
    // An editor that replaces a file may leave the path empty for a moment, so whether the file is
    // gone is judged after 100 ms.
    QTimer::singleShot(kReplacedRewatchMs, this, [this, path, watchID] {
        if (m_filePaths.value(watchID) != path)
            return;
        if (QFileInfo::exists(path)) {
            startWatchingFile(path, watchID);
            debounceSync(watchID);
        } else {
            Q_EMIT externalEditorFileWasDeleted(zundsIDFromWatchID(watchID));
        }
    });
}

void ZundsExternalEditorBridge::debounceSync(const QString &watchID)
{
    restartTimer(m_syncTimers, watchID, this, [this, watchID] { syncFile(watchID); });
}

void ZundsExternalEditorBridge::syncFile(const QString &watchID)
{
    const QString path = m_filePaths.value(watchID);
    if (path.isEmpty())
        return;
    const std::optional<QString> text = readUtf8File(path);
    if (!text)
        return; // not UTF-8 text: never synced
    const QString hash = hashForString(*text);
    if (hash == m_fileHashes.value(watchID))
        return;
    m_fileHashes.insert(watchID, hash);
    // Moving the live hash too keeps the same text from being reported a second time when the
    // server also delivers it.
    m_liveHashes.insert(watchID, hash);
    Q_EMIT externalEditorDidUpdateContent(*text, projectIDFromWatchID(watchID), zundsIDFromWatchID(watchID));
}

void ZundsExternalEditorBridge::syncLiveEditWatchList()
{
    QStringList paths;
    QHash<QString, QString> pathToWatch, resourceDirs;
    for (auto it = m_filePaths.constBegin(); it != m_filePaths.constEnd(); ++it) {
        if (!paths.contains(it.value()))
            paths << it.value();
        pathToWatch.insert(it.value(), it.key());
        if (it.key().contains(QLatin1String("[pageCode]"))) {
            const QString dir = QFileInfo(it.value()).path();
            for (const char *name : {"css", "js"}) {
                // The closing slash lets deliverLiveUpdate() match by prefix without taking
                // "/w/p/css2/a" for a file in "/w/p/css/".
                const QString folder = dir + u'/' + QLatin1String(name) + u'/';
                if (!paths.contains(folder))
                    paths << folder;
                resourceDirs.insert(folder, projectIDFromWatchID(it.key()));
            }
        }
    }
    m_livePathToWatchID = pathToWatch;
    m_liveResourceDirs = resourceDirs;
    if (m_liveEdit) {
        paths.sort(); // one order whatever the hash's
        m_liveEdit->setWatchedPaths(paths);
    }
}

void ZundsExternalEditorBridge::sendLiveEdit(const ExternalDocumentUpdate &update, const LiveEditDocument &doc,
                                             const QString &watchID)
{
    const QString hash = hashForString(update.content);
    // Set before the edit goes out, so the resulting text is already known if the server reports
    // it as a change.
    m_liveHashes.insert(watchID, hash);
    m_fileHashes.insert(watchID, hash);
    if (doc.text == update.content)
        return;
    const ChangedRange range = changedRangeFrom(doc.text, update.content);
    const QJsonObject edit{{QStringLiteral("offset"), double(range.location)},
                           {QStringLiteral("length"), double(range.length)},
                           {QStringLiteral("text"), range.replacement}};
    // The offset and length fit doc.text alone, so the message carries the version they were
    // computed from.
    const QJsonObject message{{QStringLiteral("type"), QStringLiteral("applyEdit")},
                              {QStringLiteral("path"), doc.path},
                              {QStringLiteral("version"), double(doc.version)},
                              {QStringLiteral("edits"), QJsonArray{edit}}};
    m_liveEdit->sendMessage(message, this, [this, update](bool ok, const QJsonObject &, const QString &error) {
        if (ok)
            return;
        qCWarning(lcOutsideBridge).noquote() << QStringLiteral("Live edit refused (%1), writing the file instead").arg(error);
        writeExternalDocument(update);
    });
}

void ZundsExternalEditorBridge::documentOpened(const LiveEditDocument &doc)
{
    // CSS and JS files have no watch ID, so their live hash is keyed by path. Starting from the
    // text on disk means that opening a file is reported only if the editor holds other text.
    if (!m_livePathToWatchID.contains(doc.path) && !m_liveHashes.contains(doc.path))
        if (const std::optional<QString> text = readUtf8File(doc.path))
            m_liveHashes.insert(doc.path, hashForString(*text));
    debounceLiveUpdate(doc.path);
}

void ZundsExternalEditorBridge::debounceLiveUpdate(const QString &path)
{
    restartTimer(m_liveTimers, path, this, [this, path] { deliverLiveUpdate(path); });
}

void ZundsExternalEditorBridge::deliverLiveUpdate(const QString &path)
{
    // This runs inside that timer's own timeout, so the timer is deleted only after control is
    // back in the event loop.
    if (QTimer *timer = m_liveTimers.take(path))
        timer->deleteLater();
    if (!m_liveEdit)
        return;
    const std::optional<LiveEditDocument> doc = m_liveEdit->documentForPath(path);
    if (!doc)
        return;
    const QString hash = hashForString(doc->text);
    if (const QString watchID = m_livePathToWatchID.value(path); !watchID.isEmpty()) {
        if (hash == m_liveHashes.value(watchID))
            return;
        // The file hash stays as it is: the text may not be saved yet, and a later save then still
        // differs from it and is reported as a file update.
        m_liveHashes.insert(watchID, hash);
        Q_EMIT externalEditorDidLiveUpdateContent(doc->text, projectIDFromWatchID(watchID), zundsIDFromWatchID(watchID));
        return;
    }
    for (auto it = m_liveResourceDirs.constBegin(); it != m_liveResourceDirs.constEnd(); ++it) {
        if (!path.startsWith(it.key()))
            continue;
        if (hash != m_liveHashes.value(path)) {
            m_liveHashes.insert(path, hash);
            // For the folder "/w/p/css/" and the path "/w/p/css/sub/a.css" the reported name is
            // "css/sub/a.css", relative to the page file's folder.
            const QString folder = QDir(it.key()).dirName();
            Q_EMIT externalEditorDidLiveUpdateResource(folder + u'/' + path.mid(it.key().size()), doc->text, it.value());
        }
        return;
    }
}

void ZundsExternalEditorBridge::revealRange(qsizetype location, qsizetype length, const QString &zundsID,
                                            const QString &projectID)
{
    if (location < 0 || zundsID.isEmpty() || projectID.isEmpty() || !m_liveEdit)
        return;
    const QString path = pathForID(zundsID, projectID);
    const std::optional<LiveEditDocument> doc = path.isEmpty() ? std::nullopt : m_liveEdit->documentForPath(path);
    // The range must fit the text the editor holds now: location 10 with length 5 needs at least
    // 15 characters.
    if (doc && location + length <= doc->text.size())
        m_liveEdit->revealRange(location, length, path);
}

} // namespace zunds
