// The files pasted assets bring along.
#include "assets/clipboard/pastedfiles.h"

#include "assets/clipboard/assetpayload.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zunds {

// Prepares the folder for one source project and can be called again for the same project, since
// mkpath also succeeds when the folder exists.
QString pastedAssetFolder(const QString &supportFolder, const QString &projectID)
{
    // The identifier becomes part of a path, so it is tested before any path is built or folder
    // made.
    if (supportFolder.isEmpty() || !isProjectIdentifier(projectID))
        return QString();
    const QString root = QDir(supportFolder).filePath(QStringLiteral("pastedAssetStorage"));
    const QString folder = QDir(root).filePath(projectID);
    if (!QDir().mkpath(folder))
        return QString();
    // The execute bit is needed on a folder to reach the files in it.
    const auto owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    QFile::setPermissions(root, owner);
    QFile::setPermissions(folder, owner);
    // The folder must really be where it is named, not a link elsewhere.
    const QFileInfo info(folder);
    // isDir follows links and would accept a link to a folder, so isSymLink is asked as well.
    if (info.isSymLink() || !info.isDir())
        return QString();
    return folder;
}

QString writePastedAssetFile(const QString &folder, const QString &name, const QByteArray &bytes)
{
    const QString clean = cleanPastedFileName(name);
    if (folder.isEmpty() || clean.isEmpty())
        return QString();
    // Only the last extension is split off: "photo.tar.gz" gives "photo.tar" and "gz", so the next
    // name tried is "photo.tar-1.gz".
    const QFileInfo parts(clean);
    const QString base = parts.completeBaseName().isEmpty() ? clean : parts.completeBaseName();
    const QString ext = parts.completeBaseName().isEmpty() ? QString() : parts.suffix();
    const QDir dir(folder);
    // The first pass tries the plain name, the later ones "-1" to "-998". If no pass succeeds the
    // result is empty.
    for (int n = 0; n < 999; ++n) {
        const QString candidate =
            n == 0 ? clean : (ext.isEmpty() ? QStringLiteral("%1-%2").arg(base).arg(n)
                                            : QStringLiteral("%1-%2.%3").arg(base).arg(n).arg(ext));
        const QString path = dir.filePath(candidate);
        const QFileInfo there(path);
        // exists() follows links and is false for one whose target is gone, so isSymLink is needed
        // to treat that name as taken.
        if (there.exists() || there.isSymLink()) {
            // Comparing sizes first avoids reading files that can not match.
            if (!there.isSymLink() && there.isFile() && there.size() == bytes.size()) {
                QFile same(path);
                if (same.open(QIODevice::ReadOnly) && same.readAll() == bytes)
                    return path;
            }
            continue;
        }
        QFile file(path);
        // A new file only (O_EXCL): nothing is written through a name that
        // appeared meanwhile.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            continue;
        // QFile buffers, so a full disk may show only at the flush. The partial file is removed
        // and no further name is tried.
        if (file.write(bytes) != bytes.size() || !file.flush()) {
            file.close();
            file.remove();
            return QString();
        }
        return path;
    }
    return QString();
}

} // namespace zunds
