// Page templates and navigation menus in the document window.
#include "app/ui/wiretemplates.h"
#include "app/ui/wiretoolbarbuttons.h"

#include "app/document/projectfiles.h"
#include "app/document/wirepages.h"
#include "app/document/zundsdocument.h"
#include "app/menu/ui/mainmenu.h"
#include "app/shell/toolwindowopeners.h"
#include "app/shell/ui/documentshell.h"
#include "app/shell/ui/toolwindow.h"
#include "app/ui/mainappwindow.h"
#include "app/ui/wirepreview.h"
#include "app/ui/wirethumbs.h"
#include "assets/assethooks.h"
#include "assets/assetrecords.h"
#include "canvas/notificationbus.h"
#include "canvas/scriptmessagedispatcher.h"
#include "canvas/scriptview.h"
#include "classes/classsystemhooks.h"
#include "fonts/fonthooks.h"
#include "inspector/panels/elementsvalues.h"
#include "model/project/projectstate.h"
#include "model/recordimages.h"
#include "model/supportfolders.h"
#include "model/text/canvasstate.h"
#include "platform/supportpaths.h"
#include "platform/workspace.h"
#include "model/text/jsliteral.h"
#include "pages/navmenus.h"
#include "pages/pageoperations.h"
#include "pages/pagetemplates.h"
#include "pages/pagetemplatesaver.h"
#include "pages/ui/menumanagerwindow.h"
#include "pages/ui/pagetemplatesheet.h"
#include "pages/templatepackage.h"
#include "platform/prompter.h"
#include <QLocale>

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

