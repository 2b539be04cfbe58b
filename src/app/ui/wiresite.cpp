/*
 * Connects the project settings sheet, the notes, overview and theme panels and the toolbar's
 * theme button to one document window. SiteWindows is a child of that window and owns the
 * SiteDocument; it builds the sheet and the panels when they are first opened and keeps them for
 * reuse. A chosen theme goes to SiteDocument, whose projectThemeApplied signal brings the button
 * up to date. wireSite also installs a hook object that passes other subsystems' requests to the
 * window's SiteWindows. The sheet-mode flag and the document's projSettingsOpen are set together
 * when the sheet opens and cleared when it finishes.
 */
#include "app/ui/wiresite.h"
#include "app/ui/wiretoolbarbuttons.h"

#include "app/document/bridgehost.h"
#include "app/document/projectfiles.h"
#include "app/menu/menucommands.h"
#include "app/menu/ui/mainmenu.h"
#include "app/shell/toolwindowopeners.h"
#include "app/shell/ui/toolwindow.h"
#include "app/tabs/projecttabs.h"
#include "app/tabs/ui/hypeicon.h"
#include "app/ui/mainappwindow.h"
#include "app/ui/wirecanvasviews.h"
#include "app/ui/wireassets.h"
#include "app/ui/wirepages.h"
#include "app/ui/wiresections.h"
#include "assets/assethooks.h"
#include "assets/assetnames.h"
#include "canvas/notificationbus.h"
#include "canvas/scriptmessagedispatcher.h"
#include "cms/cmshooks.h"
#include "code/codepagehooks.h"
#include "components/componenthooks.h"
#include "components/feskpaths.h"
#include "controls/ui/popoverbuttons.h"
#include "fonts/fonthooks.h"
#include "interactions/interactionhooks.h"
#include "export/exportsettings.h"
#include "model/project/projectstate.h"
#include "model/text/jsliteral.h"
#include "pages/pagehooks.h"
#include "platform/supportpaths.h"
#include "platform/workspace.h"
#include "preview/previewhooks.h"
#include "sections/sectiondocument.h"
#include "sections/ui/sectionwindows.h"
#include "site/settings/pagesettingsmessage.h"
#include "site/settings/ui/projectwindows.h"
#include "site/settings/ui/siteoptions.h"
#include "site/sitedocument.h"
#include "site/sitelog.h"
#include "site/sitesettingshooks.h"
#include "site/themes/themeinstall.h"
#include "site/themes/themelibrary.h"
#include "site/themes/ui/thememanager.h"
#include "site/themes/ui/thememenu.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>

namespace zunds {

namespace {

// Null when no project is open. The callbacks below call this each time they run and do not keep
// the pointer, since the active project can change or close between two calls.
ProjectState *activeSiteState(mainAppWindow &window)
{
    const QString id = window.document().activeOpenProjectID();
    return id.isEmpty() ? nullptr : window.projectTabs().projectState(id);
}

// What other subsystems ask of site settings and themes, answered by this window.
class SiteSettingsOfWindow : public SiteSettingsHooks
{
public:
    // The window is held through a QPointer because the installed hook object is shared and could
    // be asked after the window has gone; the methods then do nothing or return a default.
    explicit SiteSettingsOfWindow(mainAppWindow &window) : m_window(&window) {}

