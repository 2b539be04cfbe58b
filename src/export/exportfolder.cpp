/*
 * Decides whether a folder may take an export, builds the new site in a hidden staging folder
 * beside the target and swaps it into place. An ExportStaging goes through create(), the writing
 * of the site, carryOver() if old files are to be kept, and then swapIn(); its destructor removes
 * a staging folder that was not swapped in. Replaced exports are deleted on one background thread,
 * and a locked set of their paths keeps removeStale() away from them.
 */
#include "export/exportfolder.h"

#include <algorithm>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>
#include <QSet>
#include <QStandardPaths>
#include <QThreadPool>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace zunds {

namespace {

const QString kStagingInfix = QStringLiteral(".zunds-staging-");

// Climbs from the path to the first ancestor that exists, resolves links there and puts the
// missing names back. With /a/link pointing to /data, /a/link/new/site becomes /data/new/site, so
// a link can not hide where the export would land.
QString canonicalOrClean(const QString &path)
{
    // The folder may not exist yet: resolve the nearest existing ancestor.
    QFileInfo info(path);
    QString existing = QDir::cleanPath(info.absoluteFilePath());
    QStringList rest;
    while (!QFileInfo::exists(existing) && existing != QLatin1String("/")) {
        rest.prepend(QFileInfo(existing).fileName());
        existing = QFileInfo(existing).path();
    }
    QString canonical = QFileInfo(existing).canonicalFilePath();
    if (canonical.isEmpty())
        canonical = existing;
    for (const QString &part : rest)
        canonical += (canonical.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + part;
    return QDir::cleanPath(canonical);
}

bool isSameOrInside(const QString &inner, const QString &outer)
{
    if (inner.isEmpty() || outer.isEmpty())
        return false;
    // The added slash keeps /work/site2 from counting as inside /work/site. The root needs its own
    // test, as "//" starts no clean path.
    return inner == outer || outer == QLatin1String("/") || inner.startsWith(outer + QLatin1Char('/'));
}

// Swaps two existing paths in one step; both must be on the same file system. Returns 0, or -1
// with errno set, which swapIn() puts into its message.
int exchange(const QString &a, const QString &b)
{
#ifdef SYS_renameat2
    const QByteArray fa = QFile::encodeName(a), fb = QFile::encodeName(b);
    return int(syscall(SYS_renameat2, AT_FDCWD, fa.constData(), AT_FDCWD, fb.constData(), 2 /* RENAME_EXCHANGE */));
#else
    errno = ENOSYS;
    return -1;
#endif
}

// The replaced exports being removed in the background, and the one worker
// that removes them (its pool waits for it when the program ends).
struct ExportRemovals
{
    QMutex mutex;
    QSet<QString> pending;
    // Declared last so that it is destroyed first: its destructor waits for the worker, which
    // still uses the mutex and the set.
    QThreadPool pool;
    ExportRemovals() { pool.setMaxThreadCount(1); }
};

ExportRemovals &exportRemovals()
{
    static ExportRemovals removals;
    return removals;
}

bool isBeingRemoved(const QString &path)
{
    ExportRemovals &r = exportRemovals();
    QMutexLocker lock(&r.mutex);
    return r.pending.contains(path);
}

// Makes the written folder durable. On ext4 (ordered data, its default) one
// commit of the journal writes the data whose write-back was started along
// with all the folder's entries, without flushing what other programs have
// pending on the disk; elsewhere the whole file system is synced.
void flushWrittenFolder(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    // Touching the folder itself puts it in the journal's newest transaction,
    // so the commit below covers every file written before it.
    ::chmod(name.constData(), 0755);
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return;
    struct statfs fs {};
    constexpr long kExt4Magic = 0xEF53;
    if (::fstatfs(fd, &fs) == 0 && fs.f_type == kExt4Magic)
        ::fsync(fd);
    else
        ::syncfs(fd);
    ::close(fd);
}

} // namespace

void startWriteback(int fd)
{
    // A length of 0 means up to the end of the file. This starts the data only, not the file's
    // metadata, so swapIn() still has to flush.
    if (fd >= 0)
        ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
}

void startWriteback(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        startWriteback(fd);
        ::close(fd);
    }
}

