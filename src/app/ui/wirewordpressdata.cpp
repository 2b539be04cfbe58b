/*
 * Connects a main window to WordPress data in two ways: a manager panel for the active project's
 * lists of custom posts, fields and customizer records, and a toolbar button whose popover shows
 * content fetched from the project's site. A fetch is started from the popover or by a yes to a
 * question, passes the checks in getWordpressSiteData, runs in the loader and reports back by
 * signals. Its end, good or bad, raises wordpressDataLoadingEnded, which refills the popover.
 * Hooks hand the fetched data to CMS output. The active project is looked up anew for each action,
 * so a tab switch needs only a refresh.
 */
#include "app/ui/wirewordpressdata.h"

#include "app/document/projectcontentwait.h"

#include "app/document/zundsdocument.h"
#include "app/tabs/projecttabs.h"
#include "app/ui/mainappwindow.h"
#include "app/shell/toolwindowopeners.h"
#include "app/shell/ui/toolwindow.h"
#include "app/ui/wirecanvasviews.h"
#include "cms/cmshooks.h"
#include "cms/wordpress/ui/wordpresscustomdatamanager.h"
#include "cms/wordpress/ui/wordpresspanels.h"
#include "platform/docktile.h"
#include "platform/prompter.h"
#include "cms/wordpress/ui/wordpressdataloadingview.h"
#include "cms/wordpress/ui/wordpressdatapopover.h"
#include "cms/wordpress/wordpresslivedata.h"
#include "cms/wordpress/wordpresssimdata.h"
#include "components/packages/extensioninstaller.h"
#include "model/project/projectstate.h"
#include "pages/pagehooks.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QTimer>

