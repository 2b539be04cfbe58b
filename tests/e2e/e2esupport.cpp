/*
 * Prepares project files for end-to-end tests and talks to the programs under test as outside
 * processes. Projects start from one fixture archive that is loaded, altered and written out
 * again. BuilderProcess runs the builder with a controlled environment and collects its output,
 * while readConnectionFile, bridgeRequest and sendRaw together find its bridge, compose an HTTP
 * request and exchange raw bytes with it. McpClientSession drives a node script over pipes, one
 * JSON object per line: start() must succeed before call(), and finish() comes last. Both process
 * classes kill a child that is still running when they are destroyed.
 */
#include "e2esupport.h"

#include "model/project/projectload.h"
#include "model/project/projectwriter.h"
#include "support/testenvironment.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTcpServer>
#include <QTcpSocket>

namespace zunds::test {

QString zundsProgram()
{
    return QStringLiteral(ZUNDS_BINARY_DIR) + QStringLiteral("/src/Zunds");
}

QString mcpServerProgram()
{
    return QStringLiteral(ZUNDS_BINARY_DIR) + QStringLiteral("/src/mcp-server/ZundsMCPServer");
}

// Tries random ports from 20000 to 49151 (the upper bound is exclusive) by listening on each. The
// probe closes on return, which releases the port for the program that is to use it. Returns 0
// when 200 attempts found none, so callers must check for that.
quint16 pickBridgePort()
{
    for (int attempt = 0; attempt < 200; ++attempt) {
        const auto port = quint16(QRandomGenerator::global()->bounded(20000, 49152));
        QTcpServer probe;
        if (probe.listen(QHostAddress::LocalHost, port))
            return port;
    }
    return 0;
}

namespace {

// Common path of the three public writers. `error` must not be null, since a failed open or commit
// is written through it.
bool writeE2EProject(const QString &path, const QString &projectID, const QString &siteName,
                     const std::optional<QString> &pageMarkup, QString *error,
                     const std::function<void(ProjectState &)> &edit = {})
{
    ProjectState state;
    ProjectReadOptions options;
    options.projectFilePath = path;
    options.freshProjectID = projectID;
    if (!loadProjectFile(fixturePath(QStringLiteral("archive/full.zund")), state, options, error))
        return false;
    // Set after loading, so these replace the identity that came with the fixture; otherwise
    // projects made from it could not be told apart by ID.
    state.projectID = projectID;
    state.siteName = siteName;
    // Runs after the ID and name are set, so it can change those too, and before the canvas parts
    // are derived, so its changes reach them. An empty function is allowed and skipped.
    if (edit)
        edit(state);
    CanvasSaveParts parts = canvasPartsFromState(state);
    // Must follow canvasPartsFromState, which would otherwise supply the fixture's page again.
    // Only an absent value keeps that page; an empty string replaces it.
    if (pageMarkup)
        parts.zundData = *pageMarkup;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    // QSaveFile writes to a temporary file and remembers a failed write, so commit() reports it
    // and an existing file at `path` stays as it was.
    file.write(writeProjectArchive(state, parts));
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace

bool writeProjectFile(const QString &path, const QString &projectID, const QString &siteName, QString *error)
{
    return writeE2EProject(path, projectID, siteName, std::nullopt, error);
}

bool writeProjectFileWithPage(const QString &path, const QString &projectID, const QString &siteName,
                              const QString &pageMarkup, QString *error)
{
    return writeE2EProject(path, projectID, siteName, pageMarkup, error);
}

bool writeProjectFileWithState(const QString &path, const QString &projectID, const QString &siteName,
                               const QString &pageMarkup, const std::function<void(ProjectState &)> &edit,
                               QString *error)
{
    return writeE2EProject(path, projectID, siteName, pageMarkup, error, edit);
}

QString connectionFilePath()
{
    return qEnvironmentVariable("ZUNDS_SUPPORT_DIR") + QStringLiteral("/AI/connection.json");
}

// Fit for polling while the builder starts: a missing file, incomplete JSON and an object without
// a numeric port all give nullopt.
std::optional<BridgeConnection> readConnectionFile()
{
    QFile file(connectionFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
    if (!object.value(QStringLiteral("port")).isDouble())
        return std::nullopt;
    BridgeConnection connection;
    connection.host = object.value(QStringLiteral("host")).toString();
    connection.port = quint16(object.value(QStringLiteral("port")).toInt());
    connection.token = object.value(QStringLiteral("token")).toString().toLatin1();
    return connection;
}

RawReply sendRaw(quint16 port, const QByteArray &bytes, int timeoutMs)
{
    RawReply reply;
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(timeoutMs))
        return reply;
    socket.write(bytes);
    socket.waitForBytesWritten(timeoutMs);
    QByteArray raw;
    QElapsedTimer clock;
    clock.start();
    // Reads until the peer closes the connection or the time is up, without looking at
    // Content-Length. A server that keeps the connection open therefore costs the full timeout,
    // though its reply is still parsed.
    while (socket.state() == QAbstractSocket::ConnectedState && clock.elapsed() < timeoutMs) {
        // The clock may pass the limit after the loop's test. At least 1 ms is asked for, because
        // Qt takes -1 as waiting without end.
        socket.waitForReadyRead(int(std::max<qint64>(1, timeoutMs - clock.elapsed())));
        raw += socket.readAll();
    }
    raw += socket.readAll();
    const qsizetype headEnd = raw.indexOf("\r\n\r\n");
    // Anything without a complete HTTP/1.1 head leaves `answered` false, as does a refused
    // connection.
    if (headEnd < 0 || !raw.startsWith("HTTP/1.1 "))
        return reply;
    reply.answered = true;
    reply.head = raw.left(headEnd);
    // The prefix "HTTP/1.1 " is 9 characters long, so "HTTP/1.1 200 OK" gives 200.
    reply.status = raw.mid(9, 3).toInt();
    reply.json = QJsonDocument::fromJson(raw.mid(headEnd + 4)).object();
    return reply;
}

// Composes the request byte for byte and checks nothing, so tests can also send odd ones. Each
// line in `extraHeaders` must bring its own \r\n, because the blank line that ends the head is
// added straight after them.
QByteArray bridgeRequest(const QByteArray &method, const QByteArray &path, quint16 port,
                         const QByteArray &token, const QByteArray &body, const QByteArray &extraHeaders)
{
    QByteArray bytes =
        method + ' ' + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) + "\r\n";
    // An empty token leaves the header out altogether, which makes a request without credentials.
    if (!token.isEmpty())
        bytes += "Authorization: Bearer " + token + "\r\n";
    // The length counts bytes, not characters: a body of {"a":1} is announced as 7. For other
    // methods a body is still appended, but without these headers.
    if (method == "POST")
        bytes +=
            "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n";
    return bytes + extraHeaders + "\r\n" + body;
}

// ---- the builder ----

BuilderProcess::~BuilderProcess()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool BuilderProcess::start(const QStringList &arguments, QString *error)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), m_platform);
    env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    // Flags already set in the environment win, so a run can bring its own; the platform and
    // sandbox values above are overwritten regardless.
    if (!env.contains(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS")))
        env.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"),
                   QStringLiteral("--disable-gpu --no-sandbox --disable-background-networking "
                                  "--disable-component-update"));
    // No desktop session: nothing reaches the user's notification or portal services.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
               QStringLiteral("unix:path=") + qEnvironmentVariable("TMPDIR", QDir::tempPath()) +
                   QStringLiteral("/no-bus"));
    m_process.setProcessEnvironment(env);
    // Merges standard error into standard output, so the readAll() calls below collect both in one
    // stream.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.setWorkingDirectory(qEnvironmentVariable("HOME"));
    m_process.start(zundsProgram(), arguments);
    if (!m_process.waitForStarted(10000)) {
        *error = QStringLiteral("Zunds did not start: ") + m_process.errorString();
        return false;
    }
    return true;
}