namespace zunds {

namespace {

// The state of the project the page operations currently work on. It may be null, and callers here
// test it before use. The host callbacks call this afresh instead of keeping the pointer, so they
// follow a switch to another project.
ProjectState *templatesProjectState(ZundsDocument &document)
{
    return documentPageOperations(document).state();
}

// Null when no open project matches the active ID or when that project has no canvas yet, so
// callers must test the result.
ScriptView *templatesCanvas(ZundsDocument &document)
{
    const ZundsDocument::OpenProject *project = document.project(document.activeOpenProjectID());
    return project ? project->canvas : nullptr;
}

// Walks the page list for the page whose ID equals currentActivePage, passing over null entries.
// The result is an empty pointer when there is no project state or no page carries that ID, for
// example with pages "1" and "2" while currentActivePage is still empty.
pageObjPtr templatesActivePage(ZundsDocument &document)
{
    ProjectState *state = templatesProjectState(document);
    if (!state)
        return {};
    for (const pageObjPtr &page : state->pageData)
        if (page && page->pageId() == state->currentActivePage)
            return page;
    return {};
}

// Holds what one document window needs for templates and menus. It is a child of the window and so
// dies with it. The temporary directory goes at the same time, along with the site template copies
// in it.
struct TemplatesUI : QObject
{
    // Private copies of opened site templates: a save can never reach the
    // template itself.
    QTemporaryDir siteCopies;
    // This and the saver are created with this object as their owner, so they are never deleted by
    // hand. Both are null until wireTemplatesAndMenus fills them in.
    NavigationMenus *menus = nullptr;
    PageTemplateSaver *saver = nullptr;
    // The panel is a child of the window, not of this object, and is built on first open. The
    // guarded pointer turns null if the panel is destroyed, and the open hook then builds a new
    // one.
    QPointer<appPanelWindow> menuPanel;
};

// Finds the object by the name wireTemplatesAndMenus gives it, so the two strings must stay the
// same. Only direct children are searched. The answer is null for a window that has not been wired
// yet.
TemplatesUI *templatesUI(mainAppWindow &window)
{
    return window.findChild<TemplatesUI *>(QStringLiteral("templatesUI"), Qt::FindDirectChildrenOnly);
}

// Builds the menu model and connects its three sources of events: script messages from the canvas,
// notifications on the shared bus and the document's project signals. The host callbacks read the
// active project at call time, so one object serves whichever project is in front. The owner takes
// the returned object.
NavigationMenus *makeNavigationMenus(mainAppWindow &window, QObject *owner)
{
    ZundsDocument *doc = &window.document();
    NavigationMenus::Host host;
    host.activeState = [doc] { return templatesProjectState(*doc); };
    host.executeJS = [doc](const QString &script) { doc->executeJS(script); };
    host.setProjectStateUnsaved = [doc] { doc->setProjectStateUnsaved(); };
    host.currentActivePage = [doc] {
        const ProjectState *state = templatesProjectState(*doc);
        return state ? state->currentActivePage : QString();
    };
    auto *menus = new NavigationMenus(std::move(host), owner);

    ScriptMessageDispatcher &dispatcher = doc->dispatcher();
    // These two operations arrive from the page's script. The first passes its body on whole
    // because it carries structured data, the second needs just a string.
    dispatcher.setOperation(QStringLiteral("customMenuPopulate"),
                            [menus](const QVariant &body, const MessageTarget &) { menus->customMenuPopulate(body); });
    dispatcher.setOperation(QStringLiteral("addNewPageMenuItem"), [menus](const QVariant &body, const MessageTarget &) {
        menus->addNewPageMenuItem(body.toString());
    });

    NotificationBus &bus = NotificationBus::instance();
    bus.addObserver(QStringLiteral("customMenuDelete"), menus,
                    [menus](const QVariant &id) { menus->deleteCustomMenu(id.toString()); });
    bus.addObserver(QStringLiteral("customMenuDataAddItem"), menus, [menus](const QVariant &object) {
        // Bus payloads are maps read by key. A missing menuID becomes an empty string and a
        // missing itemIndex becomes 0, which is also the first item, so senders must fill in both.
        const QVariantMap m = object.toMap();
        menus->customMenuItemAdded(m.value(QStringLiteral("menuID")).toString(),
                                   m.value(QStringLiteral("itemIndex")).toInt());
    });
    bus.addObserver(QStringLiteral("customMenuDataChangedOrder"), menus, [menus](const QVariant &object) {
        // A payload of menuID "m1", oldIndex 2 and newIndex 0 becomes customMenuOrderChanged("m1",
        // 2, 0). Swapping the two indexes would describe the opposite move.
        const QVariantMap m = object.toMap();
        menus->customMenuOrderChanged(m.value(QStringLiteral("menuID")).toString(),
                                      m.value(QStringLiteral("oldIndex")).toInt(),
                                      m.value(QStringLiteral("newIndex")).toInt());
    });
    bus.addObserver(QStringLiteral("customMenuDataRemoveItem"), menus, [menus](const QVariant &object) {
        const QVariantMap m = object.toMap();
        menus->customMenuItemRemoved(m.value(QStringLiteral("menuID")).toString(),
                                     m.value(QStringLiteral("itemIndex")).toInt());
    });
    // The page settings sheet reports a changed browser title.
    bus.addObserver(QStringLiteral("pageTitleChanged"), menus, [menus](const QVariant &object) {
        // The previous title is passed along as well as the new one, since the payload names no
        // page or menu item by ID.
        const QVariantMap m = object.toMap();
        menus->updateItemPageTitleInProjectMenuData(m.value(QStringLiteral("title")).toString(),
                                                    m.value(QStringLiteral("previous")).toString());
    });

    // Once the canvas shows a project: its default menu, the data-source
    // choices and the lists bound to menus.
    QObject::connect(doc, &ZundsDocument::projectContentShown, menus, [doc, menus](const QString &projectID) {
        // Content can be shown for a project that is not in front. The calls below work on the
        // active project, so such a signal is ignored.
        if (projectID != doc->activeOpenProjectID())
            return;
        // The menu data is reset first, so that the dropdown and the lists on the canvas are
        // filled from the new project and not from the one shown before. The script tests for
        // Zunds.menus because a page may not define it.
        menus->resetMenuManagerData();
        menus->addCustomMenuDataToSidebarDropdown();
        doc->executeJS(QStringLiteral("if (window.Zunds && Zunds.menus) Zunds.menus.refreshAll();"));
    });
    // A project switch only announces that the menus changed. The reset above waits for
    // projectContentShown, when there is a canvas to run scripts in.
    QObject::connect(doc, &ZundsDocument::activeProjectChanged, menus, [menus] { Q_EMIT menus->menusReloaded(); });
    return menus;
}

// Builds the saver that turns the active page into a template. It reaches the document solely
// through the host callbacks set here, each of which looks up the project or page when called and
// has an answer ready for when there is none. Saving starts with openSaveTemplateSheet, and
// saveDataToTemplateFile later brings the page's data back from the script.
PageTemplateSaver *makeSaver(mainAppWindow &window, QObject *owner)
{
    mainAppWindow *w = &window;
    ZundsDocument *doc = &window.document();
    PageTemplateSaver::Host host;
    host.executeJS = [doc](const QString &script) { doc->executeJS(script); };
    // False when there is no active page, so the lack of a page counts as an ordinary page, not a
    // code page.
    host.activePageIsCodePage = [doc] {
        const pageObjPtr page = templatesActivePage(*doc);
        return page && page->type() == QLatin1String("code");
    };
    host.playSound = [doc](const QString &name) { doc->playSound(name); };
    host.projectClassNames = [] { return classSystemHooks().classNames(); };
    host.activePageID = [doc] {
        const ProjectState *state = templatesProjectState(*doc);
        return state ? state->currentActivePage : QString();
    };
    host.activePageName = [doc] {
        const pageObjPtr page = templatesActivePage(*doc);
        return page ? page->name() : QString();
    };
    host.activePageKeywords = [doc] {
        const pageObjPtr page = templatesActivePage(*doc);
        return page ? page->keywords() : QString();
    };
    // The global areas the last accepted sheet chose, for the template's picture.
    auto areas = std::make_shared<std::pair<bool, bool>>(true, true);
    // The areas pair is shared by this callback, which writes it, and capturePage, which reads it.
    // It starts as true and true. A cancelled sheet leaves the values of the last accepted one in
    // place.
    host.openSheet = [w, areas](const PageTemplateSheetRequest &request,
                         std::function<void(std::optional<PageTemplateOptions>)> done) {
        auto *sheet = new pageTemplateOptionsSheet(request, w);
        // Qt defers this deletion to the event loop, so the finished handler below can still read
        // the sheet's options.
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<DocumentShell> shell(w->shell());
        // The window is the context object, so the handler is dropped if the window goes first.
        // The shell is held through a guarded pointer because it may be gone by the time the sheet
        // ends.
        QObject::connect(sheet, &QDialog::finished, w, [sheet, done, shell, areas](int result) {
            if (shell)
                shell->sheetShown(false);
            // Stored before done is called, because the saver may go on to take the picture from
            // there. With the top area ticked and the bottom one not, the pair becomes true and
            // false, and captureScreen receives those two values.
            if (result == QDialog::Accepted)
                *areas = {sheet->options().globalTop, sheet->options().globalBottom};
            // A cancelled sheet still calls done, with nullopt, so the saver learns that the user
            // backed out instead of waiting.
            done(result == QDialog::Accepted ? std::optional<PageTemplateOptions>(sheet->options()) : std::nullopt);
        });
        // Pairs with sheetShown(false) in the finished handler. The two calls must stay balanced
        // or the shell would go on believing a sheet is up.
        if (shell)
            shell->sheetShown(true);
        sheet->open();
    };
    host.pageHasContent = [doc](const QString &pageID, std::function<void(bool)> done) {
        // Without a canvas the answer is false and comes at once. Otherwise it comes later, when
        // the script has run, so callers must not count on either timing. The page ID goes through
        // jsLiteral so that quotes in it cannot break the script.
        ScriptView *canvas = templatesCanvas(*doc);
        if (!canvas) {
            done(false);
            return;
        }
        canvas->evaluate(QStringLiteral("CPHC(%1)").arg(jsLiteral(pageID)),
                         [done](const QVariant &answer) { done(answer.toBool()); });
    };
    // The template's picture: the page as the snapshot view draws it, with
    // the global areas the sheet chose or their placeholders.
    host.capturePage = [w, doc, areas](std::function<void(const QImage &)> done) {
        // The picture needs the preview controller, its thumbnails and a project. If one of them
        // is missing, done gets a null image, so the saver is always answered.
        PreviewController *preview = PreviewController::of(*w);
        const ProjectState *state = templatesProjectState(*doc);
        if (preview && preview->thumbnails() && state)
            preview->thumbnails()->captureScreen(CapturePageTemplate, state->currentActivePage, std::move(done),
                                                 areas->first, areas->second);
        else
            done(QImage());
    };
    // The program's save panel, so its message shows in the panel.
    host.chooseExportLocation = [](const QString &name) {
        // An empty name is returned when no file panels are installed.
        FilePanels *panels = FilePanels::instance();
        if (!panels)
            return QString();
        FilePanelRequest request;
        request.title = QObject::tr("Create Page Template");
        request.message = QObject::tr("Select a location for your Page Template.");
        request.proposedName = name;
        return panels->chooseSaveLocation(request);
    };
    host.supportFolder = [] { return supportFolderPath(); };
    host.writeInput = [doc] {
        // Gathers what the template writer needs from the active project: attachments, swatch
        // names, fonts, code widgets, framework and the asset paths it may use. Without a project
        // the input stays at its defaults.
        PageTemplateWriteInput input;
        const ProjectState *state = templatesProjectState(*doc);
        if (!state)
            return input;
        if (const pageObjPtr page = templatesActivePage(*doc))
            for (const QVariant &attachment : page->pageAttachments())
                input.attachmentPaths << attachment.toMap().value(QStringLiteral("Path")).toString();
        // Swatches are listed here by ID and name. The projectSwatches callback below pairs the
        // same IDs with their colour values instead.
        for (const swatchObjectPtr &swatch : state->swatchThumb)
            if (swatch)
                input.projectSwatches << QVariantMap{{QStringLiteral("swatchID"), swatch->swatchID()},
                                                     {QStringLiteral("swatchName"), swatch->swatchName()}};
        input.installedGoogleFonts = fontHooks().installedGoogleFonts();
        if (state->codeSnippetData.isArray())
            for (const archive::Value &widget : state->codeSnippetData.items())
                input.codeWidgets << widget;
        input.framework = state->frameworkVersion;
        // An asset may be referred to by its own path or by that of its temporary copy, so both
        // are allowed. An asset "/a/x.png" with a copy "/tmp/x.png" adds two entries. If the
        // lookup gives back the same path, just one is added.
        for (const QString &path : assetPaths(state->projectAssetArray)) {
            input.allowedAssetPaths << path;
            const QString copy = assetHooks().checkIfPathHasATempPath(path);
            if (copy != path)
                input.allowedAssetPaths << copy;
        }
        return input;
    };
    host.projectSwatches = [doc] {
        QVariantList out;
        if (const ProjectState *state = templatesProjectState(*doc))
            for (const swatchObjectPtr &swatch : state->swatchThumb)
                if (swatch)
                    out << QVariantMap{{QStringLiteral("swatchID"), swatch->swatchID()},
                                       {QStringLiteral("hexValue"), swatch->hexValue()}};
        return out;
    };
    host.errorAlert = [doc](const QString &message) { doc->fileErrorAlert(message); };
    // The same notification is posted after the library update in the menu handler, so views
    // listening for it refresh in both cases.
    host.templatesChanged = [] { NotificationBus::instance().post(QStringLiteral("refreshPageTemplateArray")); };
    host.placeholderThumb = [] { return applicationImage(QStringLiteral("empty-page-template")); };
    auto *saver = new PageTemplateSaver(std::move(host), owner);

    PageOperations *pages = &documentPageOperations(*doc);
    ScriptMessageDispatcher &dispatcher = doc->dispatcher();
    dispatcher.setOperation(QStringLiteral("openSaveTemplateSheet"),
                            [saver, pages](const QVariant &body, const MessageTarget &) {
                                // The mode is read from the page operations when the message
                                // arrives, not when this is wired, and must be set before the
                                // sheet opens so that the sheet and the save after it use the
                                // current choice.
                                saver->setExportMode(pages->exportPageTemplate);
                                saver->openSaveTemplateSheet(body.toString());
                            });
    dispatcher.setOperation(QStringLiteral("saveDataToTemplateFile"),
                            [saver](const QVariant &body, const MessageTarget &) {
                                saver->saveDataToTemplateFile(body);
                            });
    return saver;
}

// Registers the menu manager with the shared tool window registry and gives the inspector's list
// panel a way to open it. The panel is created on first open, then hidden and shown again, so its
// data sources must read the active project live instead of capturing it.
void registerMenuManager(mainAppWindow &window, TemplatesUI *ui)
{
    QPointer<mainAppWindow> owner(&window);
    ZundsDocument *doc = &window.document();
    ToolWindowOpeners::Hooks hooks;
    hooks.open = [owner, ui, doc] {
        // The registry is shared by the whole application and can outlast this window. The objects
        // used below belong to the window, so it is tested first.
        if (!owner)
            return;
        if (!ui->menuPanel) {
            auto *panel = new appPanelWindow(owner);
            panel->setObjectName(QStringLiteral("menuManagerPanel"));
            panel->setLaunchBtn(toolWindowLaunchButton(*owner, toolwindow::menuManager));
            panel->setWindowTitle(QObject::tr("Menu Manager"));
            menuManager::Sources sources;
            // Each source is evaluated when the panel asks for data. With no active project they
            // answer with an empty page list, an empty interaction list and the home page ID "1".
            sources.pages = [doc] {
                QVariantList out;
                if (const ProjectState *state = templatesProjectState(*doc))
                    for (const pageObjPtr &page : state->pageData)
                        if (page)
                            out << QVariantMap{{QStringLiteral("name"), page->name()},
                                               {QStringLiteral("pageId"), page->pageId()}};
                return out;
            };
            sources.interactions = [doc] {
                const ProjectState *state = templatesProjectState(*doc);
                return state ? state->customInteractionArray.toVariant().toList() : QVariantList();
            };
            sources.homePageID = [doc] {
                const ProjectState *state = templatesProjectState(*doc);
                // The fallback covers both a missing project and a project whose homePageID is
                // empty. A stored ID such as "7" is returned unchanged.
                return state && !state->homePageID.isEmpty() ? state->homePageID : QStringLiteral("1");
            };
            panel->setContentWidget(new menuManager(*ui->menus, std::move(sources), panel));
            ui->menuPanel = panel;
        }
        appPanelWindow *panel = ui->menuPanel;
        // Runs on every open, not just the first, because pages, menus or the active project may
        // have changed while the panel was hidden. It comes before adjustSize so that the size
        // fits the new content.
        if (auto *content = qobject_cast<menuManager *>(panel->contentWidget()))
            content->populateData();
        panel->adjustSize();
        panel->show();
        // Raising waits for the event loop, after show has returned. The panel is the timer's
        // context, so the call is dropped if the panel is destroyed within those 10 milliseconds.
        QTimer::singleShot(10, panel, [panel] {
            panel->raise();
            panel->activateWindow();
        });
    };
    hooks.close = [ui] {
        // Hiding keeps the panel and its contents for the next open.
        if (ui->menuPanel)
            ui->menuPanel->hide();
    };
    hooks.isVisible = [ui] { return ui->menuPanel && ui->menuPanel->isVisible(); };
    ToolWindowOpeners::instance().registerOpener(toolwindow::menuManager, hooks);
    // The list panel's menu manager button toggles the window, then has it
    // load the menu the list is bound to.
    QPointer<TemplatesUI> keep(ui);
    elementsEnvironment().openMenuManager = [keep](const QString &menuID) {
        // The toggle has to come first, because the panel does not exist until the open hook has
        // run once. After that the menu is loaded whenever a panel exists, even if the toggle has
        // just hidden it.
        ToolWindowOpeners::instance().toggleToolWindow(toolwindow::menuManager);
        if (keep && keep->menuPanel)
            if (auto *content = qobject_cast<menuManager *>(keep->menuPanel->contentWidget()))
                content->loadMenuData(menuID);
    };
}

// Page and site template packages opened with File > Open. Answers
// false for packages that hold no template (sections and the like go on to
// their own installer).
} // namespace

// Sets up templates and menus for one window and must run before the menu handlers can find their
// TemplatesUI. The menus are created before registerMenuManager, whose panel dereferences them,
// and the template source is installed last.
void wireTemplatesAndMenus(mainAppWindow &window)
{
    ZundsDocument *doc = &window.document();
    auto *ui = new TemplatesUI;
    ui->setParent(&window);
    ui->setObjectName(QStringLiteral("templatesUI"));
    ui->menus = makeNavigationMenus(window, ui);
    ui->saver = makeSaver(window, ui);
    registerMenuManager(window, ui);

    PageTemplates::Host host;
    host.supportFolder = [] { return supportFolderPath(); };
    host.activeState = [doc] { return templatesProjectState(*doc); };
    host.executeJS = [doc](const QString &script) { doc->executeJS(script); };
    host.question = [doc](const QString &message, const QString &title, const QString &first, const QString &second) {
        return doc->callBackAlert(message, title, first, second);
    };
    host.projectAssetPaths = [doc] {
        const ProjectState *state = templatesProjectState(*doc);
        return state ? assetPaths(state->projectAssetArray) : QStringList();
    };
    host.openSiteTemplate = [doc, ui](const QString &projectPath) {
        // The temporary directory may have failed to be created, and then there is nowhere to put
        // a copy. False tells the caller that nothing was opened.
        if (!ui->siteCopies.isValid())
            return false;
        // The file is named after the current time in milliseconds, such as 1700000000000.zund, so
        // the same template can be opened repeatedly. QFile::copy does not overwrite, so a name
        // already taken makes the open fail instead of replacing a copy in use.
        const QString copy = ui->siteCopies.filePath(QString::number(QDateTime::currentMSecsSinceEpoch()) +
                                                     QStringLiteral(".zund"));
        if (!QFile::copy(projectPath, copy))
            return false;
        ProjectFiles *files = &ProjectFiles::of(*doc);
        // The project keeps no path: it is new and unsaved, and Save asks
        // where it goes.
        auto loaded = std::make_shared<QMetaObject::Connection>();
        *loaded = QObject::connect(files, &ProjectFiles::projectLoaded, files,
                                   [doc, copy, loaded](const QString &projectID, const QString &path) {
                                       // Other projects may finish loading while this connection
                                       // is alive. Comparing absolute paths lets only the copy
                                       // made here through, however the path was written.
                                       if (QFileInfo(path).absoluteFilePath() != QFileInfo(copy).absoluteFilePath())
                                           return;
                                       // The handler is for one load only. The connection is kept
                                       // in a shared pointer because its handle is not known until
                                       // connect has returned, after the lambda was made.
                                       QObject::disconnect(*loaded);
                                       doc->setProjectStateUnsaved(projectID);
                                       // The quick start sets the new site up.
                                       ToolWindowOpeners::instance().openToolWindow(QStringLiteral("quickStart"));
                                   });
        // Started after the connection is in place, so that a load finishing at once is not
        // missed. On failure no matching projectLoaded will follow, so the connection is removed
        // here instead.
        files->openSiteTemplate(copy, [loaded](bool ok, const QString &) {
            if (!ok)
                QObject::disconnect(*loaded);
        });
        // True means the copy was made and opening has started. A later load failure reaches only
        // the callback above.
        return true;
    };
    // Makes these templates the source that other subsystems reach through the hook. The shared
    // pointer keeps the object alive for as long as the hook holds it.
    NeighbourHook<PageTemplateSource>::install(std::make_shared<PageTemplates>(std::move(host)));
}

void addTemplateMenuHandlers(mainAppWindow &window, MainMenuHandlers &handlers)
{
    mainAppWindow *w = &window;
    PageOperations *pages = &documentPageOperations(window.document());
    // The second callback is the condition for the command: it holds when there is a project with
    // at least one page, since a template is made from a page.
    handlers.set(
        QStringLiteral("addPageToTemplateLibrary"),
        [w] {
            // The lookup is made when the command runs, so the handlers can be added before the
            // window is wired. Until then the command does nothing.
            if (TemplatesUI *ui = templatesUI(*w))
                ui->saver->createPageTemplate(false);
        },
        [pages] { return pages->state() && !pages->pages().isEmpty(); });
    // Rewrites the library's thumbnails as JPEG
    handlers.set(QStringLiteral("updatePageTemplateLibrary"), [w] {
        // The work is done and the refresh posted before the user is told, so an open template
        // list is already notified when the alert appears. Without a prompter the update still
        // happens, just without a message.
        const int rewritten = updatePageTemplateLibrary(supportFolderPath());
        NotificationBus::instance().post(QStringLiteral("refreshPageTemplateArray"));
        if (Prompter *prompter = w->document().prompter())
            prompter->basicAlert(QStringLiteral("Zunds"),
                                 QObject::tr("The page template library has been updated (%1 templates).").arg(rewritten));
    });
}

} // namespace zunds