std::optional<QString> exportFolderProblem(const QString &folder, const QString &projectFilePath,
                                           const QString &homeFolder, const QString &supportFolder)
{
    if (folder.trimmed().isEmpty())
        return QStringLiteral("Choose a folder to export into.");
    const QString target = canonicalOrClean(folder);
    if (target == QLatin1String("/"))
        return QStringLiteral("Zunds can not export into the root folder. Please select an alternative export location.");
    if (!projectFilePath.isEmpty()) {
        const QString projectFolder = canonicalOrClean(QFileInfo(projectFilePath).absolutePath());
        // Asks whether the project lies inside the target, not the reverse: for a project in
        // /work/site, both /work and /work/site are refused, while /work/site/out passes this
        // test.
        if (isSameOrInside(projectFolder, target))
            return QStringLiteral("Zunds can not carry out this command as it would cause the current project file to "
                                  "be deleted. Please select an alternative export location.");
    }
    for (const QString &protectedFolder : {homeFolder, supportFolder}) {
        if (protectedFolder.isEmpty())
            continue;
        if (isSameOrInside(canonicalOrClean(protectedFolder), target))
            return QStringLiteral("The folder %1 holds your own files. Please select an empty folder or one that an "
                                  "earlier export wrote.")
                .arg(QDir::toNativeSeparators(folder));
    }
    return std::nullopt;
}

bool isExportFolder(const QString &folder)
{
    return QFileInfo(folder + QLatin1Char('/') + QLatin1String(kExportMarkerName)).isFile();
}

bool removeTree(const QString &path)
{
    const QFileInfo info(path);
    // The link test comes first because isDir() follows links: a link to a folder is removed as an
    // entry and the folder behind it stays. A path where nothing exists counts as removed.
    if (info.isSymLink() || !info.isDir())
        return QFile::remove(path) || !info.exists();
    // QDir::removeRecursively removes links as entries and never descends
    // into a linked folder.
    return QDir(path).removeRecursively();
}

// A clean absolute path has no trailing slash, so create() finds the right name and parent:
// /srv/site/ becomes /srv/site, with the name "site".
ExportStaging::ExportStaging(const QString &target)
    : m_target(QDir::cleanPath(QFileInfo(target).absoluteFilePath()))
{
}

ExportStaging::~ExportStaging()
{
    // After a swap m_path names either nothing or the previous export, which the background worker
    // removes.
    if (!m_swapped && !m_path.isEmpty())
        removeTree(m_path);
}

