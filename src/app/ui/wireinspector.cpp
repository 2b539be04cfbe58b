/*
 * Builds the sidebar that shows and edits the current canvas selection, and connects it to the
 * rest of the document window. Wiring first gives the sidebar its environment and panels, then its
 * host functions, then the program-wide hooks, and only then lets selections reach it. Data flows
 * in through the document's signals, which call setSidebarData(), and out through host functions
 * that run scripts or trigger commands. Objects installed for the whole program can outlive the
 * window, so they hold guarded pointers and give empty answers once it has gone.
 */
#include "app/ui/wireinspector.h"

#include "app/document/zundsdocument.h"
#include "app/menu/ui/mainmenu.h"
#include "app/shell/ui/documentshell.h"
#include "app/shell/ui/sidebarpanel.h"
#include "app/tabs/projecttabs.h"
#include "app/ui/mainappwindow.h"
#include "app/ui/wirecolours.h"
// The class field's suggestions and info panel.
#include "app/ui/wireclassfield.h"
#include "app/ui/wiretextpanels.h"
#include "app/ui/wireelements.h"
// Form, field and option-select panels.
#include "app/ui/wireforms.h"
#include "app/ui/wirefesk.h"
#include "app/ui/wiremedia.h"
// Sections, rows, columns, layout and attributes.
#include "app/ui/wirelayout.h"
#include "app/ui/wirekindmenus.h"
#include "canvas/bridge/canvasviewstate.h"
#include "classes/classstore.h"
#include "classes/classsystemhooks.h"
#include "colours/colourdocument.h"
#include "colours/colourtext.h"
#include "colours/ui/colorpickerwell.h"
#include "controls/controltheme.h"
#include "fonts/fonthooks.h"
#include "inspector/inspectorhooks.h"
#include "inspector/panels/ui/mediapanels.h"
#include "inspector/panels/ui/textinteractionpanel.h"
#include "inspector/panels/ui/textpanelwidget.h"
#include "inspector/sidebarhelpers.h"
#include "inspector/ui/sidebar.h"
#include "model/pageobj.h"
#include "platform/localfileroots.h"
#include "platform/preferences.h"
#include "platform/supportpaths.h"

#include <QDir>
#include <QPointer>

namespace zunds {

namespace {

// What other subsystems ask of the inspector, answered by the window's sidebar.
class SidebarInspectorHooks : public InspectorHooks
{
public:
    explicit SidebarInspectorHooks(sidebar *bar) : m_sidebar(bar) {}
    void updateGlobalColour(const QString &swatchID) override
    {
        if (m_sidebar)
            m_sidebar->updateGlobalColour(swatchID);
    }
    void setAllTextDataFeed() override
    {
        if (allTextDataFeed)
            allTextDataFeed();
    }
    void refreshGlobalWellName() override
    {
        if (m_sidebar)
            m_sidebar->refreshGlobalWellName();
    }
    // The panels are searched for on each call, so the menus refreshed are those of the panels
    // that exist at that moment.
    void populateAssetDropdownMenus() override
    {
        if (!m_sidebar)
            return;
        for (AudioPanel *panel : m_sidebar->findChildren<AudioPanel *>())
            panel->populateAudioDropdownMenu();
        for (TextInteractionPanel *panel : m_sidebar->findChildren<TextInteractionPanel *>())
            panel->populateDownloadDropdownMenu();
    }
    // Without a selection the answer is empty, so callers need no separate check for a missing
    // sidebar.
    QString selectionStyleAutoClass() const override
    {
        if (!m_sidebar || m_sidebar->model().noSelection())
            return QString();
        return m_sidebar->model().derived().autoClass;
    }
    QVariantMap currentSelection() const override
    {
        if (!m_sidebar || m_sidebar->model().noSelection())
            return {};
        return m_sidebar->model().selection();
    }

