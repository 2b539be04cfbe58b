// Preview mode, the preview servers and the browser preview of a document
// window, and the one PreviewHooks slot.
#include "app/ui/wirepreview.h"

#include "app/delegate/appdelegate.h"
#include "app/delegate/ui/browsermenu.h"
#include "app/document/projectfiles.h"
#include "app/document/zundsdocument.h"
#include "app/help/ui/previewsettingspopover.h"
#include "app/menu/menucommands.h"
#include "app/menu/ui/mainmenu.h"
#include "app/shell/shellflags.h"
#include "app/shell/ui/documentshell.h"
#include "app/ui/mainappwindow.h"
#include "app/ui/wireexport.h"
#include "app/ui/wiremailservers.h"
#include "app/ui/wirethumbs.h"
#include "controls/ui/appstyle.h"
#include "model/text/canvasstate.h"
#include "canvas/actions/focusedcommandtargets.h"
#include "canvas/zoom/ui/canvasbg.h"
#include "cms/cmshooks.h"
#include "preview/previewhooks.h"
#include "preview/publish/ui/ftpmanager.h"
#include "export/exportfolder.h"
#include "export/exportsettings.h"
#include "model/project/projectstate.h"
#include "pages/pagefilename.h"
#include "pages/pagehooks.h"
#include "pages/pagenames.h"
#include "platform/browsers.h"
#include "platform/keychain.h"
#include "preview/publish/serverconnections.h"
#include "platform/desktopapps.h"
#include "platform/docktile.h"
#include "platform/preferences.h"
#include "platform/prompter.h"
#include "platform/supportpaths.h"
#include "platform/ui/webviewgrab.h"
#include "platform/workspace.h"
#include "preview/server/previewpaths.h"
#include "preview/workspace/ui/previewcanvas.h"

#include <QApplication>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPixmap>
#include <QPropertyAnimation>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QLayout>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMenu>
#include <QProcess>
#include <QUrl>

namespace zunds {

// Exports the active project to a private folder, serves it locally and shows it in the window's
// preview workspace or in a browser. A preview request exports first unless the last export still
// matches the project; loadPreview or openWebBrowser then starts a PHP or static server on the
// folder and opens the active page. The edit counters and m_stale decide whether an export can be
// reused, and a program-wide flag tells whether preview mode is on. WindowPreviewHooks gives other
// subsystems the same controller, which wirePreview sets up once for a window.
Q_LOGGING_CATEGORY(lcPreview, "zunds.preview")

PreviewController::PreviewController(mainAppWindow &window)
    : QObject(&window)
    , m_window(window)
{
    // PreviewController::of finds the controller by this name among the window's direct children,
    // so the two strings must stay the same.
    setObjectName(QStringLiteral("previewController"));
    ZundsDocument &document = window.document();
    // Every edit and every load makes the preview out of date.
    connect(&document, &ZundsDocument::projectMarkedUnsaved, this, &PreviewController::markPreviewStale);
    // For one signal, Qt runs slots in the order they were connected. These connections come
    // before the ones to leave below, so the preview is already stale when preview mode ends and
    // the server stops.
    connect(&document, &ZundsDocument::projectContentShown, this, &PreviewController::markPreviewStale);
    connect(&document, &ZundsDocument::activeProjectChanged, this, &PreviewController::markPreviewStale);
    // Fresh WordPress data changes what the preview's simulation shows.
    connect(&CmsEvents::instance(), &CmsEvents::wordpressDataLoadingEnded, this, &PreviewController::markPreviewStale);
    // A project loaded, or another one (opened, new or brought forward),
    // leaves preview mode; the server goes, as it served the last site.
    const auto leave = [this] {
        // The check matters because togglePreviewMode flips the flag: called outside preview mode,
        // it would enter it.
        if (shellFlags().previewModeActive)
            togglePreviewMode();
        stopServer();
    };
    connect(&document, &ZundsDocument::activeProjectChanged, this, leave);
    connect(&document, &ZundsDocument::projectContentShown, this, leave);
    // New-project values: out of preview mode, no server, the preview and
    // the snapshot view's framework as a new project's.
    connect(&ProjectFiles::of(document), &ProjectFiles::globalsReset, this, [this, leave] {
        leave();
        markPreviewStale();
        if (m_thumbs)
            m_thumbs->setFramework(ProjectFiles::of(m_window.document()).newProjectState().frameworkVersion);
    });
    // The server stops before the run folder is released, because it serves files from inside that
    // folder.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        stopServer();
        m_runFolder.reset();
    });
    m_thumbs = new PreviewThumbnails(window, this);
}

