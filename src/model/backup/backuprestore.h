#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace zunds {

class Prompter;

// Where a restored backup went, or why it did not.
struct RestoreResult
{
    bool ok = false;
    QString destination;
};

// Copies the backup at `backupPath` to `chosenPath`. When the chosen path is
// the open project's own file, the copy goes beside it as
// "<chosen without extension> backup-<UUID>.zund" instead, so the open
// project is never overwritten. A file already at the destination is
// replaced only once the copy is complete: a failed restore loses nothing.
RestoreResult restoreBackupFile(const QString &backupPath, const QString &chosenPath,
                                const QString &openDocumentPath, const std::function<QString()> &uuid = {});

// The menu's restore command after the user picked `chosenPath` (empty: the
// panel was cancelled). Shows the error alert when the backup is missing or
// the copy fails; after a restore asks whether to open it and calls
// `openProject` with its path on "Continue".
RestoreResult restoreBackup(const QString &backupPath, const QString &chosenPath,
                            const QString &openDocumentPath, Prompter &prompter,
                            const std::function<void(const QString &)> &openProject);

// The texts of the restore command.
QString restoreFailedMessage();

// Opens a folder in the file manager; true when it could.
using FolderOpener = std::function<bool(const QString &folder)>;
FolderOpener defaultFolderOpener();

// The vault folder in the file manager, or the error alert when it does not exist.
void openAutoBackVault(const QString &vaultFolder, Prompter &prompter, const FolderOpener &open = {});
// The folder of the backup at `path`, when that file exists.
void showProjectInFinder(const QString &path, const FolderOpener &open = {});

// Measures `folder` on a worker thread and hands the size text to `done` on
// the thread of `context` (the main thread), unless `context` is gone by then.
void getVaultSize(const QString &folder, QObject *context, std::function<void(const QString &)> done);

} // namespace zunds
