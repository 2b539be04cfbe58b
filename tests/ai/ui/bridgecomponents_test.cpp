// The bridge's component routes on the real window, engine and editor page:
// a component installed in the support folder is listed by GET
// /fesk-element and placed beside the chosen element by POST
// /fesk-element/insert, sent over HTTP to the bridge server.
#include "../../inspector/ui/inspectorsite.h"

#include "ai/bridge/bridgeserver.h"
#include "app/ui/windowbridgehost.h"
#include "components/feskindexstore.h"
#include "components/feskpaths.h"
#include "components/feskrecord.h"
#include "model/text/jsliteral.h"
#include "support/rawhttp.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpServer>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// Carried as the record's action. The insert test later recognises the placed component by the
// custom-fesk-name attribute and looks for the inner div to see that the content came with it.
const char kTileAction[] = "<customfesk target-id=\"tile-3\" custom-fesk-name=\"Tile\" "
                           "custom-fesk-software-version=\"1.0.0\"><div class=\"tile-inner\">tile</div></customfesk>";

// Installs in stages: component folder, data.fesk record, index.html page, then the index entry.
// An ASSERT here returns from this function only, so a failed stage skips the later ones while the
// calling constructor carries on.
void installTile()
{
    const QString folder = feskFolderPath(QStringLiteral("Tile"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QVariantMap record{{"feskID", "tile-3"},       {"feskRef", "3"},     {"title", "Tile"},
                             {"version", "1.0.0"},       {"action", kTileAction}, {"category", "misc"},
                             {"description", "A tile"}};
    ASSERT_TRUE(writeFeskDataFile(folder + "/data.fesk", record, feskRecordKeys()));
    QFile page(folder + "/index.html");
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<!doctype html><html><body><editarea></editarea></body></html>");
    page.close();
    // The index entry is built from the same record and folder name, so both agree on tile-3. Any
    // result other than Written counts as a failure.
    ASSERT_EQ(FeskIndexStore(getFeskRootPath()).putEntry("tile-3", feskIndexEntry(record, "Tile"), true),
              FeskIndexStore::Result::Written);
}

// Listening on port 0 makes the system pick a free port. The probe closes when it goes out of
// scope, which leaves the number for the bridge server to bind. A failed listen gives 0, which
// SetUp rejects.
quint16 unusedPort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

class BridgeComponents : public ::testing::Test
{
public:
    void SetUp() override
    {
        // The page holds a single paragraph; the tests find it by its id para and its text "Text".
        path = writeInspectorSite(dir, QStringLiteral("tile.zund"), QStringLiteral("TILEPRJ1"),
                                  QStringLiteral("<p id=\"para\">Text</p>"));
        ASSERT_NE(openInspectorWindow(window, prompter, path), nullptr);
        port = unusedPort();
        ASSERT_NE(port, 0);
        server = std::make_unique<BridgeServer>(port, &documentWindowBridgeHost());
        ASSERT_TRUE(server->start());
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even when an ASSERT ended SetUp early, so the server may not
        // have been created yet.
        if (server)
            server->stop();
        // Clears the whole component root, not just Tile, so the next test installs into an empty
        // folder and index.
        QDir(getFeskRootPath()).removeRecursively();
    }

    // One request over HTTP with the start's token; the reply's JSON.
    QJsonObject send(const QByteArray &method, const QByteArray &target, const QByteArray &body = {})
    {
        QByteArray request = method + ' ' + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) +
                             "\r\nAuthorization: Bearer " + server->token() + "\r\nConnection: close\r\n";
        // A request without a body carries no content headers. Content-Length counts bytes, which
        // is what QByteArray::size gives.
        if (!body.isEmpty())
            request += "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) +
                       "\r\n";
        // The empty line ends the headers and has to be sent even when no body follows.
        request += "\r\n" + body;
        const QByteArray answer = rawLoopbackRequest(port, request);
        const qsizetype split = answer.indexOf("\r\n\r\n");
        // EXPECT is used because ASSERT cannot return from a function with a value. A reply other
        // than 200 fails the test but is still parsed.
        EXPECT_TRUE(answer.startsWith("HTTP/1.1 200")) << answer.left(200).constData();
        // Skips the four bytes of the header separator. A reply without a separator, or with
        // invalid JSON, becomes an empty object, so callers' lookups fall back to defaults.
        return split < 0 ? QJsonObject() : QJsonDocument::fromJson(answer.mid(split + 4)).object();
    }
    // Scripts wrap their result in String() so it compares as text; a missing attribute then reads
    // as "undefined".
    QString js(const QString &script) { return evaluateNow(*window.WKwebCanvas(), script).toString(); }

    // Installed before the window reads its component library.
    struct Installed
    {
        // Members are constructed in declaration order, so this one must stay above window.
        // Destruction runs in reverse: the server goes before the window, and the window before
        // the prompter and the temporary folder.
        Installed() { installTile(); }
    } installed;
    QTemporaryDir dir;
    QString path;
    ScriptedPrompter prompter;
    mainAppWindow window;
    quint16 port = 0;
    std::unique_ptr<BridgeServer> server;
};

} // namespace

