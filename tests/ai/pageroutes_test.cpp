// The selection and page routes over a fake document: each action's reply,
// the checks that come first, and the edit map's answers from the canvas.
#include "ai/bridge/pageroutes.h"

#include "bridgetestsupport.h"
#include "fakedocumenthost.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace zunds;
using zunds::test::FakeDocumentHost;

namespace {

// Page host with canned answers, reached by the routes through host.fakePages. Its public fields
// are both what a test sets before a request and what it reads back after, so state left by one
// request is still there for the next.
class FakePages : public BridgePageHost
{
public:
    QList<QVariantMap> alpha = {{{"pageId", "1"}, {"name", "index"}, {"title", "Home"}, {"type", "standard"}},
                                {{"pageId", "2"}, {"name", "raw"}, {"type", "code"}, {"pageCode", "<p>x</p>"}}};
    QString active = "1";
    std::optional<QVariantMap> selection;
    Canvas canvas = Canvas::Ready;
    // Handed to the callback as it stands. An invalid QVariant, the default, goes with the error
    // "JavaScript error"; a valid value goes with an empty error.
    QVariant canvasAnswer;
    // When false the callback is never called, so the route can only end by its own timeout.
    bool canvasAnswers = true;
    QString lastScript;
    QVariantMap lastUpdate;

