/*
 * Ties the program-wide installers to a document window: its Extension Manager panel, the store
 * popover, file opening, menu commands and an update check at startup. One ExtensionInstaller and
 * one PacInstaller serve the whole program, while each window gets its own holder that builds the
 * panel on first use. wireExtensions has to run before the functions that look the holder up can
 * find it, and wiring another window points the shared prompter and the installer's hooks at that
 * one. An opened file is routed by its suffix in openInstallableFile, and bundles come back to the
 * manager through installInManager.
 */
#include "app/ui/wireextensions.h"

#include "app/document/projectfiles.h"
#include "app/document/zundsdocument.h"
#include "app/menu/ui/mainmenu.h"
#include "app/shell/toolwindowopeners.h"
#include "app/shell/ui/toolwindow.h"
#include "app/ui/mainappwindow.h"
#include "app/ui/wiresections.h"
#include "canvas/actions/focusedcommandtargets.h"
#include "canvas/scriptmessagedispatcher.h"
#include "components/manager/ui/extensionmanagerwindow.h"
#include "components/packages/extensioninstaller.h"
#include "components/packages/pacinstaller.h"
#include "components/packages/packagewriter.h"
#include "components/feskpaths.h"
#include "components/updates/feskupdatecheck.h"
#include "app/delegate/appdelegate.h"
#include "app/popovers/ui/updateinfopopoverview.h"
#include "model/jsonlinks.h"
#include "fonts/icons/iconlibrary.h"
#include "fonts/icons/iconpackages.h"
#include "platform/prompter.h"
#include "platform/supportpaths.h"
#include "platform/workspace.h"
#include "sections/sectiondocument.h"
#include "sections/ui/sectionwindows.h"
#include "site/sitesettingshooks.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace zunds {

namespace {

// ExtensionManagerHolder has no Q_OBJECT, so findChild matches it as a plain QObject and the name
// alone picks it out. No other direct child of the window may use this name.
const char kHolderName[] = "extensionManagerHolder";

// Questions go to the prompter of the document window the installer serves.
class WindowPrompter : public Prompter
{
public:
    // Set again by each wireExtensions call, so the window wired last gets the questions. It turns
    // null when that document is destroyed; alerts are then dropped, questions count as no and
    // text prompts as cancelled.
    QPointer<ZundsDocument> document;

    void basicAlert(const QString &title, const QString &message) override
    {
        if (Prompter *p = target())
            p->basicAlert(title, message);
    }
    bool question(const QString &message, const QString &title, const QString &first, const QString &second) override
    {
        Prompter *p = target();
        return p && p->question(message, title, first, second);
    }
    std::optional<QString> promptForString(const QVariantMap &config) override
    {
        Prompter *p = target();
        return p ? p->promptForString(config) : std::nullopt;
    }

private:
    Prompter *target() const { return document ? document->prompter() : nullptr; }
};

// The installer and the manager windows keep a pointer to this one object, which stays valid
// because the static lives until the program ends.
WindowPrompter &windowPrompter()
{
    static WindowPrompter prompter;
    return prompter;
}

// Owns the manager's panel for the document window's life.
class ExtensionManagerHolder : public QObject
{
public:
    // The window is the QObject parent, so it deletes the holder and can find it again among its
    // direct children.
    explicit ExtensionManagerHolder(mainAppWindow &window) : QObject(&window), m_window(window)
    {
        setObjectName(QLatin1String(kHolderName));
    }

