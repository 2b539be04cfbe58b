/*
 * Ties the components on a window's pages to the canvas, the hidden script view, the inspector
 * panel and the component windows. wireComponents makes the window's ComponentDocument and
 * installs it behind the program-wide hooks; wireFeskPanel later looks that document up once, so
 * it has to run second. From then on control runs by messages: the canvas answers a request for an
 * instance's markup, the dispatcher passes the answer to loadComponentPage, and the page loaded
 * there takes its calls through executeAPIJS. The current selection, the environment callbacks and
 * the installed hooks are shared state that these paths read when they run, not when they are
 * wired. The builder window is made on its first opening and kept as a child of the main window.
 */
#include "app/ui/wirefesk.h"

#include "app/document/canvasactions.h"
#include "app/document/canvasviews.h"
#include "app/document/zundsdocument.h"
#include "app/tabs/projecttabs.h"
#include "app/ui/mainappwindow.h"
#include "app/ui/wirecanvasviews.h"
#include "app/ui/wiresections.h"
#include "app/ui/wiresite.h"
#include "app/document/wirepages.h"
#include "pages/pageoperations.h"
#include "pages/ui/pagesettingssheet.h"
#include "canvas/bridge/apiwebview.h"
#include "canvas/bridge/canvasmessagehandlers.h"
#include "canvas/bridge/ui/apiworkview.h"
#include "canvas/contextmenu/contextmenuactions.h"
#include "canvas/contextmenu/contextmenuitem.h"
#include "canvas/notificationbus.h"
#include "canvas/scriptmessagedispatcher.h"
#include "components/componentdocument.h"
#include "components/componenthooks.h"
#include "components/packages/extensioninstaller.h"
#include "components/builder/ui/feskbuilderwindow.h"
#include "components/builder/ui/feskcodepreview.h"
#include "components/componentstore.h"
#include "components/ui/componentwindows.h"
#include "components/feskpaths.h"
#include "inspector/editorcall.h"
#include "inspector/fesk/feskfill.h"
#include "inspector/fesk/feskmessages.h"
#include "inspector/fesk/ui/feskpanel.h"
#include "inspector/inspectorlog.h"
#include "inspector/selection.h"
#include "inspector/ui/sidebar.h"
#include "model/pageobj.h"
#include "model/project/projectstate.h"
#include "pages/pagenames.h"
#include "app/menu/ui/mainmenu.h"
#include "app/menu/menucommands.h"
#include "platform/preferences.h"
#include "platform/supportpaths.h"
#include "platform/prompter.h"
#include "platform/workspace.h"
#include "sections/sectiondocument.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QToolButton>
#include <QUrlQuery>

