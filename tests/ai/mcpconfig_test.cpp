// Finding, checking and writing the MCP configurations of the four known
// assistants, and the road from the chosen assistant to the alerts.
#include "ai/mcpconfig/mcpconfig.h"
#include "ai/mcpconfig/mcpconfigfiles.h"
#include "ai/mcpconfig/mcpconfigrewrite.h"
#include "support/scriptedprompter.h"
#include "support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// Each identifier also picks a file format for the tests: Claude and Cursor use JSON with an
// "mcpServers" object, Codex uses TOML tables, and Bionic uses JSON with a "servers" list.
const QString kCodex = QStringLiteral("com.openai.codex");
const QString kClaude = QStringLiteral("com.anthropic.claudefordesktop");
const QString kCursor = QStringLiteral("com.todesktop.230313mzl4w4u92");
const QString kBionic = QStringLiteral("ai.elementlabs.bionic");

// Uses lstat, so a symbolic link reports on itself and not on its target. A missing file gives -1,
// which can equal no real mode, so a comparison fails instead of passing by accident.
int permissionBits(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// A failed ASSERT leaves only this helper. The test is marked as failed but carries on after the
// call.
void setPermissionBits(const QString &path, int mode)
{
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
}

// Text that does not parse, or whose top level is an array, comes back as an empty object.
QJsonObject readJsonFile(const QString &path)
{
    return QJsonDocument::fromJson(readTestFile(path)).object();
}

// Catches the installer's log lines.
struct MCPConfigLog
{
    // Qt takes a plain function pointer as message handler, with no object to carry state, so the
    // lines sit in a static list shared by all instances.
    static QStringList &lines()
    {
        static QStringList captured;
        return captured;
    }
    // Messages of other categories are dropped while this handler is installed; they are not
    // passed on to the previous one.
    static void handler(QtMsgType, const QMessageLogContext &context, const QString &message)
    {
        if (QLatin1String(context.category) == QLatin1String("zunds.ai.mcpconfig"))
            lines() << message;
    }
    QtMessageHandler previous;
    // Installing returns the handler that was active before, and the destructor puts it back.
    // Clearing the list keeps lines from an earlier test out of this one.
    MCPConfigLog() : previous(qInstallMessageHandler(handler)) { lines().clear(); }
    ~MCPConfigLog() { qInstallMessageHandler(previous); }
};

class MCPConfigTest : public ::testing::Test
{
protected:
    MCPConfigTest()
    {
        program = env.root() + QStringLiteral("/app/ZundsMCPServer");
        writeFile(program, "#!/bin/sh\n");
        setPermissionBits(program, 0755);
        // Reads the fixture's members anew at each call, so a test can change the program path or
        // the flags after construction and the next check or update sees it.
        config.programPath = [this]() -> std::optional<QString> {
            if (noProgram)
                return std::nullopt;
            // The count goes up before the comparison, so the first ask is 1 and the default of -1
            // is not reached. Asks answered with no program are not counted. The path is still
            // returned after the executable bits are gone, as if the file had changed underneath.
            if (++programAsks == vanishAtAsk)
                setPermissionBits(program, 0644); // it stops being runnable at this step
            return program;
        };
        // Desktop entries and commands are looked up below the test environment, so assistants
        // installed on the machine do not affect the result.
        config.applicationDirs = {env.home() + QStringLiteral("/.local/share/applications")};
        config.searchPath = env.root() + QStringLiteral("/bin");
    }
    QString home() const { return env.home(); }
    // Dereferences the optional unchecked, so pass only identifiers that have a location.
    QString pathOf(const QString &app) const { return mcpConfigLocation(app, config)->path; }
    // Every file in a folder, for "nothing else was left behind".
    static QStringList filesIn(const QString &folder)
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }
    // Makes an application look installed. The name given here is the one the alerts are expected
    // to show.
    void installDesktopEntry(const QString &entryId, const QString &name)
    {
        writeFile(config.applicationDirs.first() + QLatin1Char('/') + entryId,
                  QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=x\n").arg(name).toUtf8());
    }

    TestEnvironment env;
    QString program;
    bool noProgram = false;
    int programAsks = 0, vanishAtAsk = -1;
    MCPConfigEnvironment config;
};

// Matching ignores case and looks for a word inside the identifier, so the order of the rules
// matters. "org.example.Claude.BIONIC" fits two of them and must come out as Bionic, and
// "x.Cursor.codex" must come out as Cursor.
TEST_F(MCPConfigTest, locationByIdentifierFirstRowWins)
{
    struct Row
    {
        const char *id;
        // The file format: 1 is JSON with an "mcpServers" object, 2 is Codex TOML, 3 is JSON with
        // a "servers" list.
        int kind;
        const char *relative; // to the home folder
    };
    const Row rows[] = {
        {"ai.elementlabs.bionic", 3, "/.lmstudio/apps/bionic/.internal/ng-mcp.json"},
        {"org.example.Claude.BIONIC", 3, "/.lmstudio/apps/bionic/.internal/ng-mcp.json"},
        {"com.anthropic.claudefordesktop", 1, "/.config/Claude/claude_desktop_config.json"},
        {"org.example.CLAUDE-helper", 1, "/.config/Claude/claude_desktop_config.json"},
        {"com.todesktop.230313mzl4w4u92", 1, "/.cursor/mcp.json"},
        {"x.Cursor.codex", 1, "/.cursor/mcp.json"},
        {"com.openai.codex", 2, "/.codex/config.toml"},
        {"my.CODEX", 2, "/.codex/config.toml"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.id);
        const std::optional<MCPConfigLocation> location = mcpConfigLocation(QLatin1String(row.id), config);
        ASSERT_TRUE(location);
        EXPECT_EQ(location->kind, row.kind);
        EXPECT_EQ(location->path, home() + QLatin1String(row.relative));
    }
    for (const char *none : {"", "com.example.editor", "none"})
        EXPECT_FALSE(mcpConfigLocation(QLatin1String(none), config)) << none;

    // The Application Support file follows XDG_CONFIG_HOME.
    MCPConfigEnvironment elsewhere = config;
    // Set on a copy, so the fixture's own environment stays as it was. Without it the same
    // identifier resolves below .config in the home folder, as in the rows above.
    elsewhere.configHome = env.root() + QStringLiteral("/cfg");
    EXPECT_EQ(mcpConfigLocation(kClaude, elsewhere)->path,
              env.root() + QStringLiteral("/cfg/Claude/claude_desktop_config.json"));
}

// Runs one table through all three formats. Each row puts a file in place, or none, and compares
// the whole check result, so a changed message or status shows up under the row's name.
TEST_F(MCPConfigTest, checkStatusesAndMessages)
{
    const QString p = program;
    // Comes from the installer's own function, markers included, so the "toml correct" row follows
    // the real layout if that changes.
    const QString entry = tomlEntryLines(p).join('\n') + '\n';
    // A bare table header without markers, from which the duplicated, mismatched and outdated
    // entries are put together.
    const QString table = QStringLiteral("[mcp_servers.Zunds_Website_Builder]\n");
    struct Row
    {
        const char *name;
        QString app;
        std::optional<QByteArray> content; // nothing: no file
        // 1 is correct, 2 is something missing, 3 is another program path, 4 is an unsupported
        // application, 5 is a file that cannot be read or understood, and 7 is an entry that is
        // there but duplicated, disabled or badly marked. Status 6, a problem with the program
        // itself, is tested separately.
        int status;
        // Tells whether the check could reach a verdict, not whether the entry is right: a missing
        // entry is still ok, while broken JSON is not.
        bool ok;
        QString message;
        // The command found in the file, even if it is wrong. With two commands, "/a" and "/b",
        // the first one is reported.
        QString existing;
    };
    // Only wraps text as file content, so the TOML rows use it as well.
    auto json = [](const QString &text) { return std::optional<QByteArray>(text.toUtf8()); };
    const Row rows[] = {
        {"json missing", kCursor, std::nullopt, 2, true, "MCP config file does not exist yet.", {}},
        {"json empty", kCursor, QByteArray(), 2, true, "MCP config file does not exist yet.", {}},
        {"json array", kCursor, json("[1]"), 5, false, "Existing MCP config is not valid JSON.", {}},
        {"json no servers", kCursor, json(R"({"mcpServers": []})"), 2, true, "MCP servers section is missing.", {}},
        {"json no entry", kCursor, json(R"({"mcpServers": {}})"), 2, true, "Zunds MCP server entry is missing.", {}},
        {"json no command", kCursor, json(R"({"mcpServers": {"Zunds Website Builder": {"command": ""}}})"), 2, true,
         "Zunds MCP command path is missing.", {}},
        {"json correct with env", kClaude,
         json(QStringLiteral(R"({"mcpServers": {"Zunds Website Builder": {"command": "%1", "env": {"A": "1"}}}})")
                  .arg(p)),
         1, true, "Zunds MCP is already correctly configured.", p},
        {"json other path", kClaude, json(R"({"mcpServers": {"Zunds Website Builder": {"command": "/old/x"}}})"), 3,
         true, "Zunds MCP path does not match the currently running Zunds app.", "/old/x"},
        {"toml not utf-8", kCodex, QByteArray("[a]\nx = \"\xff\xfe\"\n"), 5, false,
         "Existing Codex config could not be read as UTF-8 text.", {}},
        {"toml missing", kCodex, std::nullopt, 2, true, "Codex config file does not exist yet.", {}},
        {"toml markers", kCodex, json("[a]\n# BEGIN ZUNDS MCP: Zunds Website Builder\n"), 2, true,
         "Zunds MCP server entry is missing (leftover markers found).", {}},
        {"toml no entry", kCodex, json("[a]\nx = 1\n"), 2, true, "Zunds MCP server entry is missing.", {}},
        {"toml two tables", kCodex, json(table + "command = \"/a\"\n" + table), 7, true,
         "Zunds MCP server entry is duplicated.", "/a"},
        {"toml two commands", kCodex, json(table + "command = \"/a\"\ncommand = \"/b\"\n"), 7, true,
         "Zunds MCP server entry is duplicated.", "/a"},
        {"toml right command, no markers", kCodex,
         json(table + QStringLiteral("command = \"%1\"\nargs = []\nenabled = true\n").arg(p)), 7, true,
         "Zunds MCP entry has leftover or mismatched markers.", p},
        {"toml other path", kCodex, json(table + "command = '/old'\n"), 3, true,
         "Zunds MCP path does not match the currently running Zunds app.", "/old"},
        {"toml correct", kCodex, json("[a]\nx = 1\n\n" + entry), 1, true, "Zunds MCP is already correctly configured.",
         p},
        {"servers not json", kBionic, json("nope"), 5, false, "Existing Bionic MCP config is not valid JSON.", {}},
        {"servers missing", kBionic, std::nullopt, 2, true, "Bionic MCP config file does not exist yet.", {}},
        {"servers not a list", kBionic, json(R"({"servers": {}})"), 5, false,
         "Bionic MCP config is not in the expected format.", {}},
        {"servers none of ours", kBionic, json(R"({"servers": []})"), 2, true, "Zunds MCP server entry is missing.",
         {}},
        {"servers two of ours", kBionic, json(R"({"servers": [{"name": "Zunds MCP"}, {"name": "zunds mcp"}]})"), 7,
         true, "Zunds MCP server entry is duplicated.", {}},
        {"servers disabled", kBionic,
         json(QStringLiteral(R"({"servers": [{"id": "k", "name": "Zunds Website Builder", "enabled": false,
              "connection": {"type": "stdio", "command": "%1", "args": [], "env": {}}}]})")
                  .arg(p)),
         7, true, "Zunds MCP entry is disabled or incomplete.", p},
        {"servers other path", kBionic,
         json(R"({"servers": [{"id": "k", "name": "n", "enabled": true,
              "connection": {"type": "stdio", "command": "/old/ZundsMCPServer", "args": [], "env": {}}}]})"),
         3, true, "Zunds MCP path does not match the currently running Zunds app.", "/old/ZundsMCPServer"},
        {"servers correct", kBionic,
         json(QStringLiteral(R"({"servers": [{"id": "k", "name": "n", "enabled": true,
              "connection": {"type": "stdio", "command": "%1", "args": [], "env": {}}}]})")
                  .arg(p)),
         1, true, "Zunds MCP is already correctly configured.", p},
        {"unknown application", QStringLiteral("com.example.editor"), std::nullopt, 4, false,
         "Unsupported AI app bundle identifier.", {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<MCPConfigLocation> location = mcpConfigLocation(row.app, config);
        if (location) {
            // Rows for the same application share one path. Without the removal, "toml missing"
            // would find the file left by the row before it.
            QFile::remove(location->path);
            if (row.content)
                writeFile(location->path, *row.content);
        }
        const MCPConfigCheckResult result = mcpConfigCheck(row.app, config);
        EXPECT_EQ(result.status, row.status);
        EXPECT_EQ(result.ok, row.ok);
        // An update is offered only where the check succeeded and found something to repair.
        // Status 3 with ok gives true; status 1 gives false, and so does status 5, because a file
        // that was not understood must not be rewritten.
        EXPECT_EQ(result.needsUpdate, row.ok && row.status != 1);
        EXPECT_EQ(result.message, row.message);
        EXPECT_EQ(result.existingMCPPath, row.existing);
        // An unsupported application has no location, so both paths are expected to be empty.
        EXPECT_EQ(result.configPath, location ? location->path : QString());
        EXPECT_EQ(result.currentMCPPath, location ? p : QString());
        // The check never writes.
        if (location)
            EXPECT_EQ(QFileInfo::exists(location->path), row.content.has_value());
    }
}

