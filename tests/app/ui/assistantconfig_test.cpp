// The chosen AI assistant's MCP configuration, set up at start-up and from
// Settings ▸ AI: the real delegate and windows, the hook as the program sets
// it, configurations read back by Python's own JSON and TOML readers, and the
// written command started as the assistant would start it.
#include "app/delegate/aiassistantconfig.h"
#include "app/delegate/appdelegate.h"
#include "app/delegate/ui/setupwindow.h"
#include "app/delegate/ui/startwindow.h"
#include "app/delegate/ui/termswindow.h"
#include "app/delegate/ui/widgetdelegatewindows.h"
#include "app/prefs/ui/prefswindow.h"
#include "platform/browsers.h"
#include "support/comboinput.h"
#include "support/envguard.h"
#include "support/scriptedprompter.h"
#include "support/testfiles.h"
#include "support/uitesthelpers.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

namespace zunds {
namespace {

using test::ScriptedPrompter;
using test::keyComboTo;
using test::readTestFile;
using test::waitUntil;
using test::writeFile;

// ZUNDS_BINARY_DIR has to be a string literal, because it is joined to the rest of the path at
// compile time.
const QString kServer = QStringLiteral(ZUNDS_BINARY_DIR "/src/mcp-server/ZundsMCPServer");

// Python's readers, not ours: our entry and everything else of the file.
const char *const kReadBack = R"PY(
import json, sys, tomllib
kind, path = sys.argv[1], sys.argv[2]
name = "Zunds Website Builder"
with open(path, "rb") as f:
    data = f.read()
if kind == "2":
    doc = tomllib.loads(data.decode("utf-8"))
    entry = doc["mcp_servers"].pop(name.replace(" ", "_"))
elif kind == "1":
    doc = json.loads(data)
    entry = doc["mcpServers"].pop(name)
else:
    doc = json.loads(data)
    ours = [s for s in doc["servers"] if s.get("name") == name]
    assert len(ours) == 1, ours
    entry = ours[0]
    doc["servers"] = [s for s in doc["servers"] if s is not entry]
print(json.dumps({"entry": entry, "rest": doc}))
)PY";

// Returns two parts: "entry" is the program's own entry, "rest" the file without it. Kind 2 is
// TOML, where the entry's key has underscores for spaces; kind 1 is JSON with servers keyed by
// name; anything else is JSON with a list of servers. A missing entry, text that can't be parsed
// or, in the list, a second entry of the same name makes the script fail. It needs Python 3.11 or
// later for tomllib.
QJsonObject readBack(int kind, const QString &path)
{
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromLatin1(kReadBack),
                                             QString::number(kind), path});
    // Also true when python3 could not be started. ADD_FAILURE is used because the ASSERT macros
    // can't return from a function with a result.
    if (!python.waitForFinished(30000) || python.exitCode() != 0) {
        ADD_FAILURE() << python.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

// Malformed text gives an empty object without an error, so a typing mistake in an expected value
// shows up as a failed comparison.
QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// The assistant starts the written command; it must answer initialize.
void expectServerAnswersInitialize(const QString &command)
{
    QProcess server;
    // Started without arguments, just as the written entries have an empty args list.
    server.start(command, {});
    ASSERT_TRUE(server.waitForStarted(10000)) << command.toStdString();
    // A message ends at its newline, so the request is kept on one line and the newline is sent
    // with it.
    server.write(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-06-18",)"
                 R"("capabilities":{},"clientInfo":{"name":"assistant","version":"1"}}})"
                 "\n");
    QByteArray line;
    // The answer may arrive in pieces, so they are joined until a full line is there. Ten seconds
    // without new output end the wait.
    while (!line.contains('\n') && server.waitForReadyRead(10000))
        line += server.readAllStandardOutput();
    // The end of its input tells the server to stop. It is killed only if it is still running ten
    // seconds later.
    server.closeWriteChannel();
    if (!server.waitForFinished(10000))
        server.kill();
    // Only the first line is parsed. With no usable answer the id reads as 0, so the check for 1
    // fails.
    const QJsonObject answer = QJsonDocument::fromJson(line.left(line.indexOf('\n'))).object();
    EXPECT_EQ(answer.value("id").toInt(), 1) << line.toStdString();
    EXPECT_TRUE(answer.value("result").toObject().contains("serverInfo")) << line.toStdString();
}

class AssistantConfigTest : public ::testing::Test
{
protected:
    // Starts out past the terms and the first run, so that a start leads straight to the start
    // window; the setup slide test turns those two flags back. programPath names the server from
    // this build, which is the command the tests expect in the configurations.
    AssistantConfigTest()
    {
        prefs.setBool("termsConditionsAgreeV8", true);
        prefs.setBool("ZundsAlreadyBeenLaunched", true);
        prefs.setBool("useMCPServer", true);
        env.programPath = [] { return std::optional<QString>(kServer); };
    }

    // One start of the program, as the runner wires it.
    struct Run
    {
        Run(Preferences &prefs, ScriptedPrompter &prompter, const MCPConfigEnvironment &env)
            : delegate(prefs), windows(delegate)
        {
            // The windows, the prompter and the hook must be in place before the launch call. The
            // check runs inside that call, and the first test reads its messages as soon as the
            // constructor is done.
            delegate.setWindows(&windows);
            delegate.setPrompter(&prompter);
            wireAIAssistantMCPConfig(delegate, env);
            delegate.applicationDidFinishLaunching();
        }
        // Declared before windows, which is constructed from it and must be destroyed first.
        AppDelegate delegate;
        WidgetDelegateWindows windows;
    };

    test::TestEnvironment home; // a HOME and XDG folders of this test's own
    // Has to come before prefs, bin and path, whose initialisers use its folder name.
    QTemporaryDir dir;
    Preferences prefs{dir.path() + "/config/Zunds.conf"};
    MCPConfigEnvironment env;
    QString bin = dir.path() + "/bin";
    // Puts the test's bin folder ahead of the usual ones. It is empty until a test writes a
    // program into it.
    test::EnvGuard path{"PATH", (dir.path() + "/bin:" + qEnvironmentVariable("PATH")).toUtf8()};
};

// Covers the three configuration formats in turn: with a file already there, the first start asks
// and writes, and the second must find nothing to do.
TEST_F(AssistantConfigTest, StartUpWritesEachKindOnceAndAsksNothingAfter)
{
    // Checked first, so that a server that was not built is reported as such and not as a failed
    // answer later.
    ASSERT_TRUE(QFileInfo(kServer).isExecutable()) << kServer.toStdString();
    // Hides the fixture's member of the same name; from here on home is the path of the test's
    // home folder.
    const QString home = QDir::homePath();
    const QString apps = applicationDirectories().first();
    // The number in kind selects the reader in readBack(). old is written before the start and
    // must turn up byte for byte in the backup; rest is the same data as JSON, whatever the file's
    // own format.
    struct Kind
    {
        QString app;
        int kind;
        QString config;
        QByteArray old;
        QJsonObject rest; // the file without our entry, as Python reads it
        // Makes the assistant look installed, by a desktop file or by a program on PATH.
        std::function<void()> install;
        QString name; // as the picker shows it
    };
    // Each old file already holds another server, and settings of its own beside it, to show that
    // neither is lost. The TOML one also has CRLF line ends and a nested table.
    const QList<Kind> kinds = {
        {"com.anthropic.claudefordesktop", 1, home + "/.config/Claude/claude_desktop_config.json",
         R"({"globalShortcut": "Ctrl+Space", "mcpServers": {"files": {"command": "npx",
             "args": ["-y", "server-files", "/home/u"], "env": {"TOKEN": "secret"}}}})",
         json(R"({"globalShortcut": "Ctrl+Space", "mcpServers": {"files": {"command": "npx",
             "args": ["-y", "server-files", "/home/u"], "env": {"TOKEN": "secret"}}}})"),
         [&] { writeFile(apps + "/claude-desktop.desktop", "[Desktop Entry]\nType=Application\nName=Claude\nExec=claude-desktop\n"); },
         "Claude"},
        {"com.openai.codex", 2, home + "/.codex/config.toml",
         "model = \"o4\"\r\n\r\n[mcp_servers.files]\r\ncommand = \"npx\"\r\nargs = [\"-y\", \"files\"]\r\n"
         "[mcp_servers.files.env]\r\nTOKEN = \"secret\"\r\n",
         json(R"({"model": "o4", "mcp_servers": {"files": {"command": "npx", "args": ["-y", "files"],
             "env": {"TOKEN": "secret"}}}})"),
         [&] {
             writeFile(bin + "/codex", "#!/bin/sh\n");
             // A search of PATH passes over files that can't be executed, so the bit is set by
             // hand.
             QFile::setPermissions(bin + "/codex", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
         },
         "Codex"},
        {"ai.elementlabs.bionic", 3, home + "/.lmstudio/apps/bionic/.internal/ng-mcp.json",
         R"({"version": 2, "servers": [{"id": "f", "name": "Files", "enabled": true,
             "connection": {"type": "stdio", "command": "npx", "args": [], "env": {}}}]})",
         json(R"({"version": 2, "servers": [{"id": "f", "name": "Files", "enabled": true,
             "connection": {"type": "stdio", "command": "npx", "args": [], "env": {}}}]})"),
         [&] { writeFile(apps + "/bionic.desktop", "[Desktop Entry]\nType=Application\nName=Bionic\nExec=bionic\n"); },
         "Bionic"},
    };
    // The kinds share one home folder, so the earlier assistants stay installed and configured.
    // Only aiAssistantApp decides which one a start looks at.
    for (const Kind &k : kinds) {
        SCOPED_TRACE(k.app.toStdString());
        k.install();
        writeFile(k.config, k.old);
        prefs.setText("aiAssistantApp", k.app);
        ScriptedPrompter prompter;
        // One answer is enough for two messages: the first is the question, the second only
        // reports the result.
        prompter.questionAnswers = {true};
        {
            // The block ends the run, so its windows and delegate are gone before the files are
            // read and the next start begins anew.
            Run run(prefs, prompter, env);
        }
        ASSERT_EQ(prompter.shown.size(), 2);
        EXPECT_EQ(prompter.shown[0].title, "Update Zunds AI Configuration?");
        EXPECT_TRUE(prompter.shown[0].message.startsWith("Zunds is set to use " + k.name + " as its AI assistant"));
        EXPECT_EQ(prompter.shown[1].title, k.name + " MCP Settings Successfully Updated");

        const QJsonObject read = readBack(k.kind, k.config);
        QJsonObject entry = read.value("entry").toObject();
        EXPECT_EQ(read.value("rest").toObject(), k.rest);
        // The third format keeps the command one level deeper, inside "connection".
        EXPECT_EQ(entry.value(k.kind == 3 ? "connection" : "command").isUndefined(), false);
        const QString command = k.kind == 3 ? entry.value("connection").toObject().value("command").toString()
                                            : entry.value("command").toString();
        EXPECT_EQ(command, kServer);
        if (k.kind == 1)
            EXPECT_EQ(entry, (QJsonObject{{"command", kServer}, {"args", QJsonArray()}}));
        if (k.kind == 2)
            EXPECT_EQ(entry, (QJsonObject{{"command", kServer}, {"args", QJsonArray()}, {"enabled", true}}));
        if (k.kind == 3) {
            // The id is not compared; without it the rest of the entry can be checked as a whole,
            // so an extra field fails.
            entry.remove("id");
            EXPECT_EQ(entry, (QJsonObject{{"name", "Zunds Website Builder"},
                                          {"enabled", true},
                                          {"connection", QJsonObject{{"type", "stdio"},
                                                                     {"command", kServer},
                                                                     {"args", QJsonArray()},
                                                                     {"env", QJsonObject()}}}}));
        }
        // Compared as bytes, so even the line ends of the old file must have been kept.
        EXPECT_EQ(readTestFile(k.config + ".zunds-backup"), k.old);
        // Starts the command read from the file, which shows that it works as written and not only
        // that it matches.
        expectServerAnswersInitialize(command);

        // The next start finds it right: nothing asked, not a byte changed.
        const QByteArray written = readTestFile(k.config);
        ScriptedPrompter quiet;
        {
            Run again(prefs, quiet, env);
        }
        EXPECT_TRUE(quiet.shown.isEmpty());
        EXPECT_EQ(readTestFile(k.config), written);
    }
}

