/*
 * Runs the icon manager and the icon font manager of a document window and carries a chosen icon
 * to the selected element. wireIcons makes one holder per call, as a child of the window, and the
 * holder builds its panel the first time it is activated. Canvas messages, notifications and the
 * tool window registry all lead to the holder or to the icon font manager's operation. A chosen,
 * dropped or imported library icon passes through processIconSelection, which cleans the stored
 * SVG and sends it to the canvas or the code page. Signals from the sidebar keep the manager's
 * mark on the selected element's icon.
 */
#include "app/ui/wireicons.h"

#include "app/delegate/appdelegate.h"
#include "app/document/zundsdocument.h"
#include "app/shell/shellflags.h"
#include "app/shell/toolwindowopeners.h"
#include "app/shell/ui/documentshell.h"
#include "app/shell/ui/toolwindow.h"
#include "app/ui/mainappwindow.h"
#include "canvas/notificationbus.h"
#include "canvas/scriptmessagedispatcher.h"
#include "code/codepagehooks.h"
#include "fonts/documentfonthooks.h"
#include "fonts/icons/iconlibrary.h"
#include "fonts/icons/svgsanitiser.h"
#include "fonts/icons/iconfontsets.h"
#include "fonts/icons/ui/iconfontmanager.h"
#include "fonts/icons/ui/iconmanager.h"
#include "inspector/inspectorhooks.h"
#include "inspector/ui/sidebar.h"
#include "platform/workspace.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>

namespace zunds {

namespace {

// The window of the icon manager, made the first time it opens.
class IconManagerWindow : public QObject
{
public:
    // The window becomes the parent, so it deletes the holder and the reference kept here does not
    // outlive it.
    explicit IconManagerWindow(mainAppWindow &window) : QObject(&window), m_window(window)
    {
        // iconHolderOf searches for this exact name, so the two must change together.
        setObjectName(QStringLiteral("iconManagerWindow"));
    }

    // Null until create() has run, as is view(); callers must test for it.
    appPanelWindow *panel() const { return m_panel; }
    iconManager *view() const { return m_view; }

    void create()
    {
        // Makes repeated calls harmless: the panel, its view and the hooks below are set up once.
        if (m_panel)
            return;
        m_panel = new appPanelWindow(&m_window, ToolWindowKind::Panel);
        m_panel->setWindowTitle(QObject::tr("Icon Manager"));
        m_panel->setFrameAutosaveName(QStringLiteral("iconManager"));
        m_view = new iconManager(icons::IconLibrary::shared());
        ZundsDocument *document = &m_window.document();
        m_view->iconChosen = [document](const QString &iconID) { processIconSelection(*document, iconID); };
        // Icon import panels, set export and its reveal. The manager does not
        // dim while one of its panels is up.
        QPointer<appPanelWindow> panel = m_panel;
        // Runs a question with dimming held off and returns its answer. The panel is tested again
        // afterwards because it may be destroyed while a file panel is open.
        const auto keepLit = [panel](auto ask) {
            if (panel)
                panel->preventDimming = true;
            auto answer = ask();
            if (panel)
                panel->preventDimming = false;
            return answer;
        };
        m_view->chooseSVGFiles = [keepLit] {
            FilePanelRequest request;
            request.title = QObject::tr("Select SVG Files");
            request.message = QObject::tr("Please select one or more SVG or .iconjar files to import.");
            request.fileTypes = {QStringLiteral("svg"), QStringLiteral("SVG"), QStringLiteral("zunds-icons")};
            request.multiple = true;
            FilePanels *panels = FilePanels::instance();
            // With no file panels installed the answer is an empty list, the same as choosing
            // nothing.
            return panels ? keepLit([&] { return panels->choose(request); }) : QStringList();
        };
        m_view->chooseIconFolder = [keepLit] {
            FilePanelRequest request;
            request.title = QObject::tr("Select a Folder");
            request.message = QObject::tr("Please select a folder of SVG files or an .iconjar package to import.");
            request.folders = true;
            FilePanels *panels = FilePanels::instance();
            // value(0) gives an empty string when the list is empty, so a cancelled choice needs
            // no test of its own.
            return panels ? keepLit([&] { return panels->choose(request).value(0); }) : QString();
        };
        m_view->chooseExportLocation = [keepLit](const QString &setName) {
            FilePanelRequest request;
            request.title = QObject::tr("Export Icon Set");
            request.message = QObject::tr("Select a location for your icon set.");
            request.fileTypes = {QStringLiteral("zunds-icons")};
            request.proposedName = setName;
            FilePanels *panels = FilePanels::instance();
            return panels ? keepLit([&] { return panels->chooseSaveLocation(request); }) : QString();
        };
        m_view->revealPackage = [](const QString &package) { Workspace::instance().revealInFileManager(package); };
        m_view->playSound = [](const QString &sound, double volume) {
            if (AppDelegate *delegate = AppDelegate::instance())
                delegate->playSoundFile(sound, volume);
        };
        m_view->confirm = [document](const QString &message) {
            return document->callBackAlert(message, QStringLiteral("Zunds"), QObject::tr("Delete"), QObject::tr("Cancel"));
        };
        m_view->showError = [document](const QString &message, const QString &title) {
            document->showErrorAlert({{QStringLiteral("title"), title},
                                      {QStringLiteral("message"), message}});
        };
        m_panel->setContentWidget(m_view);
        // The window may have no shell; the manager then works without this drop handling.
        if (DocumentShell *shell = m_window.shell())
            shell->hideDropWindowsAfterDropsOn(m_view);
        m_panel->resize(1000, 620);
    }