// Covers three program problems in turn: no path is known, the path is known but the file is gone,
// and the file is there but its path cannot be written into a configuration.
TEST_F(MCPConfigTest, programMissingVanishedOrUnwritable)
{
    noProgram = true;
    EXPECT_EQ(mcpConfigCheck(kCursor, config).message, "Unable to find the bundled Zunds MCP executable.");
    EXPECT_EQ(mcpConfigUpdate(kCursor, config).message, "Unable to find the bundled Zunds MCP executable.");
    noProgram = false;

    // The provider still returns the path, so this reaches the test for the file itself and gets a
    // different message from the one above.
    QFile::remove(program);
    MCPConfigCheckResult check = mcpConfigCheck(kCursor, config);
    EXPECT_EQ(check.status, 6);
    EXPECT_FALSE(check.ok);
    EXPECT_EQ(check.message, "Bundled Zunds MCP executable was not found.");
    MCPConfigUpdateResult update = mcpConfigUpdate(kCursor, config);
    EXPECT_FALSE(update.ok);
    EXPECT_EQ(update.message, "Bundled Zunds MCP executable was not found or is not executable.");
    EXPECT_EQ(update.path, pathOf(kCursor));
    // The program is tested before anything is created, so a refused update must not even leave
    // the configuration folder behind.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(pathOf(kCursor)).path()));

    // A line break in the path would break the TOML file: refused, nothing written.
    program = env.root() + QStringLiteral("/app\nx/ZundsMCPServer");
    // The file exists and is executable, so the refusal can come only from the line break in its
    // path.
    writeFile(program, "#!/bin/sh\n");
    setPermissionBits(program, 0755);
    check = mcpConfigCheck(kCodex, config);
    EXPECT_EQ(check.status, 6);
    EXPECT_TRUE(check.message.contains("control character"));
    update = mcpConfigUpdate(kCodex, config);
    EXPECT_FALSE(update.ok);
    EXPECT_TRUE(update.message.contains("control character"));
    EXPECT_FALSE(QFileInfo::exists(pathOf(kCodex)));
}

