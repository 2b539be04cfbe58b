// The pages in the document window: navigator, new-page sheet, page
// settings, bulk removal and the Page menu.
#include "app/ui/wirepages.h"

#include "app/delegate/appdelegate.h"
#include "app/document/canvasactions.h"
#include "app/document/canvasviews.h"
#include "canvas/actions/focusedcommandtargets.h"
#include "canvas/bridge/canvasmessagehandlers.h"
#include "canvas/layertree/ui/layertreepane.h"
#include "app/document/wirepages.h"
#include "app/document/zundsdocument.h"
#include "canvas/scriptmessagedispatcher.h"
#include "app/menu/ui/mainmenu.h"
#include "app/shell/shellflags.h"
#include "app/shell/ui/documentshell.h"
#include "canvas/undo/canvasundo.h"
#include "app/shell/ui/sidebarpanel.h"
#include "app/tabs/projecttabs.h"
#include "app/ui/mainappwindow.h"
#include "model/pageobj.h"
#include "model/project/projectstate.h"
#include "pages/pageattachments.h"
#include "pages/pagenames.h"
#include "pages/pagenavigatormodel.h"
#include "pages/pageoperations.h"
#include "pages/ui/newpagesheet.h"
#include "pages/ui/pagenavigator.h"
#include "pages/ui/pagesettingssheet.h"
#include "pages/ui/removepagebulkwindow.h"
#include "platform/desktopapps.h"
#include "platform/preferences.h"
#include "app/document/projectfiles.h"
#include "app/ui/wireexport.h"
#include "export/exportsettings.h"
#include "model/text/jsliteral.h"
#include "pages/pagetemplates.h"
#include "platform/prompter.h"
#include "platform/supportpaths.h"
#include "app/ui/wiresections.h"
#include "components/packages/packagewriter.h"
#include "sections/storesearch.h"
#include "sections/sectiondocument.h"
#include "sections/ui/sectionwindows.h"
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QTreeView>
#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QLayout>
#include <QListWidget>
#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace zunds {

