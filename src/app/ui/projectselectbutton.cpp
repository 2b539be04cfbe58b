/*
 * Shows the project's title on a tool button whose drop-down offers the backup actions. The menu
 * is rebuilt from scratch out of the current title, document path and vault state, first with
 * whatever folder size is already known and again when a fresh measurement arrives. Chosen items
 * run the button's own slots, which call the vault directly or go through hooks for work that
 * needs the window. connectProjectSelectButton fills in the restore, open and duplicate hooks and
 * makes the button follow the window's title and width, so it has to run before those actions can
 * do their work.
 */
#include "app/ui/projectselectbutton.h"

#include "app/document/projectfiles.h"
#include "app/document/zundsdocument.h"
#include "app/tabs/projecttabs.h"
#include "app/ui/mainappwindow.h"
#include "controls/ui/appstyle.h"
#include "model/backup/backupmenu.h"
#include "model/backup/backupvault.h"
#include "platform/prompter.h"

#include <QEvent>
#include <QFileInfo>
#include <QIcon>
#include <QJsonObject>
#include <QMenu>

#include <algorithm>
#include <utility>

namespace zunds {

namespace {

// The desktop icon theme's nearest match for each symbol of the menu.
QIcon symbolIcon(const QString &symbol)
{
    // Built once, on the first call. Two symbols share the hard disk icon, and a symbol missing
    // from the table gets an empty icon, so its item shows text alone.
    static const QHash<QString, QString> names = {
        {QStringLiteral("info.square.fill"), QStringLiteral("dialog-information")},
        {QStringLiteral("exclamationmark.triangle.fill"), QStringLiteral("dialog-warning")},
        {QStringLiteral("clock.fill"), QStringLiteral("document-open-recent")},
        {QStringLiteral("magnifyingglass"), QStringLiteral("folder-open")},
        {QStringLiteral("clock.arrow.2.circlepath"), QStringLiteral("document-revert")},
        {QStringLiteral("externaldrive.fill.badge.timemachine"), QStringLiteral("drive-harddisk")},
        {QStringLiteral("externaldrive.fill.badge.checkmark"), QStringLiteral("drive-harddisk")},
        {QStringLiteral("plus.square.fill.on.square.fill"), QStringLiteral("edit-copy")},
    };
    const QString name = names.value(symbol);
    return name.isEmpty() ? QIcon() : QIcon::fromTheme(name);
}

} // namespace

ProjectSelectButton::ProjectSelectButton(ProjectFiles &files, ZundsDocument &document, QWidget *parent)
    : QToolButton(parent), m_files(files), m_document(document)
{
    setObjectName(QStringLiteral("projectSelectBtn"));
    setPopupMode(QToolButton::InstantPopup);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setAutoRaise(true);
    m_menu = new QMenu(this);
    setMenu(m_menu);
    // Dates and backups may have changed since the last rebuild.
    connect(m_menu, &QMenu::aboutToShow, this, &ProjectSelectButton::refreshAutoBackupMenu);
    // Without a vault at this point there is no change signal to follow; the menu still catches up
    // whenever it is about to open.
    if (BackupVault *v = vault())
        connect(v, &BackupVault::backupsChanged, this, &ProjectSelectButton::refreshAutoBackupMenu);
    // A placeholder until setMainWindowTitle runs. It is set before the first rebuild because the
    // menu takes its title from the button's text.
    setText(QStringLiteral("Zunds"));
    refreshAutoBackupMenu();
}

BackupVault *ProjectSelectButton::vault() const
{
    return m_files.backupVault();
}

// Estimates 8 pixels per character plus 25, capped by a limit that grows with the window. A
// 40-character title wants 345, so a window 1000 wide gives it 340. Estimates under 50 become 100:
// three characters (49) give 100, while four give 57.
int projectSelectButtonWidth(int windowWidth, int titleLength)
{
    const int greatest = windowWidth < 940    ? 270
                         : windowWidth < 980  ? 300
                         : windowWidth < 1038 ? 340
                         : windowWidth < 1136 ? 380
                         : windowWidth < 1230 ? 430
                                              : 450;
    const int wanted = 8 * titleLength + 25;
    return wanted < 50 ? 100 : std::min(wanted, greatest);
}

void ProjectSelectButton::setMainWindowTitle(const QString &title)
{
    // The text goes first, since both the width and the menu are computed from it.
    setText(title);
    setWindowTitleLength();
    refreshAutoBackupMenu();
}

void ProjectSelectButton::setWindowTitleLength()
{
    setFixedWidth(projectSelectButtonWidth(window()->width(), int(text().size())));
}

// Sees the window's events only once the filter has been installed on it. The resize is observed,
// not consumed, so the window still handles it.
bool ProjectSelectButton::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window() && event->type() == QEvent::Resize)
        setWindowTitleLength();
    return QToolButton::eventFilter(watched, event);
}

