/*
 * Puts folders into an install root and removes them from it, keeping both to direct entries of
 * that root. Names must be a single path part, and a removal also checks the resolved location
 * before it deletes. A move tries a plain rename first and falls back to a copy staged inside the
 * root, so an unfinished tree does not appear under its final name.
 */
#include "components/packages/extensionfiles.h"

#include "model/freenames.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace zunds {

namespace {

// Backslashes are refused on every platform, as they separate folders on Windows.
bool isPlainEntryName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

bool copyInstallTree(const QString &source, const QString &target, QString *error)
{
    if (!QDir().mkpath(target)) {
        *error = QStringLiteral("%1 can't be made").arg(target);
        return false;
    }
    // Links are left out here and tested again below, so the copy holds only real folders and
    // files. On failure the part already copied stays in target, and the caller has to discard it.
    QDirIterator it(source, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    const QDir from(source);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        const QString to = target + QLatin1Char('/') + from.relativeFilePath(path);
        if (info.isSymLink())
            continue;
        if (info.isDir()) {
            if (!QDir().mkpath(to)) {
                *error = QStringLiteral("%1 can't be made").arg(to);
                return false;
            }
        } else if (info.isFile()) {
            QDir().mkpath(QFileInfo(to).absolutePath());
            if (!QFile::copy(path, to)) {
                *error = QStringLiteral("%1 can't be copied").arg(from.relativeFilePath(path));
                return false;
            }
        }
    }
    return true;
}

} // namespace

// Both paths must exist as far as the parent folder, since canonicalFilePath gives an empty string
// otherwise and the answer is then false.
bool isStrictlyInside(const QString &root, const QString &path)
{
    const QString cleanRoot = QDir::cleanPath(QFileInfo(root).absoluteFilePath());
    const QFileInfo info(path);
    // The parent is resolved, the last part is not (a link is judged as itself).
    const QString parent = QFileInfo(info.absolutePath()).canonicalFilePath();
    const QString canonicalRoot = QFileInfo(cleanRoot).canonicalFilePath();
    if (parent.isEmpty() || canonicalRoot.isEmpty() || !isPlainEntryName(info.fileName()))
        return false;
    const QString full = parent + QLatin1Char('/') + info.fileName();
    // The added slash keeps siblings with a similar name out: for the root /s/fesks, /s/fesks/a
    // passes but /s/fesks-old/a does not.
    return full.startsWith(canonicalRoot + QLatin1Char('/')) && full != canonicalRoot;
}

bool removeInsideRoot(const QString &root, const QString &name)
{
    if (!isPlainEntryName(name))
        return false;
    const QString path = root + QLatin1Char('/') + name;
    const QFileInfo info(path);
    // exists() follows links and is false for a dangling one, so isSymLink() is asked too. A name
    // that isn't there counts as removed.
    if (!info.exists() && !info.isSymLink())
        return true;
    if (!isStrictlyInside(root, path))
        return false;
    // A link is deleted itself; the folder it points to stays untouched.
    if (info.isSymLink() || !info.isDir())
        return QFile::remove(path);
    return QDir(path).removeRecursively();
}

QString moveIntoRoot(const QString &source, const QString &root, const QString &name, QString *error)
{
    if (!isPlainEntryName(name)) {
        *error = QStringLiteral("the name %1 is not a plain folder name").arg(name);
        return {};
    }
    if (!QDir().mkpath(root)) {
        *error = QStringLiteral("%1 can't be made").arg(root);
        return {};
    }
    // A folder on the same file system moves in whole.
    {
        const QString target = getNextAvailableDirName(root + QLatin1Char('/') + name);
        // A link as source is not renamed, because that would move the link instead of the
        // folder's content.
        if (!QFileInfo::exists(target) && !QFileInfo(source).isSymLink() && QDir().rename(source, target))
            return target;
    }
    // Staged within the root, so the last rename stays on one file system. The destructor clears a
    // partial copy when a step fails. On this path the source is copied and remains where it was.
    QTemporaryDir staging(root + QStringLiteral("/.installing-XXXXXX"));
    if (!staging.isValid()) {
        *error = staging.errorString();
        return {};
    }
    const QString staged = staging.filePath(QStringLiteral("item"));
    if (!copyInstallTree(source, staged, error))
        return {};
    // Asked again, as the name found before the copy may have been taken meanwhile.
    const QString target = getNextAvailableDirName(root + QLatin1Char('/') + name);
    if (QFileInfo::exists(target) || !QDir().rename(staged, target)) {
        *error = QStringLiteral("%1 can't be put into place").arg(QFileInfo(target).fileName());
        return {};
    }
    // Callers must use this path, since its last part can differ from name.
    return target;
}

} // namespace zunds