    // Set by wireInspector() once the hooks exist. Inside this class the name setAllTextDataFeed
    // means the method above, so the free function of that name is reached through this callback.
    std::function<void()> allTextDataFeed;

private:
    // Becomes null when the sidebar is destroyed while the hooks are still installed, which is why
    // the methods test it before use.
    QPointer<sidebar> m_sidebar;
};

// The installed icon sets' style sheets as addresses the preview may load.
QStringList iconStyleSheetURLs()
{
    const QDir icons(supportFolderPath() + QStringLiteral("/icons"));
    QStringList urls;
    for (const QString &path : fontHooks().iconStylesheetList()) {
        // The addresses are built relative to the icons folder, so a sheet outside it has none.
        // "icons/set/a.css" gives "set/a.css" and is kept, while "fonts/b.css" beside the folder
        // gives "../fonts/b.css" and is skipped. A path on another drive stays absolute and is
        // skipped too.
        const QString relative = icons.relativeFilePath(path);
        if (relative.startsWith(QLatin1String("..")) || QDir::isAbsolutePath(relative))
            continue;
        urls << LocalFileRoots::fileURL(schemeroot::icons, relative).toString();
    }
    return urls;
}

// Mixes values read now, such as the breakpoint, locked classes and dark mode, with two functions,
// classRecords and storedFlag, that read their source when called. With no project open, the
// framework version and CMS keep the defaults of SidebarEnvironment.
SidebarEnvironment environment(ZundsDocument &document, ProjectTabs &tabs)
{
    SidebarEnvironment env;
    env.codePage = document.dispatcher().activePageIsCodePage();
    const QString projectID = document.activeOpenProjectID();
    if (const ProjectState *state = projectID.isEmpty() ? nullptr : tabs.projectState(projectID)) {
        env.frameworkVersion = state->frameworkVersion;
        env.projectCMS = state->projectCMS;
    }
    env.activeBreakpoint = canvasViewState().activeBreakpoint;
    env.lockedClasses = classSystemHooks().lockedClasses();
    env.classRecords = [] { return classSystemHooks().classCoreDataArray(); };
    env.storedFlag = [](const QString &key) { return Preferences().boolValue(key); };
    env.dark = appDarkMode();
    return env;
}

} // namespace

// Does nothing unless the shell, the right sidebar and an "inspector" pane with a layout all
// exist, so the shell has to be built first.
void wireInspector(mainAppWindow &window)
{
    SidebarPanel *right = window.shell() ? window.shell()->rightSidebar() : nullptr;
    QWidget *pane = right ? right->pane(QStringLiteral("inspector")) : nullptr;
    if (!pane || !pane->layout())
        return;
    auto *bar = new sidebar(pane);
    right->setPaneContent(QStringLiteral("inspector"), bar);

    ZundsDocument &document = window.document();
    ProjectTabs &tabs = window.projectTabs();
    // Passed as a function, so the environment can be rebuilt for the project and page active at
    // the time instead of being fixed at wiring.
    bar->model().setEnvironment([&document, &tabs] { return environment(document, tabs); });
    // The one page list every page menu of the inspector shows.
    sidebarPageObjects() = [w = QPointer<mainAppWindow>(&window)] {
        // This function is reached without a window and can be called after this one has closed;
        // the guarded pointer then yields an empty list, as does having no project open.
        QList<PageMenuItem> pages;
        const QString id = w ? w->document().activeOpenProjectID() : QString();
        if (const ProjectState *state = id.isEmpty() ? nullptr : w->projectTabs().projectState(id))
            for (const pageObjPtr &page : state->pageData)
                if (page)
                    pages << PageMenuItem{page->name(), page->pageId()};
        return pages;
    };
    wireElementPanels(window, *bar);
    // A font chosen for a text marks the page's picture out of date and takes
    // a new one while the page is shown.
    for (TextPanelWidget *text : bar->findChildren<TextPanelWidget *>())
        QObject::connect(text, &TextPanelWidget::fontChosen, bar, [doc = QPointer<ZundsDocument>(&document)] {
            // Connected only to the text panels that exist at this point; one created later needs
            // a connection of its own.
            if (!doc)
                return;
            doc->dispatcher().state().pageThumbNeedsRefresh = true;
            doc->dispatcher().call(QStringLiteral("refreshPageThumbIfPageActive"), {}, doc->activeCanvasTarget());
        });
    // Form, field and option-select panels.
    wireFormPanels(window, *bar);
    // Custom component controls.
    wireFeskPanel(window, *bar);
    // Image and media panels.
    wireMediaPanels(window, *bar);
    // Sections, rows, columns, layout and attributes.
    wireLayoutPanels(window, *bar);
    // The canvas menu's items of those kinds.
    wireKindMenuActions(window);

    // May be null, so the swatch lookup below tests it and returns an empty map.
    ColourDocument *colours = documentColours(window);
    auto *well = new globalColorWellView(colours);
    bar->setColourWell(well);

    sidebar::Host host;
    host.executeJS = [&document](const QString &script) { document.executeJS(script); };
    host.errorAlert = [&document](const QString &message) { document.errorAlert(message); };
    // Goes through the menu command instead of deleting directly, so the sidebar's delete obeys
    // the same enabled state as the menu: a disabled command does nothing.
    host.deleteSelection = [] {
        if (MainMenu *menu = MainMenu::current())
            if (QAction *remove = menu->actionForCommand(QStringLiteral("deleteFesk")); remove && remove->isEnabled())
                remove->trigger();
    };
    // Maps swatch ID to hex value for the active project. If two swatches share an ID, the later
    // one in the list wins.
    host.swatches = [colours] {
        QMap<QString, QString> out;
        if (const ProjectState *state = colours ? colours->activeState() : nullptr)
            for (const swatchObjectPtr &swatch : state->swatchThumb)
                if (swatch)
                    out.insert(swatch->swatchID(), swatch->hexValue());
        return out;
    };
    host.activeSwatchID = [] { return canvasViewState().activeSwatch; };
    host.showWellColour = [well = QPointer<globalColorWellView>(well)](const QString &swatchID, const QString &hex) {
        // An empty swatch ID shows white with zero alpha, whatever hex value came with it;
        // otherwise the hex text is converted and shown under that swatch.
        if (well)
            well->setWellColour(swatchID.isEmpty() ? Colour::rgb(1, 1, 1, 0) : hexToNSColor(hex), swatchID,
                                appDarkMode());
    };
    host.iconStyleSheets = [] { return iconStyleSheetURLs(); };
    host.classDescriptions = [] { return classSystemHooks().classDescriptions(); };
    bar->setHost(std::move(host));
    auto hooks = std::make_shared<SidebarInspectorHooks>(bar);
    // The hooks are the program's and stay installed after this window has gone.
    hooks->allTextDataFeed = [w = QPointer<mainAppWindow>(&window)] {
        if (w)
            setAllTextDataFeed(*w);
    };
    NeighbourHook<InspectorHooks>::install(hooks);

    // The sidebar shows the active project's selection; a selection from any
    // other canvas only waits in its project.
    QPointer<SidebarPanel> rightSidebar(right);
    QObject::connect(&document, &ZundsDocument::selectionChanged, bar,
                     [bar, &document, rightSidebar](const QString &projectID, const QVariantMap &selection) {
                         // Skipped selections are not lost: the activeProjectChanged handler below
                         // reads the one held by the project when it becomes active.
                         if (projectID != document.activeOpenProjectID())
                             return;
                         bar->setSidebarData(selection);
                         // An element without classes brings the inspector to the front.
                         const QString first =
                             selection.value(QStringLiteral("classes")).toString().section(QLatin1Char(' '), 0, 0);
                         // The text before the first space is the first class, so "btn wide" gives
                         // "btn". A missing value gives an empty string and counts as no classes.
                         // In single-tab mode the pane is left as it is.
                         if (rightSidebar && first.isEmpty() && !rightSidebar->singleTabMode())
                             rightSidebar->selectPaneNamed(QStringLiteral("inspector"));
                     });
    QObject::connect(&document, &ZundsDocument::activeProjectChanged, bar, [bar, &document](const QString &projectID) {
        // The project may be unknown here, or may have no selection yet. A map without a "type"
        // entry counts as empty and is replaced by the "No Selection" map, so the previous
        // project's element does not stay on show.
        const ZundsDocument::OpenProject *p = document.project(projectID);
        const QVariantMap selection = p ? p->selection : QVariantMap();
        bar->setSidebarData(selection.contains(QStringLiteral("type"))
                                ? selection
                                : QVariantMap{{QStringLiteral("type"), QStringLiteral("No Selection")}});
    });
    // The store is optional; without it, renames and lock changes simply don't reach the sidebar.
    // Locked classes are part of the environment built above, so a lock change calls for a refresh
    // even though the selection is the same.
    if (auto *store = document.findChild<ClassStore *>(QStringLiteral("classStore"))) {
        QObject::connect(store, &ClassStore::classRenamed, bar, &sidebar::updateClassName);
        QObject::connect(store, &ClassStore::lockChanged, bar, [bar] { bar->setSidebarData(); });
    }
    // Gives the sidebar a defined state before any signal arrives. It comes after setHost() and
    // the hooks, so they are in place for this first update.
    bar->setSidebarData(QVariantMap{{QStringLiteral("type"), QStringLiteral("No Selection")}});
    // The class field's suggestion list, info panel and token clicks.
    wireClassField(window, *bar);
}

} // namespace zunds
