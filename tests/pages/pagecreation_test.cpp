// Page creation in two phases, duplication and the bridge's create.
#include "pagetestsupport.h"

#include "pages/newpagerequest.h"
#include "pages/pagenames.h"
#include "pages/pagehooksimpl.h"
#include "pages/pagenavigatormodel.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QThread>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// The caller picks the page ID, so a test knows which ID the canvas has to report back.
NewPageRequest request(const QString &name, const QString &id)
{
    return builtInPageRequest(name, false, QStringLiteral("html"), id, SheetOptions{});
}

// Creation has two phases: the request only sends createNewPage to the canvas, and the page record
// appears when the canvas reports back through pageActions with the same ID.
TEST(PageCreation, theRecordWaitsForTheCanvasReport)
{
    PagesFixture f;
    f.ops().processCreateNewPage(request(QStringLiteral("About Us"), QStringLiteral("42")));
    // The single record is the home page the fixture starts with; the request must not have added
    // one yet.
    EXPECT_EQ(f.state.pageData.size(), 1);
    const QVariantList call = f.lastCall(QStringLiteral("createNewPage"));
    // Stops the test here if the argument count changes, since the checks below index by position.
    ASSERT_EQ(call.size(), 17);
    // The first argument is the cleaned name with a hyphen for the space, the second the title as
    // typed.
    EXPECT_EQ(call.at(0).toString(), QStringLiteral("About-Us"));
    EXPECT_EQ(call.at(1).toString(), QStringLiteral("About Us"));
    EXPECT_EQ(call.at(12).toBool(), false);
    EXPECT_EQ(call.at(14).toString(), QStringLiteral("42"));
    EXPECT_EQ(f.unsaved, 1);

    // Plays the canvas's answer. Flags come as the texts "1" and "0", and the ID ties the report
    // to the request above.
    f.ops().pageActions(QVariantMap{{"action", "add"},
                                    {"name", "About-Us"},
                                    {"title", "About Us"},
                                    {"pageID", "42"},
                                    {"nav", "1"},
                                    {"footer", "0"},
                                    {"type", "standard"},
                                    {"pageSuffix", "php"}});
    ASSERT_EQ(f.state.pageData.size(), 2);
    const pageObjPtr page = f.state.pageData.last();
    EXPECT_EQ(page->name(), QStringLiteral("About-Us"));
    EXPECT_EQ(page->title(), QStringLiteral("About Us"));
    EXPECT_EQ(page->showFooter(), QStringLiteral("0"));
    EXPECT_EQ(page->pageSuffix(), QStringLiteral("php"));
    // The report also makes the new page the active one and tells the canvas so; the file names
    // are sent again because the set of pages has changed.
    EXPECT_EQ(f.state.currentActivePage, QStringLiteral("42"));
    EXPECT_EQ(f.lastCall(QStringLiteral("activateSitePage")).value(0).toString(), QStringLiteral("42"));
    EXPECT_TRUE(f.canvas.scripts.join(QString()).contains(QStringLiteral("setPageFileNames(")));
}

TEST(PageCreation, titlesReachThePageAsTyped)
{
    PagesFixture f;
    // Apostrophe, backslash, double quote, newline and U+2028 can each end or break a script
    // string literal if written unescaped. Getting the same text back shows that the quoting holds
    // for all of them.
    const QString typed = QStringLiteral("Bob's \\ \"Page\"\nline") + QChar(0x2028) + QStringLiteral("end");
    f.ops().processCreateNewPage(request(typed, QStringLiteral("5")));
    const QVariantList call = f.lastCall(QStringLiteral("createNewPage"));
    ASSERT_EQ(call.size(), 17);
    EXPECT_EQ(call.at(1).toString(), typed);
    // Compared with checkPageName itself, so this test ties the two together without fixing how
    // the name is cleaned.
    EXPECT_EQ(call.at(0).toString(), checkPageName(typed));
}