TEST_F(MCPConfigTest, updateWritesOurEntryKeepsTheRestAndBacksUp)
{
    // Kind 1: other servers and members stay; the old file is backed up with its bits.
    const QString cursor = pathOf(kCursor);
    // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold. A rewrite that
    // passed numbers through double would change it.
    const QByteArray cursorOld = R"({"theme": "x", "mcpServers": {"files": {"command": "/usr/bin/f", "args": ["-v"]},
        "Zunds Website Builder": {"command": "/old", "env": {"TOKEN": "s"}}}, "big": 9007199254740993})";
    writeFile(cursor, cursorOld);
    // Differs from the 0600 that new files get, so the test can tell kept permissions from default
    // ones.
    setPermissionBits(cursor, 0640);
    MCPConfigUpdateResult result = mcpConfigUpdate(kCursor, config);
    EXPECT_TRUE(result.ok);
    EXPECT_TRUE(result.changed);
    EXPECT_EQ(result.message, "MCP server was added or updated to the current Zunds app path.");
    // The expected result is the old document with our entry replaced as a whole. The "files"
    // server, "theme" and "big" stay, while the old "env" with its TOKEN goes, since the new entry
    // holds only the command and empty arguments.
    QJsonObject expected = QJsonDocument::fromJson(cursorOld).object();
    QJsonObject servers = expected.value("mcpServers").toObject();
    servers.insert(kZundsMCPEntryName, QJsonObject{{"command", program}, {"args", QJsonArray()}});
    expected.insert("mcpServers", servers);
    EXPECT_EQ(readJsonFile(cursor), expected);
    // Kept for the second update below, which must leave exactly these bytes.
    const QByteArray written = readTestFile(cursor);
    EXPECT_TRUE(written.contains(program.toUtf8())) << "a slash is never escaped";
    EXPECT_LT(written.indexOf("\"big\""), written.indexOf("\"mcpServers\"")) << "keys are sorted";
    EXPECT_EQ(permissionBits(cursor), 0640);
    EXPECT_EQ(readTestFile(cursor + ".zunds-backup"), cursorOld);
    EXPECT_EQ(permissionBits(cursor + ".zunds-backup"), 0640);
    EXPECT_EQ(mcpConfigCheck(kCursor, config).status, 1);
    // Right already: nothing is written.
    result = mcpConfigUpdate(kCursor, config);
    EXPECT_TRUE(result.ok);
    EXPECT_FALSE(result.changed);
    EXPECT_EQ(result.message, "MCP server already points to the current Zunds app.");
    EXPECT_EQ(readTestFile(cursor), written);

    // Kind 2: leftover markers go, the entry goes to the end.
    const QString codex = pathOf(kCodex);
    // An end marker with no table to go with it, as a half-removed entry would leave.
    const QByteArray codexOld = "model = \"o\"\n# END ZUNDS MCP: Zunds Website Builder\n";
    writeFile(codex, codexOld);
    EXPECT_TRUE(mcpConfigUpdate(kCodex, config).changed);
    // The stray marker is gone, the model line stays, and one blank line separates it from the new
    // block.
    EXPECT_EQ(QString::fromUtf8(readTestFile(codex)),
              QStringLiteral("model = \"o\"\n\n") + tomlEntryLines(program).join('\n') + '\n');
    EXPECT_EQ(readTestFile(codex + ".zunds-backup"), codexOld);

    // Kind 3: the disabled entry is switched on and keeps its id.
    const QString bionic = pathOf(kBionic);
    // The command is already right, so the update has to act on the disabled and incomplete state
    // alone.
    const QByteArray bionicOld = QStringLiteral(R"({"servers": [{"id": "keep", "name": "Zunds Website Builder",
        "enabled": false, "connection": {"command": "%1"}}]})").arg(program).toUtf8();
    writeFile(bionic, bionicOld);
    EXPECT_TRUE(mcpConfigUpdate(kBionic, config).changed);
    const QJsonObject server = readJsonFile(bionic).value("servers").toArray().at(0).toObject();
    EXPECT_EQ(server.value("id"), QJsonValue("keep"));
    EXPECT_EQ(server.value("enabled"), QJsonValue(true));
    EXPECT_EQ(readTestFile(bionic + ".zunds-backup"), bionicOld);
    EXPECT_EQ(mcpConfigCheck(kBionic, config).status, 1);
}

