#pragma once

#include "model/backup/backupsettings.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <functional>

namespace zunds {

class BackupSource;

// The automatic backups of the active project. While backups are on, the
// project file is copied into its vault folder at once, and a repeating
// timer writes the project's current state into a new backup file whenever
// the project has unsaved changes. Each project folder keeps at most
// `maxBackups` files. The project itself is only read: its path, unsaved
// state and file are never touched.
class BackupVault : public QObject
{
    Q_OBJECT
public:
    explicit BackupVault(BackupSource *source, QObject *parent = nullptr);
    ~BackupVault() override;

    // Test seams: where the settings come from (default: the user defaults,
    // read at every action), the clock used for file names, and a timer
    // interval in milliseconds that replaces `timeBetweenBackups` (0: none).
    void setSettingsProvider(std::function<BackupSettings()> provider);
    void setClock(std::function<QDateTime()> clock);
    void setIntervalOverride(int milliseconds) { m_intervalOverride = milliseconds; }

    // (Re)starts backups for the active project: the copy of its file into the
    // vault (on a worker thread) and the timer. Does nothing while backups are
    // off, and for a project opened from inside the vault.
    void startAutoBackup();
    // Stops the timer. A backup write already running still completes.
    void disableAutoBackup();
    bool autoBackupActive() const { return m_timer.isActive(); }
    int timerInterval() const { return m_timer.interval(); }

    // The menu's "Store Backup": a fresh copy and a restarted timer; with
    // backups off, the "Enable Auto Backup" item turns them on instead.
    void createQuickBackup();

    // The timer's action: when the project has unsaved changes, writes its
    // state into a new backup file and prunes its folder.
    void runBackupSave();
    bool backupSaveRunning() const { return m_saveRunning; }

    // Copies the project file into a new backup file and prunes the folder;
    // returns the new file's path, or "" when nothing was copied. Safe to call
    // from a worker thread (it touches no member).
    static QString copyFileToVault(const QString &documentPath, const BackupSettings &settings,
                                   const QDateTime &when);

    BackupSettings settings() const;
    // The active project's vault folder ("" without a project file).
    QString projectFolder() const;
    // Whether the active project was opened from inside the vault.
    bool projectOpenedFromVault() const;
    // The active project's backups, oldest first.
    QList<BackupEntry> getAllBackupsForProject() const;

Q_SIGNALS:
    // A backup was added or removed: the backup menu is rebuilt.
    void backupsChanged();
    // A timer backup could not be written (the project is unchanged).
    void backupFailed(const QString &error);

private:
    void finishBackupSave(bool ok, const QString &error, const QString &partPath, const QString &finalPath,
                          const BackupSettings &settings);

    BackupSource *m_source;
    QTimer m_timer;
    std::function<BackupSettings()> m_settings;
    std::function<QDateTime()> m_clock;
    int m_intervalOverride = 0;
    bool m_saveRunning = false;
};

} // namespace zunds