TEST(PageCreation, namesAreRefusedInThreeFormsAndIndex)
{
    PagesFixture f;
    // The existing page is "About", so "about" and "ABOUT" collide only if letter case is ignored,
    // while "About Us" is a different name and passes.
    f.state.pageData.first()->setName(QStringLiteral("About"));
    struct Row
    {
        QString name;
        bool refused;
        QString alertStart;
    };
    const QList<Row> rows = {
        {"about", true, "A page with the name (about)"},
        {"ABOUT", true, "A page with the name (ABOUT)"},
        {"About Us", false, ""},
        {"Index", true, "Index may not"},
        {"INDEX", true, "Index may not"},
        {"...", true, "Please enter a page name."},
    };
    // Each row gets its own page ID. The accepted row adds no record, because no report follows,
    // so it cannot affect later rows.
    int id = 10;
    for (const Row &row : rows) {
        // Alerts and scripts are emptied for each row; otherwise the call count and the first
        // alert would still show an earlier row.
        f.alerts.clear();
        f.canvas.scripts.clear();
        f.ops().processCreateNewPage(request(row.name, QString::number(id++)));
        EXPECT_EQ(f.callCount(QStringLiteral("createNewPage")), row.refused ? 0 : 1)
            << row.name.toStdString();
        if (row.refused) {
            EXPECT_TRUE(f.alerts.value(0).startsWith(row.alertStart)) << f.alerts.value(0).toStdString();
        }
    }
    // With a page already named "index", the name check comes first.
    f.state.pageData.first()->setName(QStringLiteral("index"));
    f.alerts.clear();
    f.ops().processCreateNewPage(request(QStringLiteral("Index"), QStringLiteral("77")));
    EXPECT_TRUE(f.alerts.value(0).startsWith(QStringLiteral("A page with the name (Index)")));
}

TEST(PageCreation, pendingSettingsAreConsumedOnceAndPlaceTheCopyAfterTheActivePage)
{
    PagesFixture f;
    const QString about = f.addPage(QStringLiteral("about"));
    f.addPage(QStringLiteral("contact"));
    // The duplicate is made from the active page and goes right after it, so "about" is made
    // active while "contact" follows it.
    f.ops().setActiveProjPage(about);
    pageObjPtr source = getPageObjWithID(about, f.state.pageData);
    source->setKeywords(QStringLiteral("bread, rye"));
    source->setPageCode(QStringLiteral("<p>x</p>"));
    source->setPageAttachments({QVariantMap{{"Name", "a.css"}, {"Path", "/tmp/a.css"}}});
    // The keywords, code and attachments do not come back with the canvas report. They wait as
    // pending settings until the record is made.
    f.ops().quickDuplicatePage();
    const QString copyID = f.reportLastCreate();
    EXPECT_EQ(f.names(), (QStringList{"Home", "about", "about-1", "contact"}));
    const pageObjPtr copy = getPageObjWithID(copyID, f.state.pageData);
    EXPECT_EQ(copy->keywords(), QStringLiteral("bread, rye"));
    EXPECT_EQ(copy->pageAttachments().size(), 1);

    // A second report without a request gets none of the first one's settings.
    f.ops().pageActions(QVariantMap{{"action", "add"}, {"name", "stray"}, {"pageID", "900"}});
    const pageObjPtr stray = getPageObjWithID(QStringLiteral("900"), f.state.pageData);
    ASSERT_TRUE(stray);
    EXPECT_TRUE(stray->keywords().isEmpty());
    EXPECT_TRUE(stray->pageAttachments().isEmpty());
    // With no pending request there is no position to use either, so the page goes to the end of
    // the list.
    EXPECT_EQ(f.state.pageData.last(), stray);
}

TEST(PageCreation, aBatchWaitsForEachPage)
{
    PagesFixture f;
    const QString a = f.addPage(QStringLiteral("alpha"));
    const QString b = f.addPage(QStringLiteral("beta"));
    // The queue holds page IDs and is filled directly; the first call starts the batch, and each
    // report after that moves it on.
    f.ops().batchDuplicatePageArray = {a, b};
    f.ops().duplicateNextBatchPage();
    // Only one request may be out at a time, although two pages are queued.
    EXPECT_EQ(f.callCount(QStringLiteral("createNewPage")), 1);
    EXPECT_EQ(f.lastCall(QStringLiteral("createNewPage")).value(0).toString(), QStringLiteral("alpha-1"));
    f.reportLastCreate();
    // The report of the first copy starts the second.
    EXPECT_EQ(f.lastCall(QStringLiteral("createNewPage")).value(0).toString(), QStringLiteral("beta-1"));
    f.reportLastCreate();
    EXPECT_TRUE(f.ops().batchDuplicatePageArray.isEmpty());
    // Home, alpha, beta and the two copies make five.
    EXPECT_EQ(f.names().size(), 5);
    EXPECT_FALSE(f.ops().duplicatePageWithID(QStringLiteral("4040")).has_value());
}

TEST(PageCreation, duplicateNamesSkipEveryCaseForm)
{
    PagesFixture f;
    f.addPage(QStringLiteral("about"));
    // "About-1" differs from the candidate "about-1" only in case, but that is enough to take it,
    // so the copy moves on to "about-2".
    f.addPage(QStringLiteral("About-1"));
    const pageObjPtr about = getPageObjWithID(f.state.pageData.at(1)->pageId(), f.state.pageData);
    f.ops().processDuplicatePage(*about);
    EXPECT_EQ(f.lastCall(QStringLiteral("createNewPage")).value(0).toString(), QStringLiteral("about-2"));
}