// Assistants can keep tokens in these files, so both the file and the folder made for it must be
// closed to other users.
TEST_F(MCPConfigTest, newFilesAreOwnerOnly)
{
    for (const QString &app : {kClaude, kCodex, kBionic}) {
        SCOPED_TRACE(app.toStdString());
        const QString path = pathOf(app);
        // The modes below say something about creation only if the file was not there before.
        ASSERT_FALSE(QFileInfo::exists(path));
        const MCPConfigUpdateResult result = mcpConfigUpdate(app, config);
        EXPECT_TRUE(result.ok) << result.message.toStdString();
        EXPECT_EQ(permissionBits(path), 0600);
        EXPECT_EQ(permissionBits(QFileInfo(path).path()), 0700);
        EXPECT_FALSE(QFileInfo::exists(path + ".zunds-backup")) << "nothing to back up";
        EXPECT_EQ(mcpConfigCheck(app, config).status, 1);
    }
}

// An update that cannot keep the existing content must refuse before it writes, whatever the
// format.
TEST_F(MCPConfigTest, refusedUpdatesLeaveEveryByteAndNoTemporaryFile)
{
    struct Row
    {
        const char *name;
        QString app;
        QByteArray content;
        const char *message;
    };
    // The byte C3 opens a two-byte UTF-8 sequence, but 28 is a plain "(" and cannot continue it.
    // The two huge integers lie outside the signed 64-bit range, which ends at
    // 9223372036854775807, so they would lose digits; 2^53 + 1 in the test above still fits and is
    // accepted.
    const Row rows[] = {
        {"json not an object", kClaude, "{\"mcpServers\": ", "Existing MCP config is not a JSON dictionary."},
        {"json bad utf-8", kCursor, "{\"a\": \"\xc3\x28\"}", "Existing MCP config is not a JSON dictionary."},
        {"toml bad utf-8", kCodex, "x = \"\xc3\x28\"\n", "Existing Codex config could not be read as UTF-8 text."},
        {"servers not json", kBionic, "{servers}", "Existing Bionic MCP config is not valid JSON."},
        {"servers not a list", kBionic, R"({"servers": 3})", "Bionic MCP config is not in the expected format."},
        {"json huge integer", kCursor, R"({"id": 92233720368547758070, "mcpServers": {}})",
         "The configuration holds a number too large to be kept exactly, so it was left unchanged."},
        {"servers huge integer", kBionic, R"({"n": -18446744073709551617, "servers": []})",
         "The configuration holds a number too large to be kept exactly, so it was left unchanged."},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = pathOf(row.app);
        writeFile(path, row.content);
        // The listing includes hidden files, so a leftover temporary file or backup shows up in
        // the comparison after the update.
        const QStringList before = filesIn(QFileInfo(path).path());
        const MCPConfigUpdateResult result = mcpConfigUpdate(row.app, config);
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.changed);
        EXPECT_EQ(result.message, QString::fromUtf8(row.message));
        EXPECT_EQ(readTestFile(path), row.content);
        EXPECT_EQ(filesIn(QFileInfo(path).path()), before);
        // Several rows share a path, so each one starts without the file of the last.
        QFile::remove(path);
    }

    // A folder that cannot be made: the error says why.
    QDir(home() + "/.codex").removeRecursively();
    // A plain file under the folder's name makes creating the folder fail for root too, so this
    // part needs no check of the user.
    writeFile(home() + "/.codex", "a file where the folder goes");
    const MCPConfigUpdateResult blocked = mcpConfigUpdate(kCodex, config);
    EXPECT_FALSE(blocked.ok);
    EXPECT_TRUE(blocked.message.contains(".codex")) << blocked.message.toStdString();
    // An unreadable file is never taken for an empty one.
    if (::geteuid() != 0) {
        const QString cursor = pathOf(kCursor);
        writeFile(cursor, R"({"mcpServers": {"secret": {}}})");
        setPermissionBits(cursor, 0);
        EXPECT_EQ(mcpConfigCheck(kCursor, config).status, 5);
        EXPECT_FALSE(mcpConfigUpdate(kCursor, config).ok);
        // The bits must come back before the file can be read to compare its content.
        setPermissionBits(cursor, 0600);
        EXPECT_EQ(readTestFile(cursor), R"({"mcpServers": {"secret": {}}})");
    }
}