namespace zunds {

namespace {

// Null when no project is open. The state belongs to the project tabs, so callers look it up again
// for each use and don't keep the pointer.
const ProjectState *feskActiveState(mainAppWindow &window)
{
    const QString id = window.document().activeOpenProjectID();
    return id.isEmpty() ? nullptr : window.projectTabs().projectState(id);
}

// The component's page goes into the hidden script view with the instance's
// markup and version (the canvas's "getCustomFeskHTML" answer).
void loadComponentPage(mainAppWindow &window, const QString &body)
{
    // A reference to the shared selection, not a copy: the folder, the installed check and the
    // target ID below all come from the same selected instance.
    const FeskInstanceSelection &current = currentFeskSelection();
    const QString folderName = current.record.value(QStringLiteral("feskRootDirName")).toString();
    const QString folder = feskFolderPath(folderName);
    // Both tests are needed: a record can name a folder that doesn't resolve to a path, and the
    // page path below is built from that folder.
    if (!current.installed() || folder.isEmpty()) {
        qCInfo(lcInspector).noquote() << "Didn't Fesk Match";
        return;
    }
    // The script view and its API object are reached by separate routes, one through the window's
    // widgets and one through the document's views, so each is checked before use.
    CanvasViewWidgets *widgets = canvasViewWidgets(window);
    APIWorkWebView *view = widgets ? widgets->apiWorkWV : nullptr;
    CanvasViews &views = canvasViews(window.document());
    const QString page = folder + QStringLiteral("/index.html");
    if (!view || !views.api)
        return;
    if (!QFileInfo(page).isFile()) {
        // The previous component's page must not take this instance's calls.
        qCInfo(lcInspector).noquote() << "Component page missing:" << page;
        // With an empty target, console lines sent on by the host carry no component ID, and
        // currentComponent answers with an empty string.
        if (views.handlers)
            views.handlers->setComponentTargetID(QString());
        view->unloadComponentPage();
        return;
    }
    // The body is the markup, a spacer and the version in one string, cut at the first spacer.
    // "<p>Hi</p>", spacer, "1.2" gives the markup "<p>Hi</p>" and the version "1.2". Without a
    // spacer the whole body is markup and the version is empty.
    const qsizetype spacer = body.indexOf(QStringLiteral("/***DATA_SPACER***/"));
    const QString markup = spacer >= 0 ? body.left(spacer) : body;
    const QString version = spacer >= 0 ? body.mid(spacer + int(QStringLiteral("/***DATA_SPACER***/").size())) : QString();
    // Set before the load, so that what the new page reports is put down to this component and not
    // to the one shown before.
    if (views.handlers)
        views.handlers->setComponentTargetID(current.targetID);
    // Handed over before the load starts; the other way round the page could come up while the
    // markup and version of the previous instance were still waiting.
    views.api->setPending(markup, version);
    // A developer editing the component sees its files as they are now.
    if (feskEnvironment().devMode && feskEnvironment().devMode())
        mainAppWindow::clearWebViewCache();
    view->loadComponentPage(folderName);
}

// The missing-components and update windows, made on first use.
void wireComponentWindows(mainAppWindow &window, ComponentDocument &components)
{
    // The handlers below can outlive the window or the component document, so they hold guarded
    // pointers and test them on each call.
    QPointer<mainAppWindow> win(&window);
    QPointer<ComponentDocument> comp(&components);
    // The window's child list serves as the store: a window made earlier is found by its type and
    // used again. The connections are made only together with a new window, so one press never
    // runs a handler twice.
    auto missingWindow = [win, comp]() -> MissingFeskWindow * {
        if (!win || !comp)
            return nullptr;
        if (auto *existing = win->findChild<MissingFeskWindow *>())
            return existing;
        auto *missing = new MissingFeskWindow(win);
        QObject::connect(missing, &MissingFeskWindow::removeFromProject, comp, [win, comp](const QStringList &ids) {
            if (win && comp)
                comp->removeFeskFromProject(win->document().activeOpenProjectID(), ids);
        });
        QObject::connect(missing, &MissingFeskWindow::searchStore, missing, [](const QString &query) {
            const QString base = Preferences().stringValue(QStringLiteral("componentStoreURL"));
            QUrl address(base.isEmpty() ? QStringLiteral("https://zunds.app/store/") : base);
            // The query starts from what the store address already has, so a base ending in
            // "?lang=en" searched for "slider" ends in "?lang=en&s=slider". An address without a
            // query gets just "?s=slider".
            QUrlQuery search(address);
            search.addQueryItem(QStringLiteral("s"), query);
            address.setQuery(search);
            Workspace::instance().openWebAddress(address.toString());
        });
        return missing;
    };
    QObject::connect(&components, &ComponentDocument::openMissingFeskWindow, &window,
                     [win, comp, missingWindow](const QString &projectID) {
                         // A null answer also covers a component document that is gone, which is
                         // why comp is used below without a test of its own.
                         MissingFeskWindow *missing = missingWindow();
                         if (!missing || !win || projectID != win->document().activeOpenProjectID())
                             return;
                         // A window that is already up, or away only because the program is
                         // inactive, keeps its place and just gets new rows; centring it again
                         // would move it under the user's hands.
                         if (!missing->isVisible() && !missing->isAwayWhileInactive())
                             showCentredOver(missing, win);
                         missing->refreshTable(comp->missingComponents(projectID));
                     });
    QObject::connect(&components, &ComponentDocument::missingComponentsChanged, &window,
                     [win, comp](const QString &projectID) {
                         // Unlike the request to open, a mere change never makes or shows the
                         // window. It refreshes one that is in use, and only for the active
                         // project, since the table lists one project's components. The component
                         // document is the sender here, so comp is still there.
                         MissingFeskWindow *missing = win ? win->findChild<MissingFeskWindow *>() : nullptr;
                         if (missing && (missing->isVisible() || missing->isAwayWhileInactive())
                             && projectID == win->document().activeOpenProjectID())
                             missing->refreshTable(comp->missingComponents(projectID));
                     });
    QObject::connect(&components, &ComponentDocument::updatesFound, &window, [win, comp](const QVariantList &updates) {
        if (!win || !comp)
            return;
        auto *updater = win->findChild<FeskUpdateWindow *>();
        // Made at the first updates found. Its connection belongs inside this branch: made on
        // every signal, it would process one requested update several times.
        if (!updater) {
            updater = new FeskUpdateWindow(win);
            QObject::connect(updater, &FeskUpdateWindow::updateRequested, comp,
                             [comp](const QVariantMap &record) { comp->processFeskUpdate(record); });
        }
        // The updater gets page IDs and asks for names through this function. The project is
        // looked up at each call; with none open, the ID itself stands in for the name.
        updater->setUpdateFeskArray(updates, [win](const QString &pageID) {
            const ProjectState *state = win ? feskActiveState(*win) : nullptr;
            return state ? getPageNameForID(pageID, state->pageData) : pageID;
        });
        updater->refreshTable();
        showCentredOver(updater, win);
    });
    // An applied update either shortens the list on show or ends it. The updater's own array
    // decides: with nothing left the window closes, otherwise the rows are drawn anew. A closed
    // updater is left alone.
    QObject::connect(&components, &ComponentDocument::feskUpdateApplied, &window, [win] {
        auto *updater = win ? win->findChild<FeskUpdateWindow *>() : nullptr;
        if (!updater || !updater->isVisible())
            return;
        if (updater->updateFeskArray().isEmpty())
            updater->close();
        else
            updater->refreshTable();
    });
}

// The window's side of the components on its projects' pages: the canvas's
// and the component page's messages go to it through the dispatcher.
ComponentDocument *makeComponentDocument(mainAppWindow &window)
{
    ZundsDocument &document = window.document();
    QPointer<ZundsDocument> doc(&document);
    QPointer<mainAppWindow> win(&window);
    // The component document reaches the window only through these callbacks. Each that needs the
    // window or document tests its guarded pointer and answers with an empty value, or does
    // nothing, once that is gone.
    ComponentDocument::Host host;
    host.executeJS = [doc](const QString &script) {
        if (doc)
            doc->executeJS(script);
    };
    // A project can be shown in several views, and the script runs in each of them, active or not.
    // With no view of the project nothing runs and no error is reported.
    host.executeJSInProject = [doc](const QString &projectID, const QString &script) {
        if (!doc)
            return;
        for (ScriptView *view : doc->projectWebViewsArray())
            if (view && view->projectID() == projectID)
                doc->executeJS(script, view);
    };
    host.executeAPIJS = [doc](const QString &script) {
        if (doc)
            doc->executeAPIJS(script);
    };
    // When the script view isn't there, done is dropped without being called, so a caller must not
    // wait on it to finish its work.
    host.evaluateAPIJS = [win](const QString &script, std::function<void(const QVariant &)> done) {
        CanvasViewWidgets *widgets = win ? canvasViewWidgets(*win) : nullptr;
        if (widgets && widgets->apiWorkWV)
            widgets->apiWorkWV->evaluate(script, std::move(done));
    };
    host.activeProjectID = [doc] { return doc ? doc->activeOpenProjectID() : QString(); };
    // Hands out the live state for changes in place, not a copy. An empty ID gives null here, so
    // callers can pass the active project ID without testing it first.
    host.projectState = [win](const QString &projectID) -> ProjectState * {
        return win && !projectID.isEmpty() ? win->projectTabs().projectState(projectID) : nullptr;
    };
    // Returns the selection by value, so the caller's map stays as it was when the canvas selects
    // something else. No selection and no document both give an empty map.
    host.selection = [doc] {
        const QVariantMap *selection = doc ? doc->selection(doc->activeOpenProjectID()) : nullptr;
        return selection ? *selection : QVariantMap();
    };
    host.activePageID = [win, doc] {
        const ProjectState *state = win && doc && !doc->activeOpenProjectID().isEmpty()
                                        ? win->projectTabs().projectState(doc->activeOpenProjectID())
                                        : nullptr;
        return state ? state->currentActivePage : QString();
    };
    host.setProjectStateUnsaved = [doc] {
        if (doc)
            doc->setProjectStateUnsaved();
    };
    // Lines from the component's page go out on the bus together with the ID of the component
    // loaded at that moment, so a listener can tell whose output it gets.
    host.console = [doc](const QString &line) {
        if (!doc)
            return;
        CanvasViews &views = canvasViews(*doc);
        NotificationBus::instance().post(
            QStringLiteral("customFeskDebug"),
            QVariantMap{{QStringLiteral("id"), views.handlers ? views.handlers->componentTargetID() : QString()},
                        {QStringLiteral("message"), line}});
    };
    host.currentComponent = [doc] {
        if (!doc)
            return QString();
        CanvasViews &views = canvasViews(*doc);
        return views.handlers ? views.handlers->componentTargetID() : QString();
    };
    // The instance comes from the shared selection, while currentComponent above comes from the
    // message handlers; the first names one placed copy, the second the component whose page was
    // loaded.
    host.currentInstance = [] {
        return currentFeskSelection().additional.value(QStringLiteral("custom-fesk-unique-id")).toString();
    };
    host.installed = [] { return componentHooks().installedFeskRecords(); };
    // Searches the library's full list in order and returns the first object with this ID. Null
    // entries are passed over; an unknown ID or a window without sections gives a null pointer.
    host.libraryObject = [win](const QString &feskID) -> feskObjectPtr {
        SectionDocument *sections = win ? documentSections(*win) : nullptr;
        if (!sections)
            return {};
        for (const feskObjectPtr &object : sections->components().feskObjectsOriginal)
            if (object && object->feskID() == feskID)
                return object;
        return {};
    };
    host.errorAlert = [doc](const QString &message) {
        if (doc && doc->prompter())
            doc->prompter()->basicAlert(QStringLiteral("Zunds"), message);
    };
    // Read once, here: the component document keeps this root for as long as it lives.
    host.feskRoot = getFeskRootPath();
    // The window is the parent and so the owner. It has to be a direct child, because
    // windowComponents doesn't search any deeper.
    auto *components = new ComponentDocument(std::move(host), &window);
    components->wire(document.dispatcher());
    wireComponentWindows(window, *components);
    // A page's attachments changed in its settings: a selected component's
    // panel shows its resources as they are now.
    NotificationBus::instance().addObserver(QStringLiteral("pageAttachmentsChanged"), components,
                                            [components](const QVariant &) { components->reloadCustomFeskUI(); });
    // Right-click on an instance: Reset Custom Fesk (all, markup, resources,
    // template values by the item's tag).
    if (ContextMenuActions *actions = canvasActions(document).menuActions)
        actions->set(QStringLiteral("resetCustomFeskValues"), [comp = QPointer<ComponentDocument>(components)](
                                                                   const ContextMenuItem &item) {
            if (comp)
                comp->processResetFeskValues(item.tag);
        });
    return components;
}

} // namespace

// Finds the document by the object name that wireComponents gives it, so it answers null until
// that call has run. Whoever renames the object must change both places.
ComponentDocument *windowComponents(mainAppWindow &window)
{
    return window.findChild<ComponentDocument *>(QStringLiteral("documentComponents"), Qt::FindDirectChildrenOnly);
}

void wireComponents(mainAppWindow &window)
{
    // Makes a second call harmless: another component document would answer the same signals and
    // messages again.
    if (windowComponents(window))
        return;
    // Installed components, the store search and the installer.
    auto components = std::make_shared<InstalledComponentHooks>();
    components->document = makeComponentDocument(window);
    components->document->setObjectName(QStringLiteral("documentComponents"));
    // The hooks are shared by the program and may be called when this window has gone, hence the
    // guarded pointer.
    components->builderOpener = [win = QPointer<mainAppWindow>(&window)](const QString &feskID) {
        if (win)
            openFeskBuilderWindow(*win, feskID);
    };
    // Replaces whatever hooks were installed before, so with several windows the one wired last
    // serves the program.
    NeighbourHook<ComponentHooks>::install(components);
    // Another window may have installed its own since.
    QObject::connect(&window, &QObject::destroyed, [raw = components.get()] {
        // The raw pointer is only compared, never followed, so it doesn't matter that the hooks
        // may be gone by now. With windows A and B wired in that order, closing A leaves B's hooks
        // in place; closing B takes them out.
        if (&NeighbourHook<ComponentHooks>::get() == raw)
            NeighbourHook<ComponentHooks>::install(nullptr);
    });
}

// Fills the shared environment first, then connects the panel's signals, the sidebar's buttons and
// the canvas messages. The callbacks set here replace those of an earlier call.
void wireFeskPanel(mainAppWindow &window, sidebar &bar)
{
    FeskEnvironment &env = feskEnvironment();
    env.projectAttachments = [&window] {
        const ProjectState *state = feskActiveState(window);
        return state ? state->projectAttachmentArray.toVariant().toList() : QVariantList();
    };
    env.pageAttachments = [&window] {
        // Looks for the active page among the project's pages by its ID. No project, or no page
        // with that ID, gives an empty list.
        const ProjectState *state = feskActiveState(window);
        if (state)
            for (const pageObjPtr &page : state->pageData)
                if (page && page->pageId() == state->currentActivePage)
                    return page->pageAttachments();
        return QVariantList();
    };
    env.homePageID = [&window] {
        const ProjectState *state = feskActiveState(window);
        return state ? state->homePageID : QString();
    };
    // Reads the preference at each call, so switching developer mode takes effect at the next page
    // load without wiring anything again.
    env.devMode = [] { return Preferences().boolValue(QStringLiteral("enableDevMode")); };
    env.storeHome = [] {
        // The same preference and default as the store search in the missing-components window;
        // change them together or the two lead to different stores.
        const QString base = Preferences().stringValue(QStringLiteral("componentStoreURL"));
        return base.isEmpty() ? QStringLiteral("https://zunds.app/store/") : base;
    };

    ZundsDocument &document = window.document();
    QPointer<ZundsDocument> doc(&document);
    // Null when wireComponents hasn't run for this window. The panel still works then, but new
    // attachments don't refresh its menus and Fix does nothing.
    ComponentDocument *componentDocument = windowComponents(window);
    QPointer<sidebar> barPtr(&bar);
    FeskPanel *panel = bar.findChild<FeskPanel *>();
    // The environment is already filled at this point, so it holds even for a sidebar without the
    // panel; the connections and canvas messages below are then left out.
    if (!panel)
        return;
    QPointer<FeskPanel> panelPtr(panel);
    QObject::connect(panel, &FeskPanel::sendComponentScript, &bar, [doc](const QString &script) {
        if (doc)
            doc->executeAPIJS(script);
    });
    // A new project attachment shows in the component animation menus at once.
    if (componentDocument)
        QObject::connect(componentDocument, &ComponentDocument::projectAttachmentAdded, panel,
                         &FeskPanel::refreshCustomFeskHypeMenus);
    QObject::connect(panel, &FeskPanel::refreshPageThumb, &bar, [doc] {
        if (doc)
            doc->dispatcher().call(QStringLiteral("refreshPageThumbIfPageActive"), {}, doc->activeCanvasTarget());
    });
    QObject::connect(panel, &FeskPanel::tabHeightChanged, &bar, [barPtr](int height) {
        if (!barPtr)
            return;
        // The height goes into the model first, because setTabHeight takes no value and has to
        // find the new one there.
        barPtr->model().setTabHeightCustom(kFeskTab, height);
        barPtr->setTabHeight();
    });
    // The include rows: Fix attaches the missing includes again and the
    // canvas selects its element anew (the inspector rebuilds the row);
    // View opens the attachments of the project or of the shown page.
    QObject::connect(panel, &FeskPanel::attachmentsAction, &bar,
                     [win = QPointer<mainAppWindow>(&window), doc,
                      componentDoc = QPointer<ComponentDocument>(componentDocument)](bool missing, bool project) {
                         if (!win || !doc)
                             return;
                         if (missing) {
                             if (!componentDoc)
                                 return;
                             // The includes must be back before the click below, since that click
                             // makes the inspector rebuild the row and would otherwise show them
                             // as missing still.
                             componentDoc->reattachFeskIncludes(currentFeskSelection().targetID, project);
                             doc->executeJS(QStringLiteral("GTO().click();"));
                         } else if (project) {
                             if (SiteWindows *site = siteWindows(*win))
                                 site->openProjectSettingTab(6);
                         } else {
                             PageOperations &pages = documentPageOperations(*doc);
                             // openPageOptions takes no argument, so the wanted tab is left here
                             // before the call.
                             pages.requestedSettingsTab = pageOptions::Attachments;
                             pages.openPageOptions();
                         }
                     });
    QObject::connect(panel, &FeskPanel::openAddress, &bar, [](const QUrl &address) {
        if (isFeskWebAddress(address))
            Workspace::instance().openWebAddress(address.toString());
    });
    QObject::connect(panel, &FeskPanel::installRequested, &bar,
                     [doc, barPtr, panelPtr](const QUrl &address, const QString &title) {
                         // The address is tested before the question, so the user is never asked
                         // about something that isn't a package address.
                         if (!doc || !panelPtr || !isFeskPackageAddress(address))
                             return;
                         // The installer's one question, naming the component and its host.
                         if (!askInstallQuestion(doc->prompter(),
                                                 installQuestion(QObject::tr("component"), title, address.host())))
                             return;
                         // Comes after the answer, so a refusal leaves the panel as it was. From
                         // here the panel waits until the installer reports back, with either
                         // result.
                         panelPtr->installStarted();
                         // The installer answers later; the panel rebuilds with the controls.
                         componentHooks().installMissingFesk(
                             address, [doc, barPtr, panelPtr](bool installed, const QString &why) {
                                 // The install may end long after the panel has been deleted; then
                                 // there is nothing to update and nobody to tell.
                                 if (!panelPtr)
                                     return;
                                 if (installed && barPtr) {
                                     // The script that follows asks the canvas for the instance's
                                     // markup. The answer comes back as
                                     // populateCustomFeskAPIEditArea and ends in
                                     // loadComponentPage, which turns away a component that isn't
                                     // installed.
                                     barPtr->setSidebarData();
                                     // The instance's markup goes to the component's page, now installed.
                                     if (doc)
                                         doc->executeJS(EditorCall(QStringLiteral("getCustomFeskHTML")).script());
                                     return;
                                 }
                                 // Ends the waiting state begun by installStarted. An empty reason
                                 // gives no alert, so the panel's change is then the only sign of
                                 // the failure.
                                 panelPtr->installFinished(false);
                                 if (doc && doc->prompter() && !why.isEmpty())
                                     doc->prompter()->basicAlert(QStringLiteral("Install Fesk"), why);
                             });
                     });

    // The help button opens the component's help page (web addresses only).
    if (auto *help = bar.findChild<QToolButton *>(QStringLiteral("helpBtn")))
        QObject::connect(help, &QToolButton::clicked, &bar, [barPtr] {
            // The button belongs to the whole sidebar, so a click counts here only while a
            // component is what the sidebar shows.
            if (!barPtr || barPtr->model().kind() != kCustomFesk)
                return;
            const QUrl address(currentFeskSelection().helpURL());
            if (isFeskWebAddress(address))
                Workspace::instance().openWebAddress(address.toString());
        });
    if (auto *edit = bar.findChild<QToolButton *>(QStringLiteral("editFeskBtn")))
        QObject::connect(edit, &QToolButton::clicked, &bar, [barPtr] {
            // The component builder, on the selected component.
            if (barPtr && barPtr->model().kind() == kCustomFesk)
                componentHooks().openFeskBuilder(currentFeskSelection().targetID);
        });

    ScriptMessageDispatcher &dispatcher = document.dispatcher();
    dispatcher.setOperation(QStringLiteral("processPopIDDropdown"),
                            [panelPtr](const QVariant &argument, const MessageTarget &) {
                                if (panelPtr)
                                    panelPtr->processPopIDDropdown(argument.toStringList());
                            });
    // Here the canvas's markup answer arrives; its text is the joined markup and version that
    // loadComponentPage takes apart.
    dispatcher.setOperation(QStringLiteral("populateCustomFeskAPIEditArea"),
                            [&window](const QVariant &argument, const MessageTarget &) {
                                loadComponentPage(window, argument.toString());
                            });
    // The canvas placed a component image: the component's function hears of
    // it and the well shows it.
    dispatcher.setOperation(QStringLiteral("customFeskImgAction"), [doc](const QVariant &argument, const MessageTarget &) {
        const QStringList parts = argument.toString().split(QStringLiteral("/**CUSTOMFESKDATA**/"));
        // The text must split into exactly four parts: attribute, function, path and resolution.
        // "hero", "setImg", "img/a.png" and "2" pass; a message with three parts is dropped whole,
        // so neither the component nor the well hears of it.
        if (parts.size() != 4 || !doc)
            return;
        const QString &attr = parts.at(0), &function = parts.at(1), &path = parts.at(2), &res = parts.at(3);
        // The function gets its arguments in another order than the message has them: path,
        // resolution as an integer, attribute. For the example above that is setImg with
        // "img/a.png", 2 and "hero".
        const EditorCall call = feskFunctionCall(function, {path, feskInteger(res), attr});
        if (call.isValid())
            doc->executeAPIJS(call.script());
        // Posted even when the call above is not valid, so the well still shows the image. Here
        // the resolution stays text, and sync is the word "false", not a boolean; a listener has
        // to compare strings.
        const QJsonObject thumb{{QStringLiteral("attr"), attr},
                                {QStringLiteral("value"), path},
                                {QStringLiteral("sync"), QStringLiteral("false")},
                                {QStringLiteral("imageRes"), res}};
        NotificationBus::instance().post(QStringLiteral("customFeskUpdateImageThumb"),
                                         QString::fromUtf8(QJsonDocument(thumb).toJson(QJsonDocument::Compact)));
    });
}

} // namespace zunds

