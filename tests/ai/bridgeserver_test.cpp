/*
 * Runs a real BridgeServer on a loopback port and checks what a client sees: reply bytes,
 * refusals, routing, time, size and connection limits, and the connection file that publishes the
 * token. The fixture builds the server over a fake document host without starting it, so a test
 * can add routes, change limits or occupy the port first. Requests are built after start(),
 * because each start makes a new token. Effects are then read from the reply, the fake host or the
 * file system.
 */
#include "ai/bridge/bridgehelpers.h"
#include "ai/bridge/bridgereply.h"
#include "ai/bridge/bridgeserver.h"
#include "model/objecthelpers.h"

#include "bridgetestsupport.h"
#include "fakedocumenthost.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sys/stat.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// GoogleTest creates a new fixture for each test, so port, host and server are not carried over.
// The connection file is on disk and can outlive a test, which is why some tests remove it.
class BridgeServerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        port = freeLoopbackPort();
        server = std::make_unique<BridgeServer>(port, &host);
    }

    // Limits are handed over before the server starts. The result is false when it cannot listen,
    // so callers assert on it.
    bool start(BridgeServerLimits limits = {})
    {
        server->setLimits(limits);
        return server->start();
    }

    // Reads the server's token at the moment of the call, so bytes built before a start or restart
    // carry the wrong one.
    QByteArray request(const QByteArray &method, const QByteArray &target, const QByteArray &body = {},
                       const QList<QPair<QByteArray, QByteArray>> &extra = {})
    {
        return bridgeRequestBytes(method, target, port, server->token(), body, extra);
    }

    quint16 port = 0;
    // Declared before the server, which holds a pointer to it: members are destroyed in reverse
    // order, so the host outlives the server.
    FakeDocumentHost host;
    std::unique_ptr<BridgeServer> server;
};

// Gives the permission bits plus set-user-ID, set-group-ID and sticky, without the file type, so
// the result compares directly with octal values such as 0600. A path that cannot be examined
// gives -1, which matches no mode.
int modeOf(const QString &path)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

