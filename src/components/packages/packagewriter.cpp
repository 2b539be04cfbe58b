/*
 * Builds zip-based packages from files and folders, and the links that install them. Content is
 * gathered in a temporary folder and zipped there, and the finished archive is then copied into
 * place, so a failure while zipping leaves the target untouched. createZundsExtension stages its
 * item and passes it to compileExtension, which picks a free name, while writeExtensionPack
 * replaces an older bundle.
 */
#include "components/packages/packagewriter.h"

#include "model/freenames.h"
#include "model/jsonlinks.h"
#include "sections/sectionpackage.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace zunds {

namespace {

// Free functions have no tr() of their own, so the translation context is given by hand.
QString writerText(const char *text)
{
    return QCoreApplication::translate("PackageWriter", text);
}

// Copies a file or a whole tree, hidden entries included. A link given as the source is refused,
// while links inside a tree are skipped. The first failure stops the copy and leaves a partial
// target, which the caller's temporary folder disposes of.
bool copyPackedItem(const QString &source, const QString &target)
{
    const QFileInfo info(source);
    if (info.isSymLink())
        return false;
    if (info.isFile())
        return QFile::copy(source, target);
    if (!QDir().mkpath(target))
        return false;
    QDirIterator it(source, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    const QDir from(source);
    while (it.hasNext()) {
        const QString path = it.next();
        // With source "/a/Hero", the entry "/a/Hero/img/x.png" becomes "img/x.png" under the
        // target. Folders are entries of their own, so empty ones are kept too.
        const QString to = target + QLatin1Char('/') + from.relativeFilePath(path);
        if (it.fileInfo().isDir() ? !QDir().mkpath(to) : (it.fileInfo().isFile() && !QFile::copy(path, to)))
            return false;
    }
    return true;
}

} // namespace

// The parent of the target must already exist and `error` must not be null, as it is written
// without a test.
QString compileExtension(const QString &extension, const QString &folder, const QString &targetPath,
                         QString *error)
{
    if (!QFileInfo(folder).isDir()) {
        *error = QStringLiteral("The folder %1 is missing.").arg(folder);
        return {};
    }
    const QFileInfo target(targetPath);
    const QString parent = target.absolutePath();
    if (!QFileInfo(parent).isDir()) {
        *error = QStringLiteral("The folder %1 does not exist.").arg(parent);
        return {};
    }
    QTemporaryDir work;
    if (!work.isValid()) {
        *error = QStringLiteral("No temporary folder could be made: %1").arg(work.errorString());
        return {};
    }
    const QString zipPath = work.filePath(QStringLiteral("package.zip"));
    if (!zipFolderContents(folder, zipPath, error))
        return {};
    // The extension is appended to the full file name, so a name with dots stays whole: "Hero 1.2"
    // becomes "Hero 1.2.zex".
    const QString wanted = parent + QLatin1Char('/') + target.fileName() + QLatin1Char('.') + extension;
    const QString destination = getNextAvailableFileName(wanted);
    // This test protects an existing file: QFile::copy refuses a taken name, and the failure
    // branch below would then remove the file that holds it.
    if (QFileInfo::exists(destination)) {
        *error = QStringLiteral("There is no free name for %1.").arg(wanted);
        return {};
    }
    if (!QFile::copy(zipPath, destination)) {
        QFile::remove(destination);
        *error = QStringLiteral("The package can't be written to %1.").arg(destination);
        return {};
    }
    return destination;
}

ExtensionCompileResult createZundsExtension(const QString &item)
{
    ExtensionCompileResult result;
    const QFileInfo info(item);
    // A folder keeps its full name, while a file loses its last suffix: "hero.min.js" is packed as
    // "hero.min.zex".
    const QString name = info.isDir() ? info.fileName() : info.completeBaseName();
    // Build files are asked of folders alone; a single file is packed as it is.
    if (info.isDir() && !QFileInfo(item + QStringLiteral("/core.js")).isFile()
        && !QFileInfo(item + QStringLiteral("/collection.json")).isFile()) {
        result.missingBuildFiles = true;
        result.message = writerText("%1 could not be successfully compiled into a Zunds extension as it is missing required "
                            "extension build files.")
                             .arg(name);
        return result;
    }
    // The item goes into the package under its own name.
    QTemporaryDir staging;
    const QString content = staging.filePath(QStringLiteral("content"));
    QString error;
    if (!staging.isValid() || !QDir().mkpath(content) || !copyPackedItem(item, content + QLatin1Char('/') + info.fileName()))
        error = QStringLiteral("The item can't be copied.");
    else
        result.packagePath = compileExtension(QStringLiteral("zex"), content, info.absolutePath() + QLatin1Char('/') + name,
                                              &error);
    // An empty path stands for failure of either step, and `error` then holds the reason.
    if (result.packagePath.isEmpty()) {
        result.message = writerText("%1 could not be compiled into a Zunds extension. %2").arg(name, error);
        return result;
    }
    result.ok = true;
    result.message = writerText("%1 has been successfully compiled into a Zunds extension.").arg(name);
    return result;
}

QString writeExtensionPack(const QStringList &files, const QString &target, QString *error)
{
    QTemporaryDir staging;
    const QString content = staging.filePath(QStringLiteral("content"));
    if (!staging.isValid() || !QDir().mkpath(content)) {
        *error = QStringLiteral("Failed to create temp directory: %1").arg(staging.errorString());
        return {};
    }
    // QFile::copy does not overwrite, so two files with the same name from different folders make
    // the whole pack fail instead of one silently replacing the other.
    for (const QString &file : files) {
        const QFileInfo info(file);
        if (!info.isFile() || info.isSymLink() || !QFile::copy(file, content + QLatin1Char('/') + info.fileName())) {
            *error = QStringLiteral("Error copying file: %1").arg(info.fileName());
            return {};
        }
    }
    QFileInfo out(target);
    // The suffix of the target is swapped, not extended: "Icons.zip" gives "Icons.zexpac".
    const QString bundle = out.absolutePath() + QLatin1Char('/') + out.completeBaseName() + QStringLiteral(".zexpac");
    // Placed beside the content folder, not in it, so the archive can't end up packing itself.
    const QString zip = staging.filePath(QStringLiteral("bundle.zip"));
    if (!zipFolderContents(content, zip, error))
        return {};
    // The old bundle goes only once the new archive is ready, so a failed zip leaves it in place.
    // It has to go because QFile::copy won't write over it.
    if (QFileInfo::exists(bundle) && !QFile::remove(bundle)) {
        *error = QStringLiteral("%1 can't be replaced").arg(bundle);
        return {};
    }
    if (!QFile::copy(zip, bundle)) {
        *error = QStringLiteral("%1 can't be written").arg(bundle);
        return {};
    }
    return bundle;
}

std::optional<QString> magicInstallLink(const QString &address, const QString &host)
{
    // The ending is tested on the whole address, case-sensitively, so one ending in ".zex?v=1"
    // yields no link.
    if (address.isEmpty() || host.isEmpty()
        || !(address.endsWith(QLatin1String(".zex")) || address.endsWith(QLatin1String(".zexpac"))))
        return std::nullopt;
    const QString encoded = encodedURLStringForDeepLinkParameter(address);
    if (encoded.isEmpty())
        return std::nullopt;
    return QStringLiteral("https://%1/magic/?r=install&url=%2").arg(host, encoded);
}

} // namespace zunds
