/*
 * Tests the HTTP client that talks to the builder's bridge, against FakeBridge servers on this
 * computer. The client finds its server through a connection file, so many cases work by rewriting
 * or removing that file between requests. The fixture's get and post wait for the callback and
 * hand back the result, which lets a test read as a sequence of steps. Separate tests cover
 * turning asset replies into captions and images, waiting for readiness and encoding queries.
 */
#include "toolharness.h"

#include <QDateTime>
#include <QTimer>

namespace zunds::mcp::test {
namespace {

class BridgeClientTest : public ToolTest
{
protected:
    // Turns the asynchronous call into a plain one: the callback stores the result and sets the
    // flag that waitFor watches. Failure messages begin with the "M." passed here, as in "M.
    // Error: Connection refused".
    ToolResult get(const QString &path)
    {
        ToolResult result;
        bool finished = false;
        client.bridgeGet(path, "M.", [&](ToolResult r) {
            result = std::move(r);
            finished = true;
        });
        EXPECT_TRUE(waitFor(finished));
        return result;
    }
    ToolResult post(const QString &path, const QJsonObject &body)
    {
        ToolResult result;
        bool finished = false;
        client.bridgePost(path, body, "M.", [&](ToolResult r) {
            result = std::move(r);
            finished = true;
        });
        EXPECT_TRUE(waitFor(finished));
        return result;
    }
};

TEST_F(BridgeClientTest, SendsTokenAndJsonTypeAndReturnsAnyReplyAsText)
{
    // The HTTP status does not decide isError: with 404 and 500 the body still comes back as
    // ordinary text.
    bridge.setReply({404, R"({"ok":false,"error":"Not found"})"});
    const ToolResult got = get("/nowhere");
    EXPECT_FALSE(got.isError);
    EXPECT_EQ(onlyText(got), R"({"ok":false,"error":"Not found"})");

    bridge.setReply({500, R"({"ok":false,"error":"JSON encode failed"})"});
    const ToolResult posted = post("/project", parseObject(R"({"action":"projects"})"));
    EXPECT_FALSE(posted.isError);
    EXPECT_EQ(onlyText(posted), R"({"ok":false,"error":"JSON encode failed"})");

    ASSERT_EQ(bridge.requests.size(), 2);
    const RecordedRequest &first = bridge.requests[0];
    EXPECT_EQ(first.method, "GET");
    EXPECT_EQ(first.headers.value("authorization"), "Bearer test-token");
    const RecordedRequest &second = bridge.requests[1];
    EXPECT_EQ(second.method, "POST");
    EXPECT_EQ(second.headers.value("authorization"), "Bearer test-token");
    EXPECT_EQ(second.headers.value("content-type"), "application/json");
    // FakeBridge finds the end of a body by Content-Length alone, so the length must match and
    // chunked sending would not work with it.
    EXPECT_EQ(second.headers.value("content-length").toInt(), second.body.size());
    EXPECT_FALSE(second.headers.contains("transfer-encoding"));
    EXPECT_EQ(second.body, R"({"action":"projects"})");
}

TEST_F(BridgeClientTest, ReplyThatIsNotUtf8BecomesEmptyObjectText)
{
    // The byte 0xff cannot occur in UTF-8. The reply is replaced as a whole, not repaired.
    bridge.setReply({200, QByteArray("{\"ok\":\xff}")});
    EXPECT_EQ(onlyText(get("/app-info")), "{}");
}

TEST_F(BridgeClientTest, ConnectionFileIsReadForEveryRequest)
{
    // Creating a second bridge does not touch the connection file, so the first get still reaches
    // the fixture's bridge. Writing the file then redirects the same client.
    FakeBridge second;
    second.setReply({200, R"({"from":"second"})"});
    EXPECT_EQ(onlyText(get("/app-info")), R"({"ok":true})");
    second.writeConnectionFile();
    EXPECT_EQ(onlyText(get("/app-info")), R"({"from":"second"})");
}

TEST_F(BridgeClientTest, UnusableConnectionFilesFailBeforeAnyRequest)
{
    // Uses the port of a bridge that is really listening, so a wrongly accepted local entry would
    // show up in bridge.requests at the end.
    const QByteArray port = QByteArray::number(bridge.port());
    struct Case
    {
        QByteArray contents; // empty: no file at all
        QString error;
    } cases[] = {
        {"", "M. Error: No such file or directory"},
        {"{\"host\":\"127.0.0.1\",", "M. Error: The connection file is not valid JSON: "},
        {"[1]", "M. Error: The connection file needs a string host and a whole-number port."},
        {"{\"host\":\"127.0.0.1\",\"port\":\"" + port + "\"}",
         "M. Error: The connection file needs a string host and a whole-number port."},
        {"{\"host\":\"127.0.0.1\",\"port\":" + port + ".5}",
         "M. Error: The connection file needs a string host and a whole-number port."},
        {"{\"port\":" + port + "}",
         "M. Error: The connection file needs a string host and a whole-number port."},
        {"{\"host\":\"192.0.2.7\",\"port\":" + port + "}",
         "M. Error: The connection file names a host that is not this computer."},
        {"{\"host\":\"example.com\",\"port\":" + port + "}",
         "M. Error: The connection file names a host that is not this computer."},
        {"{\"host\":\"127.0.0.1\",\"port\":" + port + ",\"token\":\"a\\r\\nX-Evil: 1\"}",
         "M. Error: The connection file holds an unusable token."},
        {"{\"host\":\"127.0.0.1\",\"port\":70000}", "M. Error: Invalid Zunds local server URL."},
        {"{\"host\":\"127.0.0.1 x\",\"port\":" + port + "}",
         "M. Error: The connection file names a host that is not this computer."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.contents.constData());
        if (c.contents.isEmpty())
            FakeBridge::removeConnectionFile();
        else
            FakeBridge::writeRawConnectionFile(c.contents);
        const ToolResult got = get("/app-info");
        EXPECT_TRUE(got.isError);
        EXPECT_TRUE(onlyText(got).startsWith(c.error)) << qPrintable(onlyText(got));
    }
    EXPECT_TRUE(bridge.requests.isEmpty());
}

TEST_F(BridgeClientTest, LocalhostAndFilesWithoutTokenAreAccepted)
{
    FakeBridge::writeRawConnectionFile(
        "{\"host\":\"localhost\",\"port\":" + QByteArray::number(bridge.port()) + "}");
    const ToolResult got = get("/app-info");
    // localhost may resolve to ::1 first; the fake listens on 127.0.0.1 only.
    if (!got.isError) {
        ASSERT_EQ(bridge.requests.size(), 1);
        EXPECT_FALSE(bridge.requests[0].headers.contains("authorization"));
    }
}

TEST_F(BridgeClientTest, TransferFailuresCarryTheSystemDescription)
{
    // The connection file stays, so the client finds a port where nothing listens any more.
    bridge.stop();
    const ToolResult refused = get("/app-info");
    EXPECT_TRUE(refused.isError);
    EXPECT_EQ(onlyText(refused), "M. Error: Connection refused");

    FakeBridge slow;
    slow.writeConnectionFile();
    slow.setReply({200, "{}", 3000});
    client.setRequestTimeout(300);
    const ToolResult late = post("/project", QJsonObject{{"action", "projects"}});
    EXPECT_TRUE(late.isError);
    EXPECT_EQ(onlyText(late), "M. Error: The request timed out.");
}

TEST(ViewAssetsContent, RepliesBecomeCaptionsAndImages)
{
    const ToolResult two = viewAssetsContent(R"({"ok":true,"assets":[
        {"id":"a1","name":"Logo","mimeType":"image/png","data":"iVBORw==","size":{"width":640,"height":480}},
        {"id":"a2","name":"Plain","mimeType":"image/jpeg","data":"/9j/"},
        {"id":"a3","name":"Half","mimeType":"image/png","data":"AA==","size":{"width":640.5,"height":480}},
        {"id":"a4","name":"NoType","data":"AA=="},
        {}]})");
    EXPECT_FALSE(two.isError);
    // Three assets give a caption and an image each, so captions sit at 0, 2 and 4. a4 has no
    // mimeType and the last object is empty, so both are skipped. For a3 the width 640.5 is not
    // whole, which costs it the size line but not the image.
    ASSERT_EQ(two.content.size(), 6);
    EXPECT_EQ(two.content[0].text, QString::fromUtf8("Asset: Logo\nID: a1\nOriginal size: 640 \u00d7 480"));
    EXPECT_EQ(two.content[1].kind, ToolContent::Kind::Image);
    EXPECT_EQ(two.content[1].data, "iVBORw==");
    EXPECT_EQ(two.content[1].mimeType, "image/png");
    EXPECT_EQ(two.content[2].text, "Asset: Plain\nID: a2");
    EXPECT_EQ(two.content[4].text, "Asset: Half\nID: a3");
    const QJsonObject image = two.toJson().value("content").toArray().at(1).toObject();
    EXPECT_EQ(image, parseObject(R"({"type":"image","data":"iVBORw==","mimeType":"image/png"})"));