namespace zunds {

namespace {

// Null when no project is open. Callers use the pointer at once and ask again next time, since the
// active project can change between two events.
const ProjectState *wordpressActiveState(mainAppWindow &window)
{
    const QString id = window.document().activeOpenProjectID();
    return id.isEmpty() ? nullptr : window.projectTabs().projectState(id);
}

// The custom data manager of one window, found again by the window.
struct WordpressManagerSlot : QObject
{
    // Both pointers are null until the panel is first opened, and are then filled together. They
    // turn null by themselves if the widgets are destroyed, and the opener then builds a new
    // panel.
    QPointer<appPanelWindow> window;
    QPointer<wpCustomDataManager> manager;
};

// The struct has no Q_OBJECT, so the object name, not the type, decides which child is found.
WordpressManagerSlot *wordpressManagerSlot(mainAppWindow &window)
{
    return window.findChild<WordpressManagerSlot *>(QStringLiteral("wordpressManagerSlot"), Qt::FindDirectChildrenOnly);
}

// The active project's three lists.
wordpressdata::Host wordpressManagerHost(mainAppWindow &window)
{
    // The functions in the host are kept beyond this call, so they watch the window instead of
    // holding a plain reference.
    QPointer<mainAppWindow> owner(&window);
    // Run on each read and write, so the manager works on the project that is active at that
    // moment, not the one it was opened with.
    auto state = [owner]() -> ProjectState * {
        if (!owner)
            return nullptr;
        const QString id = owner->document().activeOpenProjectID();
        return id.isEmpty() ? nullptr : owner->projectTabs().projectState(id);
    };
    // Returns a reference into the project state, which lets setList write through it. A mode
    // other than CustomPosts or CustomFields means the customizer list.
    auto slot = [](ProjectState &s, int mode) -> archive::Value & {
        return mode == wordpressdata::CustomPosts    ? s.wpCustomPostDataArray
               : mode == wordpressdata::CustomFields ? s.wpCustomFieldDataArray
                                                     : s.wpCustomizerDataArray;
    };
    wordpressdata::Host host;
    // Gives a converted copy, so changes to it reach the project only through setList. Without a
    // project the list is empty.
    host.list = [state, slot](int mode) {
        ProjectState *s = state();
        return s ? slot(*s, mode).toVariant().toList() : QVariantList();
    };
    // Replaces the whole list of that mode, and does nothing without a project. It does not mark
    // the project unsaved; that is the separate markUnsaved call.
    host.setList = [state, slot](int mode, const QVariantList &records) {
        if (ProjectState *s = state())
            slot(*s, mode) = archive::Value::fromVariant(records);
    };
    host.sendScript = [owner](const QString &script) {
        if (owner)
            owner->document().executeJS(script);
    };
    host.markUnsaved = [owner] {
        if (owner)
            owner->document().setProjectStateUnsaved();
    };
    return host;
}

void wireWordpressManager(mainAppWindow &window)
{
    // The slot is a child of the window and goes with it. It is also the context of the refresh
    // connections below, which end at the same time.
    auto *made = new WordpressManagerSlot;
    made->setParent(&window);
    made->setObjectName(QStringLiteral("wordpressManagerSlot"));
    // The openers are kept in a shared registry that may outlive this window, so the callbacks
    // hold weak pointers and do nothing once the window is gone.
    QPointer<WordpressManagerSlot> slot(made);
    QPointer<mainAppWindow> owner(&window);
    ToolWindowOpeners::instance().registerOpener(
        toolwindow::wpCustomDataManager,
        {[slot, owner] {
             if (!owner || !slot)
                 return;
             // The panel is built at the first opening and used again afterwards; closing only
             // hides it.
             if (!slot->window) {
                 auto *panel = new appPanelWindow(owner);
                 panel->setObjectName(QStringLiteral("wpCustomDataManagerPanel"));
                 auto *manager = new wpCustomDataManager(wordpressManagerHost(*owner), [owner] {
                     return owner ? owner->document().activeOpenProjectID() : QString();
                 });
                 panel->setWindowTitle(manager->windowTitle());
                 QPointer<ZundsDocument> doc(&owner->document());
                 // Without a prompter the message is dropped.
                 manager->errorAlert = [doc](const QString &title, const QString &message) {
                     if (doc && doc->prompter())
                         doc->prompter()->basicAlert(title, message);
                 };
                 manager->sameProjectPaste = [doc] {
                     if (doc)
                         doc->playSound(QStringLiteral("Funk"));
                 };
                 panel->setContentWidget(manager);
                 slot->window = panel;
                 slot->manager = manager;
             }
             appPanelWindow *panel = slot->window;
             // Done at each opening, and before the resize, so the size hint is taken with the
             // table filled. The size is at least 300 by 420: a hint of 260 by 500 becomes 300 by
             // 500.
             slot->manager->refreshTable();
             // The list alone: each row's edit form opens beside it.
             panel->resize(panel->sizeHint().expandedTo(QSize(300, 420)));
             // A visible panel stays where the user put it; a hidden one is centred on the window.
             // With the window's centre at (800, 500) and a panel of 300 by 420, whose rect centre
             // is (149, 209), the top left corner goes to (651, 291).
             if (!panel->isVisible())
                 panel->move(owner->geometry().center() - panel->rect().center());
             panel->show();
             panel->raise();
         },
         [slot] {
             if (slot && slot->window)
                 slot->window->hide();
         },
         [slot] { return slot && slot->window && slot->window->isVisible(); }});
    // Another project shown, or a file read: the manager shows its lists.
    const auto refresh = [slot] {
        // Until the first opening there is no manager to refresh.
        if (slot && slot->manager)
            slot->manager->refreshTable();
    };
    QObject::connect(&window.document(), &ZundsDocument::activeProjectChanged, made, refresh);
    QObject::connect(&window.document(), &ZundsDocument::projectContentShown, made, refresh);
}

// CMS output's live data and questions, as the window's controls hold them.
class WordpressLiveHooks : public CmsHooks
{
public:
    // The hooks are shared and may outlive the controls, so the controls are held weakly. Once
    // they are gone the data getters give empty lists and the questions do nothing.
    explicit WordpressLiveHooks(WordpressDataControls &controls) : m_controls(&controls) {}

