// Selecting, deleting and updating pages.
#include "pagetestsupport.h"

#include "canvas/scriptmessagedispatcher.h"
#include "model/archive/keyedarchive.h"
#include "model/project/projectreader.h"
#include "model/project/projectwriter.h"
#include "pages/pagegroups.h"
#include "pages/pagenames.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// Runs the event loop twice, so that work queued by a handler in the first pass gets its turn in
// the second. Call it between an update and the checks that depend on queued work; it does not
// wait for timers that are not yet due.
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// The fixture starts with one home page whose id is "1". Stepping only asks the canvas to show
// another page; the state follows when the canvas answers through updatePageSelection.
TEST(PageSelection, stepsAndLookups)
{
    PagesFixture f;
    const QString a = f.addPage(QStringLiteral("a"));
    f.addPage(QStringLiteral("b"));
    f.ops().setActiveProjPage(QStringLiteral("1"));
    f.canvas.scripts.clear();
    f.ops().prevPage();
    // On the first page there is nothing to step back to, so the only effect is the refusal sound.
    EXPECT_EQ(f.sounds, QStringList{QStringLiteral("Funk")});
    f.ops().nextPage();
    EXPECT_EQ(f.lastCall(QStringLiteral("activatePageWithID")).value(0).toString(), a);
    // The canvas answers with the page it shows.
    f.ops().updatePageSelection(a);
    EXPECT_EQ(f.state.currentActivePage, a);
    // An id no page has changes nothing.
    f.ops().updatePageSelection(QStringLiteral("999"));
    EXPECT_EQ(f.state.currentActivePage, a);
    // Unlike updatePageSelection, which keeps the current page for an unknown id,
    // setActiveProjPage falls back to the home page "1".
    f.ops().setActiveProjPage(QStringLiteral("999"));
    EXPECT_EQ(f.state.currentActivePage, QStringLiteral("1"));
    // Writing the state directly plants an id that no page has. The lookups must still give a
    // usable result, so they answer with index 0 and the first page.
    f.state.currentActivePage = QStringLiteral("555");
    EXPECT_EQ(f.ops().getSelectedPageIdx(), 0);
    EXPECT_EQ(f.ops().getSelectedPageObj(), f.state.pageData.first());
    f.ops().setActiveProjPage(f.state.pageData.last()->pageId());
    f.sounds.clear();
    f.ops().nextPage();
    EXPECT_EQ(f.sounds, QStringList{QStringLiteral("Funk")});
}