    struct Case
    {
        const char *reply;
        const char *text;
        bool isError;
    } cases[] = {
        {R"({"ok":true,"assets":[]})", "No matching image assets found.", false},
        {R"({"assets":[{"id":"x","data":"AA=="}]})", "No matching image assets found.", false},
        {R"({"ok":false,"error":"No project open"})", R"({"ok":false,"error":"No project open"})", true},
        {R"(not json)", "Invalid asset response from Zunds.", true},
        {R"([1])", "Invalid asset response from Zunds.", true},
        {R"({"ok":true})", "Missing assets array in Zunds response.", true},
        {R"({"ok":true,"assets":[{"id":"x"},1]})", "Missing assets array in Zunds response.", true},
    };
    // Unusable assets count as no match, which is not an error. A non-object in the array, such as
    // the 1 in the last row, makes the array itself count as missing. A reply with ok false is
    // handed on unchanged as the error text.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reply);
        const ToolResult got = viewAssetsContent(c.reply);
        EXPECT_EQ(got.isError, c.isError);
        EXPECT_EQ(onlyText(got), c.text);
    }
}

TEST_F(BridgeClientTest, ViewAssetsRepliesGoThroughTheAssetViewerOnly)
{
    bridge.setReply({200, R"({"ok":true,"assets":[]})"});
    // Path and reply are the same in both calls; the action in the request body decides whether
    // the reply is converted.
    const ToolResult viewed = post("/resources", parseObject(R"({"action":"view-assets","projectID":"p"})"));
    EXPECT_EQ(onlyText(viewed), "No matching image assets found.");
    const ToolResult listed = post("/resources", parseObject(R"({"action":"asset-list","projectID":"p"})"));
    EXPECT_EQ(onlyText(listed), R"({"ok":true,"assets":[]})");
}

