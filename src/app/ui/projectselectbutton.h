#pragma once

#include "model/backup/backuprestore.h"

#include <QPointer>
#include <QToolButton>
#include <functional>
#include <optional>

class QMenu;

namespace zunds {

class BackupVault;
class ProjectFiles;
class ZundsDocument;
class mainAppWindow;

// The project button at the top of the document window: it shows the
// window's title (the active project's name) and drops down the project's
// menu: when it was last saved, its automatic backups (each shown in its
// folder or restored as a new file), "Store Backup" and "Duplicate Project".
class ProjectSelectButton : public QToolButton
{
    Q_OBJECT
public:
    // Alerts go through the document's prompter.
    ProjectSelectButton(ProjectFiles &files, ZundsDocument &document, QWidget *parent = nullptr);

    // Sets the button's title and rebuilds the drop-down for it.
    void setMainWindowTitle(const QString &title);
    // Rebuilds the drop-down from the active project and its vault folder
    // (the folder's size follows when it has been measured).
    void refreshAutoBackupMenu();
    QMenu *backupMenu() const { return m_menu; }

    // The menu's commands, by the action names of the backup menu.
    void createQuickBackup();
    void restoreBackup(const QString &backupPath);
    void showProjectInFinder(const QString &backupPath);

    // Where a restored backup goes (the save panel unless replaced); nothing
    // when the user backs out.
    std::function<std::optional<QString>(const QString &suggestedName)> chooseRestoreLocation;
    // Opens a restored project; duplicates the active one.
    std::function<void(const QString &path)> openProject;
    std::function<void()> duplicateActiveDoc;
    // Opens a folder in the file manager (the desktop's unless replaced).
    FolderOpener openFolder;

private:
    BackupVault *vault() const;
    void populateAutoBackupDropdown();

    ProjectFiles &m_files;
    ZundsDocument &m_document;
    QMenu *m_menu = nullptr;
    QString m_sizeFolder; // the folder whose size is known
    QString m_sizeText;
    bool m_measuring = false;
    bool m_measureAgain = false;
};

// Connects the window's project button: its title follows the window's,
// restores ask where through the save panel and may open the copy, and
// "Duplicate Project" duplicates the active project into a new tab.
void connectProjectSelectButton(mainAppWindow &window, ProjectSelectButton &button);

} // namespace zunds