void ProjectSelectButton::refreshAutoBackupMenu()
{
    populateAutoBackupDropdown();
    // The project folder's size is measured off the main thread; the menu is
    // rebuilt with it when it arrives. A change meanwhile measures again.
    BackupVault *v = vault();
    const QString folder = v ? v->projectFolder() : QString();
    // A non-empty folder implies that the vault exists, which is what makes reading its settings
    // here valid.
    if (folder.isEmpty() || !QFileInfo(v->settings().vaultFolder()).isDir())
        return;
    // One measurement runs at a time. Further requests only raise a flag, so three changes during
    // one measurement lead to a single repeat, not three.
    if (m_measuring) {
        m_measureAgain = true;
        return;
    }
    m_measuring = true;
    getVaultSize(folder, this, [this, folder](const QString &size) {
        // Cleared before the refresh below, which would otherwise stop at the guard above and
        // never measure again.
        m_measuring = false;
        const bool changed = folder != m_sizeFolder || size != m_sizeText;
        m_sizeFolder = folder;
        m_sizeText = size;
        // The exchange reads and resets the flag in one step. A repeat rebuilds the menu anyway,
        // with the size just stored; without one, an unchanged size leaves the menu alone.
        if (std::exchange(m_measureAgain, false))
            refreshAutoBackupMenu();
        else if (changed)
            populateAutoBackupDropdown();
    });
}

void ProjectSelectButton::populateAutoBackupDropdown()
{
    BackupMenuState state;
    state.title = text();
    state.documentPath = m_files.documentPath();
    // A project with no file yet keeps the default, invalid date.
    if (!state.documentPath.isEmpty())
        state.lastSaved = QFileInfo(state.documentPath).lastModified();
    if (BackupVault *v = vault()) {
        const BackupSettings settings = v->settings();
        state.enableAutoBackups = settings.enableAutoBackups;
        state.vaultExists = QFileInfo(settings.vaultFolder()).isDir();
        state.openedFromVault = v->projectOpenedFromVault();
        state.backups = v->getAllBackupsForProject();
        // The stored size may belong to a project shown earlier, so it is used only while its
        // folder is still the current one.
        if (m_sizeFolder == v->projectFolder())
            state.sizeText = m_sizeText;
    }

    m_menu->clear();
    // A std::function because the lambda calls itself for submenus. It captures by reference, so
    // it must finish within this call.
    std::function<void(QMenu *, const QList<BackupMenuItem> &)> fill = [&](QMenu *menu,
                                                                          const QList<BackupMenuItem> &items) {
        for (const BackupMenuItem &item : items) {
            if (item.separator) {
                menu->addSeparator();
                continue;
            }
            const QString title = item.styledTitle.text.isEmpty() ? item.title : item.styledTitle.text;
            QAction *action = nullptr;
            if (!item.submenu.isEmpty()) {
                QMenu *sub = menu->addMenu(symbolIcon(item.symbol), title);
                fill(sub, item.submenu);
                action = sub->menuAction();
            } else {
                action = menu->addAction(symbolIcon(item.symbol), title);
            }
            action->setObjectName(item.action);
            action->setData(item.path);
            // A backup's date follows its name, small and grey.
            if (!item.styledTitle.text.isEmpty())
                setMenuItemGreyFrom(action, int(item.styledTitle.detailStart));
            action->setVisible(!item.hidden);
            action->setToolTip(item.symbolDescription);
            // The Control-key equivalent has no key of its own here: Ctrl+D
            // already duplicates the selected element. The item is reached
            // through the menu alone.
            const QString path = item.path;
            // The handlers hold their own copy of the path, because the item list is gone by the
            // time the user clicks.
            if (item.action == QLatin1String("createQuickBackup"))
                connect(action, &QAction::triggered, this, &ProjectSelectButton::createQuickBackup);
            else if (item.action == QLatin1String("showProjectInFinder"))
                connect(action, &QAction::triggered, this, [this, path] { showProjectInFinder(path); });
            else if (item.action == QLatin1String("restoreBackup"))
                connect(action, &QAction::triggered, this, [this, path] { restoreBackup(path); });
            else if (item.action == QLatin1String("duplicateActiveDoc"))
                connect(action, &QAction::triggered, this, [this] {
                    // Tested on the click, not while building: the constructor builds the first
                    // menu before the hook is set.
                    if (duplicateActiveDoc)
                        duplicateActiveDoc();
                });
            else if (item.submenu.isEmpty())
                action->setEnabled(false); // the title and the last-saved line only inform
        }
    };
    // The namespace is spelled out because the member of the same name would hide the free
    // function.
    fill(m_menu, zunds::populateAutoBackupDropdown(state));
}

