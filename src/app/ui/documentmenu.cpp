// The document window's main menu: what each command does in this window,
// and when the menu's state tables run.
#include "app/delegate/appdelegate.h"
#include "app/delegate/recentprojects.h"
#include "app/document/canvasviews.h"
#include "app/document/projectfiles.h"
#include "canvas/bridge/canvasmessagehandlers.h"
#include "app/help/helpsites.h"
#include "app/help/ui/helpwindows.h"
#include "app/help/ui/statusreportui.h"
#include "app/menu/menucommands.h"
#include "app/menu/menutable.h"
#include "app/menu/ui/mainmenu.h"
#include "app/menu/ui/sheetmodeguard.h"
#include "app/shell/toolwindowopeners.h"
#include "controls/ui/appsplitview.h"
#include "app/shell/ui/documentshell.h"
#include "app/shell/ui/sidebarpanel.h"
#include "app/tabs/multiview.h"
#include "app/tabs/projecttabs.h"
#include "app/tabs/purge.h"
#include "app/ui/wiredevtools.h"
#include "app/ui/wireextensions.h"
#include "app/ui/wireacademy.h"
#include "app/ui/filemenu.h"
#include "app/ui/wireclipboard.h"
#include "app/ui/mainappwindow.h"
#include "classes/classsystemhooks.h"
#include "model/backup/backuprestore.h"
#include "model/backup/backupsettings.h"
#include "model/text/displaytexts.h"
#include "platform/preferences.h"
#include "platform/prompter.h"
#include "app/ui/wirecolours.h"
#include "app/ui/wirecanvasviews.h"
#include "app/ui/wireassets.h"
#include "app/ui/wireexport.h"
#include "app/ui/wirefesk.h"
#include "app/ui/wirepreview.h"
#include "app/ui/wirepages.h"
// Page templates and navigation menus
#include "app/ui/wiretemplates.h"
#include "app/ui/wirecanvasactions.h"
#include "app/ui/wiresections.h"
#include "app/ui/wiresite.h"
#include "platform/ui/webcanvasview.h"

#include <QAction>
#include <QApplication>
#include <QScreen>