    // Read at each call from the active project's data, so the answer changes with the tab.
    QVariantList wordpressPostGroups() const override { return live().postGroups; }
    QVariantList wordpressCustomFields() const override
    {
        QVariantList names;
        for (const QString &name : live().foundFields)
            names << name;
        return names;
    }
    QVariantList wordpressPages() const override { return live().pages; }
    QVariantList wordpressWidgetZones() const override { return live().widgets; }
    QVariantList wordpressMenuItems() const override { return live().menuItems; }
    QVariantMap wordpressLiveSiteData() const override { return live().site; }
    void loadWordpressDataAlert() override
    {
        if (m_controls)
            m_controls->loadWordpressDataAlert();
    }
    void refreshWordpressDataAlert() override
    {
        if (m_controls)
            m_controls->refreshWordpressDataAlert();
    }
    void generateRequiredWordpressThemePages() override
    {
        if (m_controls)
            m_controls->generateRequiredWordpressThemePages();
    }

private:
    const WordpressLiveData &live() const
    {
        // The function returns a reference, so the empty data must outlive the call; hence the
        // static.
        static const WordpressLiveData none;
        return m_controls ? m_controls->liveData() : none;
    }
    QPointer<WordpressDataControls> m_controls;
};

// The project's lists the fetch needs: the post types' and fields' names.
WordpressLiveLoader::Request wordpressLiveRequest(const QString &projectID, const ProjectState &state)
{
    // The request carries its own copies of the values, so the fetch does not lean on the project
    // state while it runs.
    WordpressLiveLoader::Request request;
    request.projectID = projectID;
    request.siteWebAddress = state.siteWebAddress;
    // Names keep the order of the list. A record without a name adds an empty string.
    for (const QVariant &record : state.wpCustomPostDataArray.toVariant().toList())
        request.customPostNames << record.toMap().value(QStringLiteral("name")).toString();
    for (const QVariant &record : state.wpCustomFieldDataArray.toVariant().toList())
        request.customFieldNames << record.toMap().value(QStringLiteral("name")).toString();
    return request;
}

} // namespace

WordpressDataControls::WordpressDataControls(mainAppWindow &window) : QObject(&window), m_window(window)
{
    // The loader is made before the early return below, because liveData() uses it without a
    // check, even in a window that has no toolbar group.
    m_loader = new WordpressLiveLoader(this);
    // The same TLS settings as the program's other downloads (tests add
    // their own authority through its setting).
    m_loader->setTlsConfiguration(ExtensionInstaller::downloadSslConfiguration());
    // wordpressDataControls() finds the object by this name. It is set before the early return
    // too, so wiring the window again does not make a second one.
    setObjectName(QStringLiteral("wordpressDataControls"));
    CanvasViewWidgets *widgets = canvasViewWidgets(window);
    QWidget *group = widgets ? widgets->rightToolbarControlContainer : nullptr;
    // Without the group there is no button, no popover and no connection to the document or the
    // loader. The other methods test these pointers before using them.
    if (!group)
        return;
    wordpressDataBtn = new QPushButton(tr("WordPress"), group);
    wordpressDataBtn->setObjectName(QStringLiteral("wordpressDataBtn"));
    wordpressDataBtn->setToolTip(tr("Wordpress Data Options"));
    wordpressDataBtn->setFlat(true);
    wordpressDataBtn->setFixedWidth(90);
    // Stays hidden until refreshWordpressDataBtn finds a WordPress project active.
    wordpressDataBtn->hide();
    // Left of the group's other buttons (after the leading stretch).
    if (auto *layout = qobject_cast<QBoxLayout *>(group->layout()))
        layout->insertWidget(1, wordpressDataBtn);
    widgets->wordpressDataBtn = wordpressDataBtn;
    connect(wordpressDataBtn, &QPushButton::clicked, this,
            &WordpressDataControls::toggleWordpressDataPopover);

    wordpressDataPopover = new WordpressDataPopover(&window);
    populateWordpressSimDataUI();

    ZundsDocument *doc = &window.document();
    // A tab switch, and a project's content shown (its settings are read by then).
    const auto follow = [this] {
        refreshWordpressDataBtn();
        populateWordpressSimDataUI();
    };
    connect(doc, &ZundsDocument::activeProjectChanged, this, follow);
    // Connected before askBeforeFirstFetch is, further down, to the same signal. Qt calls slots in
    // the order of connection, so the button and the popover are up to date when the question
    // appears.
    connect(doc, &ZundsDocument::projectContentShown, this, follow);
    // The fetch's state in the popover, its end in the lists.
    connect(wordpressDataPopover, &WordpressDataPopover::refreshRequested, this,
            &WordpressDataControls::refreshWordpressSiteData);
    dataLoadingView = new WordpressDataLoadingView(&window);
    // The flag given to toggleDataLoadingUI says whether loading is over: false here, true when it
    // has finished.
    connect(m_loader, &WordpressLiveLoader::loadingStarted, this, [this](const QString &, const QString &domain) {
        if (dataLoadingView)
            dataLoadingView->toggleDataLoadingUI(false, domain);
        DockTile::instance().setDockIconState(QStringLiteral("download"));
        if (wordpressDataPopover)
            wordpressDataPopover->setLoadingText(tr("Fetching Data : %1").arg(domain));
    });
    connect(m_loader, &WordpressLiveLoader::loadingFinished, this, [this](const QString &, const QString &domain) {
        if (dataLoadingView)
            dataLoadingView->toggleDataLoadingUI(true, domain);
        DockTile::instance().setDockIconState(QStringLiteral("tick"));
        if (wordpressDataPopover)
            wordpressDataPopover->setLoadingText(tr("Data Loaded : %1").arg(domain));
        QPointer<WordpressDataPopover> popover = wordpressDataPopover;
        // The result stays up for two seconds. If another fetch has begun by then, its text and
        // dock icon are left alone: with one fetch ending at 0 s and the next starting at 1 s,
        // nothing is reset at 2 s.
        QTimer::singleShot(2000, this, [this, popover] {
            if (popover && !m_loader->busy())
                popover->setLoadingText(QString());
            if (!m_loader->busy())
                DockTile::instance().setDockIconState(QStringLiteral("normal"));
        });
        Q_EMIT CmsEvents::instance().wordpressDataLoadingEnded();
    });
    // Custom posts report by their own signal. The lists are refreshed for them without touching
    // the dock icon or the loading text.
    connect(m_loader, &WordpressLiveLoader::customPostsLoaded, this,
            [] { Q_EMIT CmsEvents::instance().wordpressDataLoadingEnded(); });
    connect(m_loader, &WordpressLiveLoader::loadingFailed, this, [this](const QString &, const QString &domain) {
        if (dataLoadingView)
            dataLoadingView->dataLoadingUIError();
        if (wordpressDataPopover)
            wordpressDataPopover->setLoadingText(QString());
        // Raised on failure too, so the popover is filled again and other listeners are not left
        // waiting for an end.
        Q_EMIT CmsEvents::instance().wordpressDataLoadingEnded();
        // The cross is set before the alert and the normal icon after it, so the cross shows for
        // as long as the alert call takes.
        DockTile::instance().setDockIconState(QStringLiteral("cross"));
        alert(tr("Sorry, Zunds is not able to load any Wordpress data from the domain %1.").arg(domain));
        DockTile::instance().setDockIconState(QStringLiteral("normal"));
    });
    // A WordPress project read from disk: asked before its site is fetched.
    connect(doc, &ZundsDocument::projectContentShown, this, &WordpressDataControls::askBeforeFirstFetch);

    // The events object is shared by the whole program, so a load that ends in one window
    // refreshes the controls of the others as well.
    CmsEvents &events = CmsEvents::instance();
    connect(&events, &CmsEvents::projectCmsChanged, this, &WordpressDataControls::refreshWordpressDataBtn);
    // The popover is filled first and its height set after, from the same new data.
    connect(&events, &CmsEvents::wordpressDataLoadingEnded, this, [this] {
        populateWordpressSimDataUI();
        setWordpressDataPopoverHeight();
    });
    // Sets the button for a project that is already open, for which no signal may follow.
    refreshWordpressDataBtn();
}

void WordpressDataControls::toggleWordpressDataPopover()
{
    if (!wordpressDataPopover || !wordpressDataBtn)
        return;
    if (wordpressDataPopover->isVisible()) {
        wordpressDataPopover->close();
        return;
    }
    // Shown first, because setWordpressDataPopoverHeight does nothing while the popover is hidden.
    wordpressDataPopover->showBelow(wordpressDataBtn);
    setWordpressDataPopoverHeight();
}

// A hidden popover is skipped; its height is worked out when it is next shown.
void WordpressDataControls::setWordpressDataPopoverHeight()
{
    if (!wordpressDataPopover || !wordpressDataPopover->isVisible())
        return;
    wordpressDataPopover->setContentHeight(wordpressDataPopoverHeight(cmsHooks().wordpressLiveSiteData()));
}

void WordpressDataControls::populateWordpressSimDataUI()
{
    if (!wordpressDataPopover)
        return;
    const ProjectState *state = wordpressActiveState(m_window);
    // The data is read through the installed hooks, not from the loader directly. The constructor
    // also calls this, before wireWordpressData installs this window's hooks; later signals fill
    // the popover again. Without a project the address is empty.
    wordpressDataPopover->populate(
        wordpressSimDataSummary(wordpressSimData(cmsHooks()), state ? state->siteWebAddress : QString()));
}

void WordpressDataControls::refreshWordpressDataBtn()
{
    if (!wordpressDataBtn)
        return;
    const ProjectState *state = wordpressActiveState(m_window);
    // No open project counts as not WordPress: the button is hidden, and the popover is closed so
    // that it does not stay open without its button.
    const bool wordpress = state && state->projectCMS == QLatin1String("wordpress");
    wordpressDataBtn->setVisible(wordpress);
    if (!wordpress && wordpressDataPopover)
        wordpressDataPopover->close();
    // Done after the button is shown or hidden, since that changes the room the toolbar group
    // takes.
    if (CanvasViewWidgets *widgets = canvasViewWidgets(m_window))
        widgets->setZoomControlPosition();
}

// Looked up by the active project's id, so after a tab switch the same call gives the other
// project's data.
const WordpressLiveData &WordpressDataControls::liveData() const
{
    return m_loader->data(m_window.document().activeOpenProjectID());
}

void WordpressDataControls::alert(const QString &message)
{
    // Without a prompter the message is dropped.
    if (Prompter *prompter = m_window.document().prompter())
        prompter->basicAlert(QStringLiteral("Zunds"), message);
}

// Each fetch starts here, so the checks on project type and address hold whichever way the user
// asked for it.
void WordpressDataControls::getWordpressSiteData()
{
    const QString id = m_window.document().activeOpenProjectID();
    const ProjectState *state = wordpressActiveState(m_window);
    // These cases end quietly; refreshWordpressSiteData is the one that tells the user about a
    // blank address.
    if (!state || state->projectCMS != QLatin1String("wordpress") || state->siteWebAddress.trimmed().isEmpty())
        return;
    // The check gives a text only when something is wrong with the address; it is shown and
    // nothing is fetched.
    if (const auto problem = wordpresslive::siteAddressProblem(state->siteWebAddress)) {
        alert(*problem);
        return;
    }
    m_loader->getWordpressSiteData(wordpressLiveRequest(id, *state));
}

// The user asked for this one, so a blank address gets an explanation. With no project open the
// call goes on to getWordpressSiteData, which returns quietly.
void WordpressDataControls::refreshWordpressSiteData()
{
    const ProjectState *state = wordpressActiveState(m_window);
    if (state && state->siteWebAddress.trimmed().isEmpty()) {
        alert(tr("There is no web address URL set in project settings. Please set it to a URL of a site that is "
                 "currently running Wordpress."));
        return;
    }
    getWordpressSiteData();
}

// Asks nothing when there is no project, no prompter or no address, since a yes could not lead to
// a fetch.
void WordpressDataControls::askThenFetch(const QString &message, const QString &title)
{
    const ProjectState *state = wordpressActiveState(m_window);
    Prompter *prompter = m_window.document().prompter();
    if (!state || !prompter || state->siteWebAddress.trimmed().isEmpty())
        return;
    // getWordpressSiteData looks the project up again instead of taking the state from here,
    // because things may have changed while the question was open.
    if (prompter->question(message, title, tr("Yes"), tr("Cancel")))
        getWordpressSiteData();
}

// The project is noted as asked before the question opens, so a Cancel counts as an answer and
// content shown in the meantime does not ask a second time.
void WordpressDataControls::loadWordpressDataAlert()
{
    const ProjectState *state = wordpressActiveState(m_window);
    if (!state)
        return;
    // Asked once: reading the project later does not ask again.
    m_asked.insert(m_window.document().activeOpenProjectID());
    // The text holds %1 twice; QString::arg replaces both with one call.
    askThenFetch(tr("Would you like to load the live site data from the domain (%1) into Zunds to use as simulation "
                    "content? Please note, the data will only be available if the domain (%1) is currently running "
                    "Wordpress.")
                     .arg(state->siteWebAddress),
                 tr("Load Wordpress Simulation Data"));
}

// Not noted in m_asked, so it can be asked again at the next change of address.
void WordpressDataControls::refreshWordpressDataAlert()
{
    askThenFetch(tr("The web address for your project has been changed, would you like to refresh the site "
                    "simulation data?"),
                 tr("Web Address Changed"));
}

void WordpressDataControls::askBeforeFirstFetch()
{
    const QString id = m_window.document().activeOpenProjectID();
    const ProjectState *state = wordpressActiveState(m_window);
    // Asks only for a WordPress project that has an address, has no data yet and was not asked
    // about. After a Cancel the project's id is in m_asked, so showing its content again asks
    // nothing for as long as these controls live.
    if (!state || state->projectCMS != QLatin1String("wordpress") || state->siteWebAddress.trimmed().isEmpty()
        || m_loader->hasData(id) || m_asked.contains(id))
        return;
    loadWordpressDataAlert();
}

void WordpressDataControls::generateRequiredWordpressThemePages()
{
    const ProjectState *state = wordpressActiveState(m_window);
    Prompter *prompter = m_window.document().prompter();
    if (!state || state->projectCMS != QLatin1String("wordpress") || !prompter)
        return;
    // Copied now, because the callbacks below run later, when the state pointer may no longer
    // hold.
    const QString home = state->homePageID;
    QPointer<WordpressDataControls> self(this);
    // The switch waits 100 ms. The controls are the timer's context, so nothing happens if they
    // are gone by then.
    auto showHome = [self, home] {
        if (self)
            QTimer::singleShot(100, self, [home] { pageHooks().setActiveProjPage(home); });
    };
    if (!prompter->question(tr("Would you like Zunds to automatically generate all of the required pages for a "
                               "Wordpress theme?"),
                            tr("Generate Pages"), tr("Yes, Generate"), tr("Cancel"))) {
        // A no still takes the user to the home page.
        showHome();
        return;
    }
    // The pages are made on the project's canvas: a new project's may still
    // be loading when its sheet closes.
    whenProjectContentShown(m_window.document(), m_window.document().activeOpenProjectID(), true,
                            [showHome](bool ready) {
                                // If the content never became ready, no pages are made and the
                                // page shown is left as it is.
                                if (!ready)
                                    return;
                                for (const char *name : {"single", "page", "author", "category", "search", "tag", "archive"})
                                    pageHooks().programicallyAddPage(QString::fromLatin1(name));
                                // Comes after the loop, so the home page is what ends up on
                                // screen, not one of the pages just added.
                                showHome();
                            });
}

void wireWordpressData(mainAppWindow &window)
{
    // The controls and the manager are tested separately, each made once per window, so a repeated
    // call adds neither again.
    if (!wordpressDataControls(window)) {
        auto *controls = new WordpressDataControls(window);
        auto hooks = std::make_shared<WordpressLiveHooks>(*controls);
        // The hooks are set for the whole program, so the window wired last is the one that
        // answers for CMS output.
        NeighbourHook<CmsHooks>::install(hooks);
        // The raw pointer is only compared with the installed hooks and never followed, so it may
        // point to hooks that are already gone.
        QObject::connect(controls, &QObject::destroyed, [raw = hooks.get()] {
            // Another window may have installed its own since.
            if (&NeighbourHook<CmsHooks>::get() == raw)
                NeighbourHook<CmsHooks>::install(nullptr);
        });
    }
    if (!wordpressManagerSlot(window))
        wireWordpressManager(window);
    // The export asks the canvas for a theme's loop and content parts itself
    // (exportContentParts, after the export data): the page's own count and
    // part posts belong to no export run and change nothing.
    for (const char *operation : {"generateCMSContentBlocks", "createCMSZundFile"})
        window.document().dispatcher().setOperation(QLatin1String(operation), [](const QVariant &, const MessageTarget &) {
            qDebug("zunds: a CMS part was posted outside an export; the export asks for its parts itself");
        });
    // The post-loop panel lists the project's post types.
    QPointer<mainAppWindow> owner(&window);
    // Set for the whole program as well, and replaced by the next window wired. The names are read
    // at each call, so a post type added in the manager is there the next time the panel asks.
    wordpressPanelEnvironment().customPostNames = [owner] {
        QStringList names;
        if (!owner)
            return names;
        const ProjectState *state = wordpressActiveState(*owner);
        if (!state)
            return names;
        for (const QVariant &record : state->wpCustomPostDataArray.toVariant().toList())
            names << record.toMap().value(QStringLiteral("name")).toString();
        return names;
    };
}

// Null until wireWordpressData has run for this window. The name must match the one set in the
// constructor.
WordpressDataControls *wordpressDataControls(mainAppWindow &window)
{
    return window.findChild<WordpressDataControls *>(QStringLiteral("wordpressDataControls"),
                                                     Qt::FindDirectChildrenOnly);
}

} // namespace zunds
