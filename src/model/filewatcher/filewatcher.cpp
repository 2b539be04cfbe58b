/*
 * Detects changes by polling: each tick takes a fresh stat snapshot of every watched path and
 * compares it with the snapshot kept from before. The kept snapshot is the baseline, so watching a
 * file, or telling the watcher about an own save, simply replaces it. A path that has vanished is
 * searched for by device and inode among its folder's files before it counts as gone. Signals go
 * out only after the new list is in place.
 */
#include "model/filewatcher/filewatcher.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace zunds {

namespace {

bool statPath(const QString &path, struct stat *st)
{
    const QByteArray native = QFile::encodeName(path);
    return ::stat(native.constData(), st) == 0;
}

qint64 statModTimeNs(const struct stat &st)
{
#ifdef __APPLE__
    // The two platforms name the nanosecond time field differently; both branches give nanoseconds
    // in one integer.
    return qint64(st.st_mtimespec.tv_sec) * 1'000'000'000 + st.st_mtimespec.tv_nsec;
#else
    return qint64(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
#endif
}

} // namespace

WatchedFile WatchedFile::observe(const QString &path)
{
    WatchedFile file;
    file.watchedPath = path;
    struct stat st = {};
    // A failed stat still returns the path, with exists false and the identity left at zero.
    // checkForUpdates relies on this to keep waiting for a file that has not appeared yet.
    if (path.isEmpty() || !statPath(path, &st))
        return file;
    file.exists = true;
    file.device = quint64(st.st_dev);
    file.inode = quint64(st.st_ino);
    file.modTimeNs = statModTimeNs(st);
    file.size = qint64(st.st_size);
    return file;
}

FileWatcher::FileWatcher(QObject *parent) : QObject(parent)
{
    m_timer.setInterval(kPollInterval);
    connect(&m_timer, &QTimer::timeout, this, &FileWatcher::checkForUpdates);
    startWatching();
}

FileWatcher::~FileWatcher() = default;

void FileWatcher::startWatching()
{
    m_timer.start();
}

QString FileWatcher::normalisedPath(const QString &path)
{
    // Every path is brought to this form before it is stored or compared, so relative spellings
    // and ".." parts find the same entry. Links are not resolved.
    return path.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

void FileWatcher::watchFileAtURL(const QString &path)
{
    const QString clean = normalisedPath(path);
    if (clean.isEmpty())
        return;
    // Removing first keeps one entry per path. Watching a path again also resets its baseline, so
    // changes not yet reported for it are forgotten.
    stopWatchingFileAtURL(clean);
    m_files.append(WatchedFile::observe(clean));
}

void FileWatcher::stopWatchingFileAtURL(const QString &path)
{
    const QString clean = normalisedPath(path);
    m_files.removeIf([&clean](const WatchedFile &f) { return f.watchedPath == clean; });
}

void FileWatcher::clearAllWatchedFiles()
{
    m_files.clear();
}

QStringList FileWatcher::watchedPaths() const
{
    QStringList paths;
    for (const WatchedFile &f : m_files)
        paths.append(f.watchedPath);
    return paths;
}

void FileWatcher::fileSavedByProgram(const QString &path)
{
    const QString clean = normalisedPath(path);
    for (WatchedFile &f : m_files) {
        if (f.watchedPath == clean)
            f = WatchedFile::observe(clean);
    }
}

std::optional<QString> FileWatcher::findRenamed(const WatchedFile &old) const
{
    // Without an earlier successful observation there is no inode to look for.
    if (!old.exists)
        return std::nullopt;
    const QString folder = QFileInfo(old.watchedPath).absolutePath();
    // Subfolders are not entered, so a file moved into one counts as gone.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QString candidate = it.next();
        const WatchedFile now = WatchedFile::observe(candidate);
        // A second name of a file still present under its old one is no
        // rename, and a file already watched under the candidate name is not
        // this one.
        if (now.sameFile(old) && !watchedPaths().contains(now.watchedPath))
            return now.watchedPath;
    }
    return std::nullopt;
}

void FileWatcher::checkForUpdates()
{
    // m_checking stops a second pass from starting inside this one. The dialog test is skipped
    // when no function has been set.
    if (m_checking || (m_isModalOpen && m_isModalOpen()))
        return;
    m_checking = true;

    // Settle every entry first, then report: a receiver may open an alert
    // (and a nested event loop) or change the watch list.
    QList<std::pair<QString, QString>> reports;
    QList<WatchedFile> kept;
    for (const WatchedFile &old : std::as_const(m_files)) {
        const WatchedFile now = WatchedFile::observe(old.watchedPath);
        if (now.exists) {
            // Times are compared for difference, not for being newer, so restoring an older copy
            // also counts. A file that was missing before counts as changed on the tick it
            // appears.
            const bool changed =
                !old.exists || !now.sameFile(old) || now.modTimeNs != old.modTimeNs || now.size != old.size;
            if (changed)
                reports.append({old.watchedPath, old.watchedPath});
            kept.append(now);
            continue;
        }
        if (!old.exists) {
            kept.append(old); // still waiting for it to appear
            continue;
        }
        if (const std::optional<QString> renamed = findRenamed(old)) {
            reports.append({old.watchedPath, *renamed});
            kept.append(WatchedFile::observe(*renamed));
        } else {
            // Nothing is added to the kept list here, which is what ends the watch on a deleted
            // file.
            reports.append({old.watchedPath, QString()});
        }
    }
    // The list is replaced and the flag cleared before any signal, so a receiver can add or remove
    // files, and ticks inside a nested event loop can check again. The reports are local and are
    // not disturbed by either.
    m_files = kept;
    m_checking = false;

    for (const auto &[oldPath, newPath] : reports)
        Q_EMIT fileDidChangeAtURL(oldPath, newPath);
}

} // namespace zunds
