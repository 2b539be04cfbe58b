/*
 * Holds the rules of the backup vault: where it lies, how its files are named, listed and thinned
 * out, and how files are copied and measured. Preferences become a BackupSettings value, from
 * which the folder paths, the interval and the kept count are derived. File names carry the backup
 * time, so backupFileName and backupDateFromName must stay exact opposites for listBackups to find
 * anything. Nothing is cached; each call reads the disk or the preferences afresh.
 */
#include "model/backup/backupsettings.h"

#include "platform/preferences.h"
#include "platform/supportpaths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <limits>

namespace zunds {

namespace {

// Used for both writing and reading names, so changing it would hide existing backups from
// listBackups. Underscores separate the time because Windows file names cannot hold colons.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd HH_mm_ss");
const QString kExtension = QStringLiteral("zund");

} // namespace

BackupSettings BackupSettings::fromPreferences(const Preferences &prefs)
{
    BackupSettings s;
    // Each key is tested first so that a missing one keeps the default set in the struct.
    if (prefs.contains(QStringLiteral("enableAutoBackups")))
        s.enableAutoBackups = prefs.boolValue(QStringLiteral("enableAutoBackups"));
    if (prefs.contains(QStringLiteral("timeBetweenBackups")))
        s.timeBetweenBackups = prefs.doubleValue(QStringLiteral("timeBetweenBackups"));
    if (prefs.contains(QStringLiteral("maxBackups")))
        s.maxBackups = int(prefs.integerValue(QStringLiteral("maxBackups")));
    if (prefs.contains(QStringLiteral("backupVaultPath")))
        s.backupVaultPath = prefs.stringValue(QStringLiteral("backupVaultPath"));
    return s;
}

BackupSettings BackupSettings::current()
{
    return fromPreferences(Preferences());
}

QString BackupSettings::baseFolder() const
{
    if (backupVaultPath.isEmpty() || backupVaultPath == QLatin1String("default"))
        return supportFolderPath();
    return backupVaultPath;
}

QString BackupSettings::vaultFolder() const
{
    return QDir(baseFolder()).filePath(QStringLiteral("backup-vault"));
}

QString BackupSettings::projectFolder(const QString &projectName) const
{
    return QDir(vaultFolder()).filePath(projectName);
}

int BackupSettings::keptBackups() const
{
    // Negative settings are raised to one as well as zero.
    return std::max(1, maxBackups);
}

int BackupSettings::intervalMilliseconds() const
{
    // The finite test sends infinity and NaN to the minimum as well, so neither reaches the
    // conversion to int.
    const double minutes = std::isfinite(timeBetweenBackups) && timeBetweenBackups > minimumMinutes
                               ? timeBetweenBackups
                               : minimumMinutes;
    // The limit is applied while the value is still a double, because converting one beyond int's
    // range is undefined. 30 minutes give 1,800,000 ms; settings above roughly 35,791 minutes stop
    // at the largest int.
    return int(std::min(minutes * 60'000.0, double(std::numeric_limits<int>::max())));
}

QString backupProjectName(const QString &documentPath)
{
    return QFileInfo(documentPath).completeBaseName();
}

QString backupFileName(const QString &projectName, const QDateTime &when)
{
    // Project "site" at 14:07:09 on 5 March 2024 gives "site-2024-03-05 14_07_09.zund". The texts
    // are filled in by one arg call, so a "%2" inside a project name stays as it is.
    return QStringLiteral("%1-%2.%3")
        .arg(projectName, QLocale::c().toString(when.toLocalTime(), kDateFormat), kExtension);
}

QDateTime backupDateFromName(const QString &baseName, const QString &projectName)
{
    // Only the prefix is the project name: a name such as "2024" also occurs
    // inside the date and must not be cut out of it.
    const QString prefix = projectName + QLatin1Char('-');
    if (!baseName.startsWith(prefix))
        return {};
    // The whole remainder must match the format. For project "site", the name "site-old-2024-03-05
    // 14_07_09" leaves "old-2024-03-05 14_07_09", which does not parse, so another project's
    // backup is not taken for this one's.
    QDateTime date = QLocale::c().toDateTime(baseName.mid(prefix.size()), kDateFormat);
    if (date.isValid())
        date.setTimeSpec(Qt::LocalTime);
    return date;
}

bool isInsideVault(const QString &path, const QString &vaultFolder)
{
    if (path.isEmpty())
        return false;
    const QString vault = QDir::cleanPath(QFileInfo(vaultFolder).absoluteFilePath());
    const QString file = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // The added slash keeps a sibling such as "/v/backup-vault2/a.zund" out of "/v/backup-vault".
    // The vault folder itself does not count as inside.
    return file.startsWith(vault + QLatin1Char('/'));
}

QList<BackupEntry> listBackups(const QString &projectFolder, const QString &projectName)
{
    QList<BackupEntry> entries;
    if (!QFileInfo(projectFolder).isDir())
        return entries;
    QDirIterator it(projectFolder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (info.suffix() != kExtension)
            continue;
        const QString name = info.completeBaseName();
        const QDateTime date = backupDateFromName(name, projectName);
        if (date.isValid())
            entries.append({name, info.absoluteFilePath(), date});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const BackupEntry &a, const BackupEntry &b) {
        // Equal dates fall back to the name, so the order does not depend on how the directory was
        // read.
        return a.date != b.date ? a.date < b.date : a.name < b.name;
    });
    return entries;
}

int removeOldBackups(const QString &projectFolder, int keep)
{
    QFileInfoList files;
    // Sorting by name matters for ties: min_element returns the first of equal elements.
    // Subfolders are not searched here.
    const QFileInfoList all = QDir(projectFolder).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo &info : all) {
        if (info.fileName().endsWith(QLatin1String(".zund")))
            files.append(info);
    }
    // `keep` must not be negative. From zero up, passing this test means at least one file exists,
    // so `oldest` is valid. With 12 files and a limit of 10, one call leaves 11 and the next
    // leaves 10.
    if (files.size() <= keep)
        return 0;
    // One file per call, the oldest (the first of equally old ones by
    // name): a lowered limit thins the folder out one backup at a time, so
    // backups are never lost in a batch.
    const auto oldest = std::min_element(files.cbegin(), files.cend(), [](const QFileInfo &a, const QFileInfo &b) {
        return a.lastModified() < b.lastModified();
    });
    return QFile::remove(oldest->absoluteFilePath()) ? 1 : 0;
}

bool copyFileReplacing(const QString &source, const QString &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // Until commit succeeds the data sits in a temporary file, which QSaveFile discards on
    // destruction, so every early return leaves the target as it was.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    while (!in.atEnd()) {
        // Reading one mebibyte at a time keeps memory use flat for large projects.
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            return false;
        if (out.write(chunk) != chunk.size())
            return false;
    }
    return out.commit();
}

double getDirectorySize(const QString &folder)
{
    double total = 0;
    // Hidden and system files are included so that the sum covers what an ordinary listing leaves
    // out. A missing folder yields zero.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += double(std::max<qint64>(0, it.fileInfo().size()));
    }
    return total;
}

QString vaultSizeText(double bytes)
{
    const double megabytes = bytes / 1024.0 / 1024.0;
    const double gigabytes = megabytes / 1024.0;
    // The comparison is strict: exactly 1,073,741,824 bytes still read "1024.00 MB", while
    // 1,610,612,736 bytes read "1.50 GB".
    if (gigabytes > 1.0)
        return QString::asprintf("%.2f GB", gigabytes);
    return QString::asprintf("%.2f MB", megabytes);
}

} // namespace zunds