    void open()
    {
        // The panel and its content are built on the first open and then reused, so a second open
        // only brings the panel forward and refreshes the list.
        if (!panel) {
            panel = new appPanelWindow(&m_window, ToolWindowKind::Panel);
            panel->setObjectName(QStringLiteral("extensionManagerPanel"));
            panel->setWindowTitle(QObject::tr("Extension Manager"));
            panel->setFrameAutosaveName(QStringLiteral("extensionManager"));
            panel->supportsExternalDrop = true;
            ExtensionManagerWindow::Services services;
            services.supportFolder = programExtensionInstaller().supportFolder();
            // The hooks are fetched inside the lambdas at each call rather than copied here, so
            // hooks replaced later still take effect.
            services.siteThemes = [] { return siteSettingsHooks().installedSiteThemes(); };
            services.installTheme = [](const QString &path, bool alert) {
                siteSettingsHooks().installZundsTheme(path, alert, QString());
            };
            services.themesChanged = [] {
                siteSettingsHooks().loadAllSiteThemes();
                siteSettingsHooks().refreshGrid();
                siteSettingsHooks().refreshZundThemes();
            };
            services.chooseFiles = [] {
                FilePanelRequest request;
                request.title = QObject::tr("Install Extension");
                request.message = QObject::tr("Select a Zunds Extension file to install.");
                request.fileTypes = {QStringLiteral("zex"), QStringLiteral("zexpac"), QStringLiteral("zundstheme")};
                request.multiple = true;
                // Without file panels the answer is an empty list, the same as choosing nothing.
                FilePanels *panels = FilePanels::instance();
                return panels ? panels->choose(request) : QStringList();
            };
            services.reveal = [](const QString &path) { Workspace::instance().revealInFileManager(path); };
            // Falls back to the version compiled in when the application object has none set.
            services.appVersion = QCoreApplication::applicationVersion().isEmpty() ? QStringLiteral(ZUNDS_VERSION)
                                                                                   : QCoreApplication::applicationVersion();
            ZundsDocument *document = &m_window.document();
            // The second argument is dropped; the document's playSound is given the name alone.
            services.playSound = [document](const QString &name, double) { document->playSound(name); };
            services.showUpdateInfo = [](QWidget *anchor, const QString &notes) {
                // With no delegate the popover is shown in its light form.
                const AppDelegate *delegate = AppDelegate::instance();
                showUpdateInfoPopover(anchor, notes, delegate && delegate->darkInterface());
            };
            content = new ExtensionManagerWindow(programExtensionInstaller(), programPacInstaller(), &windowPrompter(),
                                                 std::move(services));
            panel->setContentWidget(content);
            panel->resize(420, 560);
            // Comes after resize, so 420 by 560 is the starting size and a frame saved under the
            // autosave name can replace it.
            panel->restoreWindowFrame();
            FocusedCommandTargets::Target target;
            // The target is stored in a program-wide registry that can outlive this window, so its
            // lambdas hold weak pointers and do nothing once the widgets are gone.
            QPointer<appPanelWindow> weak = panel;
            QPointer<ExtensionManagerWindow> manager = content;
            target.hasFocus = [weak] { return weak && weak->isActiveWindow(); };
            target.deleteAction = [manager] {
                if (manager)
                    manager->uninstallExtensionViaKeyboard();
            };
            // Marks the registration as this holder's, which is how the destructor removes its own
            // target and not another window's.
            target.registrant = this;
            FocusedCommandTargets::instance().setTarget(FocusedCommandTargets::Owner::ExtensionManager, target);
        }
        if (panel->isMinimized())
            panel->showNormal();
        panel->makeKeyAndOrderFront();
        // Runs on every open, because items may have been installed by other routes since the list
        // was last filled.
        content->refreshTable();
    }

    ~ExtensionManagerHolder() override
    {
        // Another window's later registration stays when this one goes.
        if (panel)
            FocusedCommandTargets::instance().removeTarget(FocusedCommandTargets::Owner::ExtensionManager, this);
    }

    // Null until the first open(), as is content; callers that need the content call open() first.
    QPointer<appPanelWindow> panel;
    QPointer<ExtensionManagerWindow> content;

private:
    mainAppWindow &m_window;
};

// Null for a window that wireExtensions has not yet handled.
ExtensionManagerHolder *holderOf(mainAppWindow &window)
{
    return window.findChild<ExtensionManagerHolder *>(QLatin1String(kHolderName), Qt::FindDirectChildrenOnly);
}

// Ignores case, so "Pack.ZEXPAC" matches ".zexpac". The suffix carries its dot, so "a.zexpac" does
// not match ".zex".
bool hasSuffix(const QString &path, const char *suffix)
{
    return path.endsWith(QLatin1String(suffix), Qt::CaseInsensitive);
}

} // namespace

