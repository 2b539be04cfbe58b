// Site and page templates reaching the library from outside the page, with the
// real window and engine: a saved project exported as a site template,
// previewed in the new-project sheet and opened as a new project with its
// pages, classes and swatches; a page template package opened with File >
// Open, installed after asking and used for a page.
#include "canvas/ui/canvastestsupport.h"

#include "app/document/wirepages.h"
#include "app/menu/ui/mainmenu.h"
#include "app/tabs/ui/apptabbar.h"
#include "app/tabs/ui/apptabbaritem.h"
#include "model/backup/backupvault.h"
#include "app/ui/wirepages.h"
#include "model/project/projectload.h"
#include "model/project/projectwriter.h"
#include "pages/pageoperations.h"
#include "pages/pagetemplates.h"
#include "pages/pagetemplatesource.h"
#include "pages/ui/newpagesheet.h"
#include "pages/ui/pagetemplatesheet.h"
#include "pages/ui/sitetemplatepreview.h"
#include "platform/supportpaths.h"
#include "components/packages/packagewriter.h"
#include "sections/sectionpackage.h"
#include "support/libraryguard.h"
#include "support/scriptedprompter.h"
#include "support/testprojects.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QThreadPool>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>
#include <zip.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// A saved project with a home page and an "About" page whose heading carries
// a class coloured by the swatch "Brand".
QString writeSiteTemplateFixture(const QTemporaryDir &dir, const QString &name)
{
    ProjectState state;
    state.projectID = QStringLiteral("SITETPL1");
    pageObjPtr home = pageObj::create();
    home->setPageId(QStringLiteral("1"));
    pageObjPtr about = pageObj::create();
    about->setPageId(QStringLiteral("3"));
    about->setName(QStringLiteral("About"));
    about->setTitle(QStringLiteral("About"));
    state.pageData = {home, about};
    // Saved while its About page showed.
    state.currentActivePage = QStringLiteral("3");
    swatchObjectPtr placeholder = swatchObject::create();
    swatchObjectPtr brand = swatchObject::create();
    brand->setSwatchID(QStringLiteral("57"));
    brand->setSwatchName(QStringLiteral("Brand"));
    brand->setHexValue(QStringLiteral("#123456"));
    brand->setRgbaValue(QStringLiteral("rgba(18,52,86,1.0)"));
    state.swatchThumb = {placeholder, brand};
    state.customClassData = QStringLiteral(".brand-title{color:var(--swatch-var-57);}");
    state.zundData = QStringLiteral("<div class=\"page\" id=\"pc-1\" data-page-id=\"1\"><div class=\"zund\"><p>Welcome home</p>"
                                    "</div></div><div class=\"page\" id=\"pc-3\" data-page-id=\"3\"><div class=\"zund\">"
                                    "<h1 class=\"brand-title\">About us</h1></div></div>");
    return writeTestProject(dir.filePath(name + QStringLiteral(".zund")), state);
}

QVariant sitePreviewEvaluate(QWebEngineView &view, const QString &script)
{
    std::optional<QVariant> result;
    view.page()->runJavaScript(script, [&](const QVariant &value) { result = value; });
    waitUntil([&] { return result.has_value(); });
    return result.value_or(QVariant());
}

// Hovers the grid tile of `row` (or leaves the grid with -1).
void hoverTemplateTile(newPageSheet &sheet, int row)
{
    // Tiles take the pointer once the sheet's first wait is over.
    sheet.showCollectionView();
    QWidget *viewport = sheet.grid()->viewport();
    const QPoint at = row >= 0 ? sheet.grid()->visualItemRect(sheet.grid()->item(row)).center() : QPoint(-5, -5);
    QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
}

} // namespace