    QVariantList themeColourPalette() const override
    {
        // The editor exists only after the theme manager has been opened once. Until then the base
        // class supplies the palette.
        if (themeManagerEditor *editor = editorOf())
            return editor->themeColourPalette();
        return SiteSettingsHooks::themeColourPalette();
    }
    void setThemeColourPalette(const QVariantList &palette) override
    {
        // Without an editor the new palette is dropped, not stored for later.
        if (themeManagerEditor *editor = editorOf())
            editor->setThemeColourPalette(palette);
    }
    void openProjectSettingTab(int tab) override
    {
        if (SiteWindows *site = m_window ? siteWindows(*m_window) : nullptr)
            site->openProjectSettingTab(tab);
    }
    void clearThemeThumb() override
    {
        if (siteOptions *settings = settingsOf())
            settings->clearThemeThumb();
    }
    int targetEditThumb() override
    {
        // 0 stands in when the settings sheet has not been built yet.
        siteOptions *settings = settingsOf();
        return settings ? settings->targetEditThumb() : 0;
    }
    void processSettingsImageChange(int slot, const QString &path) override
    {
        if (siteOptions *settings = settingsOf())
            settings->processSettingsImageChange(slot, path);
    }
    void refreshZundThemes() override
    {
        if (SiteWindows *site = m_window ? siteWindows(*m_window) : nullptr)
            site->document()->refreshAllZundThemes();
    }
    void refreshGrid() override
    {
        // A panel that was never opened needs no refresh, because its opener refreshes the grid
        // each time it shows the panel.
        if (SiteWindows *site = m_window ? siteWindows(*m_window) : nullptr)
            if (themeManager *manager = site->themeManagerWindowController())
                manager->refreshGrid();
    }
    // The one entry for theme files: the clipboard, drops on the canvas and
    // the theme manager; a package installer passes its package path.
    void installZundsTheme(const QString &path, bool showAlert, const QString &pacPath) override
    {
        // The zunds:: prefix is needed: this method has the same name as the free function, and an
        // unqualified call would find the method and not the function.
        if (m_window)
            zunds::installZundsTheme(path, showAlert, pacPath, m_window->document().prompter());
    }

private:
    // Walks from window to SiteWindows to theme manager to editor. Each link can be missing, and a
    // missing one ends the walk with null.
    themeManagerEditor *editorOf() const
    {
        SiteWindows *site = m_window ? siteWindows(*m_window) : nullptr;
        themeManager *manager = site ? site->themeManagerWindowController() : nullptr;
        return manager ? manager->themeEditorVC() : nullptr;
    }
    siteOptions *settingsOf() const
    {
        SiteWindows *site = m_window ? siteWindows(*m_window) : nullptr;
        return site ? site->siteOptionsController() : nullptr;
    }