TEST(PageSelection, olderProjectsRebuildTheirPagesThroughTheCanvas)
{
    PagesFixture f;
    // The argument is a JSON map from page id to name. It must reach the canvas unchanged, and the
    // apostrophe in "About's" shows that quoting for the script loses nothing.
    f.ops().triggerPopulatePageMenuForOldProjects(QStringLiteral("{\"1\":\"Home\",\"2\":\"About's\"}"));
    EXPECT_EQ(f.lastCall(QStringLiteral("UPTD")).value(0).toString(),
              QStringLiteral("{\"1\":\"Home\",\"2\":\"About's\"}"));
    // PPM is sent some time after UPTD, so the loop polls for it. If it never comes, the 500
    // rounds of 2 ms sleep end the wait after roughly one second or a little more, and the check
    // below fails instead of hanging.
    for (int i = 0; i < 500 && !f.callCount(QStringLiteral("PPM")); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
    EXPECT_EQ(f.callCount(QStringLiteral("PPM")), 1);
    // The canvas reports a page of the old project with "add-old". The reported id "2" joins the
    // home page, and the name loses its apostrophe on the way into the page list.
    f.ops().pageActions(
        QVariantMap{{"action", "add-old"}, {"pageID", "2"}, {"name", "About's"}, {"title", "About"}});
    ASSERT_EQ(f.state.pageData.size(), 2);
    EXPECT_EQ(f.state.pageData.last()->name(), QStringLiteral("Abouts"));
}

// Deletion takes several steps: deletePage asks the canvas which page is meant (SDM),
// pageRemoveAlert asks the user and sends DP, and only the "delete" report passed to pageActions
// takes the page out of the list.
TEST(PageDeletion, theCanvasNamesThePageAndTheHomePageStays)
{
    PagesFixture f;
    const QString a = f.addPage(QStringLiteral("a"));
    const QString b = f.addPage(QStringLiteral("b"));
    const QString c = f.addPage(QStringLiteral("c"));
    // Interactive: refused for the home page, else the canvas is asked first.
    f.ops().setActiveProjPage(QStringLiteral("1"));
    f.ops().deletePage();
    EXPECT_EQ(f.alerts.value(0), QStringLiteral("It is not possible to delete the project home page."));
    f.ops().setActiveProjPage(c);
    f.canvas.scripts.clear();
    f.ops().deletePage();
    EXPECT_EQ(f.lastCall(QStringLiteral("SDM")).value(0).toString(), c);
    // Queues the user's "yes" for the question that pageRemoveAlert is about to ask.
    f.answers = {true};
    f.ops().pageRemoveAlert(QStringLiteral("Are you sure you want to delete this page and its contents?"));
    EXPECT_EQ(f.lastCall(QStringLiteral("DP")).value(0).toString(), c);
    // DP has been sent, yet all four pages are still there, because the list changes only when the
    // canvas reports the deletion.
    EXPECT_EQ(f.state.pageData.size(), 4);

    // Reports for unknown ids and for the home page are ignored.
    const int unsavedBefore = f.unsaved;
    f.ops().pageActions(QVariantMap{{"action", "delete"}, {"pageID", "31337"}});
    f.ops().pageActions(QVariantMap{{"action", "delete"}, {"pageID", "1"}});
    // A report without a pageID counts as an unknown id, so neither the list nor the unsaved
    // counter moves.
    f.ops().pageActions(QVariantMap{{"action", "delete"}});
    EXPECT_EQ(f.state.pageData.size(), 4);
    EXPECT_EQ(f.unsaved, unsavedBefore);

    // The report names page b while c is the active page: b goes.
    f.ops().pageActions(QVariantMap{{"action", "delete"}, {"pageID", b}});
    EXPECT_EQ(f.names(), (QStringList{"Home", "a", "c"}));
    // The selection goes to the page before the deleted one: in Home, a, b, c page b has index 2,
    // so index 1, page a, becomes active, although c was active before.
    EXPECT_EQ(f.state.currentActivePage, a);
    EXPECT_GT(f.unsaved, unsavedBefore);

    // The deleted active page's undo history goes and is not stored again
    // while the next page is selected.
    f.ops().setActiveProjPage(c);
    // Selecting c may log undo work of its own, so the log is emptied here to hold the deletion's
    // steps only.
    f.undoLog.clear();
    f.ops().pageActions(QVariantMap{{"action", "delete"}, {"pageID", c}});
    // The order matters: the deleting flag is up before the history is removed and comes down
    // last, so it covers the whole change of page.
    EXPECT_EQ(f.undoLog, (QStringList{"deleting:1", "remove:" + c, "deleting:0"}));
    EXPECT_FALSE(f.deleting);
}

TEST(PageDeletion, theNextPageFollowsThePosition)
{
    PagesFixture f;
    // Gives the home page an id other than "1", and homePageID must change with it. The selection
    // after a deletion is then shown to depend on position and not on a fixed id.
    f.state.pageData.first()->setPageId(QStringLiteral("50"));
    f.state.homePageID = QStringLiteral("50");
    const QString a = f.addPage(QStringLiteral("a"));
    const QString b = f.addPage(QStringLiteral("b"));
    // Move the home page last: deleting the first page selects the new first page.
    f.state.pageData.move(0, 2);
    // The list is now a, b, 50. Page a has index 0 and nothing before it, so the new first page,
    // b, is selected; deleting b the same way leads to "50".
    f.ops().pageActions(QVariantMap{{"action", "delete"}, {"pageID", a}});
    EXPECT_EQ(f.state.currentActivePage, b);
    f.ops().pageActions(QVariantMap{{"action", "delete"}, {"pageID", b}});
    EXPECT_EQ(f.state.currentActivePage, QStringLiteral("50"));
}

TEST(PageDeletion, programmaticAndBulkDeletionMarkTheProject)
{
    PagesFixture f;
    const QString a = f.addPage(QStringLiteral("a"));
    const QString b = f.addPage(QStringLiteral("b"));
    // Adding pages marks the project too, so the counter is reset to count deletions alone.
    f.unsaved = 0;
    f.canvas.scripts.clear();
    // The home page "1" sits in the middle of the list to show that it is skipped without stopping
    // the rest: a and b go, giving two canvas calls and two unsaved marks.
    f.ops().deletePages({a, QStringLiteral("1"), b});
    EXPECT_EQ(f.names(), QStringList{QStringLiteral("Home")});
    EXPECT_EQ(f.callCount(QStringLiteral("deletePageProgramically")), 2);
    EXPECT_EQ(f.unsaved, 2);
    EXPECT_EQ(f.state.currentActivePage, QStringLiteral("1"));
}

TEST(PageUpdates, renamesFollowTheThreeFormRule)
{
    PagesFixture f;
    f.state.pageData.first()->setName(QStringLiteral("about"));
    f.addPage(QStringLiteral("contact"));
    f.ops().setActiveProjPage(QStringLiteral("1"));
    // A page may change the case of its own name; "about" does not block "About" on the same page.
    f.ops().updatePageName(QStringLiteral("About"));
    EXPECT_EQ(f.state.pageData.first()->name(), QStringLiteral("About"));
    // One other page named "contact" blocks the lower-case, capitalised and upper-case forms, and
    // "index" is refused although no page here has that name.
    for (const QString &taken : {QStringLiteral("contact"), QStringLiteral("Contact"),
                                 QStringLiteral("CONTACT"), QStringLiteral("index")}) {
        // Cleared in each round so that the size check counts the alert of this refusal alone.
        f.alerts.clear();
        f.ops().updatePageName(taken);
        EXPECT_EQ(f.state.pageData.first()->name(), QStringLiteral("About")) << taken.toStdString();
        EXPECT_EQ(f.alerts.size(), 1);
    }
    f.canvas.scripts.clear();
    f.ops().updatePageName(QStringLiteral("Our-Story"));
    // The canvas receives the new name first and the page id second.
    EXPECT_EQ(f.lastCall(QStringLiteral("updatePageName")),
              (QVariantList{QStringLiteral("Our-Story"), QStringLiteral("1")}));
}

// An update for another open project must change that project's page, canvas and unsaved mark and
// leave the active project alone. Both projects have a page with id "1", so the project id has to
// decide.
TEST(PageUpdates, bridgeUpdatesAreCleanedAndReachTheRightProject)
{
    PagesFixture f;
    const QString a = f.addPage(QStringLiteral("a"));
    ProjectState other;
    other.pageData = {pageObj::create()};
    RecordingScriptView otherCanvas(QStringLiteral("OTHER001"));
    QStringList otherUnsaved;
    // Only OTHER001 resolves to a state. A null result stands for a project that is not open,
    // which makes the CLOSED01 update below fail.
    f.ops().host().projectState = [&](const QString &id) {
        return id == QLatin1String("OTHER001") ? &other : nullptr;
    };
    f.ops().host().projectCanvas = [&](const QString &) -> ScriptView * { return &otherCanvas; };
    f.ops().host().setOtherProjectUnsaved = [&](const QString &id) { otherUnsaved << id; };

    f.unsaved = 0;
    // Apart from the plain title, each value needs cleaning or must be ignored: a bool for a text
    // flag, a suffix with a path in it, a URL with a space, a quote, script text in a flag, and a
    // name, which this route may not change.
    const QVariantMap values{{"showNav", false},
                             {"pageSuffix", "../sh"},
                             {"customURL", "my blog"},
                             {"pageDescription", "x\"y"},
                             {"excludePage", "1');x();//"},
                             {"name", "hijack"},
                             {"title", "T"}};
    EXPECT_TRUE(f.ops().updatePageInfoForID(QStringLiteral("1"), values, QStringLiteral("OTHER001")));
    settle();
    const pageObjPtr page = other.pageData.first();
    EXPECT_EQ(page->showNav(), QStringLiteral("0"));
    EXPECT_EQ(page->pageSuffix(), QStringLiteral("html"));
    // The space becomes %20 and the result is wrapped in slashes, so "my blog" turns into
    // "/my%20blog/".
    EXPECT_EQ(page->customURL(), QStringLiteral("/my%20blog/"));
    EXPECT_EQ(page->pageDescription(), QStringLiteral("xy"));
    EXPECT_EQ(page->excludePage(), QStringLiteral("0"));
    EXPECT_EQ(page->name(), QStringLiteral("Home"));
    EXPECT_EQ(page->title(), QStringLiteral("T"));
    // Seven values in one call leave a single unsaved mark on the other project and none on the
    // active one.
    EXPECT_EQ(otherUnsaved, QStringList{QStringLiteral("OTHER001")});
    EXPECT_EQ(f.unsaved, 0);
    ASSERT_FALSE(otherCanvas.scripts.isEmpty());
    // The canvas gets the cleaned "0" and not the original false, so page and canvas hold the same
    // value.
    EXPECT_EQ(PagesFixture::callArguments(otherCanvas.scripts.last(), QStringLiteral("setPageOption")),
              (QVariantList{QStringLiteral("1"), QStringLiteral("showNav"), QString(), QStringLiteral("0"),
                            false}));

    EXPECT_FALSE(f.ops().updatePageInfoForID(QStringLiteral("404"), values, QString()));
    EXPECT_FALSE(f.ops().updatePageInfoForID(a, values, QStringLiteral("CLOSED01")));
    // The projectState callback returns null for this id too, so the active project must be served
    // from its own state. The number 12 is stored as the text "12".
    EXPECT_TRUE(f.ops().updatePageInfoForID(a, {{"keywords", 12}}, f.activeID));
    settle();
    EXPECT_EQ(getPageObjWithID(a, f.state.pageData)->keywords(), QStringLiteral("12"));
    EXPECT_EQ(f.unsaved, 1);
}

// Dropping the same path twice must leave one attachment, one unsaved mark and one message; the
// second drop adds nothing.
TEST(PageUpdates, droppedFilesBecomeAttachmentsOnce)
{
    PagesFixture f;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("site.css"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("body{}");
    file.close();
    // With this flag on, the file's bytes are kept in the attachment under "Data", which is what
    // the check below reads.
    f.state.embedAssetsByDefault = true;
    f.ops().addPageAttachmentViaDrag(path);
    f.ops().addPageAttachmentViaDrag(path);
    const QVariantList attachments = f.state.pageData.first()->pageAttachments();
    ASSERT_EQ(attachments.size(), 1);
    EXPECT_EQ(attachments.first().toMap().value(QStringLiteral("Data")).toByteArray(), QByteArray("body{}"));
    EXPECT_EQ(f.unsaved, 1);
    EXPECT_EQ(f.alerts, QStringList{QStringLiteral("site.css was added as a page attachment.")});
}

TEST(PageUpdates, contextActions)
{
    PagesFixture f;
    const QString a = f.addPage(QStringLiteral("a"));
    // Turning the page into a code page makes action 4 unavailable, and the refusal is a sound
    // without an alert.
    f.state.pageData.last()->setType(QStringLiteral("code"));
    f.ops().pageSettingsAction(a, 4);
    EXPECT_EQ(f.sounds, QStringList{QStringLiteral("Funk")});
    f.ops().pageSettingsAction(QStringLiteral("1"), 3);
    EXPECT_EQ(f.alerts, QStringList{QStringLiteral("It is not possible to delete the project home page.")});
    f.canvas.scripts.clear();
    f.unsaved = 0;
    f.ops().excludePage(a);
    EXPECT_EQ(f.unsaved, 1);
    EXPECT_EQ(getPageObjWithID(a, f.state.pageData)->excludePage(), QStringLiteral("1"));
    // The page stores the flag as the text "1", while the canvas is sent the number 1.
    EXPECT_EQ(f.lastCall(QStringLiteral("toggleExcludePageFromExport")), (QVariantList{a, 1}));
    f.ops().processToggleGlobalArea(a, QStringLiteral("showNav"));
    EXPECT_EQ(getPageObjWithID(a, f.state.pageData)->showNav(), QStringLiteral("0"));
}

} // namespace

namespace {

TEST(NewProjectStart, noTemplatesGoStraightToTheStartWindow)
{
    QTemporaryDir support;
    QDir(support.path()).mkpath(QStringLiteral("templates"));
    QDir(support.path()).mkpath(QStringLiteral("site-templates"));
    // A stray file in a template folder does not count as a template, and the site-templates-core
    // folder need not exist for the answer to be "empty".
    QFile(support.filePath(QStringLiteral("templates/.DS_Store"))).open(QIODevice::WriteOnly);
    EXPECT_TRUE(templateFoldersEmpty(support.path()));
    // One folder under any of the checked places is enough, here in site-templates-core.
    QDir(support.path()).mkpath(QStringLiteral("site-templates-core/Agency"));
    EXPECT_FALSE(templateFoldersEmpty(support.path()));

    PagesFixture f;
    int startWindows = 0, sheets = 0;
    f.ops().host().showNewDocStartWindow = [&] { ++startWindows; };
    f.ops().host().openNewPageSheet = [&] { ++sheets; };
    f.ops().firstPageFlag = true;
    f.ops().showTemplateSelectOnStart();
    // Which of the two opens depends on the templates found on the machine running the test, so
    // the test asks only that exactly one does. The first-page flag stays set only when the page
    // sheet was opened.
    EXPECT_EQ(startWindows + sheets, 1);
    EXPECT_EQ(f.ops().firstPageFlag, sheets == 1);
}

} // namespace

namespace {

// Writes a project to archive bytes, decodes them and applies them to an empty state, so whatever
// the checks find must have travelled through the file.
TEST(PageStorage, pagesFoldersAndEmbeddedAttachmentsSurviveTheProjectFile)
{
    PagesFixture f;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("site.js"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("let x = 1;");
    file.close();
    f.state.embedAssetsByDefault = true;
    const QString about = f.addPage(QStringLiteral("About"));
    // The attachment lands on the page just added, which is the current one; it is looked up by
    // that page's id after reading.
    f.ops().addPageAttachmentViaDrag(path);
    appendPageGroup(f.state, {QStringLiteral("Docs"), QStringLiteral("D-1"), {about}});
    // The order lists top-level entries only. About is a child of group D-1, so D-1 stands in its
    // place and the page's own id is left out.
    writePageOrder(f.state, {QStringLiteral("1"), QStringLiteral("D-1")});

    const QByteArray bytes = writeProjectArchive(f.state, canvasPartsFromState(f.state));
    QString error;
    const auto root = archive::decodeKeyedArchive(bytes, archive::ClassPolicy::project(), &error);
    ASSERT_TRUE(root) << error.toStdString();
    ProjectState back;
    ProjectReadOptions options;
    options.freshProjectID = QStringLiteral("FRESH001");
    ASSERT_TRUE(applyProjectArchive(*root, back, options, nullptr, &error)) << error.toStdString();
    ASSERT_EQ(back.pageData.size(), 2);
    EXPECT_EQ(readPageOrder(back), (QStringList{"1", "D-1"}));
    ASSERT_EQ(readPageGroups(back).size(), 1);
    EXPECT_EQ(readPageGroups(back).first().children, QStringList{about});
    const QVariantMap attachment = getPageObjWithID(about, back.pageData)->pageAttachments().value(0).toMap();
    EXPECT_EQ(attachment.value(QStringLiteral("Data")).toByteArray(), QByteArray("let x = 1;"));
    // The file time is kept in a nested map under a file-attribute key. The comparison uses whole
    // seconds, so a lost fraction of a second does not matter.
    EXPECT_EQ(attachment.value(QStringLiteral("modDate"))
                  .toMap()
                  .value(QStringLiteral("NSFileModificationDate"))
                  .toDateTime()
                  .toSecsSinceEpoch(),
              QFileInfo(path).lastModified().toSecsSinceEpoch());
}

} // namespace