TEST_F(MCPConfigTest, aFolderWithoutWritePermissionIsReportedAndLeftAlone)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into any folder whatever its permission bits say, so nothing is denied";
    const QByteArray json = R"({"mcpServers": {"files": {"command": "/usr/bin/f"}}})";
    const QByteArray toml = "model = \"o\"\n";
    const QByteArray servers = R"({"servers": [{"id": "x", "name": "Files"}]})";
    const std::pair<QString, QByteArray> rows[] = {{kCursor, json}, {kCodex, toml}, {kBionic, servers}};
    for (const auto &[app, content] : rows) {
        SCOPED_TRACE(app.toStdString());
        const QString path = pathOf(app);
        const QString folder = QFileInfo(path).path();
        writeFile(path, content);
        const QStringList before = filesIn(folder);
        // The folder can still be listed and entered and its file read, but no file can be created
        // in it. The update therefore gets past reading and fails on writing.
        setPermissionBits(folder, 0500);
        const MCPConfigUpdateResult result = mcpConfigUpdate(app, config);
        // Restored before the checks, so a failed expectation does not leave a locked folder.
        setPermissionBits(folder, 0700);
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.changed);
        // Leaves out the first letter to match both "Permission" and "permission".
        EXPECT_TRUE(result.message.contains("ermission")) << result.message.toStdString();
        EXPECT_EQ(readTestFile(path), content);
        EXPECT_EQ(filesIn(folder), before) << "no backup or temporary file";
    }

    // A configuration folder that may not be made: the reason names the folder.
    QDir(home() + "/.cursor").removeRecursively();
    // With .cursor removed and the home folder closed to writing, the step that fails is making
    // the folder, not writing the file.
    setPermissionBits(home(), 0500);
    const MCPConfigUpdateResult result = mcpConfigUpdate(kCursor, config);
    setPermissionBits(home(), 0700);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.message.contains(".cursor")) << result.message.toStdString();
    EXPECT_TRUE(result.message.contains("ermission")) << result.message.toStdString();
    EXPECT_FALSE(QFileInfo::exists(home() + "/.cursor"));
}