    QPointer<mainAppWindow> m_window;
};

// A tool window holding one content widget, made on first use.
template <class Content>
void registerSitePanel(mainAppWindow &window, const QString &id, const QString &title,
                       QPointer<appPanelWindow> &panelSlot, std::function<Content *(QWidget *)> make,
                       std::function<void(Content *)> shown)
{
    QPointer<mainAppWindow> owner(&window);
    // The opener keeps the address of the caller's panel member, not a copy, so it sees the panel
    // once it is made. The opener must be unregistered before that member goes, which ~SiteWindows
    // does.
    QPointer<appPanelWindow> *slot = &panelSlot;
    // The three functions open, hide and report visibility, in that order. All of them work
    // through the slot, so they agree on which panel is meant.
    ToolWindowOpeners::instance().registerOpener(
        id, {[owner, slot, id, title, make, shown] {
                 if (!owner)
                     return;
                 // The slot is a QPointer and turns null when its panel is destroyed, so the next
                 // opening builds a new panel and does not touch a dead one.
                 if (!*slot) {
                     auto *panel = new appPanelWindow(owner);
                     // "Project Notes" becomes "ProjectNotesPanel". The titles passed in are
                     // translated, so the object name follows the interface language.
                     panel->setObjectName(title.simplified().remove(QLatin1Char(' ')) + QStringLiteral("Panel"));
                     panel->setWindowTitle(title);
                     panel->setLaunchBtn(toolWindowLaunchButton(*owner, id));
                     panel->setContentWidget(make(panel));
                     // The size has to be settled before the move below, which uses the panel's
                     // own rectangle to centre it.
                     panel->adjustSize();
                     // The panel's own centre is subtracted to get its top-left corner. With the
                     // window's centre at (800, 500) and a 400 by 300 panel, whose centre is (199,
                     // 149) in whole numbers, the panel moves to (601, 351).
                     panel->move(owner->geometry().center() - panel->rect().center());
                     *slot = panel;
                 }
                 // Runs on each opening, not just the first, so the content is brought up to date
                 // before it appears. The cast holds because the panel's content is the widget
                 // that make returned.
                 if (shown)
                     shown(static_cast<Content *>((*slot)->contentWidget()));
                 (*slot)->show();
                 (*slot)->raise();
             },
             [slot] {
                 if (*slot)
                     (*slot)->hide();
             },
             [slot] { return *slot && (*slot)->isVisible(); }});
}

} // namespace

// Builds the site document first, because the set-up steps after it connect to it or call it. The
// object name set here is the one siteWindows() searches for.
SiteWindows::SiteWindows(mainAppWindow &window) : QObject(&window), m_window(window)
{
    setObjectName(QStringLiteral("siteWindows"));
    // Lets eventFilter() see the window's Close events, which is how an open sheet learns that its
    // window is going.
    window.installEventFilter(this);
    ZundsDocument *doc = &window.document();
    ProjectTabs *tabs = &window.projectTabs();
    SiteDocument::Host host;
    host.activeProjectID = [doc] { return doc->activeOpenProjectID(); };
    host.projectState = [tabs](const QString &projectID) { return tabs->projectState(projectID); };
    // The script is sent to the named project's own canvas, which need not be the one in front.
    // For a project that is not open or has no canvas it is dropped.
    host.executeJS = [doc](const QString &projectID, const QString &script) {
        if (const ZundsDocument::OpenProject *project = doc->project(projectID); project && project->canvas)
            doc->executeJS(script, project->canvas);
    };
    host.openProjectIDs = [doc] {
        QStringList ids;
        for (const ZundsDocument::OpenProject &project : doc->openProjectDataArray())
            ids << project.projectID;
        return ids;
    };
    host.setProjectStateUnsaved = [doc](const QString &projectID) { doc->setProjectStateUnsaved(projectID); };
    host.activePageIsCodePage = [tabs] { return tabs->live().session.isCodePage; };
    host.executeCodePageJS = [](const QString &script) { codePageHooks().executeCodePageJS(script); };
    host.snapshotViewTheme = [](const QString &themeID) { previewHooks().setSnapshotViewTheme(themeID); };
    host.refreshActivePageThumb = [] { previewHooks().refreshThumbJS(pageHooks().activePageID()); };
    m_site = new SiteDocument(std::move(host), this);

    setUpNotes();
    setUpOverview();
    setUpThemeManager();
    setUpThemeSelector();
    setUpDocumentEvents();
}

SiteWindows::~SiteWindows()
{
    // A window that goes with its sheet up gives the menus back.
    if (m_sheetMode)
        toggleMainMenuForSheetMode(true);
    // The openers hold addresses of this object's panel members, so they must go before those
    // members do. The ids have to be the same ones the set-up methods registered.
    for (const QString &id : {toolwindow::notes, toolwindow::projectOverview, toolwindow::themeManager})
        ToolWindowOpeners::instance().unregisterOpener(id);
    // The panels were created with the window as parent, not this object, so they are deleted here
    // by hand. A panel already destroyed leaves its pointer null, and deleting null does nothing.
    delete m_notesPanel.data();
    delete m_overviewPanel.data();
    delete m_themesPanel.data();
}

// Null until openProjectSettingTab() first builds the sheet. Closing the sheet does not clear it,
// so a non-null result does not mean that the sheet is showing.
siteOptions *SiteWindows::siteOptionsController() const
{
    return m_settings;
}

// Null until the theme manager's panel is first opened; the overview and the notes behave the same
// way.
themeManager *SiteWindows::themeManagerWindowController() const
{
    return m_themes;
}

projectOverviewWindow *SiteWindows::projectOverview() const
{
    return m_overview;
}

noteEditorWindow *SiteWindows::notes() const
{
    return m_notes;
}

themeSelectorBtn *SiteWindows::themeSelectorButton() const
{
    return m_themeButton;
}

// The list most recently made for the selector's popover, and null before the popover has first
// been built.
themeSelectorPopoverVC *SiteWindows::themeSelectVC() const
{
    return m_themeList;
}

// Registers the opener only; the editor itself is made on first opening. Its pointer is remembered
// so that the document events can refill it when the project changes.
void SiteWindows::setUpNotes()
{
    mainAppWindow *w = &m_window;
    QPointer<SiteWindows> self(this);
    registerSitePanel<noteEditorWindow>(
        m_window, toolwindow::notes, tr("Project Notes"), m_notesPanel,
        [w, self](QWidget *parent) {
            noteEditorWindow::Host host;
            host.state = [w] { return activeSiteState(*w); };
            host.setProjectStateUnsaved = [w] { w->document().setProjectStateUnsaved(); };
            auto *notes = new noteEditorWindow(std::move(host), parent);
            // The content is built long after registration, so the pointer is tested before the
            // member is written.
            if (self)
                self->m_notes = notes;
            return notes;
        },
        [](noteEditorWindow *notes) { notes->populateNoteData(); });
}

void SiteWindows::setUpOverview()
{
    mainAppWindow *w = &m_window;
    QPointer<SiteWindows> self(this);
    registerSitePanel<projectOverviewWindow>(
        m_window, toolwindow::projectOverview, tr("Project Overview"), m_overviewPanel,
        [w, self](QWidget *parent) {
            projectOverviewWindow::Host host;
            host.state = [w] { return activeSiteState(*w); };
            host.installedComponents = [] { return componentHooks().installedFeskRecords(); };
            host.requestMissingNames = [w](const QStringList &ids) {
                // The ids go in as a compact JSON array, which is also a valid script literal with
                // its quotes escaped. The ids a and b give reportMissingFeskNames(["a","b"]);
                w->document().executeJS(
                    QStringLiteral("reportMissingFeskNames(%1);")
                        .arg(QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(ids)).toJson(QJsonDocument::Compact))));
            };
            auto *overview = new projectOverviewWindow(std::move(host), parent);
            if (self)
                self->m_overview = overview;
            return overview;
        },
        [](projectOverviewWindow *overview) { overview->populateValues(); });
    // The page names components that are not installed while the overview shows.
    m_window.document().dispatcher().setOperation(
        QStringLiteral("updateMissingFeskName"), [self](const QVariant &body, const MessageTarget &) {
            // The page's answer comes back later as a message, by which time the panel may be
            // hidden or gone. Skipping it then loses nothing lasting, because opening the overview
            // fills in its values again.
            if (self && self->m_overview && self->m_overviewPanel && self->m_overviewPanel->isVisible())
                self->m_overview->updateMissingFeskName(body.toMap());
        });
}

