#pragma once

#include "support/qtprinters.h"

#include <QByteArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <ostream>

namespace zunds {
struct ProjectState;
}

namespace zunds::test {

QString zundsProgram();
QString mcpServerProgram();

// A loopback port nobody listens on, within the range the builder accepts
// for its bridge (1024 to 49151).
quint16 pickBridgePort();

// Writes a small project file: the archive fixture with its own project
// identifier and site name.
bool writeProjectFile(const QString &path, const QString &projectID, const QString &siteName, QString *error);
// The same with the active page's markup replaced (plain markup, as the canvas
// holds it).
bool writeProjectFileWithPage(const QString &path, const QString &projectID, const QString &siteName,
                              const QString &pageMarkup, QString *error);

// The same again, with `edit` given the project's state (class records,
// swatches...) before it is written.
bool writeProjectFileWithState(const QString &path, const QString &projectID, const QString &siteName,
                               const QString &pageMarkup, const std::function<void(ProjectState &)> &edit,
                               QString *error);

// The connection the builder wrote to AI/connection.json.
struct BridgeConnection
{
    QString host;
    quint16 port = 0;
    QByteArray token;
};
QString connectionFilePath();
std::optional<BridgeConnection> readConnectionFile();

// A request sent over a plain socket, and what came back.
struct RawReply
{
    bool answered = false;
    int status = 0;
    QByteArray head;
    QJsonObject json;
};
RawReply sendRaw(quint16 port, const QByteArray &bytes, int timeoutMs = 15000);

// A well-formed bridge request: Host 127.0.0.1:port, the token (left out
// when empty), and for a body Content-Type and Content-Length.
QByteArray bridgeRequest(const QByteArray &method, const QByteArray &path, quint16 port,
                         const QByteArray &token, const QByteArray &body = {},
                         const QByteArray &extraHeaders = {});

// The real builder program, started offscreen in this test's isolated home.
class BuilderProcess
{
public:
    ~BuilderProcess();
    // The window system the builder runs on: "offscreen" unless set ("xcb"
    // under Xvfb, where real input reaches its windows).
    void setPlatform(const QString &platform) { m_platform = platform; }
    qint64 processId() const { return m_process.processId(); }
    bool start(const QStringList &arguments, QString *error);
    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }
    // SIGTERM, then waits; true when it ended on its own within the time.
    bool terminate(int timeoutMs, int *exitCode);
    // What the program wrote, and its runtime log, for failure messages.
    QString diagnostics();

private:
    QProcess m_process;
    QByteArray m_output;
    QString m_platform = QStringLiteral("offscreen");
};

// The real MCP client (the npm SDK, tests/mcp-server/client/drive-tools.mjs)
// driving ZundsMCPServer over stdio, one tool call at a time.
class McpClientSession
{
public:
    struct Result
    {
        bool called = false; // false: the client failed or did not answer
        bool isError = false;
        QString text;      // the tool result's text: the bridge reply as sent
        QJsonObject reply; // that text parsed as JSON (empty when it is not)
        QString failure;
    };

    ~McpClientSession();
    // Starts the client; false with `skipReason` set when node or the SDK is
    // missing, false with `error` set when the session did not come up.
    bool start(QString *skipReason, QString *error);
    Result call(const QString &tool, const QJsonObject &arguments, int timeoutMs = 30000);
    QStringList tools() const { return m_tools; }
    // Closes the session; the server's exit code (-1 when unknown).
    int finish();
    QString stderrText();

private:
    std::optional<QJsonObject> nextLine(int timeoutMs);

    QProcess m_process;
    QByteArray m_pending;
    QByteArray m_stderr;
    QStringList m_tools;
};

} // namespace zunds::test