// Creates the installer on first use and registers it with makeInstance, so later calls return the
// same one. The application object owns it and must therefore exist before the first call.
ExtensionInstaller &programExtensionInstaller()
{
    if (ExtensionInstaller *installer = ExtensionInstaller::instance())
        return *installer;
    auto *installer = new ExtensionInstaller(supportFolderPath(), QCoreApplication::instance());
    installer->makeInstance();
    installer->setPrompter(&windowPrompter());
    return *installer;
}

// The pac installer is created as a child of the extension installer, which is what lets the next
// call find it instead of making a second.
PacInstaller &programPacInstaller()
{
    ExtensionInstaller &installer = programExtensionInstaller();
    auto *pacs = installer.findChild<PacInstaller *>(QString(), Qt::FindDirectChildrenOnly);
    return pacs ? *pacs : *new PacInstaller(installer, &installer);
}

// Null both before wiring and before the manager was first opened, so a null result does not mean
// that the window has no holder.
ExtensionManagerWindow *extensionManagerWindow(mainAppWindow &window)
{
    ExtensionManagerHolder *holder = holderOf(window);
    return holder ? holder->content.data() : nullptr;
}

void wireExtensions(mainAppWindow &window)
{
    ZundsDocument &document = window.document();
    windowPrompter().document = &document;
    ExtensionInstaller &installer = programExtensionInstaller();
    QPointer<mainAppWindow> win(&window);
    // Sections are installed into this window's document. The installer outlives the window, hence
    // the weak pointer; with the window gone the result is a null string.
    installer.installSection = [win](const QString &folder, QString *error) {
        SectionDocument *sections = win ? documentSections(*win) : nullptr;
        return sections ? sections->installUnpackedSection(folder, error) : QString();
    };
    // Failures for single icons are only logged; the rest of the import stands.
    installer.iconSetInstalled = [](const QString &folder) {
        icons::IconImporter importer(icons::IconLibrary::shared());
        const icons::IconImportReport report = importer.addNewIcons({folder});
        for (const QString &error : report.errors)
            qWarning("Icon set: %s", qPrintable(error));
    };
    installer.reselect = [win] {
        if (win)
            win->document().executeJS(QStringLiteral("TIO.click();"));
    };

    // The store popover's Install: the quiet download install, its reset once
    // the libraries have taken the new item.
    if (SectionWindows *section = sectionWindows(window))
        section->installProduct = [](const QString &address, std::function<void(bool)> done) {
            ExtensionInstaller &installer = programExtensionInstaller();
            ExtensionInstallOptions options;
            options.quiet = true;
            const QUrl url(address, QUrl::StrictMode);
            // This string is compared with the result's downloadURL, so both must be fully
            // encoded: an "ü" in the path is compared as "%C3%BC".
            const QString wanted = url.toString(QUrl::FullyEncoded);
            // The handler has to disconnect itself, but its connection exists only after connect
            // returns. The shared holder is captured first and filled afterwards. Connecting
            // before the download starts means that an early result is not missed.
            auto link = std::make_shared<QMetaObject::Connection>();
            *link = QObject::connect(&installer, &ExtensionInstaller::extensionInstalled, &installer,
                                     [link, wanted, done](const ExtensionInstallResult &result) {
                                         // The signal reports installs from every source, so the
                                         // handler stays connected until the result for its own
                                         // address arrives.
                                         if (result.downloadURL != wanted)
                                             return;
                                         QObject::disconnect(*link);
                                         // Copied out because the result is only a reference and
                                         // may be gone when the timer fires.
                                         const bool ok = result.installed;
                                         // Waits for the next turn of the event loop, so the other
                                         // receivers of this signal, among them the popover reset
                                         // connected below, have run before done does.
                                         QTimer::singleShot(0, [done, ok] { done(ok); });
                                     });
            // A refused download is answered at once, and the handler is removed so that it cannot
            // react to a later install of the same address.
            if (!installer.downloadExtension(url, options)) {
                QObject::disconnect(*link);
                done(false);
            }
        };

    // Any section or component install, however it began (File > Open, the
    // command line, a second launch, the manager), leaves the store popover
    // as new: the libraries it offered from have changed.
    if (SectionWindows *section = sectionWindows(window)) {
        QPointer<SectionWindows> keepSection(section);
        QObject::connect(&installer, &ExtensionInstaller::extensionInstalled, section,
                         [keepSection](const ExtensionInstallResult &result) {
                             // Failed installs and other kinds, such as themes or icon sets, leave
                             // the popover as it is.
                             if (keepSection && result.installed
                                 && (result.kind == ExtensionKind::Section || result.kind == ExtensionKind::Component))
                                 keepSection->resetProductPopover();
                         });
    }

    auto *holder = new ExtensionManagerHolder(window);
    QPointer<ExtensionManagerHolder> keep(holder);
    ToolWindowOpeners::instance().registerOpener(toolwindow::extensionManager, ToolWindowOpeners::heldPanelHooks(keep));
    document.dispatcher().setOperation(QStringLiteral("openExtensionManager"), [keep](const QVariant &, const MessageTarget &) {
        if (keep)
            keep->open();
    });
    // A component asks for the manager's update check.
    document.dispatcher().setOperation(QStringLiteral("extensionManagerCheckForUpdates"),
                                       [keep](const QVariant &, const MessageTarget &) {
                                           if (!keep)
                                               return;
                                           // Has to come before content is used, since open() is
                                           // what creates it.
                                           keep->open();
                                           keep->content->checkForUpdates();
                                       });

    // Packages and bundles opened with File ▸ Open or given on the command
    // line: the installer asks once, then installs.
    ProjectFiles &files = ProjectFiles::of(document);
    // A bundle from outside the manager (opened, an install link) opens the
    // manager, which installs it with its progress.
    programPacInstaller().installInManager = [keep](const QString &path) {
        // True is returned only once the manager has been given the bundle; a closed window or a
        // missing manager gives false.
        if (!keep)
            return false;
        keep->open();
        ExtensionManagerWindow *manager = keep->content.data();
        if (!manager)
            return false;
        manager->processInstallExtension({path});
        return true;
    };
    // Keeps the opener that was set before and asks it only about paths not recognised here.
    // Passing false matters: with true every path would be claimed and the earlier opener never
    // reached.
    files.setPackageOpener([next = files.packageOpener()](const QString &path) {
        return openInstallableFile(path, false) || (next && next(path));
    });
}