// Asks the program to end and waits, but does not force it: on a timeout it returns false and the
// destructor does the killing. The exit code is -1 both for a crash and for a program that is
// still running.
bool BuilderProcess::terminate(int timeoutMs, int *exitCode)
{
    m_process.terminate();
    const bool ended = m_process.waitForFinished(timeoutMs);
    m_output += m_process.readAll();
    if (exitCode)
        *exitCode = ended && m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    return ended;
}

QString BuilderProcess::diagnostics()
{
    // Reading drains the process buffer, so the output is added to m_output first; a later call
    // still has the earlier text. Only the last 6000 bytes are shown.
    m_output += m_process.readAll();
    QString text = QStringLiteral("---- Zunds output ----\n") + QString::fromUtf8(m_output.right(6000));
    QFile log(qEnvironmentVariable("ZUNDS_SUPPORT_DIR") + QStringLiteral("/logs/runtime.log"));
    if (log.open(QIODevice::ReadOnly))
        text +=
            QStringLiteral("\n---- runtime.log (end) ----\n") + QString::fromUtf8(log.readAll().right(8000));
    return text;
}

// ---- the MCP client ----

McpClientSession::~McpClientSession()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

// On false, exactly one of the two texts says why: `skipReason` when node or its SDK is not
// installed, `error` when the session itself failed.
bool McpClientSession::start(QString *skipReason, QString *error)
{
    const QString node = QStringLiteral(ZUNDS_E2E_NODE);
    const QString script = QStringLiteral(ZUNDS_E2E_CLIENT_DIR) + QStringLiteral("/drive-tools.mjs");
    if (node.isEmpty() || !QFileInfo(node).isExecutable()) {
        *skipReason = QStringLiteral("node is not installed");
        return false;
    }
    if (!QFileInfo(QStringLiteral(ZUNDS_E2E_CLIENT_DIR) +
                   QStringLiteral("/node_modules/@modelcontextprotocol/sdk"))
             .isDir()) {
        *skipReason = QStringLiteral("the MCP client SDK is not installed (scripts/install-deps.sh)");
        return false;
    }
    m_process.start(node, {script, mcpServerProgram()});
    if (!m_process.waitForStarted(10000)) {
        *error = QStringLiteral("node did not start: ") + m_process.errorString();
        return false;
    }
    // The script's first line announces the session and its tools. It has to be taken here, or the
    // first call() would read it as its answer.
    const auto ready = nextLine(20000);
    if (!ready || !ready->value(QStringLiteral("ready")).toBool()) {
        *error = QStringLiteral("the MCP session did not come up: ") +
                 (ready ? QString::fromUtf8(QJsonDocument(*ready).toJson(QJsonDocument::Compact))
                        : QStringLiteral("no answer")) +
                 QStringLiteral("\n") + stderrText();
        return false;
    }
    for (const QJsonValue &name : ready->value(QStringLiteral("tools")).toArray())
        m_tools << name.toString();
    return true;
}

