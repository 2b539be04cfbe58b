// Pages coming into a project with the real window and editor page: copied
// from another open project (the page arrives with its class rule and
// swatch, and the saved file holds them; pasted into its own project it
// duplicates), and imported from a web address served on loopback.
#include "canvas/ui/canvastestsupport.h"

#include "app/document/wirepages.h"
#include "app/ui/wirepagesclipboard.h"
#include "app/document/documentassets.h"
#include "app/ui/wirewebimport.h"
#include "assets/assetrecords.h"
#include "pages/webpageimport.h"
#include "../importtestserver.h"
#include "model/project/projectload.h"
#include "model/project/projectwriter.h"
#include "pages/pagenavigatormodel.h"
#include "pages/pageoperations.h"
#include "pages/pagesclipboard.h"
#include "platform/datapasteboard.h"
#include "support/scriptedprompter.h"
#include "support/testprojects.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// Writes small projects to disk, opens them in a real window and brings pages in by the pasteboard
// or by a web import. The tests start from one fixture: a Home page and, on request, an About page
// whose class rule names a swatch. Results are checked in the page records and the live canvas,
// and after a copy also in the saved file. Page operations follow the document's active project,
// and loading, copying and importing finish later, so each step is waited for before the next one
// reads or changes pages.
QString writePagesCopyFixture(const QTemporaryDir &dir, const QString &id, bool withAbout)
{
    ProjectState state;
    state.projectID = id;
    QString markup = QStringLiteral("<div class=\"page\" id=\"pc-1\" data-page-id=\"1\"><div class=\"zund\">"
                                    "<p>Home of %1</p></div></div>").arg(id);
    pageObjPtr home = pageObj::create();
    home->setPageId(QStringLiteral("1"));
    state.pageData.append(home);
    // An unnamed swatch always comes first, so Brand, when added, is the second entry.
    swatchObjectPtr placeholder = swatchObject::create();
    state.swatchThumb.append(placeholder);
    if (withAbout) {
        // The heading carries one thing that must travel, a class whose rule lives outside the
        // markup, and one that must not reach the canvas, an inline handler.
        markup += QStringLiteral("<div class=\"page\" id=\"pc-3\" data-page-id=\"3\"><div class=\"zund\">"
                                 "<h1 class=\"brand-title\" onclick=\"window.pastedRan=1\">About us</h1></div></div>");
        pageObjPtr about = pageObj::create();
        about->setPageId(QStringLiteral("3"));
        about->setName(QStringLiteral("About"));
        about->setTitle(QStringLiteral("About"));
        state.pageData.append(about);
        swatchObjectPtr brand = swatchObject::create();
        brand->setSwatchID(QStringLiteral("57"));
        brand->setSwatchName(QStringLiteral("Brand"));
        brand->setHexValue(QStringLiteral("#123456"));
        brand->setRgbaValue(QStringLiteral("rgba(18,52,86,1.0)"));
        state.swatchThumb.append(brand);
        // The rule names the swatch by id, so it only works in another project if the swatch
        // arrives too and the two still agree on that id.
        state.customClassData = QStringLiteral(".brand-title{color:var(--swatch-var-57);}");
    }
    state.zundData = markup;
    // The id doubles as the file name: PAGESAAA is written to PAGESAAA.zund in the test's folder.
    return writeTestProject(dir.filePath(id + QStringLiteral(".zund")), state);
}

// A document window with a project open, its alerts answered by a script.
struct ImportWindow
{
    // Declared before the window, so it is destroyed after it: the document holds a pointer to
    // this prompter.
    ScriptedPrompter prompter;
    mainAppWindow window;
    bool open(const QString &path)
    {
        // Set before the project opens, so that alerts raised while loading are answered by the
        // script too.
        window.document().setPrompter(&prompter);
        window.resize(1400, 900);
        window.show();
        return openAndWait(window, path);
    }
};

} // namespace