// A file that is absent or does not parse gives an empty object, so the checks on its values fail
// instead of the test crashing.
QJsonObject readConnectionFile()
{
    QFile file(bridgeConnectionFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

} // namespace

TEST_F(BridgeServerTest, AppInfoRepliesWithExactBytesAndNoCrossOriginHeader)
{
    ASSERT_TRUE(start());
    const HttpExchange reply = exchange(port, request("GET", "/app-info"));
    ASSERT_EQ(reply.status, 200);
    // The expected bytes come from the same builders, so this checks that the server sends them
    // unchanged, with nothing added before or after. The fields below are checked against fixed
    // values.
    EXPECT_EQ(reply.raw, bridgeHttpReply(200, bridgeAppInfo()));
    // Header names ignore case, so the head is lowered first; the shared prefix covers the whole
    // family of these headers.
    EXPECT_FALSE(reply.head.toLower().contains("access-control"));
    EXPECT_EQ(reply.json.value("app").toString(), QStringLiteral("Zunds"));
    EXPECT_EQ(reply.json.value("platform").toString(), QStringLiteral("Linux"));
    // The one system version the whole program reports (not the kernel's).
    EXPECT_EQ(reply.json.value("osVersion").toString(), operatingSystemVersionString());
}

TEST_F(BridgeServerTest, RefusalsCarryExactBodiesAndChangeNothing)
{
    ASSERT_TRUE(start());
    const QByteArray token = server->token();
    const QByteArray hostLine = "Host: 127.0.0.1:" + QByteArray::number(port) + "\r\n";
    // This update is valid in itself, so if a refusal came too late, the changed site name would
    // be visible in the host.
    const QByteArray update = R"({"action":"update","id":"AAAA0001","siteName":"Hacked"})";
    // Starts after the access headers and includes the blank line and body. Each case puts its own
    // request line, Host and Authorization in front, so that it differs from an acceptable request
    // in one respect.
    const QByteArray postTail =
        "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(update.size()) +
        "\r\n\r\n" + update;
    host.addProject(QStringLiteral("AAAA0001"), QStringLiteral("Alpha"));
    struct Case
    {
        const char *name;
        QByteArray bytes;
        int status;
        QByteArray statusLine;
        QByteArray body;
    };
    // The wrong token keeps the first 63 characters and swaps the last one, "1" for a final "0"
    // and "0" for anything else, so it has the right length and is sure to differ. Changing the
    // content type touches only the head, so Content-Length stays correct. The two 404 cases carry
    // a valid token and host, so they get past the access checks and fail on method or path case.
    const QList<Case> cases = {
        {"no token", "POST /project HTTP/1.1\r\n" + hostLine + postTail, 401, "401 Unauthorized",
         R"({"ok":false,"error":"Unauthorized"})"},
        {"wrong token",
         "POST /project HTTP/1.1\r\n" + hostLine + "Authorization: Bearer " + token.left(63) +
             (token.endsWith('0') ? "1" : "0") + "\r\n" + postTail,
         401, "401 Unauthorized", R"({"ok":false,"error":"Unauthorized"})"},
        {"foreign host",
         "POST /project HTTP/1.1\r\nHost: attacker.test:" + QByteArray::number(port) +
             "\r\nAuthorization: Bearer " + token + "\r\n" + postTail,
         403, "403 Forbidden", R"({"ok":false,"error":"Forbidden"})"},
        {"origin",
         "POST /project HTTP/1.1\r\n" + hostLine + "Origin: http://localhost\r\nAuthorization: Bearer " +
             token + "\r\n" + postTail,
         403, "403 Forbidden", R"({"ok":false,"error":"Forbidden"})"},
        {"not json",
         "POST /project HTTP/1.1\r\n" + hostLine + "Authorization: Bearer " + token + "\r\n" +
             QByteArray(postTail).replace("application/json", "text/plain"),
         415, "415 Unsupported Media Type", R"({"ok":false,"error":"Unsupported Media Type"})"},
        {"resources without token", "POST /resources HTTP/1.1\r\n" + hostLine + postTail, 401,
         "401 Unauthorized", R"({"ok":false,"error":"Unauthorized"})"},
        {"resources as text",
         "POST /resources HTTP/1.1\r\n" + hostLine + "Authorization: Bearer " + token + "\r\n" +
             QByteArray(postTail).replace("application/json", "text/plain"),
         415, "415 Unsupported Media Type", R"({"ok":false,"error":"Unsupported Media Type"})"},
        {"selection without token", "GET /current-selection HTTP/1.1\r\n" + hostLine + "\r\n", 401,
         "401 Unauthorized", R"({"ok":false,"error":"Unauthorized"})"},
        {"page from a foreign host",
         "POST /page HTTP/1.1\r\nHost: attacker.test:" + QByteArray::number(port) +
             "\r\nAuthorization: Bearer " + token + "\r\n" + postTail,
         403, "403 Forbidden", R"({"ok":false,"error":"Forbidden"})"},
        {"edit map as text",
         "POST /page/edit-map HTTP/1.1\r\n" + hostLine + "Authorization: Bearer " + token + "\r\n" +
             QByteArray(postTail).replace("application/json", "text/plain"),
         415, "415 Unsupported Media Type", R"({"ok":false,"error":"Unsupported Media Type"})"},
        // Element update, section and component routes.
        {"element update without token", "POST /target-element/update HTTP/1.1\r\n" + hostLine + postTail, 401,
         "401 Unauthorized", R"({"ok":false,"error":"Unauthorized"})"},
        {"element update as text",
         "POST /target-element/update HTTP/1.1\r\n" + hostLine + "Authorization: Bearer " + token + "\r\n" +
             QByteArray(postTail).replace("application/json", "text/plain"),
         415, "415 Unsupported Media Type", R"({"ok":false,"error":"Unsupported Media Type"})"},
        {"section list from a foreign host",
         "GET /zund-sections HTTP/1.1\r\nHost: attacker.test:" + QByteArray::number(port) +
             "\r\nAuthorization: Bearer " + token + "\r\n\r\n",
         403, "403 Forbidden", R"({"ok":false,"error":"Forbidden"})"},
        {"section insert without token", "POST /zund-section/insert HTTP/1.1\r\n" + hostLine + postTail, 401,
         "401 Unauthorized", R"({"ok":false,"error":"Unauthorized"})"},
        {"section insert from a page origin",
         "POST /zund-section/insert HTTP/1.1\r\n" + hostLine + "Origin: http://localhost\r\nAuthorization: Bearer " +
             token + "\r\n" + postTail,
         403, "403 Forbidden", R"({"ok":false,"error":"Forbidden"})"},
        {"section insert as text",
         "POST /zund-section/insert HTTP/1.1\r\n" + hostLine + "Authorization: Bearer " + token + "\r\n" +
             QByteArray(postTail).replace("application/json", "text/plain"),
         415, "415 Unsupported Media Type", R"({"ok":false,"error":"Unsupported Media Type"})"},
        {"component list without token", "GET /fesk-element HTTP/1.1\r\n" + hostLine + "\r\n", 401,
         "401 Unauthorized", R"({"ok":false,"error":"Unauthorized"})"},
        {"component insert from a foreign host",
         "POST /fesk-element/insert HTTP/1.1\r\nHost: attacker.test:" + QByteArray::number(port) +
             "\r\nAuthorization: Bearer " + token + "\r\n" + postTail,
         403, "403 Forbidden", R"({"ok":false,"error":"Forbidden"})"},
        {"component insert as text",
         "POST /fesk-element/insert HTTP/1.1\r\n" + hostLine + "Authorization: Bearer " + token + "\r\n" +
             QByteArray(postTail).replace("application/json", "text/plain"),
         415, "415 Unsupported Media Type", R"({"ok":false,"error":"Unsupported Media Type"})"},
        {"unknown route", request("GET", "/page"), 404, "404 Not Found",
         R"({"ok":false,"error":"Not found"})"},
        {"path case", request("GET", "/APP-INFO"), 404, "404 Not Found",
         R"({"ok":false,"error":"Not found"})"},
        {"bad framing", request("POST", "/project", "{}", {{"Transfer-Encoding", "chunked"}}), 400,
         "400 Bad Request", R"({"ok":false,"error":"Transfer-Encoding is not supported"})"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const HttpExchange reply = exchange(port, c.bytes);
        EXPECT_EQ(reply.status, c.status);
        // Comparing the raw reply also rules out extra headers that a check of status and body
        // would miss.
        EXPECT_EQ(reply.raw,
                  "HTTP/1.1 " + c.statusLine + "\r\nContent-Type: application/json\r\nContent-Length: " +
                      QByteArray::number(c.body.size()) + "\r\nConnection: close\r\n\r\n" + c.body);
    }
    EXPECT_TRUE(host.find(QStringLiteral("AAAA0001"))->settings.isEmpty());
    // The recorded calls are joined into one string, so the word is found wherever a call contains
    // it.
    EXPECT_FALSE(host.calls.join(u' ').contains(QStringLiteral("update")));

    // The same update with the token goes through, lower-case method and all.
    const HttpExchange accepted = exchange(port, request("post", "/project", update));
    EXPECT_EQ(accepted.status, 200);
    EXPECT_TRUE(accepted.json.value("ok").toBool()) << accepted.body.constData();
    // Serves as the control: the same body works once it is authorised, so the refusals above were
    // not caused by a faulty update.
    EXPECT_EQ(host.find(QStringLiteral("AAAA0001"))->settings.value("siteName"), QStringLiteral("Hacked"));
    EXPECT_TRUE(host.find(QStringLiteral("AAAA0001"))->unsaved);
}

TEST_F(BridgeServerTest, RoutesJoinTheTableAndUnwritableRepliesAnswer500)
{
    server->addRoute(QStringLiteral("GET"), QStringLiteral("/broken"), [](const BridgeRequest &) {
        return QJsonObject{{"ok", true}, {"value", std::nan("")}};
    });
    server->addRoute(QStringLiteral("GET"), QStringLiteral("/echo"), [](const BridgeRequest &) {
        return QJsonObject{{"ok", false}, {"error", "first"}};
    });
    // The method is upper-cased for the key, so "get" lands on the same entry as "GET" and this
    // handler replaces the one before it.
    server->addRoute(QStringLiteral("get"), QStringLiteral("/echo"), [](const BridgeRequest &request) {
        return QJsonObject{{"ok", true}, {"q", request.query.value("q")}, {"method", request.method}};
    });
    server->addRoute(QString(), QStringLiteral("/none"), [](const BridgeRequest &) { return QJsonObject(); });
    // Neither an empty method nor a null handler may leave an entry behind; a stored null handler
    // would otherwise be called by the first matching request.
    server->addRoute(QStringLiteral("GET"), QStringLiteral("/none"), nullptr);
    EXPECT_FALSE(server->hasRoute(QStringLiteral("GET"), QStringLiteral("/none")));
    ASSERT_TRUE(start());

    const HttpExchange broken = exchange(port, request("GET", "/broken"));
    // The handler's own "ok":true must not appear. The fixed body is 41 bytes long, as the header
    // says.
    EXPECT_EQ(broken.raw,
              QByteArray("HTTP/1.1 500 Internal Server Error\r\nContent-Type: application/json\r\n"
                         "Content-Length: 41\r\nConnection: close\r\n\r\n"
                         R"({"ok":false,"error":"JSON encode failed"})"));
    const HttpExchange echo = exchange(port, request("get", "/echo?q=a%2Fb"));
    // The handler sees the method as it was sent, in lower case. The query value is decoded from
    // a%2Fb to a/b, and the slash is then escaped again when the JSON is written.
    EXPECT_EQ(echo.body, QByteArray(R"({"ok":true,"method":"get","q":"a\/b"})"));
}

TEST_F(BridgeServerTest, ProjectRouteWaitsOnTheBridgeThreadForTheMainThread)
{
    host.addProject(QStringLiteral("AAAA0001"), QStringLiteral("Alpha"));
    ASSERT_TRUE(start());
    // The new ID is produced by the host, so the reply can carry it only if the bridge waits for
    // the host's result before answering.
    const HttpExchange reply =
        exchange(port, request("POST", "/project", R"({"action":"duplicate","id":"AAAA0001"})"));
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.json.value("newProjectID").toString(), QStringLiteral("COPY0001"))
        << reply.body.constData();
    const HttpExchange worker = exchange(port, request("POST", "/project", R"({"action":"projects"})"));
    // Counts the original and its copy, so the first request's change is visible to the next one.
    EXPECT_EQ(worker.json.value("openProjectCount").toInt(), 2);
}

TEST_F(BridgeServerTest, HeadThatDoesNotArriveInTimeIsCutOffWithoutReply)
{
    // The second limit is lowered to 300 so that the server gives up long before the client's own
    // 5000 runs out.
    ASSERT_TRUE(start({8, 300}));
    // The head stops in the middle of the Host line, with no blank line, so it cannot be judged
    // complete.
    const HttpExchange reply = exchange(port, "GET /app-info HTTP/1.1\r\nHost: 127.0.0.1", 5000);
    // An empty reply would also result from a failed connection; this shows that the connection
    // was made and then closed in silence.
    EXPECT_TRUE(reply.connected);
    EXPECT_TRUE(reply.raw.isEmpty());
    // A slow but complete head within the limit is still answered.
    const HttpExchange normal = exchange(port, request("GET", "/app-info"));
    EXPECT_EQ(normal.status, 200);
}

TEST_F(BridgeServerTest, BodyLimit)
{
    ASSERT_TRUE(start());
    // Relies on the helper writing "Content-Length: 0" for an empty POST. No body follows, so the
    // refusal has to be decided from the announced length.
    const QByteArray announced =
        request("POST", "/project").replace("Content-Length: 0", "Content-Length: 10485700");
    HttpExchange reply = exchange(port, announced);
    EXPECT_EQ(reply.status, 400);
    EXPECT_EQ(reply.json.value("error").toString(), QStringLiteral("Request too large"));

    // A client that sends its whole body anyway still gets the reply, not a reset.
    const QByteArray oversized = request("POST", "/project", QByteArray(kBridgeMaxRequestBytes, 'x'));
    reply = exchange(port, oversized, 60000);
    EXPECT_EQ(reply.status, 400);
    EXPECT_EQ(reply.json.value("error").toString(), QStringLiteral("Request too large"));
    // Four mebibytes are within the size limit, so the 401 here comes from the token alone, again
    // with a large body still on its way.
    const QByteArray refused =
        bridgeRequestBytes("POST", "/project", port, "wrong", QByteArray(4 << 20, 'x'));
    reply = exchange(port, refused, 60000);
    EXPECT_EQ(reply.status, 401);

    // A body of exactly the limit, head included, is read and routed.
    QByteArray head = request("POST", "/project", "x");
    // Subtracting the one-byte body leaves the head's size with a one-digit Content-Length.
    const qsizetype headSize = head.size() - 1;
    const qsizetype bodySize = kBridgeMaxRequestBytes - headSize - 1; // length line grows by digits
    // The text before the padding is 27 bytes and the ending 2, so the body is one byte shorter
    // than bodySize. With a limit of 10485760 its length has eight digits instead of one, seven
    // more in the head, so the first full request is 5 bytes over.
    QByteArray body = R"({"action":"nothing","pad":")" + QByteArray(bodySize - 30, 'a') + "\"}";
    QByteArray full = request("POST", "/project", body);
    while (full.size() > kBridgeMaxRequestBytes) {
        // Position 30 lies inside the padding, which starts at 27, so the JSON stays valid. The
        // request is rebuilt after each cut because the length line depends on the body; here,
        // cutting 5 bytes lands exactly on the limit.
        body.remove(30, full.size() - kBridgeMaxRequestBytes);
        full = request("POST", "/project", body);
    }
    reply = exchange(port, full, 60000);
    EXPECT_EQ(reply.status, 200);
    // This error comes from the project action itself, which shows that the body was read in full,
    // parsed and routed. Such an error still travels with status 200.
    EXPECT_EQ(reply.json.value("error").toString(), QStringLiteral("Unsupported project action"));
}