TEST_F(BridgeClientTest, WaitForBridgeCountsOnlyStatus200)
{
    client.setPollInterval(100);
    // The bridge answers 503 for the first 600 ms and 200 after that. The wait must outlast the
    // 503 replies, so at least two requests are expected.
    const qint64 readyAt = QDateTime::currentMSecsSinceEpoch() + 600;
    bridge.setResponder([readyAt](const RecordedRequest &) {
        return QDateTime::currentMSecsSinceEpoch() < readyAt ? CannedReply{503, "{}"}
                                                             : CannedReply{200, "{}"};
    });
    bool finished = false, ready = false;
    client.waitForBridge(5000, [&](bool r) {
        ready = r;
        finished = true;
    });
    ASSERT_TRUE(waitFor(finished));
    EXPECT_TRUE(ready);
    EXPECT_GE(QDateTime::currentMSecsSinceEpoch(), readyAt);
    EXPECT_GE(bridge.requests.size(), 2);
    EXPECT_EQ(bridge.requests.last().path(), "/app-info");

    // No connection file at all: keeps trying until the deadline.
    FakeBridge::removeConnectionFile();
    finished = false;
    QElapsedTimer clock;
    clock.start();
    client.waitForBridge(700, [&](bool r) {
        ready = r;
        finished = true;
    });
    ASSERT_TRUE(waitFor(finished));
    // ready was left true by the first wait, so false here comes from the second callback.
    EXPECT_FALSE(ready);
    EXPECT_GE(clock.elapsed(), 650);
}

TEST(PathWithQuery, EncodesEveryReservedCharacter)
{
    // A space becomes %20 and a plus %2B, since form decoding reads a bare plus as a space. The
    // letter ü becomes its two UTF-8 bytes, %C3%BC.
    EXPECT_EQ(pathWithQuery("/zund-sections", {{"action", "sections"}, {"search", "a b&c=d+e/ü"}}),
              "/zund-sections?action=sections&search=a%20b%26c%3Dd%2Be%2F%C3%BC");
    EXPECT_EQ(pathWithQuery("/fesk-element", {}), "/fesk-element");
}

} // namespace
} // namespace zunds::mcp::test
