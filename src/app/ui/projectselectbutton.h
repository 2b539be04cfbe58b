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

    // Sets the button's title, fits the button's width to it and rebuilds
    // the drop-down for it.
    void setMainWindowTitle(const QString &title);
    // The button's width for its title within its window's width: 8 points a
    // character plus 25, at most what the window's width allows (270 to 450
    // points), 100 for a title too short to read.
    void setWindowTitleLength();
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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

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

// The project button's width for a title of `titleLength` characters in a
// window `windowWidth` points wide.
int projectSelectButtonWidth(int windowWidth, int titleLength);

// Connects the window's project button: its title follows the window's,
// restores ask where through the save panel and may open the copy, and
// "Duplicate Project" duplicates the active project into a new tab.
void connectProjectSelectButton(mainAppWindow &window, ProjectSelectButton &button);

} // namespace zunds
