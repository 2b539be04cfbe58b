/*
 * Backs up one project in two ways: startAutoBackup() copies the saved file on a worker thread,
 * and the timer makes runBackupSave() ask the source to write its current state. The timer's write
 * goes to a part file, which finishBackupSave() renames to its final name before pruning the
 * folder. Each way takes one copy of the settings and carries it to the end, so a change midway
 * does not affect a backup in progress. m_saveRunning spans the timer's write up to its callback;
 * the worker copy does not use it.
 */
#include "model/backup/backupvault.h"

#include "model/backup/backupsource.h"
#include "platform/preferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QPointer>
#include <QSaveFile>
#include <QtConcurrent/QtConcurrentRun>

#include <cstdio>

namespace zunds {

namespace {

// A backup is written under a hidden working name first, so a half-written
// file never shows in the backup list or counts for pruning.
QString partPathFor(const QString &finalPath)
{
    // The part file sits in the folder of the final file, so the later rename stays on one file
    // system. For example, "/vault/Site/a.zip" gives "/vault/Site/.a.zip.part".
    const QFileInfo info(finalPath);
    return info.dir().filePath(QLatin1Char('.') + info.fileName() + QStringLiteral(".part"));
}

// rename() replaces an existing backup of the same second in one step.
bool replaceWith(const QString &partPath, const QString &finalPath)
{
    return std::rename(QFile::encodeName(partPath).constData(), QFile::encodeName(finalPath).constData()) ==
           0;
}

} // namespace

BackupVault::BackupVault(BackupSource *source, QObject *parent)
    : QObject(parent), m_source(source), m_settings([] { return BackupSettings::current(); }),
      m_clock([] { return QDateTime::currentDateTime(); })
{
    m_timer.setSingleShot(false);
    connect(&m_timer, &QTimer::timeout, this, &BackupVault::runBackupSave);
}

BackupVault::~BackupVault() = default;

// The provider must be callable: settings() invokes it unchecked, and an empty std::function
// throws std::bad_function_call. The same holds for the clock.
void BackupVault::setSettingsProvider(std::function<BackupSettings()> provider)
{
    m_settings = std::move(provider);
}

void BackupVault::setClock(std::function<QDateTime()> clock)
{
    m_clock = std::move(clock);
}

BackupSettings BackupVault::settings() const
{
    return m_settings();
}

QString BackupVault::projectFolder() const
{
    const QString path = m_source->documentPath();
    return path.isEmpty() ? QString() : settings().projectFolder(backupProjectName(path));
}

bool BackupVault::projectOpenedFromVault() const
{
    return isInsideVault(m_source->documentPath(), settings().vaultFolder());
}

QList<BackupEntry> BackupVault::getAllBackupsForProject() const
{
    const QString path = m_source->documentPath();
    if (path.isEmpty() || !QFileInfo(settings().vaultFolder()).isDir())
        return {};
    return listBackups(projectFolder(), backupProjectName(path));
}

void BackupVault::startAutoBackup()
{
    // Stopping first means that each early return below leaves the timer off, even when it ran for
    // the previous project.
    disableAutoBackup();
    const BackupSettings s = settings();
    if (!s.enableAutoBackups)
        return;
    const QString documentPath = m_source->documentPath();
    if (isInsideVault(documentPath, s.vaultFolder()))
        return;

    if (!documentPath.isEmpty()) {
        // The time is taken here, so the file name carries the moment of the request and m_clock
        // is not called on the worker.
        const QDateTime when = m_clock();
        auto *watcher = new QFutureWatcher<QString>(this);
        // An empty result means that nothing was copied, so the menu is not told to rebuild. The
        // watcher is a child of the vault, so this handler cannot run after the vault is gone.
        connect(watcher, &QFutureWatcher<QString>::finished, this, [this, watcher] {
            if (!watcher->result().isEmpty())
                Q_EMIT backupsChanged();
            watcher->deleteLater();
        });
        watcher->setFuture(QtConcurrent::run(&BackupVault::copyFileToVault, documentPath, s, when));
    }

    // The timer also starts for a project without a file; runBackupSave() then returns early until
    // there is a path. An override of 50 fires every 50 ms, while 0 falls back to the interval
    // from the settings.
    m_timer.start(m_intervalOverride > 0 ? m_intervalOverride : s.intervalMilliseconds());
}

void BackupVault::createQuickBackup()
{
    if (settings().enableAutoBackups) {
        startAutoBackup();
        return;
    }
    // This branch stores the preference and signals the menu; it makes no copy and starts no timer
    // itself.
    Preferences().setBool(QStringLiteral("enableAutoBackups"), true);
    Q_EMIT backupsChanged();
}

void BackupVault::disableAutoBackup()
{
    m_timer.stop();
}

QString BackupVault::copyFileToVault(const QString &documentPath, const BackupSettings &settings,
                                     const QDateTime &when)
{
    // A missing base folder (an unplugged drive) skips the backup.
    if (documentPath.isEmpty() || !QFileInfo(settings.baseFolder()).isDir())
        return {};
    const QString name = backupProjectName(documentPath);
    const QString folder = settings.projectFolder(name);
    if (!QDir().mkpath(folder) || !QFileInfo(documentPath).isFile())
        return {};
    const QString finalPath = QDir(folder).filePath(backupFileName(name, when));
    if (!copyFileReplacing(documentPath, finalPath))
        return {};
    removeOldBackups(folder, settings.keptBackups());
    return finalPath;
}

void BackupVault::runBackupSave()
{
    // One backup at a time: a write that waits for the canvas is not doubled.
    if (m_saveRunning || !m_source->hasUnsavedChanges())
        return;
    const BackupSettings s = settings();
    // Backups switched off meanwhile: the timer stops with them.
    if (!s.enableAutoBackups) {
        disableAutoBackup();
        return;
    }
    const QString documentPath = m_source->documentPath();
    if (documentPath.isEmpty() || !QFileInfo(documentPath).isFile() || !QFileInfo(s.baseFolder()).isDir())
        return;
    const QString name = backupProjectName(documentPath);
    const QString folder = s.projectFolder(name);
    if (!QDir().mkpath(folder))
        return;
    const QString finalPath = QDir(folder).filePath(backupFileName(name, m_clock()));
    const QString partPath = partPathFor(finalPath);

    // Set before the call because the callback may run inside it: setting the flag afterwards
    // would undo the reset in finishBackupSave() and block every later timer backup.
    m_saveRunning = true;
    QPointer<BackupVault> self(this);
    m_source->writeArchiveTo(partPath, [self, partPath, finalPath, s](bool ok, const QString &error) {
        if (self)
            self->finishBackupSave(ok, error, partPath, finalPath, s);
        else
            QFile::remove(partPath);
    });
}

void BackupVault::finishBackupSave(bool ok, const QString &error, const QString &partPath,
                                   const QString &finalPath, const BackupSettings &settings)
{
    m_saveRunning = false;
    // The order matters: the rename is tried only after a reported success and with a part file
    // present. A failed write passes on the source's error, while a missing part file or failed
    // rename gets the vault's own message.
    if (!ok || !QFileInfo(partPath).isFile() || !replaceWith(partPath, finalPath)) {
        QFile::remove(partPath);
        Q_EMIT backupFailed(ok ? tr("The backup file could not be stored in the backup vault.") : error);
        return;
    }
    // Pruning waits until the new backup has its final name, so a failed write removes no older
    // backup.
    removeOldBackups(QFileInfo(finalPath).absolutePath(), settings.keptBackups());
    Q_EMIT backupsChanged();
}

} // namespace zunds