namespace {

// What the window keeps of its pages' widgets.
struct PagesUI : QObject
{
    // A window that goes with its new-page sheet open takes the program's
    // "sheet open" flag with it: the next window's Page > New opens its sheet.
    ~PagesUI() override
    {
        if (sheetOpen)
            shellFlags().newPageSheetOpen = false;
    }
    QPointer<pageNavigator> navigator;
    QPointer<newPageSheet> sheet;
    QPointer<pageOptions> settings;
    QPointer<removePageBulkWindow> bulk;
    bool sheetOpen = false;
};

PagesUI *pagesUI(mainAppWindow &window)
{
    return window.findChild<PagesUI *>(QStringLiteral("pagesUI"), Qt::FindDirectChildrenOnly);
}

void setCanvasAlpha(mainAppWindow &window, double alpha)
{
    QWidget *host = window.shell()->canvasHost();
    if (alpha >= 1.0) {
        host->setGraphicsEffect(nullptr);
        return;
    }
    auto *effect = new QGraphicsOpacityEffect(host);
    effect->setOpacity(alpha);
    host->setGraphicsEffect(effect);
}

// While the new-page sheet is up the right toolbar controls hide and the
// layer tree's page drop-down is disabled.
void lockControlsForNewPageSheet(mainAppWindow &window, bool locked)
{
    if (QWidget *right = window.findChild<QWidget *>(QStringLiteral("rightToolbarControlContainer")))
        right->setVisible(!locked);
    for (layerTreePane *pane : window.findChildren<layerTreePane *>())
        pane->setPageMenuEnabled(!locked);
}

void closeNewPageSheet(mainAppWindow &window)
{
    PagesUI *ui = pagesUI(window);
    if (!ui || !ui->sheet || !ui->sheetOpen)
        return;
    // Leaving the chooser of a new project's first page: it keeps its page.
    documentPageOperations(window.document()).closePageTemplateWindow();
    ui->sheetOpen = false;
    shellFlags().newPageSheetOpen = false;
    ui->sheet->hide();
    lockControlsForNewPageSheet(window, false);
    QTimer::singleShot(200, ui->sheet, [w = &window, ui = QPointer<PagesUI>(ui)] {
        if (!ui)
            return;
        // A sheet opened again within the pause keeps the canvas dimmed.
        if (!ui->sheetOpen)
            setCanvasAlpha(*w, 1.0);
        ui->sheet->resetViewVariables();
    });
}

void openNewPageSheet(mainAppWindow &window)
{
    PagesUI *ui = pagesUI(window);
    if (!ui || !ui->sheet)
        return;
    if (ui->sheetOpen) {
        closeNewPageSheet(window);
        return;
    }
    window.document().closeAnyOptionSheets();
    ui->sheetOpen = true;
    shellFlags().newPageSheetOpen = true;
    QWidget *host = window.shell();
    ui->sheet->setParent(host);
    ui->sheet->setGeometry(host->rect());
    ui->sheet->setSideBarAlignment();
    // A new project's chooser hides the empty canvas; Page > New dims it.
    setCanvasAlpha(window, documentPageOperations(window.document()).firstPageFlag ? 0.0 : 0.3);
    lockControlsForNewPageSheet(window, true);
    ui->sheet->show();
    ui->sheet->raise();
    // A new project's chooser has no name field: its keys go to the grid.
    if (documentPageOperations(window.document()).firstPageFlag)
        ui->sheet->grid()->setFocus();
    else
        ui->sheet->pageNameField()->setFocus();
}

void showPageOptionsSheet(mainAppWindow &window, PageOperations &pages)
{
    PagesUI *ui = pagesUI(window);
    if (!ui || ui->settings)
        return;
    ZundsDocument &document = window.document();
    document.pageSettingsOpen = true;
    toggleMainMenuForSheetMode(false);
    window.shell()->sheetShown(true);
    auto *sheet = new pageOptions(pages, &window);
    ui->settings = sheet;
    if (pages.requestedSettingsTab >= 0) {
        sheet->changeTabProgramically(pages.requestedSettingsTab, false);
        pages.requestedSettingsTab = -1;
    }
    QObject::connect(sheet, &QDialog::finished, &window, [&window, &document, sheet] {
        // Closed by Done or Cancel alike, the menus come back.
        toggleMainMenuForSheetMode(true);
        window.shell()->sheetShown(false);
        document.pageSettingsOpen = false;
        sheet->deleteLater();
    });
    sheet->open();
}

void fillHost(mainAppWindow &window, PageOperations &pages)
{
    mainAppWindow *w = &window;
    ProjectTabs *tabs = &window.projectTabs();
    PageOperations::Host &host = pages.host();
    host.projectIsCodePage = [tabs](const QString &projectID) {
        if (projectID == tabs->activeOpenProjectID())
            return tabs->live().session.isCodePage;
        const ProjectSnapshot *snapshot = tabs->cache().getCachedProjectWithID(projectID);
        return snapshot && snapshot->session.isCodePage;
    };
    host.projectRestoring = [tabs] { return tabs->cache().restoring(); };
    host.editedExternally = [tabs] { return tabs->live().session.editedExternally; };
    ZundsDocument *doc = &window.document();
    host.storeUndoManager = [doc] {
        if (CanvasUndo *undo = canvasActions(*doc).undo)
            undo->storeUndoManager();
    };
    host.setNewUndoManager = [doc](const QString &pageID) {
        if (CanvasUndo *undo = canvasActions(*doc).undo)
            undo->setNewUndoManager(pageID);
    };
    host.removePageHistory = [doc](const QString &pageID) {
        if (CanvasUndo *undo = canvasActions(*doc).undo)
            undo->removePageHistory(pageID);
    };
    host.setPageDeletionInProgress = [doc](bool on) {
        if (CanvasUndo *undo = canvasActions(*doc).undo)
            undo->setPageDeletionInProgress(on);
    };
    host.openNewPageSheet = [w] { openNewPageSheet(*w); };
    host.closeNewPageSheet = [w] { closeNewPageSheet(*w); };
    host.showPageOptionsSheet = [w, &pages] { showPageOptionsSheet(*w, pages); };
    host.showNewDocStartWindow = [w] { w->showNewDocStartWindow(); };
    host.openBulkRemovePageWindow = [w, &pages] {
        PagesUI *ui = pagesUI(*w);
        if (!ui)
            return;
        if (!ui->bulk)
            ui->bulk = new removePageBulkWindow(pages, w);
        ui->bulk->openWindow();
        centerWindowOverWindow(w, ui->bulk);
    };
    host.writeToPasteboard = [](const QString &text) { QGuiApplication::clipboard()->setText(text); };
    host.showSystemNotification = [](const QString &text) {
        if (AppDelegate *delegate = AppDelegate::instance())
            delegate->requestSystemNotification(text);
    };
    host.openHelpPath = [w](const QString &path) { canvasViews(w->document()).handlers->openHelpPath(path); };
    host.openInTextEditor = [w](const QString &path) { openAttachmentInTextEditor(w->document(), path); };
    // The program's sound table, which keeps quiet when sound effects are off.
    host.playSound = [doc = &window.document()](const QString &name) { doc->playSound(name); };
}

// File ▸ Export ▸ Export As… ▸ Site Template: the saved project file and a
// fresh static export of it, into the library or packed as a .zex.
void exportSiteTemplate(mainAppWindow &window, bool library)
{
    ZundsDocument &doc = window.document();
    ProjectFiles &files = ProjectFiles::of(doc);
    const QString id = doc.activeOpenProjectID();
    const QString projectFile = files.documentPath(id);
    ExportController *exporter = ExportController::of(window);
    ProjectState *state = files.projectState(id);
    if (!state || !exporter || exporter->busy())
        return;
    if (projectFile.isEmpty() || files.hasUnsavedChanges()) {
        doc.fileErrorAlert(QObject::tr("Before a site template can be generated, the current project must first be saved."));
        return;
    }
    const QString name = QFileInfo(projectFile).completeBaseName();
    QString error, target, package;
    if (library) {
        target = freeSiteTemplateFolder(supportFolderPath(), name, &error);
    } else {
        package = QFileDialog::getSaveFileName(&window, QObject::tr("Create Site Template"),
                                               QDir::home().filePath(name + QStringLiteral(".zex")),
                                               QObject::tr("Site Template (*.zex)"));
        if (package.isEmpty())
            return;
        if (package.endsWith(QLatin1String(".zex"), Qt::CaseInsensitive))
            package.chop(4);
    }
    if (library && target.isEmpty()) {
        doc.fileErrorAlert(error);
        return;
    }
    auto work = std::make_shared<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("zunds-site-template-XXXXXX")));
    const QString preview = work->filePath(QStringLiteral("preview"));
    QPointer<mainAppWindow> w(&window);
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(exporter, &ExportController::exportFinished, &window,
                                   [w, work, preview, projectFile, target, package, library, connection](bool ok) {
        QObject::disconnect(*connection);
        if (!w || !ok)
            return;
        ZundsDocument &document = w->document();
        QString why;
        const QString folder = library ? target : work->filePath(QFileInfo(package).fileName());
        if (!writeSiteTemplate(folder, projectFile, preview, &why)) {
            document.fileErrorAlert(why);
            return;
        }
        if (library) {
            if (Prompter *p = document.prompter())
                p->basicAlert(QStringLiteral("Zunds"), QObject::tr("Site has been added to site template library."));
        } else if (compileExtension(QStringLiteral("zex"), folder, package, &why).isEmpty()) {
            document.fileErrorAlert(why);
        }
    });
    // The template's preview is written as a preview (plain pages, no secrets).
    if (!exporter->processExport(ExportSettings::fromArchive(state->exportSettings), preview,
                                 ExportController::RunKind::SiteTemplate))
        QObject::disconnect(*connection);
}

} // namespace