TEST(PagesCopyRoad, aPageCopiedFromOneProjectArrivesInAnotherWithItsClassAndSwatch)
{
    QTemporaryDir dir;
    const QString pathA = writePagesCopyFixture(dir, QStringLiteral("PAGESAAA"), true);
    const QString pathB = writePagesCopyFixture(dir, QStringLiteral("PAGESBBB"), false);
    ScriptedPrompter prompter;
    mainAppWindow window;
    window.document().setPrompter(&prompter);
    window.resize(1400, 900);
    window.show();
    ASSERT_TRUE(openAndWait(window, pathA));
    // The id is taken from the window once A is open, because opening B next makes B the active
    // project.
    const QString projectA = window.document().activeOpenProjectID();
    ASSERT_TRUE(openAndWait(window, pathB));
    const QString projectB = window.document().activeOpenProjectID();
    ASSERT_NE(projectA, projectB);

    // Copy "About" in A.
    window.document().selectProjectWithID(projectA);
    ASSERT_TRUE(waitUntil([&] { return window.document().activeOpenProjectID() == projectA; }));
    // The pasteboard is one shared instance. Emptied here, it cannot satisfy the wait below with
    // data from an earlier copy.
    DataPasteboard::instance().clear();
    // Fetched once while A is active and used after every switch: the same object then answers for
    // B, and later for A again.
    PageOperations &pages = documentPageOperations(window.document());
    pages.navigator().setSelectedIDs({QStringLiteral("3")});
    copySelectedPages(window);
    // The copy reaches the pasteboard some time after the call, so A has to stay active until the
    // pages type is there.
    ASSERT_TRUE(waitUntil([&] {
        return DataPasteboard::instance().read({kPagesClipboardType}).data.contains(kPagesClipboardType);
    }));

    // Paste it into B.
    window.document().selectProjectWithID(projectB);
    ASSERT_TRUE(waitUntil([&] { return window.document().activeOpenProjectID() == projectB; }));
    // The result tells the two roads apart: Imported for a page from another project, Duplicated
    // when it is pasted back into its own.
    ASSERT_EQ(pagesClipboard(window)->paste(), PagesClipboard::PasteResult::Imported);
    WebCanvasView &canvasB = *window.WKwebCanvas();
    // The page must sit directly under the document root and keep id 3, which is free in B because
    // B holds only page 1.
    ASSERT_TRUE(waitUntil([&] {
        return evaluateNow(canvasB, QStringLiteral("document.querySelectorAll('#doc-root > #pc-3.page .brand-title').length"))
                   .toInt() == 1;
    }));
    EXPECT_EQ(pages.currentActivePage(), QStringLiteral("3"));
    // Handlers in the pasted page never run on the canvas.
    EXPECT_EQ(evaluateNow(canvasB, QStringLiteral("document.querySelectorAll('#pc-3 [onclick]').length")).toInt(), 0);

    // This saves the active project, which is B at this point, so the file read back is B's.
    ASSERT_TRUE(saveAndWait(ProjectFiles::of(window.document())));
    ProjectState saved;
    ASSERT_TRUE(readTestProject(pathB, saved));
    QStringList names;
    for (const pageObjPtr &page : saved.pageData)
        names << page->name();
    EXPECT_TRUE(names.contains(QStringLiteral("About"))) << names.join(',').toStdString();
    EXPECT_TRUE(saved.zundData.contains(QStringLiteral("About us")));
    EXPECT_TRUE(saved.customClassData.contains(QStringLiteral(".brand-title"))) << saved.customClassData.toStdString();
    // The swatch is looked up by name since its id may differ in B. The class rule must then name
    // whatever id it has there.
    QString swatchID;
    for (const swatchObjectPtr &swatch : saved.swatchThumb)
        if (swatch && swatch->swatchName() == QLatin1String("Brand"))
            swatchID = swatch->swatchID();
    ASSERT_FALSE(swatchID.isEmpty());
    EXPECT_TRUE(saved.customClassData.contains(QStringLiteral("--swatch-var-%1").arg(swatchID)))
        << saved.customClassData.toStdString();

    // Pasted into A, the page is duplicated from A's own records.
    window.document().selectProjectWithID(projectA);
    ASSERT_TRUE(waitUntil([&] { return window.document().activeOpenProjectID() == projectA; }));
    // Counted after the switch, when the operations answer for A. The copy is added later, hence
    // the wait for one more page.
    const qsizetype before = pages.pages().size();
    ASSERT_EQ(pagesClipboard(window)->paste(), PagesClipboard::PasteResult::Duplicated);
    EXPECT_TRUE(waitUntil([&] { return pages.pages().size() == before + 1; }));
}