PreviewController::~PreviewController()
{
    // The flag and the menu are reset directly here, not through togglePreviewMode, which would
    // reach into m_window. When a window deletes its child objects, the destructor of its own
    // class has already run, so its document and shell can no longer be counted on.
    stopServer();
    // Preview mode is this window's: when the window goes in it, the program
    // leaves it, or the next window would open with its tool windows refused
    // and its menus still set for a preview.
    if (shellFlags().previewModeActive) {
        shellFlags().previewModeActive = false;
        toggleMainMenuForPreviewMode(false);
    }
}

PreviewController *PreviewController::of(mainAppWindow &window)
{
    return window.findChild<PreviewController *>(QStringLiteral("previewController"), Qt::FindDirectChildrenOnly);
}

previewCanvas *PreviewController::workspace() const
{
    return m_workspace;
}

bool PreviewController::previewModeActive() const
{
    return shellFlags().previewModeActive;
}

bool PreviewController::ensureFolder()
{
    // One run folder serves the controller for as long as it stays valid; later calls return at
    // once and leave m_folder as it is. On failure the user sees the error and the caller gets
    // false, which both preview entry points take as a reason to stop.
    if (m_runFolder && m_runFolder->isValid())
        return true;
    QString error;
    // A folder of this run only, unreadable to other accounts, gone at quit.
    m_runFolder = makePrivateRunFolder(QStringLiteral("preview"), &error);
    if (!m_runFolder) {
        if (Prompter *prompter = m_window.document().prompter())
            prompter->basicAlert(tr("Zunds Preview"), error);
        return false;
    }
    // The site goes in a subfolder of the run folder, and m_folder is the path that the exports,
    // the servers and the file addresses all share.
    m_folder = m_runFolder->filePath(QStringLiteral("site"));
    return true;
}

