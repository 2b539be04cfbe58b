// The document window's file road (its File menu lives in the main menu,
// documentmenu.cpp), and the road from the application delegate (start
// window, command line, second start) to it.
#include "app/ui/filemenu.h"

#include "app/delegate/appdelegate.h"
#include "app/delegate/recentprojects.h"
#include "app/document/projectfiles.h"
#include "app/ui/mainappwindow.h"
#include "app/ui/wireextensions.h"
#include "model/backup/backupvault.h"
#include "model/filewatcher/filewatcher.h"
#include "platform/prompter.h"
#include "platform/ui/webcanvasview.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLoggingCategory>

#include <algorithm>

namespace zunds {

Q_LOGGING_CATEGORY(lcFileMenu, "zunds.filemenu")

QStringList selectZundsProjects(QWidget *parent)
{
    QFileDialog dialog(parent, QObject::tr("Open Project"));
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters({QObject::tr("Zunds projects (*.zund)"), QObject::tr("Zund packages (*.zex)"),
                           QObject::tr("Zunds custom interactions (*.zundsinteraction)")});
    dialog.setToolTip(QObject::tr("Select the Zunds project(s) you would like to open."));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

void installFileMenu(mainAppWindow &window)
{
    ZundsDocument &document = window.document();
    ProjectFiles &files = ProjectFiles::of(document);
    mainAppWindow *w = &window;
    files.setCanvasFactory([w](const QString &projectID) { return w->createNewWebViewCanvas(projectID); });
    files.setSaveLocationChooser([w](const QString &suggested) {
        return w->selectSaveLocation(
            {{QStringLiteral("fileTypes"), QStringList{QStringLiteral("zund")}},
             {QStringLiteral("title"), QStringLiteral("New Project")},
             {QStringLiteral("message"), QStringLiteral("Select a location for your Zunds project file.")},
             {QStringLiteral("fileName"), suggested}});
    });
    auto *watcher = new FileWatcher(&window);
    watcher->setModalCheck([] { return QApplication::activeModalWidget() != nullptr; });
    QObject::connect(watcher, &FileWatcher::fileDidChangeAtURL, &window,
                     [&files](const QString &oldPath, const QString &newPath) {
                         // A project file moved or renamed: its project follows it.
                         if (!files.projectFileMoved(oldPath, newPath))
                             qCInfo(lcFileMenu) << "Project file changed outside Zunds:" << oldPath << newPath;
                     });
    files.setFileWatcher(watcher);
    files.setBackupVault(new BackupVault(&files, &files));
}

void openRecentProject(mainAppWindow &window, const QString &path)
{
    if (!QFileInfo(path).isFile()) {
        if (Prompter *prompter = window.document().prompter())
            prompter->basicAlert(QObject::tr("Missing File"), missingRecentFileMessage(path));
        return;
    }
    ProjectFiles::of(window.document()).openFiles({path});
}

namespace {

// Files other than projects while no document window is up: each installs
// by its kind over the start window; an interaction needs a project first.
void openFilesWithoutProject(AppDelegate &delegate, const QStringList &paths)
{
    for (const QString &path : paths) {
        if (path.endsWith(QLatin1String(".zundsinteraction"), Qt::CaseInsensitive))
            delegate.basicAlert(QObject::tr("Open a Project"),
                                QObject::tr("You need to open a project before you can add this custom interaction."));
        else
            openInstallableFile(path, true);
    }
}

bool isProjectFile(const QString &path)
{
    return path.endsWith(QLatin1String(".zund"), Qt::CaseInsensitive);
}

} // namespace

void connectDelegateToDocumentWindow(AppDelegate &delegate)
{
    AppDelegate *d = &delegate;
    // Project files waiting in the delegate's list go to the document window
    // once the program is up (start window shown, or a document window open).
    // Other files go to the document window after the projects; with only the
    // start window up, they install one after another.
    auto takeWaitingProjects = [d] {
        mainAppWindow *window = mainAppWindow::currentDocumentWindow();
        if (!d->startWindowIsOpen() && !window)
            return;
        const QStringList waiting = d->waitingFileArray();
        if (waiting.isEmpty())
            return;
        QStringList projects, others;
        for (const QString &path : waiting)
            (isProjectFile(path) ? projects : others) << path;
        d->prepareWaitingFileArray({});
        if (!projects.isEmpty()) {
            d->closeStartWindow();
            window = showDocumentWindow(projects);
        }
        if (window) {
            if (!others.isEmpty())
                ProjectFiles::of(window->document()).openFiles(others);
            return;
        }
        openFilesWithoutProject(*d, others);
    };
    QObject::connect(d, &AppDelegate::waitingFilesChanged, d, takeWaitingProjects, Qt::QueuedConnection);
    QObject::connect(d, &AppDelegate::startWindowOpened, d, takeWaitingProjects, Qt::QueuedConnection);

    // A double-click in the start window's recent list.
    QObject::connect(d, &AppDelegate::openProjectAtPathRequested, d,
                     [](const QString &path) { showDocumentWindow({path}); });

    // The preferences' backup switch acts on the open document window at once.
    QObject::connect(d, &AppDelegate::autoBackupSettingChanged, d, [](bool on) {
        mainAppWindow *window = mainAppWindow::currentDocumentWindow();
        BackupVault *vault = window && window->isVisible() ? ProjectFiles::of(window->document()).backupVault()
                                                           : nullptr;
        if (!vault)
            return;
        if (on)
            vault->startAutoBackup();
        else
            vault->disableAutoBackup();
    });
    QObject::connect(d, &AppDelegate::newProjectRequested, d, [d] {
        d->closeStartWindow();
        const bool hadWindow = mainAppWindow::currentDocumentWindow() != nullptr;
        mainAppWindow *window = showDocumentWindow({});
        if (hadWindow)
            window->newProjectFromUser();
        else
            window->showNewDocStartWindow(); // the window opened with a new project
    });
    QObject::connect(d, &AppDelegate::openDocRequested, d, [d] {
        mainAppWindow *current = mainAppWindow::currentDocumentWindow();
        const bool docWindowIsOpen = current && current->isVisible();
        d->closeStartWindow();
        const QStringList paths = selectZundsProjects(current);
        if (paths.isEmpty()) {
            if (!docWindowIsOpen)
                d->OASW();
            return;
        }
        // Packages and interactions chosen without a project open no empty
        // document window: they install over the start window.
        if (!docWindowIsOpen && std::none_of(paths.cbegin(), paths.cend(), isProjectFile)) {
            d->OASW();
            openFilesWithoutProject(*d, paths);
            return;
        }
        showDocumentWindow(paths);
    });
}

} // namespace zunds