bool ExportStaging::create(QString *error)
{
    const QFileInfo info(m_target);
    const QString parent = info.path();
    if (!QFileInfo(parent).isDir()) {
        *error = QStringLiteral("The folder %1 does not exist.").arg(parent);
        return false;
    }
    // mkdir both tests and claims a name, so two runs can not take the same one. A taken name
    // leads to another random number, such as .site.zunds-staging-48213; other errors end the
    // attempts at once.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString candidate = parent + QStringLiteral("/.") + info.fileName() + kStagingInfix
                                + QString::number(QRandomGenerator::global()->generate() % 1000000000u);
        if (::mkdir(QFile::encodeName(candidate).constData(), 0700) == 0) {
            // Set before the marker is written, so the destructor also removes the folder when the
            // marker fails.
            m_path = candidate;
            QFile marker(m_path + QLatin1Char('/') + QLatin1String(kExportMarkerName));
            if (!marker.open(QIODevice::WriteOnly)) {
                *error = marker.errorString();
                return false;
            }
            marker.write("Written by a Zunds export. Exporting again may replace this folder.\n");
            // QFile buffers what it writes, so the kernel must be given the text before its
            // write-back can be started.
            marker.flush();
            startWriteback(marker.handle());
            return true;
        }
        if (errno != EEXIST) {
            *error = QStringLiteral("Zunds can not write into %1: %2").arg(parent, QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
    }
    *error = QStringLiteral("Zunds could not make a working folder in %1.").arg(parent);
    return false;
}

void ExportStaging::carryOver(const QSet<QString> &written, const QStringList &renewed)
{
    if (!QFileInfo(m_target).isDir())
        return;
    QDirIterator it(m_target, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    const QDir root(m_target);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const QString relative = root.relativeFilePath(info.filePath());
        if (written.contains(relative) || relative == QLatin1String(kExportMarkerName))
            continue;
        // "js/" matches the folder js and js/a.js but not jsx/a.js; "style.css" matches that one
        // path and not css/style.css.
        if (std::any_of(renewed.begin(), renewed.end(), [&](const QString &entry) {
                return entry.endsWith(QLatin1Char('/')) ? relative == entry.chopped(1) || relative.startsWith(entry)
                                                        : relative == entry;
            }))
            continue;
        const QString to = m_path + QLatin1Char('/') + relative;
        // exists() follows links and is false for a dangling one, so the link itself is tested
        // too.
        if (QFileInfo::exists(to) || QFileInfo(to).isSymLink())
            continue;
        // Tested before isDir(), which is also true for a link to a folder.
        if (info.isSymLink()) {
            QDir().mkpath(QFileInfo(to).path());
            QFile::link(info.symLinkTarget(), to);
        } else if (info.isDir()) {
            QDir().mkpath(to);
        } else {
            QDir().mkpath(QFileInfo(to).path());
            if (QFile::copy(info.filePath(), to))
                startWriteback(to);
        }
    }
}

bool ExportStaging::swapIn(QString *error)
{
    // The flush comes before the swap, so that after a crash the target's name does not lead to
    // half-written files.
    flushWrittenFolder(m_path);
    const QFileInfo target(m_target);
    if (!target.exists() && !target.isSymLink()) {
        if (::rename(QFile::encodeName(m_path).constData(), QFile::encodeName(m_target).constData()) != 0) {
            *error = QStringLiteral("The export could not be moved into place: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
        m_swapped = true;
        return true;
    }
    // An exchange would move the link itself and not the folder behind it, so a linked target is
    // refused.
    if (target.isSymLink() || !target.isDir()) {
        *error = QStringLiteral("%1 is not a folder.").arg(m_target);
        return false;
    }
    if (exchange(m_path, m_target) != 0) {
        *error = QStringLiteral("The export could not be moved into place: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    m_swapped = true;
    // The staging path now holds the previous export: the new one is in
    // place, so it goes in the background.
    ExportRemovals &removals = exportRemovals();
    {
        // Entered before the job starts: otherwise the worker could finish first and the path
        // would stay in the set for good.
        QMutexLocker lock(&removals.mutex);
        removals.pending.insert(m_path);
    }
    const QString old = m_path;
    // The job keeps its own copy of the path, as this object may be gone when it runs. The slow
    // deletion happens without the lock, so isBeingRemoved() is not held up by it.
    removals.pool.start([old] {
        removeTree(old);
        ExportRemovals &r = exportRemovals();
        QMutexLocker lock(&r.mutex);
        r.pending.remove(old);
    });
    return true;
}

void ExportStaging::waitForRemovals()
{
    exportRemovals().pool.waitForDone();
}

// A folder goes only if its name has this target's staging prefix, it carries the marker and the
// worker is not already deleting it. Replaced exports have such names too, since the exchange
// leaves them at the staging path.
void ExportStaging::removeStale(const QString &target)
{
    const QFileInfo info(QDir::cleanPath(QFileInfo(target).absoluteFilePath()));
    const QDir parent(info.path());
    const QString prefix = QLatin1Char('.') + info.fileName() + kStagingInfix;
    for (const QFileInfo &entry : parent.entryInfoList({prefix + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden | QDir::NoSymLinks)) {
        if (isExportFolder(entry.filePath()) && !isBeingRemoved(entry.filePath()))
            removeTree(entry.filePath());
    }
}

std::unique_ptr<QTemporaryDir> makePrivateRunFolder(const QString &prefix, QString *error, const QString &base)
{
    const QString top = base.isEmpty() ? QDir::tempPath() : base;
    const QString mine = top + QStringLiteral("/zunds-") + QString::number(::getuid());
    const QByteArray path = QFile::encodeName(mine);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        *error = QStringLiteral("Zunds can not make its private folder %1: %2").arg(mine, QString::fromLocal8Bit(std::strerror(errno)));
        return nullptr;
    }
    // Someone else's folder, or a link planted in its place, is never used.
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) {
        *error = QStringLiteral("The folder %1 does not belong to you; Zunds will not write into it.").arg(mine);
        return nullptr;
    }
    // The mask picks the group and other bits: 0755 leaves 0055 and is tightened to 0700, while
    // 0700 leaves 0 and needs no change.
    if ((st.st_mode & 0077) != 0 && ::chmod(path.constData(), 0700) != 0) {
        *error = QStringLiteral("Zunds can not make %1 private.").arg(mine);
        return nullptr;
    }
    // QTemporaryDir puts random characters in place of the XXXXXX and deletes the folder with its
    // contents when the returned object is destroyed.
    auto dir = std::make_unique<QTemporaryDir>(mine + QLatin1Char('/') + prefix + QStringLiteral("-XXXXXX"));
    if (!dir->isValid()) {
        *error = QStringLiteral("Zunds can not make a folder in %1: %2").arg(mine, dir->errorString());
        return nullptr;
    }
    return dir;
}

} // namespace zunds