namespace zunds {

namespace mc = menucommand;

namespace {

// Window-menu (and Edit-menu) commands that open a tool window, by the
// window's id. A window that nobody has registered leaves its item disabled.
const QList<std::pair<const char *, QString>> &toolWindowCommands()
{
    static const QList<std::pair<const char *, QString>> commands = {
        {"openClassManager", toolwindow::classManager},
        {"openClassLibraryManager", QStringLiteral("classLibraryManager")},
        {"openAssetManager", toolwindow::assetManager},
        {"openColourManager", toolwindow::colorManager},
        {"openMenuManager", toolwindow::menuManager},
        {"openProjectNotes", toolwindow::notes},
        {"openAIAssistant", toolwindow::aiAssistant},
        {"openExtractor", toolwindow::extractor},
        {"openWordpressDataManager", toolwindow::wpCustomDataManager},
        {"openMailServerManager", toolwindow::mailServerManager},
        {mc::findAndReplace, toolwindow::findAndReplace},
        {"openFontManager", QStringLiteral("fontManager")},
        {"openIconManager", toolwindow::iconManager},
        {"openProjectOverview", toolwindow::projectOverview},
        {"openThemeManager", toolwindow::themeManager},
        {"openInteractionManager", toolwindow::interactionBuilder},
        {"openExtensionManager", toolwindow::extensionManager},
        {"openCodeEditor", toolwindow::codeEditor},
        {"openSmartStart", QStringLiteral("quickStart")},
    };
    return commands;
}

bool haveDelegate()
{
    return AppDelegate::instance() != nullptr;
}

} // namespace

void mainAppWindow::setUpMenus()
{
    ZundsDocument *document = m_document.get();
    ProjectFiles &files = ProjectFiles::of(*document);

    ProjectPurge::Host purgeHost;
    purgeHost.callBackAlert = [document](const QString &message, const QString &title, const QString &first,
                                         const QString &second) {
        return document->callBackAlert(message, title, first, second);
    };
    purgeHost.executeJS = [document](const QString &script) { document->executeJS(script); };
    purgeHost.activeProjectState = [this]() -> ProjectState * {
        const QString projectID = m_document->activeOpenProjectID();
        return projectID.isEmpty() ? nullptr : m_tabs->projectState(projectID);
    };
    purgeHost.setProjectStateUnsaved = [document] { document->setProjectStateUnsaved(); };
    // State-only classes have no name-list entry but are custom classes too.
    purgeHost.classNamesArray = [] { return classSystemHooks().classNames() + classSystemHooks().unlistedClassNames(); };
    purgeHost.bulkDeleteClass = [](const QString &name) { classSystemHooks().bulkDeleteClass(name); };
    purgeHost.refreshUIAfterBulkClassEdit = [] { classSystemHooks().refreshUIAfterBulkClassEdit(); };
    MainMenuHandlers handlers;
    wireColours(*this, handlers, purgeHost);
    addAssetMenuHandlers(handlers, purgeHost, *this);
    addSectionMenuHandlers(handlers, *this);
    addExportMenuHandlers(handlers, *this);
    addPreviewMenuHandlers(handlers, *this);
    m_purge = std::make_unique<ProjectPurge>(std::move(purgeHost));

    auto hasProject = [document] { return !document->activeOpenProjectID().isEmpty(); };

    handlers.set(mc::newProject, [this] { newProjectFromUser(); });
    handlers.set(mc::openDoc, [this, &files] {
        const QStringList paths = selectZundsProjects(this);
        if (!paths.isEmpty())
            files.openFiles(paths);
    });
    handlers.recentDocuments = [&files] { return files.recentDocuments(); };
    handlers.openRecent = [this](const QString &path) { openRecentProject(*this, path); };
    handlers.clearRecents = [] {
        Preferences prefs;
        RecentProjects(prefs).clear();
    };
    handlers.set(
        mc::saveDoc, [&files] { files.saveDoc(); }, hasProject);
    handlers.set(
        mc::saveAsDoc, [&files] { files.saveAsDoc(); }, hasProject);
    // Close acts on the key window: a tool or help window just closes, the
    // document window closes its projects first.
    handlers.set(mc::performClose, [this] {
        QWidget *key = QApplication::activeWindow();
        if (!key || key == this)
            requestClose();
        else
            key->close();
    });
    handlers.set(mc::terminate, [] { requestApplicationQuit(); });
    handlers.set(
        mc::openPreferences,
        [] {
            if (AppDelegate *delegate = AppDelegate::instance())
                delegate->openPrefs();
        },
        haveDelegate);
    handlers.set(
        mc::webInspector, [this] { toggleWebInspector(); }, [this] { return WKwebCanvas() != nullptr; });
    handlers.set(
        mc::showAbout, [] { showAboutWindow(); }, haveDelegate);
    handlers.set(
        "openUserDocumentation", [] { showUserDocumentation(); }, haveDelegate);
    handlers.set(
        "openAcademy", [this] { openAcademyWindow(*this); }, haveDelegate);
    handlers.set("openStore", [document] {
        if (CanvasMessageHandlers *pageHandlers = canvasViews(*document).handlers)
            pageHandlers->openZundsStore(QString());
    });
    // The maker's contact page for application support, on the help site.
    handlers.set("getSupport", [document] {
        document->openURLlinkBrowser(helpSiteURL(Preferences(), QStringLiteral("app-support/")).toString());
    });
    // The community pages on the help site, as the start window's tile opens them.
    handlers.set("openCommunityForum", [document] {
        document->openURLlinkBrowser(helpSiteURL(Preferences(), QStringLiteral("community/")).toString());
    });
    // The next start shows the terms and the first-run setup again.
    handlers.set(
        "resetInstall", [] { AppDelegate::instance()->resetInstall(); }, haveDelegate);
    handlers.set(
        "resetSiteTemplates", [] { AppDelegate::instance()->resetSiteTemplates(); }, haveDelegate);
    handlers.set(mc::generateAppStatusReport, [this] { generateAppStatusReport(this); });
    connect(document, &ZundsDocument::statusReportRequested, this, [this] { generateAppStatusReport(this); });
    handlers.set(mc::openBackupVault, [document] {
        if (Prompter *prompter = document->prompter())
            openAutoBackVault(getBackupVaultPath(), *prompter);
    });

    // Interface: the sidebars and the hide-interface mode.
    // The shell's overlay fades the window behind it and closes on Escape.
    handlers.set(mc::showKeyboardShortcuts, [this] { m_shell->showKeyboardShortcutsWindow(); });
    handlers.set(mc::toggleLayerTree, [this] { m_shell->selectSidebarPaneFromMenu(QStringLiteral("layers")); });
    handlers.set(mc::togglePageNavigator,
                 [this] { m_shell->selectSidebarPaneFromMenu(QStringLiteral("pages")); });
    handlers.set("hideLayerTree", [this] { m_shell->hideSideBar(0); });
    handlers.set("hideInspector", [this] { m_shell->hideSideBar(1); });
    handlers.set("toggleHideInterface", [this] { m_shell->hideUI(); });
    handlers.set(
        "toggleAddZundButtons",
        [this] { m_shell->toggleDesignCanvasControls(QStringLiteral("hideAddZundControls")); }, hasProject);
    handlers.set(
        "toggleAddFeskButtons",
        [this] { m_shell->toggleDesignCanvasControls(QStringLiteral("hideAddFeskControls")); }, hasProject);

    // Window > Window Frame Size: the window's frame takes the size, centred
    // on its screen. A size larger than the screen's free area is greyed, and
    // so is every size in full screen.
    for (const QSize &size : windowFrameSizes())
        handlers.set(
            windowFrameSizeCommand(size),
            [this, size] { m_shell->processSetWindowSize(size.width(), size.height()); },
            [this, size] {
                const QScreen *screen = this->screen();
                return screen && !isFullScreen() && screen->availableGeometry().width() >= size.width() &&
                       screen->availableGeometry().height() >= size.height();
            });

    // The site's dark variant on the canvas: the project keeps it and saves it.
    handlers.set(
        "toggleDarkSiteMode",
        [this] { m_shell->toggleDesignCanvasControlsMenuItem(QStringLiteral("site-dark-mode dark-theme")); },
        hasProject, [document] { return document->canvasDarkSiteMode; });

    for (const auto &[command, id] : toolWindowCommands()) {
        const QString windowID = id;
        // The colour manager's, the Menu Manager's and the Interaction
        // Manager's items close their window while it is shown.
        const bool toggles = windowID == toolwindow::colorManager || windowID == toolwindow::menuManager ||
                             windowID == toolwindow::interactionBuilder;
        handlers.set(
            command,
            [windowID, toggles] {
                ToolWindowOpeners &openers = ToolWindowOpeners::instance();
                toggles ? openers.toggleToolWindow(windowID) : openers.openToolWindow(windowID);
            },
            [windowID] { return ToolWindowOpeners::instance().toolWindowAvailable(windowID); });
    }

    handlers.set(
        "toggleMultiViewMode", [this] { performToggleMultiViewMode(); },
        [this] {
            return multiViewModeItemShown(int(canvases().size())) &&
                   (m_document->canvasSplitViewMode || toggledMultiViewMode(false, int(canvases().size())));
        },
        [document] { return document->canvasSplitViewMode; });

    // Purge: each asks first. "Clear All Custom Project Data" runs the
    // project-asset, background-image, swatch and class purges in turn.
    handlers.set(
        "clearAllBackgroundImages", [this] { m_purge->removeAllBackgroundImages(); },
        [this] { return m_purge->hasActiveProject(); });
    handlers.set(
        "clearAllGlobalSwatches", [this] { m_purge->removeAllGlobalSwatches(); },
        [this] { return m_purge->hasActiveProject(); });
    handlers.set(
        "clearAllCustomClasses", [this] { m_purge->removeAllCustomClasses(); },
        [this] { return m_purge->canRemoveAllCustomClasses(); });
    handlers.set(
        "clearAllProjectAssets", [this] { m_purge->removeAllProjectAssets(); },
        [this] { return m_purge->canRemoveAllProjectAssets(); });
    handlers.set(
        "clearAllCustomProjectData", [this] { m_purge->purgeAll(); },
        [this] { return m_purge->hasActiveProject(); });

    addCanvasViewMenuHandlers(*this, handlers);
    addPageMenuHandlers(*this, handlers);
    // Page templates and navigation menus
    addTemplateMenuHandlers(*this, handlers);
    addCanvasActionMenuHandlers(*this, handlers);
    // Canvas clipboard: Paste and Replace Content, Copy and Paste Classes.
    addCanvasClipboardMenuHandlers(*this, handlers);
    // File > Project Settings.
    addSiteMenuHandlers(*this, handlers);
    // Window > Dev Tools > Fesk Builder.
    addComponentMenuHandlers(*this, handlers);
    addExtensionMenuHandlers(*this, handlers);
    // Window > Dev Tools: console, sandbox, canvas code.
    addDevToolMenuHandlers(*this, handlers);
    MainMenu *menu = installMainMenu(*this, std::move(handlers));

    // File > Open Backup Vault tells how much the vault holds, measured off
    // the main thread.
    if (QAction *vaultItem = menu->itemForOutlet(QStringLiteral("backupVaultMenuItem"));
        vaultItem && Preferences().contains(QStringLiteral("backupVaultPath"))) {
        getVaultSize(getBackupVaultPath(), vaultItem, [vaultItem, title = vaultItem->text()](const QString &size) {
            vaultItem->setText(QStringLiteral("%1 - %2").arg(title, size));
        });
    }

    // The Interface menu names what its items will do next.
    auto retitleInterface = [menu](const QString &layerTree, const QString &inspector, const QString &ui) {
        const QString interface = QStringLiteral("interfaceMenu");
        if (QAction *item = menu->itemWithTag(interface, 0))
            item->setText(menu->translate(layerTree));
        if (QAction *item = menu->itemWithTag(interface, 1))
            item->setText(menu->translate(inspector));
        if (QAction *item = menu->itemWithTag(interface, 2))
            item->setText(menu->translate(ui));
    };
    const InterfaceMenuTitles titles = m_shell->interfaceMenuTitles();
    retitleInterface(titles.layerTree, titles.inspector, titles.interface);
    connect(m_shell, &DocumentShell::interfaceMenuTitlesChanged, menu, retitleInterface);

    // View > Layer Tree and Page Navigator are checked while their pane shows.
    SidebarPanel *left = m_shell->leftSidebar();
    QAction *layerTreeItem = menu->actionForCommand(QString::fromLatin1(mc::toggleLayerTree));
    QAction *navigatorItem = menu->actionForCommand(QString::fromLatin1(mc::togglePageNavigator));
    auto markShownPane = [this, left, layerTreeItem, navigatorItem] {
        const bool shown = m_shell->splitView()->showLeftPane();
        if (layerTreeItem)
            layerTreeItem->setChecked(shown && left->selectedPane() == QLatin1String("layers"));
        if (navigatorItem)
            navigatorItem->setChecked(shown && left->selectedPane() == QLatin1String("pages"));
    };
    markShownPane();
    connect(left, &SidebarPanel::paneSelected, menu, markShownPane);
    connect(m_shell, &DocumentShell::interfaceMenuTitlesChanged, menu, markShownPane);
    for (QAction *item : {layerTreeItem, navigatorItem})
        if (item)
            connect(item, &QAction::triggered, menu, markShownPane);

    // The multi-view item appears once there are canvases to show side by side.
    if (QAction *item = menu->actionForCommand(QStringLiteral("toggleMultiViewMode")))
        item->setVisible(multiViewModeItemShown(int(canvases().size())));

    // Menu state: the document menus open once a project is shown, and every
    // item is checked again when the active project or its saved state changes.
    // Queued: the tabs take the project over in their own handlers first, and
    // an action left disabled would swallow its key.
    connect(&files, &ProjectFiles::projectLoaded, menu, [] { enableMenuItems(); });
    // A project read from its file brings back the tool windows that were
    // open when the document window last closed.
    connect(
        &files, &ProjectFiles::projectFileRead, this,
        [] {
            withProgramPreferences([](Preferences &prefs) {
                ToolWindowOpeners::instance().restoreAdditionalWindowState(prefs);
            });
        },
        Qt::QueuedConnection);
    connect(
        document, &ZundsDocument::activeProjectChanged, menu,
        [menu](const QString &projectID) {
            if (!projectID.isEmpty())
                enableMenuItems();
            menu->validateMenuItems();
        },
        Qt::QueuedConnection);
    connect(
        document, &ZundsDocument::unsavedStateChanged, menu, [menu] { menu->validateMenuItems(); },
        Qt::QueuedConnection);
    connect(&ToolWindowOpeners::instance(), &ToolWindowOpeners::availabilityChanged, menu,
            [menu] { menu->validateMenuItems(); });

    // No click reaches the canvas while a sheet is open on the window.
    installSheetModeMouseGuard(m_shell->canvasHost());
}

} // namespace zunds