TEST_F(AssistantConfigTest, PickingAnAssistantInSettingsOffersTheUpdate)
{
    // Written before the run starts, so that the picker finds the assistant installed.
    writeFile(applicationDirectories().first() + "/cursor.desktop",
              "[Desktop Entry]\nType=Application\nName=Cursor\nExec=cursor\n");
    const QString config = QDir::homePath() + "/.cursor/mcp.json";
    // With "none" stored the start has nothing to check, so the messages counted later come from
    // the picker alone.
    prefs.setText("aiAssistantApp", "none");
    ScriptedPrompter prompter;
    prompter.questionAnswers = {true};
    Run run(prefs, prompter, env);
    EXPECT_TRUE(prompter.shown.isEmpty()) << "no assistant chosen yet";
    ASSERT_NE(run.windows.startWindow(), nullptr);
    run.windows.startWindow()->prefsButton()->click();
    ASSERT_NE(run.windows.prefsWindow(), nullptr);
    auto *picker = run.windows.prefsWindow()->findChild<QComboBox *>("aiAssistantAppSelectionDropdown");
    ASSERT_NE(picker, nullptr);
    // Only installed assistants are offered, by their program's name.
    ASSERT_EQ(picker->count(), 2);
    EXPECT_EQ(picker->itemText(1), "Cursor");
    ASSERT_TRUE(keyComboTo(picker, 1));
    // What is stored is the assistant's identifier, not the name the picker shows.
    EXPECT_EQ(prefs.stringValue("aiAssistantApp"), "com.todesktop.230313mzl4w4u92");
    ASSERT_EQ(prompter.shown.size(), 2);
    EXPECT_EQ(prompter.shown[0].title, "Update Zunds AI Configuration?");
    EXPECT_EQ(prompter.shown[1].title, "Cursor MCP Settings Successfully Updated");
    // There was no file before, so the whole of it is compared: it was created with this one entry
    // and nothing else.
    EXPECT_EQ(QJsonDocument::fromJson(readTestFile(config)).object(),
              json(QStringLiteral(R"({"mcpServers": {"Zunds Website Builder": {"command": "%1", "args": []}}})")
                       .arg(kServer)
                       .toUtf8()
                       .constData()));

    // Picking "None" stores it and checks nothing.
    ASSERT_TRUE(keyComboTo(picker, 0));
    EXPECT_EQ(prefs.stringValue("aiAssistantApp"), "none");
    // Still the two messages from before.
    EXPECT_EQ(prompter.shown.size(), 2);
}