TEST(SiteTemplatesRoad, anExportedSiteTemplateIsPreviewedThenStartsANewProjectWithItsPagesClassesAndSwatches)
{
    const LibraryGuard installs({supportFolderPath() + QStringLiteral("/templates"),
                                supportFolderPath() + QStringLiteral("/site-templates")});
    QTemporaryDir dir;
    const QString project = writeSiteTemplateFixture(dir, QStringLiteral("Studio"));
    ScriptedPrompter prompter;
    mainAppWindow window;
    window.document().setPrompter(&prompter);
    window.resize(1400, 900);
    window.show();
    ASSERT_TRUE(openAndWait(window, project));

    // File > Export > Export As > Site Template (Library).
    MainMenu *menu = MainMenu::current();
    ASSERT_NE(menu, nullptr);
    menu->validateMenuItems();
    QAction *exportItem = menu->actionForCommand(QStringLiteral("exportSiteTemplateLibrary"));
    ASSERT_NE(exportItem, nullptr);
    exportItem->trigger();
    const QString folder = supportFolderPath() + QStringLiteral("/site-templates/Studio");
    auto confirmed = [&] {
        for (const ScriptedPrompter::Shown &shown : prompter.shown)
            if (shown.message == QLatin1String("Site has been added to site template library."))
                return true;
        return false;
    };
    ASSERT_TRUE(waitUntil(confirmed, 60000)) << (prompter.shown.isEmpty() ? std::string("nothing shown")
                                                                          : prompter.shown.last().message.toStdString());
    ASSERT_TRUE(QFileInfo::exists(folder + QStringLiteral("/template.zund")));
    ASSERT_TRUE(QFileInfo::exists(folder + QStringLiteral("/preview/index.html")));

    // A new project's sheet lists it among the sites.
    startNewProjectPages(window);
    auto *sheet = window.findChild<newPageSheet *>();
    ASSERT_TRUE(sheet && sheet->isVisible());
    int row = -1;
    for (int i = 0; i < sheet->masterFeedArray().size(); ++i)
        if (sheet->masterFeedArray().at(i).item.type == QLatin1String("site"))
            row = i;
    ASSERT_EQ(row, 2);
    EXPECT_EQ(sheet->masterFeedArray().at(row).item.name, QStringLiteral("Studio"));

    // Hovering shows the select button in start mode; the delete button
    // shows on library templates, never on the first tile.
    hoverTemplateTile(*sheet, 0);
    EXPECT_TRUE(sheet->tileSelectButton()->isVisible());
    EXPECT_FALSE(sheet->tileDeleteButton()->isVisible());
    hoverTemplateTile(*sheet, row);
    EXPECT_TRUE(sheet->tileSelectButton()->isVisible());
    EXPECT_TRUE(sheet->tileDeleteButton()->isVisible());

    // Its select button previews the exported site in a view with no bridge.
    siteTemplatePreview *preview = sheet->preview();
    bool loaded = false;
    QObject::connect(preview, &siteTemplatePreview::previewLoaded, preview, [&](bool ok) { loaded = ok; });
    sheet->tileSelectButton()->click();
    ASSERT_TRUE(preview->isVisible());
    EXPECT_FALSE(sheet->searchField()->isEnabled());
    EXPECT_EQ(preview->titleLabel()->text(), QStringLiteral("Studio"));
    EXPECT_TRUE(preview->previewNote()->isVisible());
    ASSERT_TRUE(waitUntil([&] { return loaded; }, 30000));
    QWebEngineView &view = *preview->previewWebView();
    EXPECT_TRUE(sitePreviewEvaluate(view, QStringLiteral("document.body.innerText")).toString().contains("Welcome home"));
    EXPECT_EQ(sitePreviewEvaluate(view, QStringLiteral("typeof qt === 'undefined' && typeof window.webkit === 'undefined'"))
                  .toBool(),
              true);
    // The preview stays where it is: navigation away is cancelled.
    const QUrl shown = view.url();
    sitePreviewEvaluate(view, QStringLiteral("location.href = 'https://example.invalid/'; true"));
    sitePreviewEvaluate(view, QStringLiteral("location.href = 'zunds://local/resources/editor/index.html'; true"));
    EXPECT_EQ(view.url(), shown);
    EXPECT_TRUE(sitePreviewEvaluate(view, QStringLiteral("document.body.innerText")).toString().contains("Welcome home"));

    // The note hides by itself. Closed and chosen again, the loaded preview
    // shows at once: no reload, no note.
    EXPECT_TRUE(waitUntil([&] { return preview->previewNote()->isHidden(); }));
    preview->findChild<QPushButton *>(QStringLiteral("closePreviewBtn"))->click();
    EXPECT_FALSE(preview->isVisible());
    EXPECT_TRUE(sheet->searchField()->isEnabled());
    loaded = false;
    sheet->selectSiteTemplate();
    EXPECT_TRUE(preview->isVisible());
    EXPECT_FALSE(preview->previewNote()->isVisible());
    EXPECT_FALSE(preview->previewLoading());

    // Open: a new project without a file, with the template's pages, class
    // and swatch.
    const QString before = window.document().activeOpenProjectID();
    PageOperations &pages = documentPageOperations(window.document());
    ProjectFiles &files = ProjectFiles::of(window.document());
    const QStringList recentBefore = files.recentDocuments();
    const QString vault = files.backupVault() ? files.backupVault()->settings().vaultFolder() : QString();
    const QStringList vaultBefore = QDir(vault).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    preview->openTemplateBtn()->click();
    ASSERT_TRUE(waitUntil([&] {
        const QString id = window.document().activeOpenProjectID();
        const ProjectFiles::Record *record = files.record(id);
        return id != before && record && record->path.isEmpty() && pages.state() && pages.pages().size() == 2;
    }, 30000));
    EXPECT_TRUE(sheet->searchField()->isEnabled());
    QStringList names;
    for (const pageObjPtr &page : pages.pages())
        names << page->name();
    EXPECT_TRUE(names.contains(QStringLiteral("About"))) << names.join(',').toStdString();
    const ProjectState &state = *pages.state();
    EXPECT_TRUE(state.customClassData.contains(QStringLiteral(".brand-title{color:var(--swatch-var-57);}")))
        << state.customClassData.toStdString();
    bool brand = false;
    for (const swatchObjectPtr &swatch : state.swatchThumb)
        brand = brand || (swatch && swatch->swatchName() == QLatin1String("Brand") && swatch->swatchID() == "57");
    EXPECT_TRUE(brand);
    EXPECT_TRUE(files.hasUnsavedChanges());
    EXPECT_FALSE(loaded);
    // A new project: titled so, and its private copy is neither a recent
    // document nor backed up.
    auto *bar = window.findChild<appTabBar *>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->tabItems().last()->title(), QStringLiteral("New Project"));
    EXPECT_EQ(files.windowTitle(), QStringLiteral("Zunds"));
    // It starts on its home page, whichever page the template was saved on.
    EXPECT_EQ(state.currentActivePage, QStringLiteral("1"));
    EXPECT_TRUE(waitUntil([&] {
        return evaluateNow(*window.WKwebCanvas(), QStringLiteral("$('#doc-root .page.active-page').attr('id')")) ==
               QVariant(QStringLiteral("pc-1"));
    }));
    EXPECT_EQ(files.recentDocuments(), recentBefore);
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_EQ(QDir(vault).entryList(QDir::Dirs | QDir::NoDotAndDotDot), vaultBefore);

    // Outside start mode a tile offers no select button.
    pages.host().openNewPageSheet();
    ASSERT_TRUE(sheet->isVisible());
    ASSERT_GE(sheet->grid()->count(), 2);
    hoverTemplateTile(*sheet, 1);
    EXPECT_FALSE(sheet->tileSelectButton()->isVisible());
    EXPECT_FALSE(sheet->tileDeleteButton()->isVisible());
}