// The result says whether the file was recognised, not whether it was installed: a declined
// question still returns true, so no other opener tries the file. With anyAsExtension a file such
// as "tool.dat" goes to the extension installer, but bundles and themes are tested first and keep
// their own routes.
bool openInstallableFile(const QString &path, bool anyAsExtension)
{
    if (hasSuffix(path, ".zexpac")) {
        PacInstaller &pacs = programPacInstaller();
        if (pacs.confirmBundle(path))
            pacs.quickInstallPac(path);
        return true;
    }
    if (hasSuffix(path, ".zundstheme")) {
        // Themes have no confirmation step here, unlike the other two kinds.
        siteSettingsHooks().installZundsTheme(path, true, QString());
        return true;
    }
    if (anyAsExtension || hasSuffix(path, ".zex") || hasSuffix(path, ".zip")) {
        ExtensionInstaller &installer = programExtensionInstaller();
        if (installer.confirmPackage(path))
            installer.installExtension(path);
        return true;
    }
    return false;
}

// The check is a child of the window and deletes itself after either signal, so the returned
// pointer must not be kept beyond that.
FeskStartupCheck *runFeskStartupCheck(mainAppWindow &window, std::function<QDateTime()> now)
{
    auto *check = new FeskStartupCheck(getFeskRootPath(), std::move(now), &window);
    QPointer<mainAppWindow> win(&window);
    QObject::connect(check, &FeskStartupCheck::ended, check, &QObject::deleteLater);
    QObject::connect(check, &FeskStartupCheck::updatesFound, check, [check, win] {
        // Deletion waits for the event loop, so the rest of this handler still runs with the
        // object alive.
        check->deleteLater();
        if (!win)
            return;
        if (Prompter *prompter = win->document().prompter())
            prompter->basicAlert(QObject::tr("Fesk Updates Available"),
                                 QObject::tr("There are some custom Fesk updates available."));
        ExtensionManagerHolder *holder = holderOf(*win);
        if (!holder)
            return;
        holder->open();
        holder->content->checkForUpdates();
    });
    // Started after both connections are made, so that a result signalled during the call is still
    // heard.
    check->checkForFeskUpdates();
    return check;
}

