#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace zunds {

class Preferences;

// The backup preferences, read when a backup acts (never cached across
// actions, so a change in the preferences window applies to the next one).
struct BackupSettings
{
    bool enableAutoBackups = true;
    double timeBetweenBackups = 30; // minutes
    int maxBackups = 10;            // backups kept per project
    QString backupVaultPath = QStringLiteral("default");

    // The user defaults, with their first-launch values for missing keys.
    static BackupSettings fromPreferences(const Preferences &prefs);
    static BackupSettings current();

    // The folder that holds the vault: the support folder for "default" (or an
    // empty value), else the chosen folder.
    QString baseFolder() const;
    // baseFolder()/backup-vault
    QString vaultFolder() const;
    // The vault folder of one project, named after the project file without
    // its extension.
    QString projectFolder(const QString &projectName) const;
    // The number of files pruning keeps: maxBackups, at least one, so the
    // backup just written is never pruned away by a zero setting.
    int keptBackups() const;
    // The timer's interval in milliseconds. The shortest interval offered is
    // three minutes: a value that reads as zero, below it or not as a number
    // takes it, so a broken setting never runs backups back to back.
    int intervalMilliseconds() const;
    static constexpr double minimumMinutes = 3;
};

// The name backups are filed under: the project file's name without its extension.
QString backupProjectName(const QString &documentPath);
// "<project>-yyyy-MM-dd HH_mm_ss.zund" for the local time `when`.
QString backupFileName(const QString &projectName, const QDateTime &when);
// The time in a backup file's base name, or an invalid date when the name is
// not "<project>-<date>".
QDateTime backupDateFromName(const QString &baseName, const QString &projectName);
// Whether `path` lies inside the vault folder (a project opened from the
// vault is never backed up again).
bool isInsideVault(const QString &path, const QString &vaultFolder);

// One backup of a project.
struct BackupEntry
{
    QString name; // file name without extension
    QString path; // full path
    QDateTime date;
};

// The backups in a project folder (subfolders included), oldest first.
// Files whose names carry no date are left out.
QList<BackupEntry> listBackups(const QString &projectFolder, const QString &projectName);

// When more than `keep` ".zund" files are in the folder, removes the one with
// the oldest modification date (equal dates: the first by name). Returns the
// number removed (0 or 1). Errors are ignored.
int removeOldBackups(const QString &projectFolder, int keep);

// Copies `source` to `target` through a temporary file that replaces the
// target only when the copy is complete.
bool copyFileReplacing(const QString &source, const QString &target);

// The summed size in bytes of every file below `folder`.
double getDirectorySize(const QString &folder);
// "%.2f MB", or "%.2f GB" above one gigabyte.
QString vaultSizeText(double bytes);

} // namespace zunds