TEST_F(BridgeServerTest, AtMostEightConnectionsAreServedAtOnce)
{
    ASSERT_TRUE(start());
    HttpExchange waiting;
    // The waitFor calls block their thread, so they run away from the main thread.
    runOffMainThread([&] {
        std::vector<std::unique_ptr<QTcpSocket>> idle;
        // These clients send nothing and so hold their places. The server's normal time limit for
        // a head must outlast the pauses below, about a second in all, or a place would come free
        // too early.
        for (int i = 0; i < 8; ++i) {
            idle.push_back(std::make_unique<QTcpSocket>());
            idle.back()->connectToHost(QHostAddress::LocalHost, port);
            ASSERT_TRUE(idle.back()->waitForConnected(2000));
        }
        // Gives the server time to accept all eight; otherwise the ninth might be taken in before
        // one of them.
        QThread::msleep(300);
        QTcpSocket ninth;
        ninth.connectToHost(QHostAddress::LocalHost, port);
        ASSERT_TRUE(ninth.waitForConnected(2000)); // waits in the backlog, not refused
        ninth.write(bridgeRequestBytes("GET", "/app-info", port, server->token()));
        ninth.waitForBytesWritten(1000);
        // The request is already written, so silence here means that it was not picked up, not
        // that nothing was asked.
        EXPECT_FALSE(ninth.waitForReadyRead(700)) << "served while eight others were open";
        // abort() closes at once without waiting for pending data, which frees a place for the
        // ninth client.
        idle.front()->abort();
        idle.erase(idle.begin());
        ASSERT_TRUE(ninth.waitForReadyRead(3000));
        QByteArray raw = ninth.readAll();
        // The reply may arrive in several pieces, so reading goes on until 500 milliseconds pass
        // without data or the connection closes.
        while (ninth.waitForReadyRead(500))
            raw += ninth.readAll();
        waiting.raw = raw;
    });
    // An ASSERT that fails inside the lambda leaves only the lambda, so raw stays empty and this
    // check fails as well.
    EXPECT_TRUE(waiting.raw.startsWith("HTTP/1.1 200 OK\r\n")) << waiting.raw.constData();
}

