// The real ZundsMCPServer, driven over stdio, talks to this bridge: it finds
// the port and token in connection.json and its tool calls change the open
// projects.
#include "ai/bridge/bridgeserver.h"

#include "bridgetestsupport.h"
#include "fakedocumenthost.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

QString mcpServerProgram()
{
    // ZUNDS_BINARY_DIR has to be defined by the build as a string literal. The rest of the path
    // follows the layout of the build tree, so moving the server's target makes the test below
    // skip.
    return QStringLiteral(ZUNDS_BINARY_DIR) + QStringLiteral("/src/mcp-server/ZundsMCPServer");
}

QByteArray toolCall(int id, const char *tool, const QJsonObject &arguments)
{
    const QJsonObject call{{"jsonrpc", "2.0"},
                           {"id", id},
                           {"method", "tools/call"},
                           {"params", QJsonObject{{"name", tool}, {"arguments", arguments}}}};
    // A message ends at its line break. The compact form has no breaks inside, so the one added
    // here is the only one.
    return QJsonDocument(call).toJson(QJsonDocument::Compact) + '\n';
}

// The reply object the bridge sent, as the tool result's text carries it.
QJsonObject bridgeReplyOf(const QJsonObject &message)
{
    // The reply is JSON inside a JSON string, so it is parsed a second time. An error message
    // without a result ends up as an empty object, and the checks on it then fail on missing
    // values.
    const QJsonArray content = message.value("result").toObject().value("content").toArray();
    return QJsonDocument::fromJson(content.at(0).toObject().value("text").toString().toUtf8()).object();
}

} // namespace

TEST(McpInterop, ToolCallsReachTheOpenProjects)
{
    if (!QFileInfo(mcpServerProgram()).isExecutable())
        GTEST_SKIP() << "ZundsMCPServer not built";
    // Declared before the server, which holds a pointer to it, so that the host is destroyed after
    // the server.
    FakeDocumentHost host;
    host.addProject("AAAA0001", "Alpha", {"p1"});
    host.addProject("BBBB0002", "Beta", {"q1"});
    const quint16 port = freeLoopbackPort();
    BridgeServer server(port, &host);
    ASSERT_TRUE(server.start());

    QProcess mcp;
    mcp.start(mcpServerProgram(), {});
    ASSERT_TRUE(mcp.waitForStarted(5000));
    // The request with id 1 gets a reply, the notification has no id and gets none. With the calls
    // 2 to 7 that makes the seven replies awaited below.
    mcp.write(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-03-26",)"
              R"("capabilities":{},"clientInfo":{"name":"test","version":"1"}}})"
              "\n"
              R"({"jsonrpc":"2.0","method":"notifications/initialized"})"
              "\n");
    mcp.write(toolCall(2, "manage_zunds_app", {{"action", "info"}}));
    mcp.write(toolCall(3, "manage_zunds_project", {{"action", "projects"}}));
    mcp.write(toolCall(4, "manage_zunds_project",
                       {{"action", "update"}, {"id", "BBBB0002"}, {"siteName", "Shop"}}));
    mcp.write(toolCall(5, "manage_zunds_project", {{"action", "select"}, {"id", "BBBB0002"}}));
    mcp.write(toolCall(6, "manage_zunds_project", {{"action", "duplicate"}, {"id", "AAAA0001"}}));
    mcp.write(toolCall(7, "manage_zunds_project", {{"action", "create"}}));

    // Keep the main thread's event loop turning: the bridge hands document work to it.
    QMap<int, QJsonObject> replies;
    // Output may arrive cut anywhere, even inside a message; the unfinished tail waits here for
    // the next read.
    QByteArray pending;
    const QDeadlineTimer deadline(20000);
    // Both waits are short, so the loop keeps switching between serving the bridge and reading the
    // program. One long wait for output would block the very work the output depends on. The
    // deadline ends the loop after 20 seconds if replies are missing.
    while (replies.size() < 7 && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        mcp.waitForReadyRead(10);
        pending += mcp.readAllStandardOutput();
        qsizetype newline;
        while ((newline = pending.indexOf('\n')) >= 0) {
            const QJsonObject message = QJsonDocument::fromJson(pending.left(newline)).object();
            pending.remove(0, newline + 1);
            // Replies are filed by id, so their order does not matter, and messages without an id
            // are passed over.
            if (message.contains("id"))
                replies.insert(message.value("id").toInt(), message);
        }
    }
    // The end of its input tells the program to finish.
    mcp.closeWriteChannel();
    mcp.waitForFinished(5000);
    ASSERT_EQ(replies.size(), 7) << mcp.readAllStandardError().constData();

    EXPECT_EQ(bridgeReplyOf(replies[2]).value("app").toString(), QStringLiteral("Zunds"));
    EXPECT_EQ(bridgeReplyOf(replies[3]).value("openProjectCount").toInt(), 2);
    EXPECT_TRUE(bridgeReplyOf(replies[4]).value("projectUpdated").toBool());
    // The host is checked as well as the reply, since a reply alone would not prove that the
    // project changed.
    EXPECT_EQ(host.find("BBBB0002")->settings.value("siteName"), QStringLiteral("Shop"));
    EXPECT_TRUE(host.find("BBBB0002")->unsaved);
    EXPECT_EQ(bridgeReplyOf(replies[6]).value("newProjectID").toString(), QStringLiteral("COPY0001"));
    EXPECT_EQ(bridgeReplyOf(replies[7]).value("projectID").toString(), QStringLiteral("NEW00001"));
    // Call 5 selected BBBB0002, but the project created by call 7 became the active one after it.
    EXPECT_EQ(host.active, QStringLiteral("NEW00001"));
    // Two projects from the start, one copy and one new.
    EXPECT_EQ(host.projects.size(), 4);
}