namespace zunds {

// Each main window has one builder, found again by its type. The host is set up only when the
// builder is made, so what it holds by value, such as the roots and the author, stays as it was at
// the first opening.
void openFeskBuilderWindow(mainAppWindow &window, const QString &feskID)
{
    auto *builder = window.findChild<FeskBuilderWindow *>();
    if (!builder) {
        // The root may not exist before the first component is made. Creating it again does no
        // harm, and it has to be there before the builder lists it.
        QDir().mkpath(getFeskRootPath());
        FeskBuilderWindow::Host host;
        host.feskRoot = getFeskRootPath();
        host.templatesRoot = resourceRootPath() + QStringLiteral("/Custom Fesks");
        host.author = qEnvironmentVariable("USER");
        host.prompter = window.document().prompter();
        // An empty path means that no location was chosen or that no file panels are available;
        // the builder can't tell the two apart.
        host.packLocation = [](const QString &proposedName) {
            FilePanelRequest request;
            request.title = QStringLiteral("Compile Custom Fesk");
            request.message = QStringLiteral("Select a location for your compiled custom fesk.");
            request.proposedName = proposedName;
            FilePanels *panels = FilePanels::instance();
            return panels ? panels->chooseSaveLocation(request) : QString();
        };
        // A saved or removed component: the lists, every canvas's styles of it,
        // the manager and the library learn of it, in this order.
        host.changed = [] {
            NotificationBus &bus = NotificationBus::instance();
            for (const char *name : {"refreshCustomFeskArray", "refreshExtensions", "refreshExManager", "refreshFeskLibrary"})
                bus.post(QString::fromLatin1(name));
        };
        // Folders and several entries can be chosen at once, so the result may mix files and
        // directories. It is an empty list when there are no file panels.
        host.selectFiles = [](const QString &title, const QString &message) {
            FilePanelRequest request;
            request.title = title;
            request.message = message;
            request.multiple = true;
            request.folders = true;
            FilePanels *panels = FilePanels::instance();
            return panels ? panels->choose(request) : QStringList();
        };
        QPointer<mainAppWindow> win(&window);
        // True only when the text reached the clipboard through the document; a window that has
        // gone counts as a failure.
        host.copyText = [win](const QString &text) { return win && win->document().writeToPasteBoard(text); };
        host.notify = [win](const QString &text) {
            if (win)
                win->document().showSystemNotification(text);
        };
        host.openFile = [](const QString &path) { Workspace::instance().openFile(path); };
        host.reveal = [](const QString &path) { Workspace::instance().revealInFileManager(path); };
        host.openWebAddress = [](const QString &address) { Workspace::instance().openWebAddress(address); };
        builder = new FeskBuilderWindow(std::move(host), &window);
        QObject::connect(builder->codePreview(), &FeskCodePreview::openInBrowser, builder,
                         [](const QUrl &address) { Workspace::instance().openWebAddress(address.toString()); });
    }
    // Runs at every opening, also for a builder that was kept, so the table has the components
    // added or removed since, before openFesk looks for one.
    builder->reloadTable();
    builder->openFesk(feskID);
    builder->show();
    // show changes nothing for a window already visible, so raise is what brings a builder hidden
    // behind others to the front.
    builder->raise();
}

void addComponentMenuHandlers(mainAppWindow &window, MainMenuHandlers &handlers)
{
    QPointer<mainAppWindow> win(&window);
    // Passes an empty ID because the menu has no component in mind, while the sidebar's edit
    // button passes the selected one.
    handlers.set(menucommand::feskBuilder, [win] {
        if (win)
            openFeskBuilderWindow(*win, QString());
    });
}

} // namespace zunds
