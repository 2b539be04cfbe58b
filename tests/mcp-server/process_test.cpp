/*
 * Runs the real server program as a child and checks it from outside: its standard streams, exit
 * code, signal handling and search for the builder. Requests are written to its standard input one
 * per line, and closing that channel tells the program to finish. Most waiting is done by
 * processing events, because a fake bridge in this thread could not answer the child otherwise.
 * The tests that need a special output pipe or program location start their own process instead of
 * using the fixture's.
 */
#include "toolharness.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

// The built ZundsMCPServer as a child process: what it writes where, and how
// it ends.

namespace zunds::mcp::test {
namespace {

// The child is already running when a test body begins, so anything it needs must be set up before
// the request that uses it.
class ProcessTest : public ::testing::Test
{
protected:
    ProcessTest()
    {
        process.setProgram(QStringLiteral(ZUNDS_MCP_SERVER_PATH));
        process.start();
        EXPECT_TRUE(process.waitForStarted(5000));
    }
    // Reached with a live child when an ASSERT ends a test early; killing it keeps the process
    // from outliving the test.
    ~ProcessTest() override
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(2000);
        }
    }
    // Keeps the event loop (and so any fake bridge) running while waiting.
    bool waitForExit(int timeoutMs = 10000)
    {
        QElapsedTimer timer;
        timer.start();
        while (process.state() != QProcess::NotRunning && timer.elapsed() < timeoutMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
        return process.state() == QProcess::NotRunning;
    }
    // Consumes what has been read from standard output, so a second call returns only newer
    // messages. Any line that is not JSON, such as a stray log line, fails the test.
    QList<QJsonObject> stdoutMessages()
    {
        QList<QJsonObject> messages;
        for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
            // Splitting after the final line break leaves an empty last piece, which is not a
            // message.
            if (line.isEmpty())
                continue;
            QJsonParseError error;
            const QJsonDocument document = QJsonDocument::fromJson(line, &error);
            EXPECT_EQ(error.error, QJsonParseError::NoError)
                << "not a protocol message: " << line.constData();
            messages.append(document.object());
        }
        return messages;
    }

    QProcess process;
};

// The four messages end in a line feed, a carriage return with line feed, a line feed, and
// nothing, so the program must accept all three endings. End of input alone has to make it exit
// with code 0.
TEST_F(ProcessTest, OnlyProtocolOnStdoutProgressOnStderrAndExitWhenInputEnds)
{
    process.write(
        R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-06-18","capabilities":{"experimental":{"x":{}}},"clientInfo":{"name":"t","version":"1"}}})"
        "\n"
        R"({"jsonrpc":"2.0","method":"notifications/initialized"})"
        "\r\n"
        R"({"jsonrpc":"2.0","id":2,"method":"tools/list"})"
        "\n"
        R"({"jsonrpc":"2.0","id":3,"method":"tools/call","params":{"name":"foo","arguments":{}}})");
    process.closeWriteChannel(); // the last line has no line break
    ASSERT_TRUE(waitForExit());
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    const QList<QJsonObject> messages = stdoutMessages();
    // Three replies to four messages, since the initialized notification gets none.
    ASSERT_EQ(messages.size(), 3);
    EXPECT_EQ(messages[0].value("id").toInt(), 1);
    EXPECT_EQ(messages[1].value("result").toObject().value("tools").toArray().size(), 8);
    EXPECT_EQ(messages[2].value("result").toObject(), textResult("Unknown tool: foo", true).toJson());
    // The complete text is compared, so one additional log line would fail this. The initialize
    // request leaves no line of its own; the list request and the tool call do.
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardError()),
              "[ZundsMCP] Starting Zunds MCP Server\n"
              "[ZundsMCP] Running MCP service group\n"
              "[ZundsMCP] Starting MCP service\n"
              "[ZundsMCP] MCP server started; waiting for cancellation\n"
              "[ZundsMCP] ListTools requested\n"
              "[ZundsMCP] Tool called: foo\n");
}

// Input ends well before the bridge's 500 ms delay is over, so the program must see the end of its
// input and still keep running until the open call is answered.
TEST_F(ProcessTest, PendingCallsAnswerBeforeTheProgramEnds)
{
    FakeBridge bridge;
    bridge.writeConnectionFile();
    bridge.setReply({200, R"({"ok":true,"slow":1})", 500});
    process.write(
        R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"get_current_selection"}})"
        "\n");
    process.closeWriteChannel();
    ASSERT_TRUE(waitForExit());
    EXPECT_EQ(process.exitCode(), 0);
    const QList<QJsonObject> messages = stdoutMessages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].value("result").toObject(), textResult(R"({"ok":true,"slow":1})", false).toJson());
    ASSERT_EQ(bridge.requests.size(), 1);
    // The recorder stores header names in lower case. The value shows that the child took its
    // token from the connection file written above.
    EXPECT_EQ(bridge.requests[0].headers.value("authorization"), "Bearer test-token");
}

TEST_F(ProcessTest, TerminationSignalsEndTheProgramCleanly)
{
    for (int signal : {SIGTERM, SIGINT}) {
        // The first pass uses the child started by the fixture; the second needs a new one because
        // the first has been ended by SIGTERM.
        if (process.state() == QProcess::NotRunning) {
            process.start();
            ASSERT_TRUE(process.waitForStarted(5000));
        }
        // Waiting for the ping's reply proves that the program is up and serving. A signal that
        // arrived before its handling was in place would kill it outright, and QProcess would
        // report a crash exit.
        process.write(R"({"jsonrpc":"2.0","id":1,"method":"ping"})"
                      "\n");
        QElapsedTimer timer;
        timer.start();
        while (!process.canReadLine() && timer.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
        ::kill(pid_t(process.processId()), signal);
        ASSERT_TRUE(waitForExit(5000)) << signal;
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);
        EXPECT_EQ(stdoutMessages().size(), 1);
    }
}

