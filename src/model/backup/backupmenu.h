#pragma once

#include "model/backup/backupsettings.h"
#include "model/text/displaytexts.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace zunds {

// One entry of the project drop-down (the project name button), described
// without widgets; the window turns it into menu items.
struct BackupMenuItem
{
    bool separator = false;
    QString title;
    StyledMenuTitle styledTitle; // backup entries: name in the menu's style, date in grey
    QString symbol;              // symbol name of the icon
    QString symbolDescription;   // its accessible description
    QString action;              // "createQuickBackup", "showProjectInFinder", "restoreBackup",
                                 // "duplicateActiveDoc", or "" for none
    QString path;                // the backup a "Show In Folder" or "Restore Backup" item acts on
    QString keyEquivalent;       // with the Control modifier
    bool hidden = false;
    QList<BackupMenuItem> submenu;
};

// What the drop-down shows.
struct BackupMenuState
{
    QString title;        // the project name as the button shows it
    QString documentPath; // "" for a project without a file
    QDateTime lastSaved;  // the project file's modification date
    bool enableAutoBackups = true;
    bool vaultExists = false;
    bool openedFromVault = false;
    QList<BackupEntry> backups; // oldest first, as listBackups() gives them
    QString sizeText;           // the project folder's size, "" until measured
};

// Menus here have no badges, so detail texts go into the titles: "Last
// Saved: <date>" and "Project Backups x<count> - <size>".
QList<BackupMenuItem> populateAutoBackupDropdown(const BackupMenuState &state);

} // namespace zunds