std::optional<QJsonObject> McpClientSession::nextLine(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        // Buffered bytes are searched before the deadline and the process state are looked at, so
        // a line that has already arrived is delivered even after the client has ended. What
        // follows the newline stays in m_pending for the next call.
        const qsizetype newline = m_pending.indexOf('\n');
        if (newline >= 0) {
            const QByteArray line = m_pending.left(newline);
            m_pending.remove(0, newline + 1);
            // A line that is not a JSON object comes back as an empty object; nullopt is kept for
            // no line at all.
            return QJsonDocument::fromJson(line).object();
        }
        if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning)
            return std::nullopt;
        // Waits in slices of 1 to 100 ms, so the deadline and an ended process are noticed soon,
        // and a negative remainder never reaches Qt as an endless wait.
        m_process.waitForReadyRead(int(std::clamp<qint64>(deadline.remainingTime(), 1, 100)));
        m_pending += m_process.readAllStandardOutput();
        m_stderr += m_process.readAllStandardError();
    }
}

McpClientSession::Result McpClientSession::call(const QString &tool, const QJsonObject &arguments,
                                                int timeoutMs)
{
    Result result;
    const QJsonObject request{{QStringLiteral("tool"), tool}, {QStringLiteral("arguments"), arguments}};
    // Compact JSON contains no raw line breaks, so the newline marks the end of the request.
    // Answers carry no number and are matched by order alone: one request, then one line read.
    m_process.write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
    const auto line = nextLine(timeoutMs);
    if (!line) {
        result.failure = QStringLiteral("no answer from the MCP client within %1 ms").arg(timeoutMs);
        return result;
    }
    // A `failure` means the call itself did not go through, and `called` stays false. An error
    // reported by the tool arrives with `called` true and `isError` set.
    if (line->contains(QStringLiteral("failure"))) {
        result.failure = line->value(QStringLiteral("failure")).toString();
        return result;
    }
    result.called = true;
    result.isError = line->value(QStringLiteral("isError")).toBool();
    result.text = line->value(QStringLiteral("text")).toString();
    // Stays empty when the tool's text is not a JSON object; `text` holds the answer in any case.
    result.reply = QJsonDocument::fromJson(result.text.toUtf8()).object();
    return result;
}

int McpClientSession::finish()
{
    if (m_process.state() == QProcess::NotRunning)
        return -1;
    // Closing the script's input tells it that no more requests follow; its last line then reports
    // how the server ended, for example {"exit":{"code":0}}, which returns 0.
    m_process.closeWriteChannel();
    const auto last = nextLine(15000);
    m_process.waitForFinished(5000);
    if (!last || !last->contains(QStringLiteral("exit")))
        return -1;
    const QJsonValue code = last->value(QStringLiteral("exit")).toObject().value(QStringLiteral("code"));
    // A code that is not a number gives -1, the same as no exit line or a client that had already
    // stopped.
    return code.isDouble() ? code.toInt() : -1;
}

QString McpClientSession::stderrText()
{
    m_stderr += m_process.readAllStandardError();
    return QString::fromUtf8(m_stderr.right(6000));
}

} // namespace zunds::test