TEST(PagesImportRoad, anImportedPageLandsAsACodePageWithItsImagesAsAssets)
{
    QTemporaryDir dir;
    const QString path = writePagesCopyFixture(dir, QStringLiteral("IMPORTAA"), false);
    ImportTestServer server;
    // Answers are keyed by path. The page's relative addresses resolve against its folder, so
    // app.js is asked for as /shop/app.js.
    server.answers.insert("/shop/index.html",
                          {200, "text/html",
                           "<!DOCTYPE html><html><head><title>Our Shop</title>"
                           "<meta name=\"description\" content=\"Fine things\"><script src=\"app.js\"></script>"
                           "<link rel=\"stylesheet\" href=\"style.css\"></head>"
                           "<body><img src=\"logo.png\"><script>window.importRan = 1;</script></body></html>"});
    server.answers.insert("/shop/app.js", {200, "text/javascript", "window.importRan = 2;"});
    server.answers.insert("/shop/style.css", {200, "text/css", ".shop{color:red}"});
    server.answers.insert("/shop/logo.png", {200, "image/png", QByteArray("\x89PNG\r\n\x1a\nfake", 12)});

    ImportWindow opened;
    ASSERT_TRUE(opened.open(path));
    ScriptedPrompter &prompter = opened.prompter;
    mainAppWindow &window = opened.window;
    PageOperations &pages = documentPageOperations(window.document());
    // The project gets CSS of its own first, so that the last check can tell joining from
    // replacing.
    pages.state()->docAdditionalCSSCode = QStringLiteral(".my-own{color:green}");
    const qsizetype before = pages.pages().size();
    // The answer is queued before the sheet opens, because the address prompt takes it from this
    // list.
    prompter.textAnswers = {QString::fromLatin1(server.base() + "/shop/index.html")};
    showWebPageImportSheet(window);
    ASSERT_TRUE(waitUntil([&] { return pages.pages().size() == before + 1; }));
    const pageObjPtr page = pages.pages().last();
    // The page name comes from the site's title with the space turned into a hyphen, while the
    // title itself keeps the space.
    EXPECT_EQ(page->name(), QStringLiteral("Our-Shop"));
    EXPECT_EQ(page->type(), QStringLiteral("code"));
    EXPECT_TRUE(waitUntil([&] { return page->title() == QLatin1String("Our Shop"); }));
    EXPECT_EQ(page->pageDescription(), QStringLiteral("Fine things"));
    EXPECT_TRUE(page->pageCode().contains(QStringLiteral("<img src=\"./img/logo.png\">")));
    // The code holds a placeholder for the title, whose text lives in the page record.
    EXPECT_TRUE(page->pageCode().contains(QStringLiteral("{zunds-meta-title}")));
    // Only the linked script becomes an attachment: the picture goes to the assets and the style
    // sheet to the project's CSS.
    ASSERT_EQ(page->pageAttachments().size(), 1);
    EXPECT_EQ(page->pageAttachments().first().toMap().value(QStringLiteral("Name")).toString(), QStringLiteral("app.js"));
    // The picture is a project asset; the page's scripts never ran in the canvas.
    EXPECT_TRUE(waitUntil([&] {
        // Either asset list may hold the picture, and only the end of its path is compared.
        for (const QString &asset : assetPaths(pages.state()->projectAssetArray) +
                                        assetPaths(pages.state()->projectEmbeddedAssetArray))
            if (asset.endsWith(QLatin1String("logo.png")))
                return true;
        return false;
    }));
    // The inline script would set 1 and app.js would set 2, so an undefined value shows that
    // neither ran.
    EXPECT_FALSE(evaluateNow(*window.WKwebCanvas(), QStringLiteral("window.importRan === undefined ? 0 : 1")).toBool());
    // The site's style sheet joins the project's own CSS, which stays.
    EXPECT_EQ(pages.state()->docAdditionalCSSCode, QStringLiteral(".my-own{color:green}\n.shop{color:red}"));
}

