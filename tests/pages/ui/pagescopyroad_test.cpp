// Pages copied in one open project and pasted into another with the real
// window and editor page: the page arrives with its class rule and swatch,
// and B's saved file holds them; pasted into its own project it duplicates.
#include "canvas/ui/canvastestsupport.h"

#include "app/document/wirepages.h"
#include "app/ui/wirepagesclipboard.h"
#include "model/project/projectload.h"
#include "model/project/projectwriter.h"
#include "pages/pagenavigatormodel.h"
#include "pages/pageoperations.h"
#include "pages/pagesclipboard.h"
#include "platform/datapasteboard.h"
#include "support/scriptedprompter.h"

#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

QString writePagesCopyFixture(const QTemporaryDir &dir, const QString &id, bool withAbout)
{
    ProjectState state;
    state.projectID = id;
    QString markup = QStringLiteral("<div class=\"page\" id=\"pc-1\" data-page-id=\"1\"><div class=\"zund\">"
                                    "<p>Home of %1</p></div></div>").arg(id);
    pageObjPtr home = pageObj::create();
    home->setPageId(QStringLiteral("1"));
    state.pageData.append(home);
    swatchObjectPtr placeholder = swatchObject::create();
    state.swatchThumb.append(placeholder);
    if (withAbout) {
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
        state.customClassData = QStringLiteral(".brand-title{color:var(--swatch-var-57);}");
    }
    state.zundData = markup;
    const QString path = dir.filePath(id + QStringLiteral(".zund"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(writeProjectArchive(state, canvasPartsFromState(state)));
    return path;
}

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
    const QString projectA = window.document().activeOpenProjectID();
    ASSERT_TRUE(openAndWait(window, pathB));
    const QString projectB = window.document().activeOpenProjectID();
    ASSERT_NE(projectA, projectB);

    // Copy "About" in A.
    window.document().selectProjectWithID(projectA);
    ASSERT_TRUE(waitUntil([&] { return window.document().activeOpenProjectID() == projectA; }));
    DataPasteboard::instance().clear();
    PageOperations &pages = documentPageOperations(window.document());
    pages.navigator().setSelectedIDs({QStringLiteral("3")});
    copySelectedPages(window);
    ASSERT_TRUE(waitUntil([&] {
        return DataPasteboard::instance().read({kPagesClipboardType}).data.contains(kPagesClipboardType);
    }));

    // Paste it into B.
    window.document().selectProjectWithID(projectB);
    ASSERT_TRUE(waitUntil([&] { return window.document().activeOpenProjectID() == projectB; }));
    ASSERT_EQ(pagesClipboard(window)->paste(), PagesClipboard::PasteResult::Imported);
    WebCanvasView &canvasB = *window.WKwebCanvas();
    ASSERT_TRUE(waitUntil([&] {
        return evaluateNow(canvasB, QStringLiteral("document.querySelectorAll('#doc-root > #pc-3.page .brand-title').length"))
                   .toInt() == 1;
    }));
    EXPECT_EQ(pages.currentActivePage(), QStringLiteral("3"));
    // Handlers in the pasted page never run on the canvas.
    EXPECT_EQ(evaluateNow(canvasB, QStringLiteral("document.querySelectorAll('#pc-3 [onclick]').length")).toInt(), 0);

    ASSERT_TRUE(saveAndWait(ProjectFiles::of(window.document())));
    ProjectState saved;
    ProjectReadOptions options;
    options.freshProjectID = QStringLiteral("READBACK");
    ASSERT_TRUE(loadProjectFile(pathB, saved, options, nullptr).has_value());
    QStringList names;
    for (const pageObjPtr &page : saved.pageData)
        names << page->name();
    EXPECT_TRUE(names.contains(QStringLiteral("About"))) << names.join(',').toStdString();
    EXPECT_TRUE(saved.zundData.contains(QStringLiteral("About us")));
    EXPECT_TRUE(saved.customClassData.contains(QStringLiteral(".brand-title"))) << saved.customClassData.toStdString();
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
    const qsizetype before = pages.pages().size();
    ASSERT_EQ(pagesClipboard(window)->paste(), PagesClipboard::PasteResult::Duplicated);
    EXPECT_TRUE(waitUntil([&] { return pages.pages().size() == before + 1; }));
}