void toggleWordpressPageOptions(mainAppWindow &window)
{
    if (PagesUI *ui = pagesUI(window); ui && ui->sheet)
        ui->sheet->toggleWordpressPageOptions();
}

void setUpPagesUI(mainAppWindow &window)
{
    PageOperations &pages = documentPageOperations(window.document());
    fillHost(window, pages);
    auto *ui = new PagesUI;
    ui->setParent(&window);
    ui->setObjectName(QStringLiteral("pagesUI"));

    // The navigator fills the left sidebar's "pages" pane (a window built
    // for an export shows no pages).
    QWidget *pane = window.use() == mainAppWindow::Use::user
                        ? window.shell()->leftSidebar()->pane(QStringLiteral("pages"))
                        : nullptr;
    if (pane) {
        ui->navigator = new pageNavigator(pages, pane);
        ui->navigator->newPageSheetOpen = [] { return shellFlags().newPageSheetOpen; };
        window.shell()->leftSidebar()->setPaneContent(QStringLiteral("pages"), ui->navigator);
        // Edit ▸ Delete and Duplicate act on the selected pages while the
        // page tree has the focus and the pointer is over it; otherwise on
        // the canvas.
        QPointer<pageNavigator> navigator = ui->navigator;
        using Owner = FocusedCommandTargets::Owner;
        FocusedCommandTargets::instance().setTarget(
            Owner::PageNavigator,
            {[navigator] {
                 QTreeView *tree = navigator ? navigator->pageTree() : nullptr;
                 return tree && tree->isVisible() && tree->hasFocus() &&
                        tree->rect().contains(tree->mapFromGlobal(QCursor::pos()));
             },
             [navigator] {
                 if (navigator)
                     navigator->deleteSelection();
             },
             [navigator] {
                 if (navigator)
                     navigator->duplicateSelection();
             },
             ui->navigator.data()});
        const void *registrant = ui->navigator.data();
        QObject::connect(ui->navigator, &QObject::destroyed, [registrant] {
            FocusedCommandTargets::instance().removeTarget(Owner::PageNavigator, registrant);
        });
    }
    ui->sheet = new newPageSheet(pages, window.shell());
    ui->sheet->hide();
    // The widgets work on the document's pages: they go when the pages go
    // (the window drops its document before its widgets).
    QObject::connect(&pages, &QObject::destroyed, ui, [ui] {
        delete ui->navigator.data();
        delete ui->sheet.data();
        delete ui->settings.data();
        delete ui->bulk.data();
    });
    ui->sheet->closeSheet = [w = &window] { closeNewPageSheet(*w); };
    ui->sheet->reduceMotion = [] { return AppDelegate::instance() && AppDelegate::instance()->reduceMotion(); };
    // The sheet's store search and product popover are the section library's
    // (its store search and its popover), looked up when used: the library is
    // wired after the pages.
    ui->sheet->searchStore = [w = &window](const QString &text, std::function<void(const QVariantList &)> done) {
        SectionDocument *sections = documentSections(*w);
        if (!sections) {
            done({});
            return;
        }
        StoreSearch &store = sections->store();
        // One answer per search: the store drops the replies of older texts.
        auto *answer = new QObject(&store);
        auto finish = [answer, done](const QVariantList &records) {
            if (answer->property("answered").toBool())
                return;
            answer->setProperty("answered", true);
            answer->deleteLater();
            done(records);
        };
        QObject::connect(&store, &StoreSearch::productsFound, answer, [finish](int kind, const QVariantList &records) {
            if (kind == StoreSearch::PageTemplates)
                finish(records);
        });
        QObject::connect(&store, &StoreSearch::noResults, answer, [finish](int kind, const QString &) {
            if (kind == StoreSearch::PageTemplates)
                finish({});
        });
        store.getZundsStoreProductData(StoreSearch::PageTemplates, text);
    };
    ui->sheet->fetchProductImage = [w = &window](const QString &address, QObject *context,
                                                 std::function<void(const QImage &)> done) {
        if (SectionDocument *sections = documentSections(*w))
            sections->store().fetchProductImage(address, context, std::move(done));
    };
    ui->sheet->openProductPopup = [w = &window](const QVariantMap &record, QWidget *anchor, const QRect &tile) {
        if (SectionWindows *windows = sectionWindows(*w))
            windows->showProductPopover(record, anchor, tile);
    };
    // The canvas answers a generate button of the page settings with the page's text.
    window.document().dispatcher().setOperation(
        QStringLiteral("processGenerateContentWithAI"),
        [ui = QPointer<PagesUI>(ui)](const QVariant &data, const MessageTarget &) {
            if (ui && ui->settings)
                ui->settings->processGenerateContentWithAI(data.toMap());
        });
    // Escape in the window closes the sheet too.
    window.shell()->closeNewPageSheet = [w = &window] { closeNewPageSheet(*w); };
}