TEST_F(BridgeComponents, AnInstalledComponentIsListedAndInsertedBesideTheTarget)
{
    const QJsonObject listed = send("GET", "/fesk-element");
    QJsonObject tile;
    // Searches by id, so the test does not depend on what else is listed or in which order.
    for (const QJsonValue &entry : listed.value("fesks").toArray())
        if (entry.toObject().value("feskID").toString() == QLatin1String("tile-3"))
            tile = entry.toObject();
    ASSERT_FALSE(tile.isEmpty()) << QJsonDocument(listed).toJson().constData();
    EXPECT_EQ(tile.value("type").toString(), QStringLiteral("custom"));
    EXPECT_EQ(tile.value("title").toString(), QStringLiteral("Tile"));
    // The installed record has an action, but the listing must leave the markup out.
    EXPECT_FALSE(tile.contains("action"));

    // The paragraph's target id, as a client reads it from the page map.
    const QJsonObject map = send("POST", "/page/edit-map", R"({"textContains":"Text"})");
    QString target;
    // Keeps the last match's id; the byLayerID check below proves that it belongs to the
    // paragraph.
    for (const QJsonValue &element : map.value("elements").toArray())
        target = element.toObject().value("targetID").toString();
    ASSERT_FALSE(target.isEmpty()) << QJsonDocument(map).toJson().constData();
    ASSERT_EQ(js(QStringLiteral("String(Zunds.sections.byLayerID(%1).attr('id'))").arg(jsLiteral(target))),
              QStringLiteral("para"));
    // Position 1 places the component after the target, and the single array entry is why
    // insertedFesks must be 1.
    const QJsonObject body{{"targetID", target}, {"insertPosition", 1}, {"fesks", QJsonArray{QJsonObject{{"feskID", "tile-3"}}}}};
    const QJsonObject inserted = send("POST", "/fesk-element/insert", QJsonDocument(body).toJson(QJsonDocument::Compact));
    EXPECT_EQ(inserted.value("ok").toVariant(), QVariant(1)) << QJsonDocument(inserted).toJson().constData();
    EXPECT_EQ(inserted.value("insertedFesks").toInt(), 1);
    // The component stands after the paragraph, its markup as installed.
    ASSERT_TRUE(waitUntil([&] {
        // nextElementSibling skips text nodes, and the !!n test turns a missing sibling into
        // "false" instead of a script error.
        return js(QStringLiteral("(function(){ var n = document.getElementById('para').nextElementSibling;"
                                 " return String(!!n && n.matches('customfesk[custom-fesk-name=\"Tile\"]')"
                                 " && !!n.querySelector('.tile-inner')); })()")) == QLatin1String("true");
    }));
    // An instance like one picked in the bar: its own id, the project changed.
    EXPECT_TRUE(waitUntil([&] {
        // The instance id is the feskID plus a running number: tile-3-1 here, tile-3-2 for the
        // second insert.
        return js(QStringLiteral("String($('#doc-root customfesk').attr('custom-fesk-unique-id'))")) ==
               QLatin1String("tile-3-1");
    }));
    EXPECT_TRUE(waitUntil([&] { return !window.document().changesSaved(); }));

    // Position 0 puts a second instance above the target.
    const QJsonObject above{{"targetID", target}, {"insertPosition", 0}, {"fesks", QJsonArray{QJsonObject{{"feskID", "tile-3"}}}}};
    EXPECT_EQ(send("POST", "/fesk-element/insert", QJsonDocument(above).toJson(QJsonDocument::Compact))
                  .value("insertedFesks")
                  .toInt(),
              1);
    EXPECT_TRUE(waitUntil([&] {
        return js(QStringLiteral("(function(){ var n = document.getElementById('para').previousElementSibling;"
                                 " return String(!!n && n.getAttribute('custom-fesk-unique-id')); })()")) ==
               QLatin1String("tile-3-2");
    }));
}

// The element the user clicks on the canvas is what GET /current-selection
// reports, and its targetID is one the element update route acts on.
TEST_F(BridgeComponents, AClickedElementIsTheSelectionTheBridgeReportsAndEdits)
{
    const QString projectID = window.document().activeOpenProjectID();
    const QJsonObject before = send("GET", "/current-selection");
    EXPECT_EQ(before.value("selectionType").toString(), QStringLiteral("none"));
    // isNull is false for an absent key, so the reply must contain selection with an explicit
    // null.
    EXPECT_TRUE(before.value("selection").isNull());

    ASSERT_TRUE(clickCanvasElement(*window.WKwebCanvas(), QStringLiteral("para")));
    // Declared outside the lambda so the last polled reply serves both the failure message and the
    // checks that follow.
    QJsonObject reply;
    ASSERT_TRUE(waitUntil([&] {
        reply = send("GET", "/current-selection");
        return reply.value("selectionType").toString() == QLatin1String("single");
    })) << QJsonDocument(reply).toJson().constData();
    // toBool gives false for a number, so this route must answer with a JSON true.
    EXPECT_TRUE(reply.value("ok").toBool());
    EXPECT_EQ(reply.value("selectionCount").toInt(), 1);
    EXPECT_EQ(reply.value("projectID").toString(), projectID);
    const QJsonObject selection = reply.value("selection").toObject();
    EXPECT_EQ(selection.value("text").toString(), QStringLiteral("Text"));
    const QString target = selection.value("targetID").toString();
    ASSERT_FALSE(target.isEmpty());
    ASSERT_EQ(js(QStringLiteral("String(Zunds.sections.byLayerID(%1).attr('id'))").arg(jsLiteral(target))),
              QStringLiteral("para"));

    // The route takes a list of targets, even for one element.
    const QJsonObject edit{{"targetIDs", QJsonArray{target}}, {"text", "Changed by the client"}};
    const QJsonObject edited =
        send("POST", "/target-element/update", QJsonDocument(edit).toJson(QJsonDocument::Compact));
    EXPECT_TRUE(edited.value("ok").toBool()) << QJsonDocument(edited).toJson().constData();
    EXPECT_TRUE(waitUntil([&] {
        // Comparing the full textContent shows that the old text was replaced, not added to.
        return js(QStringLiteral("document.getElementById('para').textContent")) ==
               QLatin1String("Changed by the client");
    }));
}