// Some clients hand the program an output pipe in non-blocking mode; a full
// pipe must hold the program up, not cut a message short or end it.
TEST(ProgramOutput, NonBlockingOutputPipeGetsEveryMessageWhole)
{
    int pipeEnds[2];
    // Close-on-exec keeps these two descriptors out of the child, which then holds only the copy
    // made as its standard output.
    ASSERT_EQ(::pipe2(pipeEnds, O_CLOEXEC), 0);
    const int readEnd = pipeEnds[0];
    const int writeEnd = pipeEnds[1];
    ::fcntl(writeEnd, F_SETPIPE_SZ, 4096); // smaller than one tools/list reply
    ::fcntl(writeEnd, F_SETFL, ::fcntl(writeEnd, F_GETFL) | O_NONBLOCK);

    QProcess process;
    // Runs in the child between fork and exec. dup2() leaves close-on-exec off on the copy, so
    // standard output survives the exec while the original write end is closed.
    process.setChildProcessModifier([writeEnd] { ::dup2(writeEnd, STDOUT_FILENO); });
    process.start(QStringLiteral(ZUNDS_MCP_SERVER_PATH), {});
    // The parent's write end may be closed only once the child has its copy, and it must be closed
    // then: otherwise the read loop below would never see the end of the output.
    ASSERT_TRUE(process.waitForStarted(5000));
    ::close(writeEnd);
    constexpr int requests = 20;
    // Twenty short lines come to about 1 KB, which fits the input pipe even while the child is
    // held up on its output.
    for (int id = 1; id <= requests; ++id)
        process.write(QByteArrayLiteral(R"({"jsonrpc":"2.0","method":"tools/list","id":)") +
                      QByteArray::number(id) + "}\n");
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForBytesWritten(5000));

    // Read everything until the program has closed its output.
    QByteArray output;
    for (;;) {
        pollfd input{readEnd, POLLIN, 0};
        // The read end is in blocking mode, so poll() supplies the time limit. It also returns
        // when the writer closes, and read() then gives 0.
        ASSERT_GT(::poll(&input, 1, 30000), 0) << "no output for 30 s";
        char chunk[65536];
        const ssize_t got = ::read(readEnd, chunk, sizeof chunk);
        ASSERT_GE(got, 0);
        if (got == 0)
            break;
        output.append(chunk, got);
    }
    ::close(readEnd);
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitCode(), 0);

    ASSERT_TRUE(output.endsWith('\n')) << "the last message was cut short";
    QList<QByteArray> lines = output.split('\n');
    // The text ends with a line break, so split() adds an empty last piece that would make the
    // count 21.
    lines.removeLast();
    ASSERT_EQ(lines.size(), requests);
    for (int i = 0; i < requests; ++i) {
        const QJsonObject reply = QJsonDocument::fromJson(lines[i]).object();
        EXPECT_EQ(reply.value("id").toInt(), i + 1);
        EXPECT_EQ(reply.value("result").toObject().value("tools").toArray().size(), 8);
    }
}

// In a build tree the program sits in "mcp-server" below the builder's folder,
// which is where the builder's assistant configuration points.
TEST(ProgramLayout, LaunchFindsTheBuilderAboveTheBuildTreeFolder)
{
    QTemporaryDir tree;
    // Used as the whole PATH, so that a builder installed on the machine cannot be found by name.
    QTemporaryDir emptyPath;
    ASSERT_TRUE(tree.isValid() && emptyPath.isValid());
    ASSERT_TRUE(QDir(tree.path()).mkdir(QStringLiteral("mcp-server")));
    const QString server = tree.filePath(QStringLiteral("mcp-server/ZundsMCPServer"));
    // The program is copied because the search depends on where the running executable lies, not
    // on the current folder.
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZUNDS_MCP_SERVER_PATH), server));
    const QString builder = tree.filePath(QStringLiteral("Zunds"));
    const QString marker = tree.filePath(QStringLiteral("launched"));
    QFile script(builder);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\necho started > '" + marker.toUtf8() + "'\n");
    // Must happen before the launch: it flushes the script, and Linux refuses to execute a file
    // still open for writing.
    script.close();
    for (const QString &program : {server, builder})
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PATH"), emptyPath.path()); // no Zunds on PATH
    process.setProcessEnvironment(environment);
    process.start(server, {});
    ASSERT_TRUE(process.waitForStarted(5000));
    process.write(
        R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"manage_zunds_app","arguments":{"action":"launch"}}})"
        "\n");
    process.closeWriteChannel();
    // A blocking wait is fine here, since no fake bridge in this thread has to answer the child.
    ASSERT_TRUE(process.waitForFinished(10000));
    const QJsonObject result =
        QJsonDocument::fromJson(process.readAllStandardOutput()).object().value("result").toObject();
    EXPECT_FALSE(result.value("isError").toBool());
    // The text is compared exactly, and appPath must be the script one folder above the server's
    // own.
    EXPECT_EQ(result.value("content").toArray().at(0).toObject().value("text").toString(),
              "{\n  \"ok\": true,\n  \"action\": \"launch\",\n  \"running\": false,\n  "
              "\"launchRequested\": true,\n  \"appPath\": \"" +
                  builder + "\"\n}");
    QElapsedTimer timer;
    timer.start();
    // The launched script can outlast the server that started it, so its marker may appear only
    // after the server has exited.
    while (!QFile::exists(marker) && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(QFile::exists(marker));
}

} // namespace
} // namespace zunds::mcp::test
