// The document window's file road and File menu, and the road from the
// application delegate (start window, command line, second start) to it.
#include "app/ui/filemenu.h"

#include "app/delegate/appdelegate.h"
#include "app/document/projectfiles.h"
#include "app/ui/mainappwindow.h"
#include "model/backup/backupvault.h"
#include "model/filewatcher/filewatcher.h"
#include "platform/ui/webcanvasview.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

namespace zunds {

Q_LOGGING_CATEGORY(lcFileMenu, "zunds.filemenu")

namespace {

void fillRecentMenu(QMenu *menu, ProjectFiles *files)
{
    menu->clear();
    const QStringList recent = files->recentDocuments();
    for (const QString &path : recent) {
        QAction *action = menu->addAction(QFileInfo(path).fileName());
        action->setToolTip(path);
        QObject::connect(action, &QAction::triggered, files, [files, path] { files->openFiles({path}); });
    }
    if (recent.isEmpty())
        menu->addAction(QObject::tr("No Recent Projects"))->setEnabled(false);
}

} // namespace

QStringList selectZundsProjects(QWidget *parent)
{
    QFileDialog dialog(parent, QObject::tr("Open Project"));
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilter(QObject::tr("Zunds projects (*.zund)"));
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
                     [](const QString &oldPath, const QString &newPath) {
                         qCInfo(lcFileMenu) << "Project file changed outside Zunds:" << oldPath << newPath;
                     });
    files.setFileWatcher(watcher);
    files.setBackupVault(new BackupVault(&files, &files));

    auto *fileMenu = new QMenu(QObject::tr("File"), &window);
    QMenuBar *bar = window.menuBar();
    const QList<QAction *> existing = bar->actions();
    bar->insertMenu(existing.isEmpty() ? nullptr : existing.first(), fileMenu);

    QAction *newAction = fileMenu->addAction(QObject::tr("New Project"));
    newAction->setShortcut(QKeySequence::New);
    QObject::connect(newAction, &QAction::triggered, &files, [&files] { files.createNewZundsProject(); });

    QAction *open = fileMenu->addAction(QObject::tr("Open…"));
    open->setShortcut(QKeySequence::Open);
    QObject::connect(open, &QAction::triggered, &files, [w, &files] {
        const QStringList paths = selectZundsProjects(w);
        if (!paths.isEmpty())
            files.openFiles(paths);
    });

    QMenu *recent = fileMenu->addMenu(QObject::tr("Open Recent"));
    QObject::connect(recent, &QMenu::aboutToShow, &files,
                     [recent, &files] { fillRecentMenu(recent, &files); });
    fillRecentMenu(recent, &files);
    fileMenu->addSeparator();

    QAction *save = fileMenu->addAction(QObject::tr("Save"));
    save->setShortcut(QKeySequence::Save);
    QObject::connect(save, &QAction::triggered, &files, [&files] { files.saveDoc(); });
    QAction *saveAs = fileMenu->addAction(QObject::tr("Save As…"));
    saveAs->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    QObject::connect(saveAs, &QAction::triggered, &files, [&files] { files.saveAsDoc(); });
    fileMenu->addSeparator();

    QAction *close = fileMenu->addAction(QObject::tr("Close"));
    close->setShortcut(QKeySequence::Close);
    QObject::connect(close, &QAction::triggered, &window, [w] {
        QWidget *key = QApplication::activeWindow();
        if (!key || key == w)
            w->requestClose();
        else
            key->close();
    });
    fileMenu->addSeparator();
    QAction *quit = fileMenu->addAction(QObject::tr("Quit Zunds"));
    quit->setShortcut(QKeySequence::Quit);
    quit->setMenuRole(QAction::QuitRole);
    QObject::connect(quit, &QAction::triggered, &window, [] { requestApplicationQuit(); });
}

void connectDelegateToDocumentWindow(AppDelegate &delegate)
{
    AppDelegate *d = &delegate;
    // Project files waiting in the delegate's list go to the document window
    // once the program is up (start window shown, or a document window open).
    auto takeWaitingProjects = [d] {
        if (!d->startWindowIsOpen() && !mainAppWindow::currentDocumentWindow())
            return;
        QStringList projects, others;
        for (const QString &path : d->waitingFileArray())
            (path.endsWith(QLatin1String(".zund"), Qt::CaseInsensitive) ? projects : others) << path;
        if (projects.isEmpty())
            return;
        d->prepareWaitingFileArray(others);
        d->closeStartWindow();
        showDocumentWindow(projects);
    };
    QObject::connect(d, &AppDelegate::waitingFilesChanged, d, takeWaitingProjects, Qt::QueuedConnection);
    QObject::connect(d, &AppDelegate::startWindowOpened, d, takeWaitingProjects, Qt::QueuedConnection);

    // A double-click in the start window's recent list.
    QObject::connect(d, &AppDelegate::openProjectAtPathRequested, d,
                     [](const QString &path) { showDocumentWindow({path}); });

    QObject::connect(d, &AppDelegate::newProjectRequested, d, [d] {
        d->closeStartWindow();
        const bool hadWindow = mainAppWindow::currentDocumentWindow() != nullptr;
        mainAppWindow *window = showDocumentWindow({});
        if (hadWindow)
            ProjectFiles::of(window->document()).createNewZundsProject();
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
        showDocumentWindow(paths);
    });
}

} // namespace zunds