void addExtensionMenuHandlers(mainAppWindow &window, MainMenuHandlers &handlers)
{
    QPointer<mainAppWindow> win(&window);
    // Looks the prompter up when a command runs, not when the menu is built, and gives null once
    // the window is closed.
    auto prompter = [win]() -> Prompter * { return win ? win->document().prompter() : nullptr; };
    handlers.set("compileExtension", [prompter] {
        FilePanels *panels = FilePanels::instance();
        FilePanelRequest request;
        request.title = QObject::tr("Create Zunds Extension");
        request.message = QObject::tr("Select a file or directory to compile.");
        request.multiple = true;
        request.folders = true;
        request.fileTypes = {QStringLiteral("js")};
        const QStringList items = panels ? panels->choose(request) : QStringList();
        // Each item gets its own message and the first failure ends the loop: if the second of
        // three fails, two messages appear and the third is not compiled.
        for (const QString &item : items) {
            const ExtensionCompileResult made = createZundsExtension(item);
            if (Prompter *p = prompter())
                p->basicAlert(QStringLiteral("Zunds"), made.message);
            if (!made.ok)
                break;
        }
    });
    handlers.set("createZexPackage", [prompter] {
        FilePanels *panels = FilePanels::instance();
        if (!panels)
            return;
        FilePanelRequest request;
        request.title = QObject::tr("Select .zex files to package");
        request.multiple = true;
        request.fileTypes = {QStringLiteral("zex"), QStringLiteral("zundstheme"), QStringLiteral("txt")};
        const QStringList files = panels->choose(request);
        // Cancelling either panel ends the command without a message.
        if (files.isEmpty())
            return;
        FilePanelRequest save;
        save.title = QObject::tr("Save .zexpac");
        save.fileTypes = {QStringLiteral("zexpac")};
        save.proposedName = QStringLiteral("MyPackage.zexpac");
        const QString target = panels->chooseSaveLocation(save);
        if (target.isEmpty())
            return;
        QString error;
        // An empty return value marks failure. The error is logged as well, so it is not lost when
        // there is no prompter; success shows nothing.
        if (writeExtensionPack(files, target, &error).isEmpty()) {
            qWarning("%s", qPrintable(error));
            if (Prompter *p = prompter())
                p->basicAlert(QStringLiteral("Zunds"), QObject::tr("The extension pack could not be written. %1").arg(error));
        }
    });
    handlers.set("createMagicInstallLink", [prompter] {
        Prompter *p = prompter();
        if (!p)
            return;
        const QString host = deepLinkWebHost();
        const std::optional<QString> address = p->promptForString(
            {{QStringLiteral("title"), QObject::tr("Magic Install Link")},
             {QStringLiteral("message"), QObject::tr("Enter a URL that points to a supported Zunds addon file (.zex, .pac).")},
             {QStringLiteral("placeholder"), QStringLiteral("https://%1/downloads/extension.zex").arg(host)},
             {QStringLiteral("action"), QObject::tr("Generate")}});
        // Only a cancelled prompt ends silently. An empty answer goes on to magicInstallLink, and
        // when that gives no link the second message below is shown.
        if (!address)
            return;
        const std::optional<QString> link = magicInstallLink(address->trimmed(), host);
        // The clipboard keeps its old content when no link could be made.
        if (link)
            QGuiApplication::clipboard()->setText(*link);
        p->basicAlert(QObject::tr("Magic Install Link"),
                      link ? QObject::tr("Magic Install Link copied to pasteboard.")
                           : QObject::tr("A Magic Install link couldn't be generated from the provided URL."));
    });
}

} // namespace zunds