TEST(PageCreation, reportsOfTheFirstPageOnlySetItsAreas)
{
    PagesFixture f;
    // Page "1" already has a record, so the report only updates its navigation and footer flags
    // and adds nothing.
    f.ops().pageActions(QVariantMap{{"action", "add"}, {"pageID", "1"}, {"nav", "0"}, {"footer", "1"}});
    EXPECT_EQ(f.state.pageData.size(), 1);
    EXPECT_EQ(f.state.pageData.first()->showNav(), QStringLiteral("0"));
    // A report with a malformed id makes nothing.
    f.ops().pageActions(QVariantMap{{"action", "add"}, {"pageID", "1');x();//"}, {"name", "x"}});
    EXPECT_EQ(f.state.pageData.size(), 1);
    // Without a record "1" (deleted earlier), a page "1" is a new page.
    f.state.pageData.first()->setPageId(QStringLiteral("3"));
    f.state.homePageID = QStringLiteral("3");
    f.ops().pageActions(QVariantMap{{"action", "add"}, {"pageID", "1"}, {"name", "again"}});
    EXPECT_EQ(f.state.pageData.size(), 2);
}

TEST(PageCreation, wordpressTitlesAndCodePages)
{
    PagesFixture f;
    f.state.projectCMS = QStringLiteral("wordpress");
    f.ops().pageActions(QVariantMap{
        {"action", "add"}, {"pageID", "8"}, {"name", "news"}, {"title", "News"}, {"type", "code"}});
    const pageObjPtr page = getPageObjWithID(QStringLiteral("8"), f.state.pageData);
    // In a WordPress project the reported title "News" gives way to the placeholder.
    EXPECT_EQ(page->title(), QStringLiteral("%WP_title%"));
    EXPECT_EQ(page->type(), QStringLiteral("code"));
    // The report brought no code, so a code page starts from a template that holds the script
    // placeholder.
    EXPECT_TRUE(page->pageCode().contains(QStringLiteral("{zunds-base-js}")));
}

// --- the bridge ---

QJsonObject createAndWait(PagesFixture &f, const QJsonObject &body, bool reportPage)
{
    std::optional<QJsonObject> reply;
    f.ops().addNewPageWithMCP(body, [&](const QJsonObject &r) { reply = r; });
    // A refusal answers at once, inside the call above. Then there is no page to report, so the
    // canvas report is played only while the reply is still open.
    if (reportPage && !reply)
        f.reportLastCreate();
    // Lets queued events and timers run until the reply comes. The sleeps alone give it about two
    // seconds (400 rounds of 5 ms), so a timeout under test has to be well below that.
    for (int i = 0; i < 400 && !reply; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    // "ok" is a text here, not a boolean, so toBool() falls back to the caller's default. Checks
    // for false pass true as the default and checks for true use false, so a missing reply fails
    // both.
    return reply.value_or(QJsonObject{{"ok", "no reply"}});
}

TEST(PageCreationBridge, refusalsAndBadInputChangeNothing)
{
    PagesFixture f;
    f.state.pageData.first()->setName(QStringLiteral("About"));
    struct Row
    {
        QJsonObject body;
        QString error;
    };
    const QList<Row> rows = {
        {{{"name", "index"}}, "Not allowed"},
        {{{"name", "INDEX"}}, "Not allowed"},
        {{{"name", "about"}}, "Already used"},
        {{}, "A page name (text) is required."},
        {{{"name", 12}}, "A page name (text) is required."},
        {{{"name", "x"}, {"pageSuffix", "../x"}}, "The page suffix must be html, htm or php."},
        {{{"name", "x"}, {"showNav", "1');x();//"}}, "showNav and showFooter must be 0, 1, true or false."},
        {{{"name", "x"}, {"keywords", QJsonArray{1}}}, "Page fields must be texts."},
    };
    // Besides the error text, each refusal must name its action and carry a page ID, and must send
    // nothing to the canvas.
    for (const Row &row : rows) {
        f.canvas.scripts.clear();
        const QJsonObject reply = createAndWait(f, row.body, false);
        EXPECT_EQ(reply.value("ok").toBool(true), false);
        EXPECT_EQ(reply.value("error").toString(), row.error);
        EXPECT_EQ(reply.value("action").toString(), QStringLiteral("create"));
        EXPECT_FALSE(reply.value("pageID").toString().isEmpty());
        EXPECT_EQ(f.callCount(QStringLiteral("createNewPage")), 0);
    }
    // Bridge refusals go into the reply alone; no alert may open for them.
    EXPECT_TRUE(f.alerts.isEmpty());
    EXPECT_EQ(f.state.pageData.size(), 1);
}

TEST(PageCreationBridge, theReplyWaitsForThePage)
{
    PagesFixture f;
    const QJsonObject reply = createAndWait(f,
                                            {{"name", "Our Team"},
                                             {"pageDescription", "a \"b\"\nc"},
                                             {"customURL", "people"},
                                             {"showNav", true},
                                             {"pageSuffix", "PHP"}},
                                            true);
    EXPECT_EQ(reply.value("ok").toBool(), true);
    EXPECT_EQ(reply.value("message").toString(), QStringLiteral("Page created"));
    EXPECT_EQ(reply.value("name").toString(), QStringLiteral("Our-Team"));
    const pageObjPtr page = getPageObjWithID(reply.value("pageID").toString(), f.state.pageData);
    ASSERT_TRUE(page);
    // The double quotes and the newline are dropped with no space put in, which turns a "b",
    // newline, c into "a bc".
    EXPECT_EQ(page->pageDescription(), QStringLiteral("a bc"));
    // The bare word gains a slash on both sides. Below, true becomes "1", the absent footer flag
    // becomes "0" and the suffix is lowered.
    EXPECT_EQ(page->customURL(), QStringLiteral("/people/"));
    EXPECT_EQ(page->showNav(), QStringLiteral("1"));
    EXPECT_EQ(page->showFooter(), QStringLiteral("0"));
    EXPECT_EQ(page->pageSuffix(), QStringLiteral("php"));
}

TEST(PageCreationBridge, aPageThatNeverArrivesTimesOut)
{
    PagesFixture f;
    // Shortened so that the timeout fires well within the waiting loop of createAndWait.
    f.ops().bridgeCreateTimeoutMs = 50;
    const QJsonObject reply = createAndWait(f, {{"name", "late"}}, false);
    EXPECT_EQ(reply.value("ok").toBool(true), false);
    EXPECT_EQ(reply.value("error").toString(),
              QStringLiteral("Timed out creating page; it may still be created"));
}

TEST(PageCreationBridge, codePagesTakeTheBodyOfTheGivenMarkup)
{
    PagesFixture f;
    const QJsonObject reply = createAndWait(
        f, {{"name", "raw"}, {"pageType", "code"}, {"pageCode", "<html><body><p>Hi</p></body></html>"}},
        true);
    const pageObjPtr page = getPageObjWithID(reply.value("pageID").toString(), f.state.pageData);
    ASSERT_TRUE(page);
    // The placeholder follows the inner markup directly on the next line, so the closing body and
    // html tags were not carried over.
    EXPECT_TRUE(page->pageCode().contains(QStringLiteral("<p>Hi</p>\n{zunds-base-js}")));
}

} // namespace