    // Gives the icon to the selected SVG icon element: the canvas, or the
    // code page when one is shown. The stored SVG is sanitised once more on
    // its way, so a file changed behind the library's back runs nothing.
    static void processIconSelection(ZundsDocument &document, const QString &iconID)
    {
        icons::IconLibrary &library = icons::IconLibrary::shared();
        const auto icon = library.iconWithID(iconID);
        // Both an unknown ID and a file that can't be read end up as nullopt, and the element then
        // keeps the icon it has.
        const auto svg = icon ? library.readIconSVG(*icon) : std::nullopt;
        if (!svg)
            return;
        const QString clean = icons::cleanSVGText(icons::sanitiseSVG(*svg));
        // If nothing is left after sanitising, no script is sent, so the element is not emptied.
        if (clean.isEmpty())
            return;
        // The two targets take different scripts, so the script must be chosen together with the
        // place it runs.
        if (document.dispatcher().activePageIsCodePage())
            codePageHooks().executeCodePageJS(icons::zundsappSetIconScript(clean, iconID));
        else
            document.executeJS(icons::setIconDataScript(clean, iconID));
    }

    void activate()
    {
        // Preview mode leaves the manager as it is: nothing is built, shown or filtered.
        if (shellFlags().previewModeActive)
            return;
        // Must be read before create(), which sets m_panel and would make this false every time.
        const bool first = !m_panel;
        create();
        // The selected SVG icon element's icon shows selected.
        const QVariantMap selection = inspectorHooks().currentSelection();
        // Needed only for a new view, which missed the selections made before it existed. Later
        // ones reach it through the sidebarFilled handler in wireIcons.
        if (first && selection.value(QStringLiteral("type")).toString() == QLatin1String("SVG Icon"))
            m_view->setActiveIcon(
                selection.value(QStringLiteral("additional")).toMap().value(QStringLiteral("icon-id")).toString());
        m_view->filterIconSet(icons::IconLibrary::shared().activeSetID);
        // A minimised panel has to be restored first, since raising it alone does not bring it
        // back on every platform.
        if (m_panel->isMinimized())
            m_panel->showNormal();
        m_panel->makeKeyAndOrderFront();
        m_view->searchField()->setFocus();
    }