TEST(PagesImportRoad, aLargePageBringsAtMostTheLimitInOneBatchAndCancelChangesNothing)
{
    QTemporaryDir dir;
    const QString path = writePagesCopyFixture(dir, QStringLiteral("IMPORTBB"), false);
    ImportTestServer server;
    const QByteArray png("\x89PNG\r\n\x1a\nfake", 12);
    QByteArray many = "<html><head><title>Many</title></head><body>";
    for (int i = 0; i < 520; ++i) {
        const QByteArray file = "/img/" + QByteArray::number(i) + ".png";
        many += "<img src=\"" + file + "\">";
        // The number added to the bytes makes each picture's contents different, so no two files
        // are identical.
        server.answers.insert(file, {200, "image/png", png + QByteArray::number(i)});
    }
    server.answers.insert("/many.html", {200, "text/html", many + "</body></html>"});
    server.answers.insert("/slow.html", {200, "text/html", "<title>Slow</title><img src=\"/stall.png\">"});
    // This answer keeps the import of slow.html unfinished, which leaves time to press Cancel.
    server.answers.insert("/stall.png", {200, "image/png", "", true});

    ImportWindow opened;
    ASSERT_TRUE(opened.open(path));
    ScriptedPrompter &prompter = opened.prompter;
    mainAppWindow &window = opened.window;
    PageOperations &pages = documentPageOperations(window.document());
    const qsizetype pagesBefore = pages.pages().size();
    auto assetCount = [&] {
        return assetPaths(pages.state()->projectAssetArray).size();
    };
    const qsizetype assetsBefore = assetCount();

    // Cancel on the progress sheet while a file stalls: nothing changes, nothing is said.
    prompter.textAnswers = {QString::fromLatin1(server.base() + "/slow.html")};
    showWebPageImportSheet(window);
    // The pointer turns null if the dialog is deleted, so the wait after Cancel accepts a sheet
    // that is hidden or gone.
    QPointer<QDialog> sheet = window.findChild<QDialog *>(QStringLiteral("webImportProgress"));
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible());
    // Cancelling only after the picture was requested makes sure the import is stopped in the
    // middle of its downloads.
    ASSERT_TRUE(waitUntil([&] { return server.requested.contains("/stall.png"); }));
    QAbstractButton *cancel = sheet->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel);
    QTest::mouseClick(cancel, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return sheet.isNull() || !sheet->isVisible(); }));
    EXPECT_EQ(pages.pages().size(), pagesBefore);
    EXPECT_EQ(assetCount(), assetsBefore);
    EXPECT_EQ(prompter.shown.size(), 1); // the address prompt only

    // 520 images: the first 500 become assets in one batch, the rest stay on the site.
    int batches = 0;
    // Connected after the cancelled import, so only changes made by the second one are counted.
    QObject::connect(&DocumentAssets::of(&window)->assets(), &AssetDocument::assetsChanged, &window, [&] { ++batches; });
    prompter.textAnswers = {QString::fromLatin1(server.base() + "/many.html")};
    showWebPageImportSheet(window);
    // Hundreds of files are fetched before the page appears, so this wait gets two minutes.
    ASSERT_TRUE(waitUntil([&] { return pages.pages().size() == pagesBefore + 1; }, 120000));
    EXPECT_EQ(assetCount(), assetsBefore + 500);
    EXPECT_EQ(batches, 1);
    const QString code = pages.pages().last()->pageCode();
    // Images count from 0, so 499.png is the 500th and the last one brought in. 519.png is past
    // the limit and gets the site's full address in place of its root-relative one.
    EXPECT_TRUE(code.contains(QStringLiteral("src=\"./img/499.png\""))) << code.left(300).toStdString();
    EXPECT_TRUE(code.contains(QStringLiteral("src=\"%1/img/519.png\"").arg(QString::fromLatin1(server.base()))));
    // The limit holds before downloading: a file past it is not even requested.
    EXPECT_FALSE(server.requested.contains("/img/519.png"));
    // Three entries in all: the two address prompts and the closing alert, which reports 520 - 500
    // = 20 files left out.
    ASSERT_TRUE(waitUntil([&] { return prompter.shown.size() == 3; }));
    EXPECT_EQ(prompter.shown.last().kind, QStringLiteral("alert"));
    EXPECT_TRUE(prompter.shown.last().message.contains(QStringLiteral("20 files over the limit of 500")))
        << prompter.shown.last().message.toStdString();
}