void startNewProjectPages(mainAppWindow &window)
{
    ZundsDocument &doc = window.document();
    PageOperations &pages = documentPageOperations(doc);
    const QString projectID = doc.activeOpenProjectID();
    const ZundsDocument::OpenProject *project = doc.project(projectID);
    // Without templates the new-project window comes at once.
    if (!project || project->contentShown || templateFoldersEmpty(supportFolderPath())) {
        pages.firstPageFlag = true;
        pages.showTemplateSelectOnStart();
        return;
    }
    // The chooser waits for the new project's canvas, which makes the first
    // page: a template chosen before it has loaded would never reach it.
    // The first-page mode starts only with the chooser, so nothing done on
    // another project meanwhile (or after this tab closed) takes it.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(
        &doc, &ZundsDocument::projectContentShown, &window, [w = &window, projectID, connection](const QString &shown) {
            if (shown != projectID)
                return;
            QObject::disconnect(*connection);
            PageOperations &ops = documentPageOperations(w->document());
            // Another project shown by then: this one keeps its default page.
            if (w->document().activeOpenProjectID() == projectID) {
                // A page sheet opened meanwhile gives way to the chooser.
                closeNewPageSheet(*w);
                ops.firstPageFlag = true;
                ops.showTemplateSelectOnStart();
            }
        });
}

