// The asset windows and commands of the document window.
#include "app/ui/wireassets.h"
#include "app/ui/wiretoolbarbuttons.h"

#include "app/document/documentassets.h"
#include "app/document/zundsdocument.h"
#include "app/menu/menucommands.h"
#include "app/menu/ui/mainmenu.h"
#include "app/notices/noticestack.h"
#include "app/notices/ui/noticearea.h"
#include "app/shell/shellflags.h"
#include "app/shell/toolwindowopeners.h"
#include "app/shell/ui/documentshell.h"
#include "app/shell/ui/toolwindow.h"
#include "app/tabs/projecttabs.h"
#include "app/ui/mainappwindow.h"
#include "app/ui/wireimageeditor.h"
#include "assets/ui/missingassetwindow.h"
#include "assets/ui/newassetmanager.h"
#include "platform/ui/qtfilepanels.h"

#include <QDialog>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>

namespace zunds {

namespace {

const char kObjectName[] = "assetWindows";

// A small tool window around one of the asset windows' contents.
QWidget *holder(mainAppWindow &window, QWidget *content, const QSize &size)
{
    auto *panel = new appPanelWindow(&window, ToolWindowKind::SubWindow);
    panel->setWindowTitle(content->windowTitle());
    panel->setContentWidget(content);
    panel->resize(size);
    return panel;
}

} // namespace

// Creates the document's asset model first, because the callbacks and connections below all work
// on it. The asset windows themselves are not built here; only the signals and the opener that can
// later bring them up are set up.
AssetWindows::AssetWindows(mainAppWindow &window) : QObject(&window), m_window(window)
{
    setObjectName(QLatin1String(kObjectName));
    m_assets = new DocumentAssets(window.document(), window.projectTabs(), &window);
    // File panels are shared by the whole application, so any already installed are kept.
    if (!FilePanels::instance())
        FilePanels::install(std::make_shared<QtFilePanels>());
    m_assets->setActivateManager([this] { activateAssetManager(); });
    // Notices are posted only when the window has both a shell and a notice area; otherwise no
    // poster is set.
    if (DocumentShell *shell = window.shell())
        if (NoticeArea *notices = shell->notices())
            m_assets->setNotificationPoster([notices](const QString &text, const QString &type) {
                notices->stack().addNewNotification(text, type, false);
            });
    AssetDocument &assets = m_assets->assets();
    connect(&assets, &AssetDocument::missingAssetsFound, this, &AssetWindows::openAssetFinderWindow);
    connect(&assets, &AssetDocument::missingAssetsCleared, this, [this] {
        // Dropping the flag as well keeps a later switch back to this project from bringing the
        // window up again.
        m_missingAway = false;
        if (m_missingHolder)
            m_missingHolder->close();
    });
    // Follows the active project. With project A's list showing, a switch to B hides the window
    // and sets the flag; a switch back to A clears the flag and reopens the window if assets are
    // still missing. If the user had closed it while in A, it was not visible at the switch, so
    // the flag stays unset and the window stays closed.
    connect(&window.document(), &ZundsDocument::activeProjectChanged, this, [this](const QString &projectID) {
        if (!m_missingHolder)
            return;
        if (projectID != m_missingProject) {
            if (m_missingHolder->isVisible()) {
                m_missingAway = true;
                m_missingHolder->hide();
            }
        } else if (m_missingAway) {
            m_missingAway = false;
            if (!m_assets->assets().missingAssets().isEmpty())
                openAssetFinderWindow();
        }
    });
    connect(&assets, &AssetDocument::unusedAssetsFound, this, &AssetWindows::showUnused);

    ToolWindowOpeners::Hooks opener;
    opener.open = [this] { activateAssetManager(); };
    opener.close = [this] {
        // Hiding is enough, because the manager is kept and shown again on the next opening.
        if (m_managerWindow)
            m_managerWindow->hide();
    };
    opener.isVisible = [this] { return m_managerWindow && m_managerWindow->isVisible(); };
    ToolWindowOpeners::instance().registerOpener(toolwindow::assetManager, opener);
}

AssetWindows *AssetWindows::of(mainAppWindow &window)
{
    // Finds the object by the name its constructor sets, among direct children only; null until
    // wireAssets has run for this window.
    return window.findChild<AssetWindows *>(QLatin1String(kObjectName), Qt::FindDirectChildrenOnly);
}

appPanelWindow *AssetWindows::assetManagerWindow() const
{
    return m_managerWindow.data();
}

missingAssetWindow *AssetWindows::missingWindow() const
{
    return m_missing.data();
}

unusedAssetWindow *AssetWindows::unusedWindow() const
{
    return m_unused.data();
}

newAssetManager &AssetWindows::assetManager()
{
    // The pointer is a QPointer, so it reads null if the widget was destroyed, and the panel and
    // manager are then built again together.
    if (!m_manager) {
        m_managerWindow = new appPanelWindow(&m_window, ToolWindowKind::Panel);
        m_managerWindow->setWindowTitle(QObject::tr("Asset Manager"));
        m_managerWindow->setFrameAutosaveName(QStringLiteral("assetManager"));
        m_managerWindow->setLaunchBtn(toolWindowLaunchButton(m_window, toolwindow::assetManager));
        m_manager = new newAssetManager(m_assets->manager());
        m_managerWindow->setContentWidget(m_manager);
        if (DocumentShell *shell = m_window.shell()) {
            shell->removeWindowDimmingWhenDragsLeave(m_manager);
            shell->hideDropWindowsAfterDropsOn(m_manager);
        }
        connect(m_manager, &newAssetManager::unusedAssetsRequested, this, &AssetWindows::getUnusedAssets);
        // Fills the library for the project's active asset group before the manager is first
        // shown.
        m_assets->manager().refreshLibrary(m_window.projectTabs().live().state.activeAssetGroup);
        // Wide enough that the toolbar, its search field showing the whole
        // placeholder, does not squeeze the sidebars; never wider than a
        // screen that holds the usual width.
        int width = std::max(1000, m_manager->openingWidth());
        if (const QScreen *screen = m_window.screen(); screen && screen->availableGeometry().width() >= 1000)
            width = std::min(width, screen->availableGeometry().width());
        m_managerWindow->resize(width, 620);
        // A frame saved narrower (or a user narrowing it) would squeeze the
        // edit pane to nothing, so that width is also the least it takes.
        int least = width;
        // Here the screen limits the width without the 1000-point test: on a 900-point screen the
        // minimum becomes 900 although the size asked for was 1150, so the panel can still be
        // narrowed to fit.
        if (const QScreen *screen = m_window.screen())
            least = std::min(least, screen->availableGeometry().width());
        m_managerWindow->setMinimumWidth(least);
    }
    return *m_manager;
}

void AssetWindows::activateAssetManager()
{
    // The manager works on the active project, so nothing opens without one, nor during preview.
    if (m_window.document().activeOpenProjectID().isEmpty() || shellFlags().previewModeActive)
        return;
    newAssetManager &manager = assetManager();
    // A minimised panel is restored first, then brought to the front.
    if (m_managerWindow->isMinimized())
        m_managerWindow->showNormal();
    m_managerWindow->makeKeyAndOrderFront();
    // A sheet of this window that asked for a picture (project or page
    // settings) stays up while the user picks in the manager, now shown.
    for (QDialog *sheet : m_window.findChildren<QDialog *>())
        if (sheet->isVisible() && sheet->windowModality() == Qt::WindowModal)
            keepToolWindowUsableOverSheet(m_managerWindow, sheet);
    manager.searchField()->setFocus();
    m_assets->manager().selectActiveObjAsset(QString());
}

void AssetWindows::importAssets()
{
    activateAssetManager();
    // Activation may have returned early without building the manager, hence the test; if one was
    // built earlier, the import still goes ahead.
    if (m_manager)
        m_manager->importAssets();
}

void AssetWindows::getUnusedAssets()
{
    // With every asset in use there is nothing to ask the canvas and no
    // window to open.
    m_assets->assets().getUnusedAssets();
}

void AssetWindows::showUnused(const QStringList &paths)
{
    // The canvas found every candidate in use: an empty list leaves the
    // window closed, as it closes once its last row goes.
    if (paths.isEmpty()) {
        if (m_unusedHolder)
            m_unusedHolder->close();
        return;
    }
    if (!m_unused) {
        m_unused = new unusedAssetWindow(m_assets->assets());
        m_unusedHolder = holder(m_window, m_unused, QSize(460, 420));
        // The list closes its holder once its last row goes. The connection is made only when the
        // window is built, so later searches don't repeat it.
        connect(m_unused, &unusedAssetWindow::listEmptied, m_unusedHolder.data(), &QWidget::close);
    }
    // The rows are replaced before the window is shown, so a reused window never appears with the
    // previous search's list.
    m_unused->setUnusedAssetArray(paths);
    centerWindowOverWindow(&m_window, m_unusedHolder);
    m_unusedHolder->show();
    m_unusedHolder->raise();
}

void AssetWindows::openAssetFinderWindow()
{
    // Remembers whose assets are listed, so that the project-change handler can tell when to hide
    // the window and when to bring it back.
    m_missingProject = m_window.document().activeOpenProjectID();
    m_missingAway = false;
    if (!m_missing) {
        m_missing = new missingAssetWindow(m_assets->assets());
        m_missingHolder = holder(m_window, m_missing, QSize(460, 380));
        connect(m_missing, &missingAssetWindow::listEmptied, m_missingHolder.data(), &QWidget::close);
    }
    m_missing->refreshTable();
    // Centring happens only when the window was hidden, so one the user has moved stays put when
    // the list is refreshed.
    if (!m_missingHolder->isVisible()) {
        centerWindowOverWindow(&m_window, m_missingHolder);
        m_missingHolder->show();
    }
    m_missingHolder->raise();
}

void addAssetMenuHandlers(MainMenuHandlers &handlers, ProjectPurge::Host &purgeHost, mainAppWindow &window)
{
    mainAppWindow *w = &window;
    // Wraps an action so that the asset side is looked up when the command runs. This lets the
    // handlers be added before wireAssets has created it; until then the command does nothing.
    auto withWindows = [w](auto action) {
        return [w, action] {
            if (AssetWindows *windows = AssetWindows::of(*w))
                action(*windows);
        };
    };
    // The enabling test shared by these commands: the asset side must exist and a project must be
    // active.
    auto hasProject = [w] { return AssetWindows::of(*w) && !w->document().activeOpenProjectID().isEmpty(); };
    handlers.set(menucommand::importAssets, withWindows([](AssetWindows &a) { a.importAssets(); }), hasProject);
    handlers.set(QStringLiteral("embedAllAssets"),
                 withWindows([](AssetWindows &a) { a.assets().assets().bulkEmbedAssets(); }), hasProject);
    handlers.set(QStringLiteral("deleteUnusedAssets"), withWindows([](AssetWindows &a) { a.getUnusedAssets(); }),
                 hasProject);
    handlers.set(QStringLiteral("clearAllDuplicateEmbeddedAssets"),
                 withWindows([](AssetWindows &a) { a.assets().assets().removeDupEmbeddedAssets(); }), hasProject);
    purgeHost.removeAllProjectAssets = [w] {
        AssetWindows *windows = AssetWindows::of(*w);
        // Reports false when there is no asset side, so the purge doesn't take the removal as
        // done.
        return windows && windows->assets().assets().removeAllProjectAssets();
    };
}

void wireAssets(mainAppWindow &window)
{
    // Calling this twice is harmless for the asset windows: a second object would repeat every
    // connection and replace the registered opener. The new object belongs to the window, which is
    // its parent.
    if (!AssetWindows::of(window))
        new AssetWindows(window);
    wireImageEditor(window);
}

} // namespace zunds