TEST(SiteTemplatesRoad, aPageTemplatePackageOpenedFromFileInstallsAfterAskingAndMakesAPage)
{
    const LibraryGuard installs({supportFolderPath() + QStringLiteral("/templates"),
                                supportFolderPath() + QStringLiteral("/site-templates")});
    QTemporaryDir dir;
    const QString project = writeSiteTemplateFixture(dir, QStringLiteral("Packed"));
    ScriptedPrompter prompter;
    mainAppWindow window;
    window.document().setPrompter(&prompter);
    window.resize(1400, 900);
    window.show();
    ASSERT_TRUE(openAndWait(window, project));
    PageOperations &pages = documentPageOperations(window.document());

    // The About page saved as a library template, packed, and taken out of
    // the library again: the package is all that is left.
    pages.setActiveProjPage(QStringLiteral("3"));
    pages.createPageTemplate(0);
    pageTemplateOptionsSheet *options = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (options = window.findChild<pageTemplateOptionsSheet *>()) != nullptr; }));
    options->accept();
    const QString library = supportFolderPath() + QStringLiteral("/templates/About Page");
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(library + QStringLiteral("/data.zundpt")); }, 30000));
    QString error;
    const QString zex = compileExtension(QStringLiteral("zex"), library, dir.filePath(QStringLiteral("Team")), &error);
    ASSERT_FALSE(zex.isEmpty()) << error.toStdString();
    ASSERT_TRUE(QDir(library).removeRecursively());

    // Declined: nothing installed.
    ProjectFiles &files = ProjectFiles::of(window.document());
    prompter.shown.clear();
    prompter.questionAnswers = {false};
    files.openFiles({zex});
    ASSERT_TRUE(waitUntil([&] { return !prompter.shown.isEmpty(); }));
    EXPECT_EQ(prompter.shown.first().kind, QStringLiteral("question"));
    EXPECT_TRUE(prompter.shown.first().message.contains(QStringLiteral("page template \u201cTeam\u201d")))
        << prompter.shown.first().message.toStdString();
    EXPECT_TRUE(pageTemplateSource().pageTemplates().isEmpty());

    // A package that reaches outside its folder is refused before anything is asked.
    const QString evil = dir.filePath(QStringLiteral("Evil.zex"));
    {
        int code = 0;
        zip_t *z = zip_open(QFile::encodeName(evil).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
        ASSERT_NE(z, nullptr);
        static const char data[] = "x";
        zip_file_add(z, "data.zundpt", zip_source_buffer(z, data, 1, 0), 0);
        zip_file_add(z, "attachments/../../../evil.css", zip_source_buffer(z, data, 1, 0), 0);
        zip_close(z);
    }
    prompter.shown.clear();
    files.openFiles({evil});
    ASSERT_TRUE(waitUntil([&] { return !prompter.shown.isEmpty(); }));
    EXPECT_EQ(prompter.shown.first().kind, QStringLiteral("alert"));
    EXPECT_TRUE(pageTemplateSource().pageTemplates().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(supportFolderPath() + QStringLiteral("/evil.css")));
    prompter.shown.clear();

    // Accepted: installed into the library and listed; a page made from it
    // shows the template's content.
    prompter.questionAnswers = {true};
    files.openFiles({zex});
    ASSERT_TRUE(waitUntil([&] { return prompter.shown.size() >= 2; }));
    EXPECT_EQ(prompter.shown.last().message,
              QStringLiteral("The Team page template extension has been successfully installed."));
    const QList<pageTemplate> templates = pageTemplateSource().pageTemplates();
    ASSERT_EQ(templates.size(), 1);
    EXPECT_TRUE(templates.first().path.startsWith(supportFolderPath() + QStringLiteral("/templates/Team/")));
    // Page > Update Page Template Library rewrites its thumbnail.
    MainMenu *menu = MainMenu::current();
    ASSERT_NE(menu, nullptr);
    QAction *update = menu->actionForCommand(QStringLiteral("updatePageTemplateLibrary"));
    ASSERT_NE(update, nullptr);
    update->trigger();
    EXPECT_EQ(prompter.shown.last().message, QStringLiteral("The page template library has been updated (1 templates)."));
    std::optional<NewPageRequest> request = pageTemplateSource().readPageTemplate(templates.first());
    ASSERT_TRUE(request);
    request->insert(QStringLiteral("Name"), QStringLiteral("Team"));
    request->insert(QStringLiteral("pageID"), QStringLiteral("9"));
    pages.processCreateNewPage(*request);
    WebCanvasView &canvas = *window.WKwebCanvas();
    ASSERT_TRUE(waitUntil([&] {
        return evaluateNow(canvas, QStringLiteral("document.querySelectorAll('#pc-9 .brand-title').length")).toInt() == 1;
    }, 30000));
}