void ProjectSelectButton::createQuickBackup()
{
    if (BackupVault *v = vault()) {
        // Read before the backup call, which can switch the setting on. Only a change from off to
        // on starts the automatic backups; if they were already on, they are not started again.
        const bool wereOn = v->settings().enableAutoBackups;
        v->createQuickBackup();
        // "Enable Auto Backup" turns the setting on; the open project is then
        // backed up from now on, not only after it is opened again.
        if (!wereOn && v->settings().enableAutoBackups)
            v->startAutoBackup();
    }
    refreshAutoBackupMenu();
}

void ProjectSelectButton::showProjectInFinder(const QString &backupPath)
{
    zunds::showProjectInFinder(backupPath, openFolder);
}

void ProjectSelectButton::restoreBackup(const QString &backupPath)
{
    Prompter *prompter = m_document.prompter();
    if (!prompter)
        return;
    // A backup that is gone is reported before any panel opens.
    if (!QFileInfo(backupPath).isFile()) {
        zunds::restoreBackup(backupPath, QString(), QString(), *prompter, {});
        return;
    }
    // A missing hook counts the same as a dismissed panel: nothing is restored.
    const std::optional<QString> chosen =
        chooseRestoreLocation ? chooseRestoreLocation(QFileInfo(backupPath).fileName()) : std::nullopt;
    if (!chosen || chosen->isEmpty())
        return;
    zunds::restoreBackup(backupPath, *chosen, m_files.documentPath(), *prompter, openProject);
}

void connectProjectSelectButton(mainAppWindow &window, ProjectSelectButton &button)
{
    mainAppWindow *w = &window;
    ProjectSelectButton *b = &button;
    // Copies the current title by hand, as the signal connected below reports only later changes.
    button.setMainWindowTitle(window.windowTitle());
    // The button's width follows the window's.
    w->installEventFilter(b);
    QObject::connect(w, &QWidget::windowTitleChanged, b, &ProjectSelectButton::setMainWindowTitle);
    // The hooks keep a plain pointer to the window, so they must not be called after it is
    // destroyed.
    button.chooseRestoreLocation = [w](const QString &name) {
        return w->selectSaveLocation(
            {{QStringLiteral("fileTypes"), QStringList{QStringLiteral("zund")}},
             {QStringLiteral("title"), QStringLiteral("Restore Backup")},
             {QStringLiteral("message"), QStringLiteral("Select a location to save your restored Zunds project.")},
             {QStringLiteral("fileName"), name}});
    };
    button.openProject = [w](const QString &path) { ProjectFiles::of(w->document()).openFiles({path}); };
    button.duplicateActiveDoc = [w] {
        const QString projectID = w->document().activeOpenProjectID();
        if (projectID.isEmpty())
            return;
        // The reply may come after the window has closed; the guarded pointer is then null and the
        // reply is dropped.
        QPointer<mainAppWindow> window(w);
        w->projectTabs().processDuplicateProject(projectID, [window](const QJsonObject &reply) {
            // A reply without a "success" value counts as a failure, and one without a message
            // gets the general text.
            if (window && !reply.value(QStringLiteral("success")).toBool())
                window->document().fileErrorAlert(
                    reply.value(QStringLiteral("message"))
                        .toString(QObject::tr("Sorry, Zunds was unable to duplicate this project.")));
        });
    };
}

} // namespace zunds