void PreviewController::showWorkspace(bool show)
{
    // Without a canvas host nothing changes, neither the workspace nor the canvas container's
    // visibility.
    QWidget *host = m_window.shell() ? m_window.shell()->canvasHost() : nullptr;
    if (!host)
        return;
    // The workspace is built the first time it is shown and then kept: leaving preview mode only
    // hides it. A call with show false before that just makes the canvas container visible.
    if (show && !m_workspace) {
        auto *workspace = new previewCanvas(host);
        workspace->openInBrowser = [](const QUrl &url) { Workspace::instance().openWebAddress(url.toString()); };
        workspace->settingOn = [](const char *key) { return Preferences().boolValue(QString::fromLatin1(key)); };
        workspace->openSettings = [this](QWidget *anchor) {
            if (!m_settingsPopover) {
                m_settingsPopover = new previewSettingsPopoverVC(*new Preferences, m_workspace);
                m_settingsPopover->setWindowFlag(Qt::Popup);
            }
            m_settingsPopover->resize(250, 170);
            m_settingsPopover->move(anchor->mapToGlobal(QPoint(0, anchor->height())));
            m_settingsPopover->show();
        };
        // Counts down the loads that loadCurrentPreviewPage announced. With three web views
        // m_loadsPending starts at 3, and the third report brings it to 0 and emits previewLoaded.
        // One failed device makes the whole result false, since m_loadsOK is combined with each
        // report. Reports that arrive when nothing is pending are ignored.
        connect(workspace, &previewCanvas::deviceLoaded, this, [this](previewCanvasWV *, bool ok) {
            if (m_loadsPending <= 0)
                return;
            m_loadsOK = m_loadsOK && ok;
            if (--m_loadsPending == 0)
                emit previewLoaded(m_loadsOK);
        });
        // The page menu is filled again each time it opens, so titles, thumbnails, the home page
        // and the tick on the active page come from the project as it is at that moment.
        connect(workspace->pageMenu(), &QMenu::aboutToShow, this, [this] {
            QMenu *menu = m_workspace->pageMenu();
            menu->clear();
            const ProjectState *state =
                ProjectFiles::of(m_window.document()).projectState(m_window.document().activeOpenProjectID());
            if (!state)
                return;
            // Each page with its menu title and thumbnail; choosing one shows
            // it on the canvas too, so leaving the preview stays on it.
            for (const pageObjPtr &page : state->pageData) {
                const PageMenuTitle title = getPageMenuItemTitle(*page, state->homePageID);
                QAction *item = menu->addAction(title.text);
                setMenuItemGreyFrom(item, title.plainLength);
                const QImage thumb = QImage::fromData(page->thumbData());
                if (!thumb.isNull())
                    item->setIcon(QPixmap::fromImage(thumb.scaled(48, 36, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
                item->setCheckable(true);
                item->setChecked(page->pageId() == state->currentActivePage);
                // The lambda keeps its own copy of the id and not the page pointer, so it does not
                // depend on the page object when the item is chosen later.
                const QString id = page->pageId();
                connect(item, &QAction::triggered, this, [this, id] {
                    // The order counts: the thumbnail is refreshed for the page being left, so
                    // this must run while that page is still the active one.
                    // loadCurrentPreviewPage comes last because it builds its address from the
                    // active page.
                    previewHooks().refreshThumbJS(pageHooks().activePageID());
                    pageHooks().setActiveProjPage(id);
                    loadCurrentPreviewPage();
                });
            }
        });
        if (host->layout())
            host->layout()->addWidget(workspace);
        m_workspace = workspace;
    }
    // The canvas container and the workspace are shown in turn: one is hidden whenever the other
    // is visible.
    if (m_window.canvasContainer())
        m_window.canvasContainer()->setVisible(!show);
    if (m_workspace) {
        m_workspace->setVisible(show);
        if (show)
            m_workspace->raise();
    }
}

void PreviewController::togglePreviewMode()
{
    // Entering needs an active project, but leaving does not, so the mode can still be left after
    // the last project has closed.
    const bool entering = !shellFlags().previewModeActive;
    if (entering && m_window.document().activeOpenProjectID().isEmpty())
        return;
    // The flag is set and the workspace shown before generatePreview, because an export that can
    // be reused may load at once, and loadCurrentPreviewPage returns early without the flag or the
    // workspace.
    shellFlags().previewModeActive = entering;
    toggleMainMenuForPreviewMode(entering);
    DockTile::instance().setDockIconState(entering ? QStringLiteral("play") : QStringLiteral("normal"));
    showWorkspace(entering);
    if (entering)
        generatePreview();
}

void PreviewController::generatePreview()
{
    if (!ensureFolder())
        return;
    // Reuse needs both conditions: nothing has marked the preview stale, and an index.html is
    // really there. A project that has never been exported fails the second one.
    if (!m_stale && QFileInfo::exists(m_folder + QStringLiteral("/index.html"))) {
        loadPreview(m_folder);
        return;
    }
    ExportController *exporter = ExportController::of(m_window);
    ZundsDocument &document = m_window.document();
    const ProjectState *state = ProjectFiles::of(document).projectState(document.activeOpenProjectID());
    if (!exporter || !state)
        return;
    // Remembers the edit count the export starts from, so that exportIsCurrent can tell whether
    // the project changed while the export was running.
    m_exportedEdits = m_edits;
    exporter->processExport(ExportSettings::fromArchive(state->exportSettings), m_folder,
                            ExportController::RunKind::Preview);
}

// The program's preview port: the preference, moved on at a window's set-up
// when another program held it.
static quint16 programPreviewPort()
{
    const AppDelegate *delegate = AppDelegate::instance();
    // The delegate's port comes first because checkPreviewServerPortIsFree stores the free port
    // there; the preference is read only when there is no delegate.
    const int preferred = delegate ? delegate->previewPort()
                                   : int(Preferences().integerValue(QStringLiteral("previewPortNumber")));
    // The range check must come before the narrowing to quint16. A setting of 70000 would
    // otherwise wrap round to 4464; here it becomes 8080, as 0 and negative values do.
    return quint16(preferred > 0 && preferred < 65536 ? preferred : 8080);
}

void PreviewController::startServer(std::function<void(bool)> then)
{
    // The exported files choose the server: a folder holding PHP needs the PHP one, any other gets
    // the static one. Both use the same port, so the one not wanted is stopped before the other
    // starts. The callback can run before this method returns, as it does for the static server,
    // or later, once the PHP server reports back.
    const bool php = previewFolderHoldsPHP(m_folder);
    const quint16 port = programPreviewPort();
    if (php) {
        // A server already running on this folder is kept. The comparison uses the canonical path,
        // so a symbolic link in m_folder does not count as a different folder.
        if (m_php.isRunning() && m_php.root() == QFileInfo(m_folder).canonicalFilePath()) {
            then(true);
            return;
        }
        m_static.stop();
        // serverPort reads this to choose which server to ask, so it has to match the server being
        // started.
        m_phpServing = true;
        // Each handler has to cut both connections, but the handles exist only after connect
        // returns. The shared pointers let the lambdas hold them beforehand. Without the
        // disconnects, a later start would call this request's callback again.
        auto ready = std::make_shared<QMetaObject::Connection>();
        auto failed = std::make_shared<QMetaObject::Connection>();
        *ready = connect(&m_php, &PhpPreviewServer::ready, this, [ready, failed, then](quint16) {
            disconnect(*ready);
            disconnect(*failed);
            then(true);
        });
        *failed = connect(&m_php, &PhpPreviewServer::failed, this, [this, ready, failed, then](const QString &why) {
            disconnect(*ready);
            disconnect(*failed);
            qCWarning(lcPreview) << why;
            if (Prompter *prompter = m_window.document().prompter())
                prompter->basicAlert(tr("Zunds Preview"), why);
            then(false);
        });
        m_php.start(m_folder, port, resourceRootPath() + QStringLiteral("/preview/router.php"));
        return;
    }
    m_php.stop();
    m_phpServing = false;
    if (m_static.isRunning() && m_static.root() == QFileInfo(m_folder).canonicalFilePath()) {
        then(true);
        return;
    }
    QString error;
    if (!m_static.start(m_folder, port, &error)) {
        if (Prompter *prompter = m_window.document().prompter())
            prompter->basicAlert(tr("Zunds Preview"), error);
        then(false);
        return;
    }
    then(true);
}

void PreviewController::stopServer()
{
    m_static.stop();
    m_php.stop();
}

quint16 PreviewController::serverPort() const
{
    // Callers take 0 to mean that no server is ready: pageAddress then returns an empty URL and
    // loadCurrentPreviewPage does nothing.
    return m_phpServing ? m_php.port() : m_static.port();
}

QUrl PreviewController::pageAddress(const QString &pageID, bool fileURL) const
{
    const ProjectState *state =
        ProjectFiles::of(m_window.document()).projectState(m_window.document().activeOpenProjectID());
    if (!state)
        return {};
    // The path stays empty for the home page, which gives "/" on the server and index.html for a
    // file address. For another page the folders come first: folder "blog", name "post" and suffix
    // "html" give "blog/post.html".
    QString path;
    if (pageID != state->homePageID) {
        const PageFileNames names = PageFileNames::build(state->pageData, state->homePageID);
        QStringList parts = names.folders(pageID);
        const QString name = names.fileName(pageID, PageFileNames::Form::Site);
        if (!name.isEmpty())
            parts << name + QLatin1Char('.') + names.suffix(pageID);
        path = parts.join(QLatin1Char('/'));
    }
    if (fileURL)
        return QUrl::fromLocalFile(m_folder + QLatin1Char('/') + (path.isEmpty() ? QStringLiteral("index.html") : path));
    // File addresses have already returned above, so they work without a server. A served address
    // needs a port, and the empty URL returned without one fails the isValid checks in the
    // callers.
    const quint16 port = serverPort();
    if (port == 0)
        return {};
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(port);
    url.setPath(QLatin1Char('/') + path);
    return url;
}

QUrl PreviewController::activePageAddress(bool fileURL) const
{
    return pageAddress(pageHooks().activePageID(), fileURL);
}

void PreviewController::exportIsCurrent()
{
    // Clears the stale mark only if no edit came in during the export. If it started at count 7
    // and m_edits is now 8, the folder holds the older state, so m_stale stays set and the next
    // request exports again.
    if (m_exportedEdits == m_edits)
        m_stale = false;
}

void PreviewController::loadPreview(const QString &folder)
{
    Q_UNUSED(folder);
    exportIsCurrent();
    // The PHP server may answer after the window has closed, so the callback holds the controller
    // weakly and gives up if it is gone.
    QPointer<PreviewController> self(this);
    startServer([self](bool ok) {
        if (!self || !ok)
            return;
        self->loadCurrentPreviewPage();
    });
}

void PreviewController::loadCurrentPreviewPage()
{
    if (!m_workspace || !shellFlags().previewModeActive || serverPort() == 0)
        return;
    const QUrl address = activePageAddress(false);
    if (!address.isValid())
        return;
    // The counter is set before the new address goes out, so that each device's report finds it
    // ready. A new page load starts the count afresh and forgets an earlier failure.
    m_loadsPending = int(m_workspace->webViewArray().size());
    m_loadsOK = true;
    m_workspace->updatePreviewURL(address);
}

void PreviewController::previewInBrowser(const QString &browserID)
{
    if (!ensureFolder() || m_window.document().activeOpenProjectID().isEmpty())
        return;
    // The export ends in openWebBrowser, which is given only a folder, so the chosen browser waits
    // in this member until then. A second request before that replaces the first choice.
    m_pendingBrowser = browserID;
    if (!m_stale && QFileInfo::exists(m_folder + QStringLiteral("/index.html"))) {
        openWebBrowser(m_folder);
        return;
    }
    ExportController *exporter = ExportController::of(m_window);
    ZundsDocument &document = m_window.document();
    const ProjectState *state = ProjectFiles::of(document).projectState(document.activeOpenProjectID());
    if (!exporter || !state)
        return;
    m_exportedEdits = m_edits;
    exporter->processExport(ExportSettings::fromArchive(state->exportSettings), m_folder,
                            ExportController::RunKind::BrowserPreview);
}

void PreviewController::previewInBrowserExternalTrigger()
{
    AppDelegate *delegate = AppDelegate::instance();
    // With no delegate the browser id is empty; when no installed browser matches the id,
    // openWebBrowser falls back to the desktop's default handling.
    previewInBrowser(delegate ? delegate->defaultPreviewBrowser() : QString());
}

void PreviewController::openWebBrowser(const QString &folder)
{
    Q_UNUSED(folder);
    exportIsCurrent();
    // The choice is taken into a local and the member cleared, so a request made while the server
    // is starting cannot change the browser this one opens.
    const QString browser = m_pendingBrowser;
    m_pendingBrowser.clear();
    // "File Preview" opens the page file itself; otherwise the server.
    const bool filePreview = Preferences().boolValue(QStringLiteral("previewType"));
    QPointer<PreviewController> self(this);
    auto open = [self, browser, filePreview] {
        if (!self)
            return;
        const QUrl address = self->activePageAddress(filePreview);
        if (!address.isValid())
            return;
        // There are three routes, in this order: an openInBrowser function if one is set, then the
        // chosen browser's own desktop entry, then the desktop's handler for a file or a web
        // address. browserPreviewOpened follows whichever was taken.
        if (self->openInBrowser) {
            self->openInBrowser(browser, address);
        } else {
            std::optional<QStringList> command;
            if (AppDelegate *delegate = AppDelegate::instance())
                for (const InstalledBrowser &b : delegate->installedBrowsers())
                    if (b.id == browser && !b.desktopEntry.isEmpty())
                        command = desktopEntryCommand(QFileInfo(b.desktopEntry).fileName(), address.toString(),
                                                      applicationDirectories());
            // The first element of the command is the program and the rest are its arguments.
            // startDetached lets the browser go on running after this program quits.
            if (command && !command->isEmpty())
                QProcess::startDetached(command->first(), command->mid(1));
            else if (address.isLocalFile())
                Workspace::instance().openFile(address.toLocalFile());
            else
                Workspace::instance().openWebAddress(address.toString());
        }
        emit self->browserPreviewOpened(address);
    };
    // A file address needs no server, so the page opens at once; otherwise it opens only after the
    // server reports success.
    if (filePreview) {
        open();
        return;
    }
    startServer([open](bool ok) {
        if (ok)
            open();
    });
}

ftpManager *PreviewController::publishWindow()
{
    if (m_publish)
        return m_publish;
    Preferences prefs;
    // Members are built in the order they are declared and destroyed in reverse. The list is made
    // from prefs and keys, so it has to stay the last of the three.
    struct Store
    {
        Preferences prefs;
        CurrentKeychain keys;
        ServerConnectionList list{prefs, keys};
    };
    auto store = std::make_shared<Store>();
    // This pointer points at the list but shares ownership of the whole Store, so prefs and keys
    // live as long as anyone holds the list.
    std::shared_ptr<ServerConnectionList> list(store, &store->list);
    ftpManager::Host host;
    // The host functions hold the window weakly. Once it is gone, they answer false or an empty
    // string, or do nothing.
    QPointer<mainAppWindow> w(&m_window);
    host.exportForPublish = [w] {
        ExportController *exporter = w ? ExportController::of(*w) : nullptr;
        return exporter && exporter->exportForPublish();
    };
    host.ask = [w](const QString &message, const QString &title, const QString &yes, const QString &no) {
        Prompter *prompter = w ? w->document().prompter() : nullptr;
        return prompter && prompter->question(message, title, yes, no);
    };
    host.alert = [w](const QString &title, const QString &message) {
        if (Prompter *prompter = w ? w->document().prompter() : nullptr)
            prompter->basicAlert(title, message);
    };
    host.favourite = [w]() -> QString {
        if (!w)
            return {};
        const ProjectState *state = ProjectFiles::of(w->document()).projectState(w->document().activeOpenProjectID());
        return state ? state->publishFavourite : QString();
    };
    host.setFavourite = [w](const QString &id) {
        if (!w)
            return;
        const QString project = w->document().activeOpenProjectID();
        ProjectState *state = ProjectFiles::of(w->document()).projectState(project);
        // Choosing the favourite that is already set must not mark the project as unsaved.
        if (!state || state->publishFavourite == id)
            return;
        state->publishFavourite = id;
        w->document().setProjectStateUnsaved(project);
    };
    host.knownHostsFile = supportFolderPath() + QStringLiteral("/ssh/known_hosts");
    // The folder is created before the sheet gets the file's path, and is then limited to its
    // owner: read, write and enter.
    QDir().mkpath(QFileInfo(host.knownHostsFile).absolutePath());
    QFile::setPermissions(QFileInfo(host.knownHostsFile).absolutePath(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Tests trust their own certificate authority through this setting.
    host.testCertificateFile = prefs.stringValue(QStringLiteral("publishTestCertificate"));
    m_publish = new ftpManager(list, std::move(host), &m_window);
    QPointer<ftpManager> sheet(m_publish);
    FocusedCommandTargets::instance().setTarget(
        FocusedCommandTargets::Owner::PublishSheet,
        {[sheet] { return sheet && sheet->isVisible() && sheet->isActiveWindow(); },
         [sheet] {
             if (sheet)
                 sheet->removeConnection();
         },
         [sheet] {
             if (sheet)
                 sheet->duplicateConnection();
         },
         m_publish});
    // Another window's later registration stays when this sheet goes (whether
    // or not this controller is still there).
    const void *registrant = m_publish;
    QObject::connect(m_publish, &QObject::destroyed, [registrant] {
        FocusedCommandTargets::instance().removeTarget(FocusedCommandTargets::Owner::PublishSheet, registrant);
    });
    return m_publish;
}

void PreviewController::openPublishSettings()
{
    if (m_window.document().activeOpenProjectID().isEmpty())
        return;
    ftpManager *sheet = publishWindow();
    // The list is reloaded each time the sheet opens, with the project's favourite passed along,
    // since the sheet is kept between uses and the active project may have changed.
    sheet->reloadList(sheet->favourite());
    sheet->show();
    sheet->raise();
    sheet->activateWindow();
}

void PreviewController::uploadSiteToServer(const QString &folder, const std::function<void()> &done)
{
    // With no publish window there is nothing to upload through, so done runs straight away and
    // the caller can carry on.
    if (!m_publish) {
        if (done)
            done();
        return;
    }
    m_publish->uploadSiteToServer(folder, done);
}

namespace {

// Keeps a still image over its host's whole rect; it lives as long as the
// image does.
class StillImageFollower : public QObject
{
public:
    // The still image is the parent, so the follower is deleted with it, and Qt then drops the
    // event filter from the host.
    StillImageFollower(QWidget *still, QWidget *host) : QObject(still), m_still(still), m_host(host) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_host && event->type() == QEvent::Resize)
            m_still->setGeometry(m_host->rect());
        // Returning false passes the event on, so the host still handles its own resize.
        return false;
    }

private:
    QWidget *m_still;
    QWidget *m_host;
};

} // namespace

void PreviewController::generateNewTempScreenShot()
{
    QWidget *host = m_window.shell() ? m_window.shell()->canvasHost() : nullptr;
    if (!host || !host->isVisible())
        return;
    // The old image goes before the new grab, so there is at most one at a time and the old one
    // cannot end up in the new picture. Deleting a null pointer does nothing.
    delete m_stillImage.data();
    auto *still = new QLabel(host);
    still->setObjectName(QStringLiteral("tempScreenShotView"));
    still->setPixmap(grabWebViewArea(host));
    still->setGeometry(host->rect());
    // Clicks go through the image to whatever lies beneath it.
    still->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The canvas area can change size under the still image (a sidebar shown,
    // the window resized): the image keeps covering exactly that area.
    still->setScaledContents(true);
    host->installEventFilter(new StillImageFollower(still, host));
    still->show();
    still->raise();
    m_stillImage = still;
}

void PreviewController::hideTempScreenShotShot(bool animated, double delaySeconds)
{
    if (animated) {
        fadeoutWorkingViewWithDelay(delaySeconds, 0.3);
        return;
    }
    // The image is picked when the call is made, not when the timer fires. If a new one replaces
    // it during the delay, this pointer turns null and the new image is left alone.
    QPointer<QWidget> still = m_stillImage;
    QTimer::singleShot(int(delaySeconds * 1000), this, [still] { delete still.data(); });
}

void PreviewController::fadeoutWorkingViewWithDelay(double delaySeconds, double durationSeconds)
{
    QPointer<QWidget> still = m_stillImage;
    QTimer::singleShot(int(delaySeconds * 1000), this, [still, durationSeconds] {
        // The image may have been replaced or deleted during the delay.
        if (!still)
            return;
        auto *effect = new QGraphicsOpacityEffect(still);
        still->setGraphicsEffect(effect);
        auto *fade = new QPropertyAnimation(effect, "opacity", still);
        fade->setDuration(int(durationSeconds * 1000));
        fade->setStartValue(1.0);
        fade->setEndValue(0.0);
        // The effect and the animation are children of the image, so removing it at the end of the
        // fade removes them too.
        QObject::connect(fade, &QPropertyAnimation::finished, still, &QObject::deleteLater);
        fade->start();
    });
}

namespace {

// The one implementation of what other subsystems ask of preview and
// publishing, for the window that installed it.
class WindowPreviewHooks : public PreviewHooks
{
public:
    WindowPreviewHooks(mainAppWindow &window, PreviewController &controller)
        : m_window(&window), m_controller(&controller)
    {
    }
    previewCanvas *ws() const { return m_controller ? m_controller->workspace() : nullptr; }
    PreviewThumbnails *thumbs() const { return m_controller ? m_controller->thumbnails() : nullptr; }

    void loadWebFonts() override
    {
        if (thumbs())
            thumbs()->loadWebFonts();
    }
    void startCreateTemplateThumbnail(std::function<void(const QImage &)> done) override
    {
        if (thumbs())
            thumbs()->captureScreen(CaptureThemeScreenshot, QString(), std::move(done));
        else if (done)
            done(QImage());
    }
    void checkPreviewServerPortIsFree() override
    {
        AppDelegate *delegate = AppDelegate::instance();
        if (!delegate)
            return;
        const quint16 port = programPreviewPort();
        // Looks for a free port starting from the configured one and stores the result in the
        // delegate, where programPreviewPort reads it. If 8080 is taken, the next server start
        // uses the port found here.
        const quint16 free = firstFreePreviewPort(port);
        if (free != port)
            qCInfo(lcPreview) << "preview port" << port << "is taken; using" << free;
        delegate->setPreviewPort(free);
    }
    void generateNewTempScreenShot() override
    {
        if (m_controller)
            m_controller->generateNewTempScreenShot();
    }
    void hideTempScreenShotShot(bool animated, double delaySeconds) override
    {
        if (m_controller)
            m_controller->hideTempScreenShotShot(animated, delaySeconds);
    }
    void fadeoutWorkingViewWithDelay(double delaySeconds, double durationSeconds) override
    {
        if (m_controller)
            m_controller->fadeoutWorkingViewWithDelay(delaySeconds, durationSeconds);
    }
    void setPreviewModeBreakpoint(int breakpoint) override
    {
        // Unlike the other workspace calls, this one also needs preview mode to be on, because the
        // workspace object stays around, hidden, after the mode is left.
        if (ws() && shellFlags().previewModeActive)
            ws()->setPreviewModeBreakpoint(breakpoint);
    }
    void setCanvasZoom(bool zoomIn) override
    {
        if (ws())
            ws()->setCanvasZoom(zoomIn);
    }
    void setEditToolTipDetails(const QVariantMap &details) override
    {
        if (ws())
            ws()->setEditToolTipDetails(details);
    }
    void setBreakpointLabel() override
    {
        if (ws())
            ws()->setBreakpointLabel();
    }
    void resetFocusViewWidth() override
    {
        if (ws())
            ws()->resetFocusViewWidth();
    }
    void setFocusModeBreakpoint(int breakpoint) override
    {
        if (ws())
            ws()->setFocusModeBreakpoint(breakpoint);
    }
    void fixFocusModeInteraction() override
    {
        if (ws())
            ws()->fixFocusModeInteraction();
    }
    void updateWorkspace() override
    {
        if (ws())
            ws()->updateWorkspace();
    }
    void refreshWorkspaceMenu() override
    {
        if (ws())
            ws()->refreshWorkspaceMenu();
    }
    void zoomToFitWorkspace(bool animated) override
    {
        if (ws())
            ws()->zoomToFitWorkspace(animated);
    }
    void removeWorkspaceWebView(const QString &viewName) override
    {
        if (ws())
            ws()->removeWorkspaceWebView(viewName);
    }
    // The devices sit in widget pixels already scaled by the zoom.
    double workspaceZoomScale() override { return 1.0; }
    void refreshThumbJS(const QString &pageID) override
    {
        if (thumbs())
            thumbs()->refreshThumbJS(pageID);
    }
    void loadCurrentPreviewPage() override
    {
        if (m_controller)
            m_controller->loadCurrentPreviewPage();
    }
    void refreshAllThumbs() override
    {
        if (thumbs())
            thumbs()->refreshAllThumbs();
    }
    void setSnapshotViewTheme(const QString &themeID) override
    {
        if (thumbs())
            thumbs()->setSnapshotViewTheme(themeID);
    }
    bool openMailServerManager() override { return m_window && zunds::openMailServerManager(*m_window); }
    void addMailServer() override
    {
        if (m_window)
            zunds::addMailServer(*m_window);
    }
    void editMailServer(const QString &serverID) override
    {
        if (m_window)
            zunds::editMailServer(*m_window, serverID);
    }
    void loadPreview(const QString &folder) override
    {
        if (m_controller)
            m_controller->loadPreview(folder);
    }
    void openWebBrowser(const QString &folder) override
    {
        if (m_controller)
            m_controller->openWebBrowser(folder);
    }
    void uploadSiteToServer(const QString &folder, const std::function<void()> &done) override
    {
        if (m_controller)
            m_controller->uploadSiteToServer(folder, done);
        else if (done)
            done();
    }

private:
    QPointer<mainAppWindow> m_window;
    QPointer<PreviewController> m_controller;
};

} // namespace

void addPreviewMenuHandlers(MainMenuHandlers &handlers, mainAppWindow &window)
{
    // The handlers keep a plain pointer, so they must not be called after the window is gone. The
    // controller is looked up at each call instead of being stored, and a missing one makes the
    // command do nothing.
    mainAppWindow *w = &window;
    auto hasProject = [w] { return !w->document().activeOpenProjectID().isEmpty(); };
    handlers.set(
        menucommand::togglePreviewMode,
        [w] {
            if (PreviewController *c = PreviewController::of(*w))
                c->togglePreviewMode();
        },
        hasProject, [] { return shellFlags().previewModeActive; });
    handlers.set(
        menucommand::publish,
        [w] {
            if (PreviewController *c = PreviewController::of(*w))
                c->openPublishSettings();
        },
        hasProject);
}

void wirePreview(mainAppWindow &window)
{
    // A second call for the same window stops here, so its signals are not connected twice.
    if (PreviewController::of(window))
        return;
    auto *controller = new PreviewController(window);
    // The slot holds one implementation for the whole program, so the window wired last is the one
    // other subsystems reach.
    auto hooks = std::make_shared<WindowPreviewHooks>(window, *controller);
    NeighbourHook<PreviewHooks>::install(hooks);
    // The raw pointer is only compared, never followed, since the slot may have dropped this
    // object by then. The connection has no context object, so it does not depend on the
    // controller, which belongs to the window.
    QObject::connect(&window, &QObject::destroyed, [raw = hooks.get()] {
        // Another window may have installed its own since.
        if (&NeighbourHook<PreviewHooks>::get() == raw)
            NeighbourHook<PreviewHooks>::install(nullptr);
    });
    QObject::connect(&window.document(), &ZundsDocument::canvasDarkSiteModeChanged, controller,
                     [controller](const QString &, bool on) {
                         // The workspace does not exist until preview mode is first entered;
                         // before that, a change of the dark setting is not passed on.
                         if (controller->workspace())
                             controller->workspace()->setPreviewColourTheme(on);
                     });
    // The browser menu: one item per installed browser.
    if (MainMenu *menu = MainMenu::current())
        if (QMenu *browsers = menu->menu(QStringLiteral("browserMenu"))) {
            // Runs once now and again whenever the delegate reports a changed browser list. Each
            // item's id is copied into its own handler, and with the controller as context the
            // handlers go when it does.
            auto fill = [browsers, controller] {
                AppDelegate *delegate = AppDelegate::instance();
                if (!delegate)
                    return;
                fillBrowserMenu(browsers, *delegate);
                for (QAction *item : browsers->actions()) {
                    const QString id = item->data().toString();
                    QObject::connect(item, &QAction::triggered, controller, [controller, id] {
                        controller->previewInBrowser(id);
                    });
                }
            };
            fill();
            if (AppDelegate *delegate = AppDelegate::instance())
                QObject::connect(delegate, &AppDelegate::browserMenuChanged, controller, fill);
        }
}

} // namespace zunds