TEST_F(BridgeServerTest, ConnectionFileHoldsThisStartsTokenAndGoesAwayOnStop)
{
    // A folder left open to others by some earlier run is closed again.
    QDir().mkpath(bridgeAIFolderPath());
    // In Qt's flags the four hexadecimal digits stand for owner, current user, group and others,
    // so this is mode 0755. The start has to tighten an existing folder, not just create new ones
    // with the right mode.
    QFile::setPermissions(bridgeAIFolderPath(), QFile::Permissions(0x7755));
    ASSERT_TRUE(start());
    const QJsonObject connection = readConnectionFile();
    EXPECT_EQ(connection.value("host").toString(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(connection.value("port").toInt(), port);
    const QByteArray token = server->token();
    EXPECT_EQ(connection.value("token").toString().toLatin1(), token);
    EXPECT_EQ(token.size(), 64); // 256 bits in hexadecimal
    // The file contains the token, so only its owner may read it.
    EXPECT_EQ(modeOf(bridgeConnectionFilePath()), 0600);
    EXPECT_EQ(modeOf(bridgeAIFolderPath()), 0700);

    server->stop();
    // Once the server has stopped, the file would point clients to a dead port and a token that no
    // longer counts.
    EXPECT_FALSE(QFile::exists(bridgeConnectionFilePath()));
    EXPECT_FALSE(server->isRunning());

    // A new start has a new token; a file written by someone else since is left alone.
    ASSERT_TRUE(server->start());
    EXPECT_NE(server->token(), token);
    {
        // The inner scope closes the file, so its contents are written out before stop() looks at
        // it.
        QFile file(bridgeConnectionFilePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"host":"127.0.0.1","port":1,"token":"other"})");
    }
    server->stop();
    // The file now has a different port and token, so it no longer describes this server, and
    // stop() must not delete it.
    EXPECT_TRUE(QFile::exists(bridgeConnectionFilePath()));
    // stop() left the file in place, so the test clears it away for those that follow.
    QFile::remove(bridgeConnectionFilePath());
}

TEST_F(BridgeServerTest, TakenPortLeavesTheBridgeOffAndTheFileAlone)
{
    QTcpServer squatter;
    // Takes the port after SetUp chose it but before the server tries to listen, so the start is
    // bound to fail.
    ASSERT_TRUE(squatter.listen(QHostAddress::LocalHost, port));
    // Clears any leftover, so that the last check speaks only about this start.
    QFile::remove(bridgeConnectionFilePath());
    EXPECT_FALSE(start());
    EXPECT_FALSE(server->isRunning());
    // A failed start must not publish a connection file, since the port it would name belongs to
    // another listener.
    EXPECT_FALSE(QFile::exists(bridgeConnectionFilePath()));
}