void openAttachmentInTextEditor(ZundsDocument &doc, const QString &path)
{
    if (!isEditableAttachment(path) || !openInTextEditor(path))
        doc.fileErrorAlert(QObject::tr("No text editor could open \"%1\".").arg(QFileInfo(path).fileName()));
}

void updateValueForAllPages(mainAppWindow &window, const QString &projectID, const QString &field,
                            const QString &value)
{
    ZundsDocument &doc = window.document();
    if (projectID.isEmpty() || projectID == doc.activeOpenProjectID()) {
        documentPageOperations(doc).updateValueForAllPages(value, field);
        return;
    }
    const ProjectState *state = window.projectTabs().projectState(projectID);
    if (!state)
        return;
    QString text = value;
    if (field == QLatin1String("pageSuffix")) {
        text = allowedPageSuffix(value);
        if (text.isEmpty())
            return;
    }
    for (const pageObjPtr &page : std::as_const(state->pageData))
        page->setValue(field, text);
}

void addPageMenuHandlers(mainAppWindow &window, MainMenuHandlers &handlers)
{
    mainAppWindow *w = &window;
    PageOperations *pages = &documentPageOperations(window.document());
    auto hasPages = [pages] { return pages->state() && !pages->pages().isEmpty(); };
    handlers.set(
        QStringLiteral("newPage"), [w] { openNewPageSheet(*w); }, hasPages);
    handlers.set(
        QStringLiteral("openPageSettings"), [pages] { pages->openPageOptions(); }, hasPages);
    handlers.set(
        QStringLiteral("selectNextPage"), [pages] { pages->nextPage(); }, hasPages);
    handlers.set(
        QStringLiteral("selectPreviousPage"), [pages] { pages->prevPage(); }, hasPages);
    for (int direction : {0, 1})
        handlers.set(
            direction == 0 ? QStringLiteral("movePageUp") : QStringLiteral("movePageDown"),
            [w, pages, direction] {
                // Page nudges act on the navigator: it is shown first when hidden.
                if (w->shell()->leftSidebar()->selectedPane() != QLatin1String("pages")) {
                    w->shell()->selectSidebarPaneFromMenu(QStringLiteral("pages"));
                    return;
                }
                pages->navigator().movePage(direction);
            },
            hasPages);
    handlers.set(
        QStringLiteral("duplicatePage"), [pages] { pages->quickDuplicatePage(); }, hasPages);
    handlers.set(
        QStringLiteral("deletePage"), [pages] { pages->deletePage(); }, hasPages);
    handlers.set(
        QStringLiteral("multiDeletePages"),
        [pages] {
            if (pages->host().openBulkRemovePageWindow)
                pages->host().openBulkRemovePageWindow();
        },
        [pages] { return pages->pages().size() > 1; });
    // Site templates
    auto hasSavedProject = [w] { return !w->document().activeOpenProjectID().isEmpty(); };
    handlers.set(QStringLiteral("exportSiteTemplateLibrary"), [w] { exportSiteTemplate(*w, true); }, hasSavedProject);
    handlers.set(QStringLiteral("exportSiteTemplatePackage"), [w] { exportSiteTemplate(*w, false); }, hasSavedProject);
    // Custom components on the canvas on and off (the state is program-wide)
    handlers.set(
        QStringLiteral("toggleCustomFesks"),
        [w] {
            static bool customFesksDisabled = false;
            customFesksDisabled = !customFesksDisabled;
            w->document().executeJS(QStringLiteral("toggleCustomFesks(%1);")
                                        .arg(jsLiteral(customFesksDisabled ? QStringLiteral("1") : QStringLiteral("0"))));
        },
        hasPages);
}

} // namespace zunds