void SiteWindows::setUpThemeManager()
{
    mainAppWindow *w = &m_window;
    QPointer<SiteWindows> self(this);
    registerSitePanel<themeManager>(
        m_window, toolwindow::themeManager, tr("Theme Manager"), m_themesPanel,
        [w, self](QWidget *parent) {
            ThemeManagerHost host;
            host.prompter = w->document().prompter();
            // Goes through the shared hook, so a theme chosen here takes the same route as one
            // from the clipboard or a drop, with the alert on and no package path.
            host.installTheme = [](const QString &path) { siteSettingsHooks().installZundsTheme(path, true, QString()); };
            host.chooseThumbnailFile = []() -> std::optional<QString> {
                FilePanelRequest request;
                request.title = QObject::tr("Theme Thumbnail");
                request.fileTypes = {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg")};
                FilePanels *panels = FilePanels::instance();
                // value(0) on an empty list gives an empty string, so a cancelled choice and a
                // missing panel provider both end as "no file" below.
                const QString path = panels ? panels->choose(request).value(0) : QString();
                if (path.isEmpty())
                    return std::nullopt;
                return path;
            };
            auto *manager = new themeManager(std::move(host), parent);
            manager->setMinimumSize(620, 520);
            if (self)
                self->m_themes = manager;
            return manager;
        },
        [](themeManager *manager) { manager->refreshGrid(); });
}

void SiteWindows::setUpThemeSelector()
{
    CanvasViewWidgets *widgets = canvasViewWidgets(m_window);
    QWidget *group = widgets ? widgets->rightToolbarControlContainer : nullptr;
    // Without the toolbar group no button is made, and the member stays null;
    // populateProjectThemeUIValue() tests for that.
    if (!group)
        return;
    m_themeButton = new themeSelectorBtn(group);
    m_themeButton->setObjectName(QStringLiteral("themeSelectorBtn"));
    m_themeButton->setToolTip(tr("Site Theme"));
    m_themeButton->setFixedWidth(128);
    if (auto *layout = qobject_cast<QBoxLayout *>(group->layout()))
        layout->insertWidget(1, m_themeButton);
    QPointer<SiteWindows> self(this);
    themeSelectorBtn::setContentFactory([self](themeSelectorBtn *button, int *count) -> QWidget * {
        auto *list = new themeSelectorPopoverVC;
        list->parentButton = button;
        if (self) {
            self->m_themeList = list;
            const ProjectState *state = activeSiteState(self->m_window);
            // The list is filled before its size is read for the count below, so that the two
            // agree.
            list->refresh(state ? state->projectThemeID : QStringLiteral("none"));
            // The popover is closed before the theme is applied. The list is the signal's sender
            // and this object its context, so the connection ends with whichever goes first.
            connect(list, &themeSelectorPopoverVC::themeChosen, self, [self, button](const QString &themeID) {
                if (QWidget *popover = button->themeSelectorPopover())
                    popover->close();
                if (self)
                    self->m_site->setProjectTheme(self->m_window.document().activeOpenProjectID(), themeID);
            });
        }
        *count = int(list->themeSelectionArray().size());
        return list;
    });
    // Gives the new button its first text and state; the signals connected later only report
    // changes.
    populateProjectThemeUIValue();
}

// Brings the toolbar button, and the popover's list if there is one, into line with the active
// project. It reads the state afresh, so it can be called after any change to the project or the
// themes.
void SiteWindows::populateProjectThemeUIValue()
{
    const ProjectState *state = activeSiteState(m_window);
    // No open project and an empty theme id are both treated as "none", so the lines below have a
    // single case for "no theme".
    const QString id = state && !state->projectThemeID.isEmpty() ? state->projectThemeID : QStringLiteral("none");
    if (m_themeButton) {
        const SiteTheme *theme = SiteThemeLibrary::instance().themeWithID(id);
        // Three cases: "none" gives the translated "No Theme", a theme in the library gives its
        // name, and an id the library does not know is shown as it is. A project whose theme is
        // not installed thus still shows which one it asks for.
        m_themeButton->setText(id == QLatin1String("none") ? tr("No Theme") : theme ? theme->name : id);
        m_themeButton->setIcon(theme ? themeSwatchIcon(*theme, QSize(16, 10)) : QIcon());
        m_themeButton->setEnabled(state != nullptr);
        m_themeButton->update();
    }
    if (m_themeList) {
        m_themeList->refresh(id);
        // The popover keeps the number of entries as a property, which has to be renewed here
        // because the refresh above may have changed the list's length.
        if (QWidget *popover = m_themeButton ? m_themeButton->themeSelectorPopover() : nullptr)
            popover->setProperty("themeCount", int(m_themeList->themeSelectionArray().size()));
    }
}

void SiteWindows::setUpDocumentEvents()
{
    ZundsDocument *doc = &m_window.document();
    QPointer<SiteWindows> self(this);
    // The themes' CSS goes into every canvas as it is primed; a project shows
    // its theme once its content is in (a load marks nothing unsaved).
    doc->setThemeRefresher([self, doc](ScriptView *view) {
        if (!self)
            return;
        // The refresher is given only a view, so the project is found by comparing canvases. A
        // view that belongs to no open project is left alone.
        for (const ZundsDocument::OpenProject &project : doc->openProjectDataArray())
            if (project.canvas == view)
                self->m_site->refreshZundThemes(project.projectID);
    });
    connect(doc, &ZundsDocument::projectContentShown, this, [this](const QString &projectID) {
        m_site->applyProjectThemeID(projectID, false);
        if (m_notes)
            m_notes->populateNoteData();
        // The overview is refilled only while visible, as opening it fills it anyway.
        if (m_overview && m_overviewPanel && m_overviewPanel->isVisible())
            m_overview->populateValues();
    });
    // A project switch applies no theme, since each project has its own canvas; only the controls
    // shared between projects are updated.
    connect(doc, &ZundsDocument::activeProjectChanged, this, [this] {
        populateProjectThemeUIValue();
        if (m_notes)
            m_notes->populateNoteData();
        if (m_overview && m_overviewPanel && m_overviewPanel->isVisible())
            m_overview->populateValues();
    });
    // A theme can be applied to a project in the background. The button describes the active one,
    // so other ids are ignored.
    connect(m_site, &SiteDocument::projectThemeApplied, this, [this](const QString &projectID) {
        if (projectID == m_window.document().activeOpenProjectID())
            populateProjectThemeUIValue();
    });
    // A change in the library can alter a theme's styles as well as its name and swatch, so both
    // the canvases and the button are renewed.
    connect(&SiteThemeLibrary::instance(), &SiteThemeLibrary::themesChanged, this, [this] {
        m_site->refreshAllZundThemes();
        populateProjectThemeUIValue();
    });
    connect(doc, &ZundsDocument::optionSheetsClosing, this, &SiteWindows::closeAnyOptionSheets);

    // The dispatcher belongs to the document and this registration has no context object, so the
    // QPointer is what keeps a late message from reaching a deleted object.
    doc->dispatcher().setOperation(QStringLiteral("processProjectSettings"),
                                   [self](const QVariant &body, const MessageTarget &) {
                                       if (self)
                                           self->processProjectSettings(body);
                                   });

    // The bridge's follow-ups: the theme on the canvas (a little later while the
    // canvas still loads), the open sheet's values.
    DocumentBridgeHost::Hooks &bridge = m_window.bridgeHost().hooks();
    bridge.projectThemeChanged = [self, doc](const QString &projectID) {
        if (!self)
            return;
        const ScriptView *canvas = doc->WKwebCanvas();
        const ZundsDocument::OpenProject *project = doc->project(projectID);
        // 500 ms applies only when the project's canvas is the current one and its content is not
        // shown yet. A background project, or one already shown, gets 0, which still waits for the
        // next turn of the event loop.
        const int delay = project && canvas == project->canvas && !project->contentShown ? 500 : 0;
        // This object is the timer's context, so a timer still pending when it is destroyed does
        // not fire.
        QTimer::singleShot(delay, self, [self, projectID] {
            if (self)
                self->m_site->applyProjectThemeID(projectID, true);
        });
    };
    bridge.projectSettingsApplied = [self](const QString &) {
        QTimer::singleShot(0, self, [self] {
            // The sheet object stays after closing, so its existence is not enough; the document's
            // flag tells whether it is open. The zero timer lets the caller finish before the
            // values are read.
            if (self && self->m_settings && self->m_window.document().projSettingsOpen)
                self->m_settings->populateProjectOptions();
        });
    };

    NotificationBus &bus = NotificationBus::instance();
    mainAppWindow *w = &m_window;
    bus.addObserver(QStringLiteral("updateLogo"), this, [w](const QVariant &path) {
        ProjectState *state = activeSiteState(*w);
        // An unchanged path returns before the project is marked unsaved, so choosing the same
        // logo again leaves the project as it was.
        if (!state || path.toString().isEmpty() || state->projectLogo == path.toString())
            return;
        state->projectLogo = path.toString();
        w->document().setProjectStateUnsaved();
    });
    bus.addObserver(QStringLiteral("resetProjLogoAsset"), this, [w](const QVariant &) {
        ProjectState *state = activeSiteState(*w);
        if (!state)
            return;
        // Puts back the logo image that ships with the application; if that resource cannot be
        // found, the path becomes empty.
        state->projectLogo =
            bundleResourcePath(resourceRootPath(), QStringLiteral("img/logo"), QStringLiteral("png")).value_or(QString());
    });
    bus.addObserver(QStringLiteral("selectNewWebFontSiteMenu"), this, [this, w](const QVariant &font) {
        ProjectState *state = activeSiteState(*w);
        // Keeps what stands before the first colon: "Open Sans:400,700" gives "Open Sans". A text
        // that starts with a colon gives an empty family and is ignored.
        const QString family = font.toString().section(QLatin1Char(':'), 0, 0).trimmed();
        if (!state || family.isEmpty())
            return;
        // Works on a copy of the items, because the archived array is replaced as a whole below. A
        // value that is not an array counts as an empty list.
        std::vector<archive::Value> liked = state->likedFonts.isArray() ? state->likedFonts.items()
                                                                         : std::vector<archive::Value>();
        // A family already in the list ends the handler here, so there are no duplicates and no
        // needless unsaved mark. The comparison is exact, including upper and lower case.
        for (const archive::Value &item : liked)
            if (item.deref().toString() == family)
                return;
        liked.push_back(archive::Value::string(family));
        // The new array takes over the old value's class name, so the archive keeps the same kind
        // of collection as before.
        state->likedFonts = archive::Value::array(std::move(liked), state->likedFonts.className());
        w->document().setProjectStateUnsaved();
        if (m_settings)
            m_settings->populateProjectOptions();
    });
}

// Handles settings sent by the page itself. They go to the project that is active when the message
// arrives; with none open the message is dropped.
void SiteWindows::processProjectSettings(const QVariant &body)
{
    const QString projectID = m_window.document().activeOpenProjectID();
    if (projectID.isEmpty())
        return;
    QStringList refused;
    // Sorts the page's text into values it may set and names it may not. A refused name does not
    // stop the rest: it is logged, and the accepted values still go on to the bridge host.
    const BridgeSettingValues values = projectSettingsFromPage(body.toString(), &refused);
    if (!refused.isEmpty())
        qCWarning(lcSite).noquote() << "The page asked for project settings it may not set:"
                                    << refused.join(QStringLiteral(", "));
    if (!values.isEmpty())
        m_window.bridgeHost().updateProjectSettingsForID(projectID, values);
}

bool SiteWindows::dulmCoreInstalled() const
{
    // Counts as not installed when the window has no section document, for example before
    // wireSections has run.
    SectionDocument *sections = documentSections(m_window);
    return sections && sections->components().dulmCoreInstalled;
}

ProjectOutputResult SiteWindows::applyProjectOutput(const QString &projectID, const QString &value)
{
    ProjectOutputHost host;
    mainAppWindow *w = &m_window;
    ProjectTabs *tabs = &m_window.projectTabs();
    // The id is fixed when the method is called, but the state is looked up again each time. A
    // question shown on the way therefore cannot redirect the change to another project, and a
    // project closed meanwhile gives null.
    host.state = [tabs, projectID] { return tabs->projectState(projectID); };
    host.setProjectStateUnsaved = [w, projectID] { w->document().setProjectStateUnsaved(projectID); };
    host.toggleWordpressPageOptions = [w] { toggleWordpressPageOptions(*w); };
    host.outputChanged = [w] {
        Q_EMIT CmsEvents::instance().projectCmsChanged();
        if (CanvasViewWidgets *widgets = canvasViewWidgets(*w))
            widgets->setZoomControlPosition();
    };
    host.question = [w](const QString &message, const QString &title, const QString &first, const QString &second) {
        return w->document().callBackAlert(message, title, first, second);
    };
    host.updateValueForAllPages = [w, projectID](const QString &field, const QString &text) {
        updateValueForAllPages(*w, projectID, field, text);
    };
    host.updateExportSetting = [tabs, projectID](const QString &key, const QVariant &on) {
        ProjectState *state = tabs->projectState(projectID);
        if (!state)
            return;
        // The stored settings are unpacked, one key is changed and the result is packed again, so
        // the state is assigned a complete new value.
        state->exportSettings = ExportSettings::fromArchive(state->exportSettings).with(key, on.toBool()).toArchive();
    };
    // The prefix selects the free function; without it the name would resolve to this method.
    return zunds::applyProjectOutput(host, value);
}

// Unlike applyProjectOutput(), these callbacks follow whichever project is active when they run,
// so the active project must stay the same until the migration returns.
FrameworkMigration SiteWindows::migrateProjectFramework(const QString &target)
{
    FrameworkMigrationHost host;
    mainAppWindow *w = &m_window;
    host.state = [w] { return activeSiteState(*w); };
    host.question = [w](const QString &message, const QString &title, const QString &first, const QString &second) {
        return w->document().callBackAlert(message, title, first, second);
    };
    host.executeJS = [w](const QString &script) { w->document().executeJS(script); };
    host.setProjectStateUnsaved = [w] { w->document().setProjectStateUnsaved(); };
    // Announces reloaded components through the section document's signal, so whatever listens to
    // it can rebuild; without a section document there is nothing to announce.
    host.reloadFeskBars = [w] {
        if (SectionDocument *sections = documentSections(*w))
            Q_EMIT sections->componentsReloaded();
    };
    return zunds::migrateProjectFramework(host, target);
}

void SiteWindows::openProjectSettings()
{
    openProjectSettingTab(siteOptions::General);
}

// Builds the sheet once, then refills it and picks the tab on each call. With the sheet already
// up, only those two steps happen.
void SiteWindows::openProjectSettingTab(int tab)
{
    ZundsDocument &doc = m_window.document();
    if (doc.activeOpenProjectID().isEmpty())
        return;
    if (!m_settings) {
        SiteOptionsHost host;
        mainAppWindow *w = &m_window;
        QPointer<SiteWindows> self(this);
        host.state = [w] { return activeSiteState(*w); };
        host.setProjectStateUnsaved = [w] { w->document().setProjectStateUnsaved(); };
        host.updateValueForAllPages = [w](const QString &field, const QString &value) {
            updateValueForAllPages(*w, w->document().activeOpenProjectID(), field, value);
        };
        // These callbacks can be called after this object has gone, so each tests the QPointer and
        // falls back to a neutral answer: an empty result, false, or nothing to do.
        host.applyProjectOutput = [self, w](const QString &value) {
            return self ? self->applyProjectOutput(w->document().activeOpenProjectID(), value) : ProjectOutputResult{};
        };
        host.dulmCoreInstalled = [self] { return self && self->dulmCoreInstalled(); };
        host.migrateProjectFramework = [self](const QString &target) {
            return self ? self->migrateProjectFramework(target) : FrameworkMigration::NothingToDo;
        };
        host.setProjectTheme = [self, w](const QString &themeID) {
            if (self)
                self->m_site->setProjectTheme(w->document().activeOpenProjectID(), themeID);
        };
        host.wordpressDataQuestion = [] { cmsHooks().refreshWordpressDataAlert(); };
        // The sheet stays up while the user picks in the asset manager.
        host.chooseImage = [](int) { assetHooks().activateAssetManager(); };
        // The logo takes the notification route, so the updateLogo observer above stores it and
        // marks the project unsaved.
        host.logoChanged = [](const QString &path) { NotificationBus::instance().post(QStringLiteral("updateLogo"), path); };
        host.chooseExportFolder = [](const QString &current) -> std::optional<QString> {
            FilePanelRequest request;
            request.title = QObject::tr("Export Folder");
            request.folders = true;
            request.folder = current;
            FilePanels *panels = FilePanels::instance();
            const QString folder = panels ? panels->choose(request).value(0) : QString();
            if (folder.isEmpty())
                return std::nullopt;
            return folder;
        };
        host.chooseAttachmentFiles = [] {
            FilePanelRequest request;
            request.title = QObject::tr("Project Attachments");
            request.multiple = true;
            FilePanels *panels = FilePanels::instance();
            return panels ? panels->choose(request) : QStringList();
        };
        host.componentNameForPath = [](const QString &path) { return getCustomFeskNameFromPath(path); };
        host.attachmentIcon = getHypeIcon;
        host.editEmbeddedAttachment = [w](const QVariantMap &record) {
            return codePageHooks().editEmbeddedAttachment(record, w->document().activeOpenProjectID(), QString());
        };
        host.openInTextEditor = [w](const QString &path) { openAttachmentInTextEditor(w->document(), path); };
        host.checkoutAccountChanged = [](const QString &kind) { interactionHooks().toggleCheckoutWarningBtn(kind); };
        host.googleFontsToggled = [] { NotificationBus::instance().post(QStringLiteral("toggleGoogleFonts")); };
        host.typekitChanged = [](const QString &kitID) { fontHooks().refreshTypekitFontDetails(kitID); };
        host.resourceRoot = resourceRootPath();
        m_settings = new siteOptions(std::move(host), &m_window);
        // QDialog emits finished for both accept and reject, so this one handler undoes the
        // opening steps however the sheet is closed: flags cleared, menus given back, zoom control
        // placed again.
        connect(m_settings, &QDialog::finished, this, [this] {
            ZundsDocument &document = m_window.document();
            document.projSettingsOpen = false;
            m_sheetMode = false;
            toggleMainMenuForSheetMode(true);
            if (CanvasViewWidgets *widgets = canvasViewWidgets(m_window))
                widgets->setZoomControlPosition();
            // The document window takes the keys again (Ctrl+S and the rest).
            m_window.activateWindow();
        });
    }
    m_settings->populateProjectOptions();
    m_settings->setOptionTab(tab);
    // Must come before the flags are set and the menus switched, so that a second call on an open
    // sheet does not repeat those steps.
    if (m_settings->isVisible())
        return;
    doc.projSettingsOpen = true;
    m_sheetMode = true;
    toggleMainMenuForSheetMode(false);
    // open() returns at once instead of waiting for the sheet to close, so the centring below runs
    // while the sheet is up. The finished handler does the clearing up later.
    m_settings->open();
    centerWindowOverWindow(&m_window, m_settings);
}

bool SiteWindows::eventFilter(QObject *watched, QEvent *event)
{
    // A document window that closes ends its sheet. The window may refuse the
    // close (its tabs close first): look once the event is done.
    if (watched == &m_window && event->type() == QEvent::Close && m_sheetMode) {
        // Both conditions are tested again in the timer: the sheet may have finished meanwhile,
        // and a window that refused to close is still visible and keeps its sheet.
        QTimer::singleShot(0, this, [this] {
            if (m_sheetMode && !m_window.isVisible())
                closeAnyOptionSheets();
        });
    }
    // The event is passed on to the base class, so watching for the close does not stop the window
    // from handling it.
    return QObject::eventFilter(watched, event);
}

void SiteWindows::closeAnyOptionSheets()
{
    // A sheet hidden with its window still ends.
    if (m_settings && (m_settings->isVisible() || m_sheetMode))
        m_settings->accept();
    // accept() already clears this through the finished handler; setting it here as well covers
    // the case where no sheet was up or built.
    m_window.document().projSettingsOpen = false;
}

void SiteWindows::openThemeManager()
{
    // Goes through the registry and not to the panel directly, so the panel is built if needed and
    // refreshed in the same way as from any other opener.
    ToolWindowOpeners::instance().openToolWindow(toolwindow::themeManager);
}

void SiteWindows::openProjectOverview()
{
    ToolWindowOpeners::instance().openToolWindow(toolwindow::projectOverview);
}

void wireSite(mainAppWindow &window)
{
    auto *site = new SiteWindows(window);
    auto hooks = std::make_shared<SiteSettingsOfWindow>(window);
    NeighbourHook<SiteSettingsHooks>::install(hooks);
    // The raw address is only compared, never followed. Comparing it with the installed object
    // lets a closing window remove its own hooks and leave another window's in place.
    QObject::connect(&window, &QObject::destroyed, [raw = hooks.get()] {
        // Another window may have installed its own since.
        if (&NeighbourHook<SiteSettingsHooks>::get() == raw)
            NeighbourHook<SiteSettingsHooks>::install(nullptr);
    });
    Q_UNUSED(site);
}

SiteWindows *siteWindows(mainAppWindow &window)
{
    // Null before wireSite has run for the window, so callers test the result. Only direct
    // children are searched, which is where the constructor puts the object.
    return window.findChild<SiteWindows *>(QStringLiteral("siteWindows"), Qt::FindDirectChildrenOnly);
}

void addSiteMenuHandlers(mainAppWindow &window, MainMenuHandlers &handlers)
{
    mainAppWindow *w = &window;
    handlers.set(
        menucommand::openProjectSettings,
        [w] {
            if (SiteWindows *site = siteWindows(*w))
                site->openProjectSettings();
        },
        [w] { return !w->document().activeOpenProjectID().isEmpty() && !w->document().projSettingsOpen; });
}

} // namespace zunds
