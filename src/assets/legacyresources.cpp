/*
 * Fetches a zip of old image resources and puts its folder in place under the support folder.
 * downloadLegacyResource waits for the bytes, hands them to unpackLegacyArchive on a worker thread
 * and posts the outcome back to the context's thread. Unpacking runs the system unzip three times:
 * two listings, which legacyArchiveEntriesSafe must accept, and only then the extraction. The
 * result is moved to its final folder as the last step.
 */
#include "assets/legacyresources.h"

#include "assets/assetdownload.h"
#include "platform/preferences.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>

namespace zunds {

namespace {

std::optional<QString> runUnzip(const QStringList &arguments, QString *error)
{
    // The system's own unpacker, by its full path: no other "unzip" on PATH runs.
    QProcess process;
    // The waits below block the calling thread for up to 10 seconds to start and 120 seconds to
    // finish, so this belongs on a worker thread.
    process.start(QStringLiteral("/usr/bin/unzip"), arguments);
    if (!process.waitForStarted(10000) || !process.waitForFinished(120000)) {
        if (error)
            *error = QStringLiteral("unzip could not be run.");
        process.kill();
        return std::nullopt;
    }
    // Exit code 1 from unzip means it finished with warnings, so it is accepted; 2 and above count
    // as failure.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() > 1) {
        if (error)
            *error = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        return std::nullopt;
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

QString legacyResourceFolder(const QString &supportFolder)
{
    return QDir(supportFolder).filePath(QStringLiteral("legacy/legacy-resources"));
}

QString legacyResourcesAddress()
{
    return Preferences().stringValue(QStringLiteral("legacyResourcesURL")).trimmed();
}

QString legacyResourcesNotSetUpMessage()
{
    return QCoreApplication::translate("assets",
                                       "The download of legacy image resources is not set up on this system.");
}

bool legacyArchiveEntriesSafe(const QStringList &names, const QStringList &longListing)
{
    // Only whole path parts are compared: "legacy-resources/../x" is refused for its middle part,
    // while "a..b.png" passes.
    for (const QString &name : names) {
        if (name.isEmpty())
            continue;
        if (name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
            return false;
        for (const QString &part : name.split(QLatin1Char('/')))
            if (part == QLatin1String(".."))
                return false;
    }
    // The long listing starts each entry with its Unix permissions; "l" is a link.
    for (const QString &line : longListing)
        if (line.startsWith(QLatin1Char('l')))
            return false;
    return true;
}

bool unpackLegacyArchive(const QByteArray &zip, const QString &supportFolder, QString *error)
{
    const QString target = legacyResourceFolder(supportFolder);
    // An existing folder counts as success and the bytes are not looked at, so calling this again
    // does no work.
    if (QFileInfo::exists(target))
        return true;
    QDir().mkpath(supportFolder);
    // The work folder and all it holds are deleted when this object goes out of scope, on the
    // failure returns too. It lies inside the support folder, so the final rename normally stays
    // on one file system.
    QTemporaryDir work(QDir(supportFolder).filePath(QStringLiteral("legacy-download-XXXXXX")));
    if (!work.isValid()) {
        if (error)
            *error = QStringLiteral("No private folder for the download.");
        return false;
    }
    const QString archive = work.filePath(QStringLiteral("legacy-resources.zip"));
    QFile file(archive);
    if (!file.open(QIODevice::WriteOnly) || file.write(zip) != zip.size()) {
        if (error)
            *error = QStringLiteral("The download could not be stored.");
        return false;
    }
    // Closing flushes the buffered bytes to disk; unzip opens the file by its path and would
    // otherwise find it incomplete.
    file.close();
    const auto names = runUnzip({QStringLiteral("-Z1"), archive}, error);
    const auto listing = runUnzip({QStringLiteral("-Z"), archive}, error);
    if (!names || !listing)
        return false;
    if (!legacyArchiveEntriesSafe(names->split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                                  listing->split(QLatin1Char('\n'), Qt::SkipEmptyParts))) {
        if (error)
            *error = QStringLiteral("The archive holds entries outside its folder.");
        return false;
    }
    const QString out = work.filePath(QStringLiteral("out"));
    QDir().mkpath(out);
    // With -o unzip overwrites without asking; a question would leave it waiting for an answer
    // until the timeout.
    if (!runUnzip({QStringLiteral("-qq"), QStringLiteral("-o"), archive, QStringLiteral("-d"), out}, error))
        return false;
    QDir(QDir(out).filePath(QStringLiteral("__MACOSX"))).removeRecursively();
    const QString unpacked = QDir(out).filePath(QStringLiteral("legacy-resources"));
    if (!QFileInfo(unpacked).isDir()) {
        if (error)
            *error = QStringLiteral("The archive holds no legacy-resources folder.");
        return false;
    }
    // A rename does not create parent folders, so "legacy" has to exist first.
    QDir().mkpath(QFileInfo(target).path());
    // Nothing appears at the target before this point, so a failed attempt leaves it absent and a
    // later call can try again.
    if (!QDir().rename(unpacked, target)) {
        if (error)
            *error = QStringLiteral("The legacy resources could not be moved into place.");
        return false;
    }
    return true;
}

void downloadLegacyResource(const QString &address, const QString &supportFolder, QObject *context,
                            std::function<void(bool ok, QString error)> done)
{
    const QUrl url(address);
    qInfo().noquote() << QStringLiteral("Begin downloading update from host: %1.").arg(url.host());
    DownloadLimits limits;
    limits.httpsOnly = true;
    limits.timeoutMs = 120000;
    QPointer<QObject> guard(context);
    downloadAssetData(url, limits, context, [guard, supportFolder, done, url](DownloadResult result) {
        if (!result.data || !url.fileName().endsWith(QLatin1String(".zip"))) {
            done(false, result.error);
            return;
        }
        // The worker keeps its own share of the bytes, since the result ends with this callback.
        const QByteArray bytes = *result.data;
        (void)QtConcurrent::run([guard, bytes, supportFolder, done] {
            QString error;
            const bool ok = unpackLegacyArchive(bytes, supportFolder, &error);
            // The worker thread does not call done itself; the queued call runs it in the
            // context's event loop. When the context is already gone, done is not called.
            if (guard)
                QMetaObject::invokeMethod(guard.data(), [done, ok, error] { done(ok, error); }, Qt::QueuedConnection);
        });
    });
}

} // namespace zunds