// People who keep their settings in another folder link to them from the usual place. The update
// must change the target and leave the link alone.
TEST_F(MCPConfigTest, aLinkedConfigurationIsWrittenThroughTheLink)
{
    const QString real = env.root() + QStringLiteral("/dotfiles/mcp.json");
    writeFile(real, R"({"mcpServers": {"files": {"command": "/usr/bin/f"}}})");
    setPermissionBits(real, 0600);
    const QString link = pathOf(kCursor);
    // Creating a link does not create the folders above it.
    QDir().mkpath(QFileInfo(link).path());
    ASSERT_TRUE(QFile::link(real, link));
    ASSERT_TRUE(mcpConfigUpdate(kCursor, config).changed);
    // Renaming a new file over the link's own path would replace the link with an ordinary file
    // and leave the target outdated.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), real);
    EXPECT_EQ(permissionBits(real), 0600);
    // Keys come back sorted by character code, so the capital "Z" stands before the small "f".
    EXPECT_EQ(readJsonFile(real).value("mcpServers").toObject().keys(),
              (QStringList{"Zunds Website Builder", "files"}));
    // Neither a backup nor a temporary file may be left beside the target.
    EXPECT_EQ(filesIn(QFileInfo(real).path()), QStringList{"mcp.json"});
}

TEST_F(MCPConfigTest, roadAsksBeforeWritingAndReportsWithTheApplicationsName)
{
    MCPConfigLog log;
    ScriptedPrompter prompter;
    // Both calls end early with a log line and no question. The exact list below also proves that
    // nothing else was logged.
    checkAIAssistantMCPConfig(QStringLiteral("none"), prompter, config);
    checkAIAssistantMCPConfig(kCursor, prompter, config); // not installed here
    EXPECT_EQ(MCPConfigLog::lines(), (QStringList{"No Default AI Assistant Set", "App Not Installed"}));
    EXPECT_TRUE(prompter.shown.isEmpty());

    // The entry makes Cursor count as installed, and its Name is what the question and the alerts
    // use.
    installDesktopEntry(QStringLiteral("cursor.desktop"), QStringLiteral("Cursor Editor"));
    const QString cursor = pathOf(kCursor);
    const QByteArray old = R"({"mcpServers": {}})";
    writeFile(cursor, old);
    // Scripts the answer to the next question; false stands for Cancel.
    prompter.questionAnswers = {false};
    checkAIAssistantMCPConfig(kCursor, prompter, config);
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].title, "Update Zunds AI Configuration?");
    EXPECT_EQ(prompter.shown[0].message,
              "Zunds is set to use Cursor Editor as its AI assistant, but the MCP server settings for Cursor Editor "
              "are missing or incorrect.\n\nWould you like Zunds to update them?");
    EXPECT_EQ(readTestFile(cursor), old) << "Cancel writes nothing";
    EXPECT_FALSE(QFileInfo::exists(cursor + ".zunds-backup"));

    // The shown list keeps growing across calls: the declined question, this question and the
    // success alert make three.
    prompter.questionAnswers = {true};
    checkAIAssistantMCPConfig(kCursor, prompter, config);
    ASSERT_EQ(prompter.shown.size(), 3);
    EXPECT_EQ(prompter.shown[2].kind, "alert");
    EXPECT_EQ(prompter.shown[2].title, "Cursor Editor MCP Settings Successfully Updated");
    EXPECT_EQ(prompter.shown[2].message,
              "If Cursor Editor is currently open, restart it for the new settings to take effect.");
    MCPConfigLog::lines().clear();
    checkAIAssistantMCPConfig(kCursor, prompter, config);
    // Still three, because a correct configuration is only logged and the user is not disturbed.
    EXPECT_EQ(prompter.shown.size(), 3);
    EXPECT_EQ(MCPConfigLog::lines().last(), "MCP already configured correctly.");

    // A command on the search path counts as installed (Codex has no desktop
    // entry); a failed update says why.
    writeFile(config.searchPath + "/codex", "#!/bin/sh\n");
    setPermissionBits(config.searchPath + "/codex", 0755);
    writeFile(pathOf(kCodex), "x = \"\xc3\x28\"\n");
    MCPConfigLog::lines().clear();
    checkAIAssistantMCPConfig(kCodex, prompter, config);
    EXPECT_EQ(prompter.shown.size(), 3) << "an unreadable file is not offered for repair";
    EXPECT_EQ(MCPConfigLog::lines().last(),
              "Unable to check MCP config: Existing Codex config could not be read as UTF-8 text.");
    // Valid TOML without our entry, so this time the check succeeds and the question is asked.
    writeFile(pathOf(kCodex), "[a]\n");
    prompter.questionAnswers = {true};
    // The check asks for the program once and the update once more. If 5 asks were made so far,
    // the check is number 6 and finds it runnable, and number 7, in the update, takes the
    // executable bits away. A change in how often either step asks would move this point.
    vanishAtAsk = programAsks + 2; // gone between the check and the update
    checkAIAssistantMCPConfig(kCodex, prompter, config);
    // The question is the fourth item and the failure alert the fifth, at index 4.
    ASSERT_EQ(prompter.shown.size(), 5);
    EXPECT_EQ(prompter.shown[4].title, "Couldn’t Update Codex MCP Settings");
    EXPECT_EQ(prompter.shown[4].message,
              "You’ll need to configure the Zunds MCP server manually in the Codex app.\n\nBundled Zunds MCP "
              "executable was not found or is not executable.");
    // The update failed on the program, so the configuration keeps its old content even though the
    // user agreed.
    EXPECT_EQ(readTestFile(pathOf(kCodex)), "[a]\n");
}

} // namespace