    void toggle()
    {
        // Qt counts a minimised window as visible, so toggling hides it instead of restoring it.
        // Hiding also works in preview mode, while showing goes through activate() and its test.
        if (m_panel && m_panel->isVisible())
            m_panel->hide();
        else
            activate();
    }

private:
    mainAppWindow &m_window;
    // Guarded because the window owns the panel and may delete it first. After that create() would
    // build a new pair.
    QPointer<appPanelWindow> m_panel;
    QPointer<iconManager> m_view;
};

IconManagerWindow *iconHolderOf(mainAppWindow &window)
{
    // The holder is a direct child of the window, so the search need not go through the whole
    // widget tree. The result is null before wireIcons has run.
    return window.findChild<IconManagerWindow *>(QStringLiteral("iconManagerWindow"), Qt::FindDirectChildrenOnly);
}

} // namespace

appPanelWindow *iconManagerWindow(mainAppWindow &window)
{
    IconManagerWindow *holder = iconHolderOf(window);
    // Null in two cases: the window is not wired yet, or the manager has not been opened.
    return holder ? holder->panel() : nullptr;
}

iconManager *iconManagerView(mainAppWindow &window)
{
    IconManagerWindow *holder = iconHolderOf(window);
    return holder ? holder->view() : nullptr;
}

iconFontManager *iconFontManagerView(mainAppWindow &window)
{
    // Searches at every depth, because the manager sits inside its panel and not directly under
    // the window.
    return window.findChild<iconFontManager *>(QStringLiteral("iconFontManager"));
}

void wireIcons(mainAppWindow &window)
{
    auto *holder = new IconManagerWindow(window);
    // The handlers below are kept by objects other than the holder, so they hold a guarded pointer
    // and do nothing once it is gone.
    const QPointer<IconManagerWindow> weak(holder);

    ScriptMessageDispatcher &d = window.document().dispatcher();
    // The canvas's "iconManager" message other than "new": the icon font manager.
    mainAppWindow *w = &window;
    // Opens the existing manager or builds it on the first message. The arguments are ignored,
    // which lets the openIconManager notification below call it with empty ones.
    d.setOperation(QStringLiteral("iconFontManagerHandler"), [w](const QVariant &, const MessageTarget &) {
        appPanelWindow *panel = nullptr;
        iconFontManager *manager = iconFontManagerView(*w);
        if (manager) {
            // The panel is found again through the manager's top-level window, so no second
            // pointer has to be kept. The cast gives null if that window is of another type, hence
            // the test before showing.
            panel = qobject_cast<appPanelWindow *>(manager->window());
        } else {
            panel = new appPanelWindow(w, ToolWindowKind::Panel);
            panel->setWindowTitle(QObject::tr("Icon Font Manager"));
            panel->setFrameAutosaveName(QStringLiteral("iconFontManager"));
            manager = new iconFontManager;
            ZundsDocument *document = &w->document();
            manager->chooseClasses = [document](const QString &classes) {
                document->executeJS(icons::setNewIconFontItemScript(classes));
            };
            // Asks for the selection at each call, so the manager compares with the element
            // selected now. A selection without an icon gives an empty string.
            manager->activeIconClasses = [] {
                return inspectorHooks().currentSelection().value(QStringLiteral("additional")).toMap()
                    .value(QStringLiteral("icon")).toString();
            };
            panel->setContentWidget(manager);
            // Undo and redo in this window, its page included, act on the
            // document's page history; the search field keeps its own.
            panel->setProperty("sharesCanvasUndo", true);
            panel->resize(560, 520);
        }
        if (panel) {
            panel->makeKeyAndOrderFront();
            manager->searchField()->setFocus();
        }
    });
    d.setOperation(QStringLiteral("toggleIconManager"), [weak](const QVariant &, const MessageTarget &) {
        if (weak)
            weak->toggle();
    });
    // The inspector's icon picture toggles the manager.
    NotificationBus::instance().addObserver(QStringLiteral("toggleIconManager"), holder, [weak](const QVariant &) {
        if (weak)
            weak->toggle();
    });
    // A click on the inspector's preview of a font icon: the icon font
    // manager, whose choice changes that icon.
    ScriptMessageDispatcher *dispatcher = &d;
    // Goes through the dispatcher instead of repeating the code, so the canvas message and the
    // click share one panel.
    NotificationBus::instance().addObserver(QStringLiteral("openIconManager"), holder, [dispatcher](const QVariant &) {
        dispatcher->call(QStringLiteral("iconFontManagerHandler"), {}, {});
    });
    // An icon manager tile dropped on the inspector's picture: the stored file, by id.
    ZundsDocument *document = &window.document();
    NotificationBus::instance().addObserver(QStringLiteral("setLibraryIcon"), holder, [document](const QVariant &id) {
        IconManagerWindow::processIconSelection(*document, id.toString());
    });
    // The icon library marks the selected SVG icon's icon; any other
    // selection clears its mark.
    if (sidebar *bar = window.findChild<sidebar *>()) {
        const QPointer<sidebar> side(bar);
        // The holder is the context object, so the connection ends with it. Until the manager is
        // first opened there is no view to mark, and activate() catches up then.
        QObject::connect(bar, &sidebar::sidebarFilled, holder, [weak, side] {
            if (!weak || !weak->view() || !side)
                return;
            const SidebarModel &model = side->model();
            // For an "SVG Icon" whose additional map has icon-id "a1", the mark goes to "a1"; for
            // any other kind, or no selection, the ID is empty and the mark is cleared.
            const bool svg = !model.noSelection() && model.kind() == QLatin1String("SVG Icon");
            weak->view()->setActiveIcon(svg ? model.selection().value(QStringLiteral("additional")).toMap()
                                                  .value(QStringLiteral("icon-id")).toString()
                                            : QString());
        });
    }
    // An icon imported from the inspector shows in the manager, opened for
    // it, and becomes the selected SVG icon element's icon.
    if (auto *hooks = dynamic_cast<DocumentFontHooks *>(&fontHooks()))
        hooks->iconImported = [weak, document](const QString &iconID) {
            if (!weak)
                return; // its document window is gone
            // Opens the manager before the view is used, because on a first import there is none
            // yet.
            weak->activate();
            // In preview mode activate() returns early, so the view may still be missing. The
            // import is then not shown, but the icon is still given to the element below.
            if (weak->view()) {
                // Filters again after activating, then marks the icon, so the mark is set on the
                // tiles of the active set.
                weak->view()->filterIconSet(icons::IconLibrary::shared().activeSetID);
                weak->view()->setActiveIcon(iconID);
            }
            IconManagerWindow::processIconSelection(*document, iconID);
        };

    // Registers the holder through the guarded pointer, so the registry does not keep it alive or
    // reach it after its window is gone.
    ToolWindowOpeners::instance().registerOpener(toolwindow::iconManager, ToolWindowOpeners::weakPanelHooks(weak));
}

} // namespace zunds