    std::optional<QList<QVariantMap>> pageList(const QString &id) const override
    {
        if (id == "AAAA0001")
            return alpha;
        // No value says the project is unknown, which an empty list would not.
        return std::nullopt;
    }
    QString activePageID() const override { return active; }
    // Any id but 2 lands on page 1, and nothing is returned. Selecting 77 therefore leaves page 1
    // active, and the route has to answer pageSelected false all the same.
    void setActiveProjPage(const QString &id) override { active = id == "2" ? id : "1"; }
    void addNewPageWithMCP(const QJsonObject &body, std::function<void(QJsonObject)> done) override
    {
        done({{"ok", true}, {"action", "create"}, {"name", body.value("name")}, {"message", "Page created"}});
    }
    std::optional<QString> duplicatePageWithID(const QString &id) override
    {
        return id == "1" ? std::optional<QString>("9") : std::nullopt;
    }
    bool updatePageInfoForID(const QString &id, const QVariantMap &values, const QString &) override
    {
        // Stored before the result is decided, so a refused update overwrites the earlier values
        // too.
        lastUpdate = values;
        return id == "1";
    }
    std::optional<QVariantMap> currentSelection() const override { return selection; }
    Canvas editMapCanvas(const QString &) const override { return canvas; }
    void evaluateInCanvas(const QString &, const QString &script,
                          std::function<void(const QVariant &, const QString &)> done) override
    {
        lastScript = script;
        if (canvasAnswers)
            done(canvasAnswer, canvasAnswer.isValid() ? QString() : QStringLiteral("JavaScript error"));
    }
};

// QJsonObject keeps its keys sorted, so the text does not depend on insertion order. Expected
// replies have to list their keys alphabetically, at each level, to match.
QString compact(const QJsonObject &o)
{
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

BridgeRequest request(const char *method, const char *path, const QByteArray &body = {})
{
    BridgeRequest r;
    r.method = method;
    r.path = path;
    r.body = QString::fromUtf8(body);
    return r;
}

QString page(FakeDocumentHost &host, const QByteArray &body)
{
    QJsonObject reply;
    // The route fills reply by reference from another thread and it is read straight after, so the
    // helper has to block until the route is done.
    zunds::test::runOffMainThread([&] { reply = handlePageRoute(&host, request("POST", "/page", body)); });
    return compact(reply);
}

} // namespace

TEST(PageRoute, ActionsAndTheirChecks)
{
    FakePages pages;
    FakeDocumentHost host;
    host.addProject("AAAA0001", "Alpha");
    host.fakePages = &pages;
    // PAGES comes back as pages: case does not matter and the echo is lower case. A list for title
    // and the key colour leave nothing valid to update, while scrollToTop takes the number 1. The
    // updatedKeys follow neither the body nor the alphabet: title, showNav, scrollToTop go in, and
    // title, scrollToTop, showNav come out.
    const struct
    {
        QByteArray body;
        const char *reply;
    } cases[] = {
        {R"({"action":"PAGES","projectID":"AAAA0001"})",
         R"({"action":"pages","ok":true,"pageCount":2,"pages":[{"name":"index","pageID":"1"},{"name":"raw","pageID":"2"}]})"},
        {R"({"action":"pages"})", R"({"error":"Missing projectID","ok":false})"},
        {R"({"action":"select","pageID":"2"})", R"({"action":"select","ok":true,"pageID":"2","pageSelected":true})"},
        {R"({"action":"select","pageID":"77"})",
         R"({"action":"select","error":"Could not select page","ok":false,"pageID":"77","pageSelected":false})"},
        {R"({"action":"select"})", R"({"action":"select","error":"Missing pageID","ok":false,"pageSelected":false})"},
        {R"({"action":"create","name":"About"})",
         R"({"action":"create","message":"Page created","name":"About","ok":true})"},
        {R"({"action":"duplicate","pageID":"1"})",
         R"({"action":"duplicate","ok":true,"pageDuplicated":true,"pageID":"9","sourcePageID":"1"})"},
        {R"({"action":"duplicate","pageID":"5"})",
         R"({"action":"duplicate","error":"Could not select page","ok":false,"pageDuplicated":false,"sourcePageID":"5"})"},
        {R"({"action":"info","projectID":"AAAA0001","pageID":"1"})",
         R"({"action":"info","name":"index","ok":true,"pageID":"1","title":"Home","type":"standard"})"},
        {R"({"action":"info","projectID":"AAAA0001","pageID":"3"})",
         R"({"action":"info","error":"Page not found","ok":false,"pageID":"3"})"},
        {R"({"action":"update-info","projectID":"AAAA0001","pageID":"1","title":["x"],"colour":"red"})",
         R"({"action":"update-info","error":"No valid page updates supplied","ok":false,"pageID":"1"})"},
        {R"({"action":"update-info","projectID":"AAAA0001","pageID":"2","title":"New"})",
         R"({"action":"update-info","error":"Could not update page info","ok":false,"pageID":"2"})"},
        {R"({"action":"update-info","projectID":"AAAA0001","pageID":"1","title":"New","showNav":true,"scrollToTop":1})",
         R"({"action":"update-info","ok":true,"pageID":"1","pageUpdated":true,"updatedKeys":["title","scrollToTop","showNav"]})"},
        {R"({"action":"fly"})", R"({"action":"fly","error":"Unsupported page action","ok":false})"},
        {R"({"action":3})", R"({"error":"Missing page action","ok":false})"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(page(host, c.body), QString::fromUtf8(c.reply)) << c.body.constData();
    // The rows after the successful update-info are refused for their action, so lastUpdate still
    // holds that row's values.
    EXPECT_EQ(pages.lastUpdate.value("showNav"), QVariant(true));
    EXPECT_TRUE(page(host, R"({"action":"info","projectID":"AAAA0001","pageID":"2"})").contains("edit-info"));
    // The project is still there and listed two pages in the first row; with the window closed the
    // same listing is refused.
    host.windowOpen = false;
    EXPECT_EQ(page(host, R"({"action":"pages","projectID":"AAAA0001"})"), R"({"error":"No project open","ok":false})");
}

TEST(PageRoute, SelectionAndEditMap)
{
    FakePages pages;
    FakeDocumentHost host;
    host.addProject("AAAA0001", "Alpha");
    host.fakePages = &pages;
    auto selection = [&] { return compact(handleCurrentSelectionRoute(&host, request("GET", "/current-selection"))); };
    // Nothing selected is not a failure: ok stays true, with a null selection, count 0 and type
    // none.
    EXPECT_EQ(selection(), R"({"ok":true,"pageID":"1","projectID":"AAAA0001","selection":null,"selectionCount":0,"selectionMatch":false,"selectionType":"none"})");
    // A count of 3 turns the type into multiple, though only one element is described. The
    // elementID goes out as targetID, and the number given for supportedEdits does not show up in
    // the reply.
    pages.selection = QVariantMap{{"elementID", "h-1"}, {"tag", "h1"}, {"classes", QStringList{"a"}}, {"selection-count", 3},
                                  {"selection-match", true}, {"supportedEdits", 5}};
    EXPECT_EQ(selection(), R"({"ok":true,"pageID":"1","projectID":"AAAA0001","selection":{"classes":["a"],"tag":"h1","targetID":"h-1"},"selectionCount":3,"selectionMatch":true,"selectionType":"multiple"})");
    pages.selection->remove("elementID");
    EXPECT_TRUE(selection().contains(R"("error":"Selected element does not have a targetID","ok":false)"));

    PageRouteTimeouts quick;
    // Short enough that the case with a silent canvas ends quickly; the other cases get their
    // answer within the call.
    quick.editMapMs = 200;
    auto map = [&](const QByteArray &body) {
        QJsonObject reply;
        zunds::test::runOffMainThread(
            [&] { reply = handlePageEditMapRoute(&host, request("POST", "/page/edit-map", body), quick); });
        return compact(reply);
    };
    // The canvas answers with JSON as text, which the route parses and passes on as its reply.
    pages.canvasAnswer = QStringLiteral(R"({"ok":true,"scope":"active-page","elements":[]})");
    EXPECT_EQ(map("{}"), R"({"elements":[],"ok":true,"scope":"active-page"})");
    // The body named no scope, so active-page was filled in before the script was built.
    EXPECT_TRUE(pages.lastScript.contains(R"({"scope":"active-page"})"));
    // A filter's text stays data: quotes and script in it are only JSON.
    map(R"({"scope":"all-pages","text":"\"});alert(1);//"})");
    EXPECT_TRUE(pages.lastScript.contains(R"("text":"\"});alert(1);//")")) << pages.lastScript.toStdString();
    EXPECT_EQ(map(R"({"scope":"page"})"), R"({"error":"Invalid scope. Use active-page or all-pages.","ok":false})");
    // The next three answers fail at different stages: text that does not parse, a value that is
    // not text at all, and an invalid value that comes with the canvas's own error.
    pages.canvasAnswer = QStringLiteral("not json");
    EXPECT_EQ(map("{}"), R"({"error":"Invalid JavaScript response","ok":false})");
    pages.canvasAnswer = 4;
    EXPECT_EQ(map("{}"), R"({"error":"Unexpected JavaScript response","ok":false})");
    pages.canvasAnswer = QVariant();
    EXPECT_EQ(map("{}"), R"({"error":"JavaScript error","ok":false})");
    pages.canvas = BridgePageHost::Canvas::CodePage;
    EXPECT_TRUE(map("{}").contains("This is a code page."));
    pages.canvas = BridgePageHost::Canvas::NoProject;
    EXPECT_EQ(map(R"({"projectID":"ZZ"})"), R"({"action":"map","error":"Can't find project with this projectID","ok":false})");
    pages.canvas = BridgePageHost::Canvas::Ready;
    pages.canvasAnswers = false;
    EXPECT_EQ(map("{}"), R"({"error":"Timed out getting page edit map","ok":false})");
    // A request after the timeout gets its own fresh answer, the one with element 1 in it, so the
    // timed-out wait left nothing behind.
    pages.canvasAnswers = true;
    pages.canvasAnswer = QStringLiteral(R"({"ok":true,"scope":"active-page","elements":[1]})");
    EXPECT_EQ(map("{}"), R"({"elements":[1],"ok":true,"scope":"active-page"})");
}
