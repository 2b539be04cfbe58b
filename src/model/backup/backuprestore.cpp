/*
 * Restores a backup to a place the user picked and opens backup folders in the file manager.
 * restoreBackup handles alerts and the follow-up question, and leaves path decisions and copying
 * to restoreBackupFile, which shows nothing itself. The folder opener is passed in, with the
 * desktop's own as the default. Measuring the vault is the one asynchronous step: it runs on a
 * worker and reports back through a watcher.
 */
#include "model/backup/backuprestore.h"

#include "model/backup/backupsettings.h"
#include "model/identifiers.h"
#include "platform/prompter.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

namespace zunds {

namespace {

QString normalised(const QString &path)
{
    const QFileInfo info(path);
    // The canonical path is empty for a file that does not exist, as a new destination usually
    // does not, so the cleaned absolute path stands in for it.
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

} // namespace

QString restoreFailedMessage()
{
    return QStringLiteral("Sorry, Zunds was unable to restore this backup.");
}

RestoreResult restoreBackupFile(const QString &backupPath, const QString &chosenPath,
                                const QString &openDocumentPath, const std::function<QString()> &uuid)
{
    RestoreResult result;
    if (chosenPath.isEmpty() || !QFileInfo(backupPath).isFile())
        return result;
    QString destination = chosenPath;
    if (!openDocumentPath.isEmpty() && normalised(chosenPath) == normalised(openDocumentPath)) {
        const QFileInfo chosen(chosenPath);
        // Only the last extension is dropped: "/p/site.v2.zund" gives the stem "/p/site.v2" and a
        // copy named "/p/site.v2 backup-<UUID>.zund".
        const QString stem = chosen.dir().filePath(chosen.completeBaseName());
        destination = QStringLiteral("%1 backup-%2.zund").arg(stem, uuid ? uuid() : generateUUIDString());
    }
    // Restoring a backup onto itself counts as a failure and leaves the file alone. The test uses
    // the final destination, after any renaming above.
    if (normalised(destination) == normalised(backupPath))
        return result;
    result.ok = copyFileReplacing(backupPath, destination) && QFileInfo::exists(destination);
    if (result.ok)
        result.destination = destination;
    return result;
}

RestoreResult restoreBackup(const QString &backupPath, const QString &chosenPath,
                            const QString &openDocumentPath, Prompter &prompter,
                            const std::function<void(const QString &)> &openProject)
{
    // The missing backup is checked before the cancelled panel, so its alert appears even when no
    // path was chosen.
    if (!QFileInfo(backupPath).isFile()) {
        prompter.basicAlert(QStringLiteral("Zunds"), restoreFailedMessage());
        return {};
    }
    if (chosenPath.isEmpty())
        return {};
    const RestoreResult result = restoreBackupFile(backupPath, chosenPath, openDocumentPath);
    if (!result.ok) {
        prompter.basicAlert(QStringLiteral("Zunds"), restoreFailedMessage());
        return result;
    }
    // The answer only decides whether the project is opened; the restore is already complete and
    // its result is returned either way.
    if (prompter.question(QStringLiteral("Would you like to open the restored Zunds project?"),
                          QStringLiteral("Open Restored Project"), QStringLiteral("Continue"),
                          QStringLiteral("Cancel")) &&
        openProject)
        openProject(result.destination);
    return result;
}

FolderOpener defaultFolderOpener()
{
    return [](const QString &folder) { return QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); };
}

void openAutoBackVault(const QString &vaultFolder, Prompter &prompter, const FolderOpener &open)
{
    if (!QFileInfo(vaultFolder).isDir()) {
        prompter.basicAlert(
            QStringLiteral("Zunds"),
            QStringLiteral("The Backup directory assigned in the main application preferences does "
                           "not exist."));
        return;
    }
    (open ? open : defaultFolderOpener())(vaultFolder);
}

void showProjectInFinder(const QString &path, const FolderOpener &open)
{
    // A backup that has disappeared since the menu was built is ignored without an alert.
    if (QFileInfo(path).isFile())
        (open ? open : defaultFolderOpener())(QFileInfo(path).absolutePath());
}

void getVaultSize(const QString &folder, QObject *context, std::function<void(const QString &)> done)
{
    // The watcher lives with `context`: when that goes, the answer is dropped.
    auto *watcher = new QFutureWatcher<QString>(context);
    // The connection is made before setFuture so that a quick result cannot finish unnoticed.
    // `done` must hold a function, since it is called without a test.
    QObject::connect(watcher, &QFutureWatcher<QString>::finished, context, [watcher, done = std::move(done)] {
        done(watcher->result());
        watcher->deleteLater();
    });
    // The folder is captured by value because the caller's string may be gone when the worker
    // runs.
    watcher->setFuture(QtConcurrent::run([folder] { return vaultSizeText(getDirectorySize(folder)); }));
}

} // namespace zunds