namespace {

TEST(PageCreation, templateCodeWidgetsJoinTheProjectUnderFreshIds)
{
    PagesFixture f;
    NeighbourHook<PageHooks>::install(std::make_shared<PageOperationsHooks>(f.ops()));
    // The project already owns "cw-map" with other content, so the template's widget of that name
    // must neither overwrite it nor be lost.
    f.state.codeSnippetData = archive::Value::fromVariant(
        QVariantList{QVariantMap{{"id", "cw-map"}, {"data", "<div>mine</div>"}}});
    QString markup = "<div id=\"cw-map\"></div><div id=\"cw-clock\"></div>";
    pageHooks().addTemplateHTMLWidgets({QVariantMap{{"id", "cw-map"}, {"data", "<div>theirs</div>"}},
                                        QVariantMap{{"id", "cw-clock"}, {"data", "<b>t</b>"}}},
                                       false, &markup);
    // The installed hooks were built on this fixture's operations, which end with the test.
    // Clearing them before the first ASSERT means a failed check cannot leave them behind for
    // later tests.
    NeighbourHook<PageHooks>::install(nullptr);

    const QVariantList widgets = f.state.codeSnippetData.toVariant().toList();
    // One widget of the project plus two from the template; the project's own comes first and
    // keeps its content.
    ASSERT_EQ(widgets.size(), 3);
    EXPECT_EQ(widgets.at(0).toMap().value("data"), "<div>mine</div>");
    const QString map = widgets.at(1).toMap().value("id").toString();
    const QString clock = widgets.at(2).toMap().value("id").toString();
    EXPECT_EQ(widgets.at(1).toMap().value("data"), "<div>theirs</div>");
    EXPECT_NE(map, "cw-map");
    EXPECT_NE(clock, map);
    EXPECT_TRUE(map.startsWith("cw-") && clock.startsWith("cw-"));
    // The passed markup is rewritten in place, so each div points to the ID its widget was finally
    // stored under.
    EXPECT_EQ(markup, QString("<div id=\"%1\"></div><div id=\"%2\"></div>").arg(map, clock));
}

} // namespace
