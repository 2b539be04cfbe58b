/*
 * Exercises the status, launch, activate and info actions and the replies they give. Whether a
 * builder is running is judged by a local socket: FakeBuilderSocket listens on the derived name
 * and gathers the bytes sent to it, while the bridge answers for app info and readiness. The
 * fixture controls where a program can be found, and a shell script stands in for it and leaves a
 * marker file when it starts. Socket text and marker can arrive after the tool's reply, so the
 * tests run the event loop until they show up.
 */
#include "toolharness.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>

// manage_zunds_app against a fake single-instance socket standing in for a
// running builder, and a fake Zunds program for launches.

namespace zunds::mcp::test {
namespace {

// Listens where the builder would and records the lines it is sent.
class FakeBuilderSocket
{
public:
    FakeBuilderSocket()
    {
        const QString name = builderSocketName(supportFolderPath());
        // A socket file left by a run that ended abruptly would make listen() fail on Unix, so the
        // name is freed first.
        QLocalServer::removeServer(name);
        EXPECT_TRUE(m_server.listen(name)) << qPrintable(m_server.errorString());
        QObject::connect(&m_server, &QLocalServer::newConnection, [this] {
            while (QLocalSocket *socket = m_server.nextPendingConnection()) {
                ++connections;
                QObject::connect(socket, &QLocalSocket::readyRead,
                                 [this, socket] { received += socket->readAll(); });
                QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    int connections = 0;
    QByteArray received;

private:
    // Declared last so that it is destroyed first: its handlers write to connections and received,
    // which must still exist.
    QLocalServer m_server;
};

class AppToolTest : public ToolTest
{
protected:
    AppToolTest()
    {
        // Both lookup places start out empty, so a launch finds a program only after a test
        // installs one.
        builder.setProgramFolder(m_programs.path());
        m_savedPath = qgetenv("PATH");
        qputenv("PATH", m_emptyPath.path().toUtf8()); // no Zunds anywhere on PATH
        context.bridgeReadyWaitMs = 1500;
        client.setPollInterval(100);
    }
    // PATH belongs to the whole process, so later tests would inherit the empty folder if it were
    // not put back.
    ~AppToolTest() override { qputenv("PATH", m_savedPath); }

    // A stand-in Zunds that records its start in a marker file.
    QString installFakeBuilder()
    {
        const QString program = m_programs.filePath("Zunds");
        QFile file(program);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The interpreter is named by its full path and echo is built into the shell, so the
        // script runs even though PATH holds no programs.
        file.write("#!/bin/sh\necho started > '" + marker().toUtf8() + "'\n");
        // Closing writes out the buffered text; Linux also refuses to execute a file that is still
        // open for writing.
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return program;
    }
    QString marker() const { return m_programs.filePath("launched"); }
    // The script is a separate process, so its marker can appear after the tool has replied. Polls
    // for up to five seconds.
    bool waitForMarker()
    {
        QElapsedTimer timer;
        timer.start();
        while (!QFile::exists(marker()) && timer.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return QFile::exists(marker());
    }
    // Runs the event loop until the running builder has heard `expected`
    // (all it heard is checked by the caller).
    static bool waitForReceived(const FakeBuilderSocket &running, const QByteArray &expected)
    {
        QElapsedTimer timer;
        timer.start();
        // Length alone ends the wait, so different or extra text also gets through and the caller
        // must compare the bytes. One activate line is 22 bytes, two are 44.
        while (running.received.size() < expected.size() && timer.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return running.received.size() >= expected.size();
    }

    QTemporaryDir m_programs;
    QTemporaryDir m_emptyPath;
    QByteArray m_savedPath;
};

const char *const kApp = "manage_zunds_app";

TEST_F(AppToolTest, ActionIsCheckedFirst)
{
    for (const char *args : {"{}", R"({"action":5})", R"({"action":true})", R"({"action":""})"}) {
        const ToolResult result = call(kApp, args);
        EXPECT_TRUE(result.isError);
        EXPECT_EQ(onlyText(result), "Missing action value.") << args;
    }
    // The action is not trimmed: the trailing space makes it unknown, and the message repeats it
    // as sent.
    const ToolResult spaced = call(kApp, R"({"action":"launch "})");
    EXPECT_TRUE(spaced.isError);
    EXPECT_EQ(onlyText(spaced), "Unsupported app action: launch . Use status, launch, activate or info.");
}

TEST_F(AppToolTest, StatusAndActivateWithoutBuilder)
{
    // Upper case is accepted and reported back in lower case. Not running is a valid answer for
    // status but an error for activate.
    const ToolResult status = call(kApp, R"({"action":"STATUS"})");
    EXPECT_FALSE(status.isError);
    EXPECT_EQ(onlyText(status), "{\n  \"ok\": true,\n  \"action\": \"status\",\n  \"running\": false\n}");
    const ToolResult activate = call(kApp, R"({"action":"activate"})");
    EXPECT_TRUE(activate.isError);
    EXPECT_EQ(onlyText(activate),
              "{\n  \"ok\": false,\n  \"action\": \"activate\",\n  \"running\": false,\n  \"error\": "
              "\"Zunds is not running\"\n}");
    EXPECT_TRUE(bridge.requests.isEmpty()); // the bridge is not how running is judged
}

TEST_F(AppToolTest, StatusActivateAndLaunchWithRunningBuilder)
{
    FakeBuilderSocket running;
    const ToolResult status = call(kApp, R"({"action":"status"})");
    EXPECT_EQ(onlyText(status), "{\n  \"ok\": true,\n  \"action\": \"status\",\n  \"running\": true\n}");

    const ToolResult activate = call(kApp, R"({"action":"Activate"})");
    EXPECT_FALSE(activate.isError);
    EXPECT_EQ(
        onlyText(activate),
        "{\n  \"ok\": true,\n  \"action\": \"activate\",\n  \"running\": true,\n  \"activated\": true\n}");
    EXPECT_TRUE(waitForReceived(running, "{\"action\":\"activate\"}\n"));
    EXPECT_EQ(running.received, "{\"action\":\"activate\"}\n");

    // With a startable program in place, the missing marker below shows that launch chose not to
    // start it.
    installFakeBuilder();
    const ToolResult launch = call(kApp, R"({"action":"launch","waitUntilReady":"no"})");
    EXPECT_FALSE(launch.isError);
    EXPECT_EQ(onlyText(launch),
              "{\n  \"ok\": true,\n  \"action\": \"launch\",\n  \"running\": true,\n  \"launched\": "
              "false,\n  \"activated\": true,\n  \"message\": \"Zunds was already running\"\n}");
    EXPECT_TRUE(waitForReceived(running, "{\"action\":\"activate\"}\n{\"action\":\"activate\"}\n"));
    EXPECT_EQ(running.received, "{\"action\":\"activate\"}\n{\"action\":\"activate\"}\n");
    EXPECT_FALSE(QFile::exists(marker())); // never a second instance
    EXPECT_TRUE(bridge.requests.isEmpty());

    const ToolResult ready = call(kApp, R"({"action":"launch","waitUntilReady":"YES"})");
    EXPECT_FALSE(ready.isError);
    EXPECT_EQ(onlyText(ready),
              "{\n  \"ok\": true,\n  \"action\": \"launch\",\n  \"running\": true,\n  \"launched\": "
              "false,\n  \"activated\": true,\n  \"bridgeReady\": true,\n  \"message\": \"Zunds is "
              "ready\"\n}");
    ASSERT_FALSE(bridge.requests.isEmpty());
    EXPECT_EQ(bridge.requests.last().target, "/app-info");

    // Comes last because the bridge stays stopped. The builder is still activated, yet the result
    // is an error since the requested readiness was not reached.
    bridge.stop();
    const ToolResult notReady = call(kApp, R"({"action":"launch","waitUntilReady":true})");
    EXPECT_TRUE(notReady.isError);
    EXPECT_EQ(onlyText(notReady),
              "{\n  \"ok\": false,\n  \"action\": \"launch\",\n  \"running\": true,\n  "
              "\"launched\": false,\n  \"activated\": true,\n  \"bridgeReady\": false,\n  "
              "\"message\": \"Zunds is running but the bridge server is not ready yet\"\n}");
}

TEST_F(AppToolTest, LaunchStartsTheProgramBesideThisOne)
{
    const ToolResult missing = call(kApp, R"({"action":"launch"})");
    EXPECT_TRUE(missing.isError);
    EXPECT_EQ(onlyText(missing),
              "{\n  \"ok\": false,\n  \"action\": \"launch\",\n  \"running\": false,\n  \"error\": "
              "\"Could not find Zunds app\"\n}");

    const QString program = installFakeBuilder();
    // The number 1 is not taken as a boolean, so the call does not wait: the reply has no
    // bridgeReady and the bridge gets no request.
    const ToolResult launched = call(kApp, R"({"action":"launch","waitUntilReady":1})");
    EXPECT_FALSE(launched.isError);
    EXPECT_EQ(onlyText(launched), "{\n  \"ok\": true,\n  \"action\": \"launch\",\n  \"running\": false,\n  "
                                  "\"launchRequested\": true,\n  \"appPath\": \"" +
                                      program + "\"\n}");
    EXPECT_TRUE(waitForMarker());
    EXPECT_TRUE(bridge.requests.isEmpty());

    // Clears the trace of the first start, so that the next waitForMarker looks for a new one.
    QFile::remove(marker());
    // The script opens no socket, so running is reported as true here because the bridge answered.
    const ToolResult ready = call(kApp, R"({"action":"launch","waitUntilReady":"true"})");
    EXPECT_FALSE(ready.isError);
    EXPECT_EQ(onlyText(ready),
              "{\n  \"ok\": true,\n  \"action\": \"launch\",\n  \"running\": true,\n  "
              "\"launchRequested\": true,\n  \"bridgeReady\": true,\n  \"message\": \"Zunds is "
              "ready\"\n}");
    EXPECT_TRUE(waitForMarker());

    // The bridge still listens, but without the file the client cannot learn its port.
    FakeBridge::removeConnectionFile();
    const ToolResult late = call(kApp, R"({"action":"launch","waitUntilReady":true})");
    EXPECT_TRUE(late.isError);
    EXPECT_TRUE(
        onlyText(late).contains("\"message\": \"Zunds launched but the bridge server is not ready yet\""));
}

TEST_F(AppToolTest, LaunchFindsTheProgramOnPath)
{
    const QString program = installFakeBuilder();
    builder.setProgramFolder(m_emptyPath.path());
    qputenv("PATH", m_programs.path().toUtf8());
    const ToolResult launched = call(kApp, R"({"action":"launch"})");
    EXPECT_TRUE(onlyText(launched).contains("\"appPath\": \"" + program + "\""))
        << qPrintable(onlyText(launched));
    EXPECT_TRUE(waitForMarker());
}

TEST_F(AppToolTest, LaunchThatCannotStartIsReportedAsFailure)
{
    const QString program = m_programs.filePath("Zunds");
    QFile file(program);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file exists and is executable, so the search succeeds and the failure comes from
    // starting it. The text after the colon is left open, hence the prefix check.
    file.write("#!/nonexistent/interpreter\n");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const ToolResult launched = call(kApp, R"({"action":"launch"})");
    EXPECT_TRUE(launched.isError);
    EXPECT_TRUE(onlyText(launched).startsWith("{\n  \"ok\": false,\n  \"action\": \"launch\",\n  \"running\": "
                                              "false,\n  \"error\": \"Could not launch Zunds: "))
        << qPrintable(onlyText(launched));
}

TEST_F(AppToolTest, InfoAsksTheBridge)
{
    bridge.setReply({200, R"({"ok":true,"app":"Zunds"})"});
    const ToolResult info = call(kApp, R"({"action":"info"})");
    EXPECT_FALSE(info.isError);
    EXPECT_EQ(onlyText(info), R"({"ok":true,"app":"Zunds"})");
    ASSERT_EQ(bridge.requests.size(), 1);
    EXPECT_EQ(bridge.requests[0].method, "GET");
    EXPECT_EQ(bridge.requests[0].target, "/app-info");
}

TEST(BuilderSocketName, DerivedFromTheSupportFolderAndUser)
{
    const QString name = builderSocketName("/home/a/.local/share/Zunds 7");
    EXPECT_TRUE(name.startsWith("zunds-"));
    // Sections count from zero, so section 1 is the part after the first hyphen. Sixteen hex
    // digits are the first 8 bytes of the digest.
    EXPECT_EQ(name.section('-', 1, 1).size(), 16);
    // Spellings of one folder must give one name, or the tool and the builder would miss each
    // other. A trailing slash and a ./ step make no difference.
    EXPECT_EQ(name, builderSocketName("/home/a/.local/share/Zunds 7/"));
    EXPECT_EQ(name, builderSocketName("/home/a/.local/share/./Zunds 7"));
    EXPECT_NE(name, builderSocketName("/home/b/.local/share/Zunds 7"));
    // sha256("/home/a/.local/share/Zunds 7") starts with these 16 hex digits.
    const QByteArray digest =
        QCryptographicHash::hash("/home/a/.local/share/Zunds 7", QCryptographicHash::Sha256).toHex().left(16);
    EXPECT_EQ(name.section('-', 1, 1), QString::fromLatin1(digest));
}

} // namespace
} // namespace zunds::mcp::test