// A first run: the user agrees to the terms, walks the setup slides with the
// Next button and picks an assistant on its slide; the question comes there.
TEST_F(AssistantConfigTest, PickingAnAssistantOnTheSetupSlideOffersTheUpdate)
{
    // Takes back what the fixture's constructor set, so this start opens with the terms.
    prefs.setBool("termsConditionsAgreeV8", false);
    prefs.setBool("ZundsAlreadyBeenLaunched", false);
    writeFile(applicationDirectories().first() + "/cursor.desktop",
              "[Desktop Entry]\nType=Application\nName=Cursor\nExec=cursor\n");
    const QString config = QDir::homePath() + "/.cursor/mcp.json";
    // Another server is already configured and has to survive the update.
    writeFile(config, R"({"mcpServers": {"files": {"command": "npx", "args": []}}})");
    ScriptedPrompter prompter;
    prompter.questionAnswers = {true};
    Run run(prefs, prompter, env);
    ASSERT_NE(run.windows.termsWindow(), nullptr);
    run.windows.termsWindow()->agreeButton()->click();
    // The setup window may come up only after the click has returned, so the test waits for it and
    // does not read it at once.
    ASSERT_TRUE(waitUntil([&] { return run.windows.setupWindow() && run.windows.setupWindow()->isVisible(); }));
    SetupWindow *setup = run.windows.setupWindow();
    setup->beginButton()->click();
    auto *picker = setup->findChild<QComboBox *>("aiAssistantAppSelectionDropdown");
    ASSERT_NE(picker, nullptr);
    // isVisible() is true only when the slide around the picker is shown too. The test doesn't
    // rely on the slide's position; ten steps are the limit that keeps a missing slide from
    // looping forever.
    for (int step = 0; step < 10 && !picker->isVisible(); ++step)
        setup->nextButton()->click();
    ASSERT_TRUE(picker->isVisible()) << "the Next button reaches the assistant slide";
    // Reaching the slide must not ask anything; only a choice does.
    EXPECT_TRUE(prompter.shown.isEmpty());
    ASSERT_EQ(picker->itemText(1), "Cursor");
    ASSERT_TRUE(keyComboTo(picker, 1));
    EXPECT_EQ(prefs.stringValue("aiAssistantApp"), "com.todesktop.230313mzl4w4u92");
    ASSERT_EQ(prompter.shown.size(), 2);
    EXPECT_EQ(prompter.shown[0].title, "Update Zunds AI Configuration?");
    EXPECT_EQ(prompter.shown[1].title, "Cursor MCP Settings Successfully Updated");
    // Looks at the two servers separately: the one that was there and the one that was added.
    const QJsonObject servers = QJsonDocument::fromJson(readTestFile(config)).object().value("mcpServers").toObject();
    EXPECT_EQ(servers.value("files").toObject().value("command").toString(), "npx") << "other servers kept";
    EXPECT_EQ(servers.value("Zunds Website Builder").toObject().value("command").toString(), kServer);
}

} // namespace
} // namespace zunds
