/*
 * Builds the project drop-down as plain data from a BackupMenuState snapshot, touching neither
 * widgets nor the disk. The title and the last-saved line come first, then the backup entries for
 * a project that has a file, and the duplicate command closes the menu. Commands are carried as
 * action names with an optional path, which the receiver of the list has to dispatch. The result
 * depends only on the state passed in, so it must be rebuilt when that state changes.
 */
#include "model/backup/backupmenu.h"

#include <QLocale>

namespace zunds {

namespace {

BackupMenuItem separator()
{
    BackupMenuItem item;
    item.separator = true;
    return item;
}

BackupMenuItem item(const QString &title, const QString &symbol, const QString &description,
                    const QString &action = {})
{
    BackupMenuItem i;
    i.title = title;
    i.symbol = symbol;
    i.symbolDescription = description;
    i.action = action;
    return i;
}

QString menuDate(const QDateTime &date)
{
    // The C locale and a fixed pattern keep the text the same on every system: 5 March 2024, 14:07
    // local time, gives "05/03/24 14:07".
    return QLocale::c().toString(date.toLocalTime(), QStringLiteral("dd/MM/yy HH:mm"));
}

} // namespace

QList<BackupMenuItem> populateAutoBackupDropdown(const BackupMenuState &state)
{
    QList<BackupMenuItem> menu;
    BackupMenuItem titleItem;
    titleItem.title = state.title;
    menu.append(titleItem);

    const bool hasFile = !state.documentPath.isEmpty();
    // A project without a file and a file without a valid date both read "Never", and that text
    // then selects the warning symbol below.
    const QString lastSaved =
        hasFile && state.lastSaved.isValid() ? menuDate(state.lastSaved) : QStringLiteral("Never");
    menu.append(item(QStringLiteral("Last Saved: %1").arg(lastSaved),
                     lastSaved == QLatin1String("Never") ? QStringLiteral("exclamationmark.triangle.fill")
                                                         : QStringLiteral("info.square.fill"),
                     QStringLiteral("info")));
    menu.append(separator());

    if (hasFile) {
        const QString projectName = backupProjectName(state.documentPath);
        BackupMenuItem backups =
            item(QStringLiteral("Project Backups"), QStringLiteral("clock.fill"), QStringLiteral("clock"));
        // Until the size has been measured the plain title stays. With three backups and a size of
        // "12.50 MB" it becomes "Project Backups x3 - 12.50 MB".
        if (state.vaultExists && !state.sizeText.isEmpty())
            backups.title = QStringLiteral("%1 x%2 - %3")
                                .arg(backups.title, QString::number(state.backups.size()), state.sizeText);
        // The list arrives oldest first, so walking it backwards puts the newest backup at the
        // top.
        for (auto it = state.backups.crbegin(); it != state.backups.crend(); ++it) {
            BackupMenuItem entry;
            entry.title = QStringLiteral("%1 - Backup").arg(projectName);
            entry.styledTitle = getRecentFileMenuItemTitle(projectName, menuDate(it->date));
            BackupMenuItem show =
                item(QStringLiteral("Show In Folder"), QStringLiteral("magnifyingglass"),
                     QStringLiteral("Open in Folder"), QStringLiteral("showProjectInFinder"));
            // Both commands of an entry carry the same backup path, because the action name alone
            // does not say which backup is meant.
            show.path = it->path;
            BackupMenuItem restore =
                item(QStringLiteral("Restore Backup"), QStringLiteral("clock.arrow.2.circlepath"),
                     QStringLiteral("Restore"), QStringLiteral("restoreBackup"));
            restore.path = it->path;
            entry.submenu = {show, restore};
            backups.submenu.append(entry);
        }

        BackupMenuItem store;
        // The vault case is tested before the preference, so a project opened from the vault shows
        // the warning whether auto backups are on or off.
        if (state.openedFromVault && state.vaultExists) {
            // The entry is still appended with its submenu; a reader of the list has to honour
            // `hidden`.
            backups.hidden = true;
            backups.title = QStringLiteral("Project Loaded From Backup Vault");
            store = item(QStringLiteral("Project Loaded From Backup Vault"),
                         QStringLiteral("exclamationmark.triangle.fill"), QStringLiteral("warning"));
        } else if (state.enableAutoBackups) {
            store = item(QStringLiteral("Store Backup"),
                         QStringLiteral("externaldrive.fill.badge.timemachine"), QStringLiteral("backup"));
        } else {
            store = item(QStringLiteral("Enable Auto Backup"),
                         QStringLiteral("externaldrive.fill.badge.checkmark"), QStringLiteral("backup"));
        }
        // The three labels share one action, so the action name does not tell the receiver which
        // case applied.
        store.action = QStringLiteral("createQuickBackup");
        menu.append(backups);
        menu.append(separator());
        menu.append(store);
    }

    menu.append(separator());
    BackupMenuItem duplicate =
        item(QStringLiteral("Duplicate Project"), QStringLiteral("plus.square.fill.on.square.fill"),
             QStringLiteral("Duplicate Project"), QStringLiteral("duplicateActiveDoc"));
    duplicate.keyEquivalent = QStringLiteral("d");
    menu.append(duplicate);
    return menu;
}

} // namespace zunds
