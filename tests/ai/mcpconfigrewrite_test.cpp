// The two rewrites of assistant configurations: one TOML entry of ours,
// everything else kept; one element of ours in a JSON `servers` list.
#include "ai/mcpconfig/mcpconfigrewrite.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace zunds;

namespace {

// The servers tests below spell this path out again inside their JSON literals, so a change here
// has to be made there too.
const QString kProgram = QStringLiteral("/opt/zunds/ZundsMCPServer");

// The joined text has no break after its last line. That is why the cases write "%E\n" where the
// entry ends a file and "%E\n\n" where a blank line follows it.
QString entryLines(const QString &lineBreak = QStringLiteral("\n"), const QString &program = kProgram)
{
    return tomlEntryLines(program).join(lineBreak);
}

// %E in a case stands for the six entry lines.
QString withEntry(const char *text)
{
    // Both the input and the expected text of a case pass through here, and each %E in them is
    // replaced, so a case must not use %E for anything else.
    return QString::fromUtf8(text).replace(QStringLiteral("%E"), entryLines());
}

struct TomlCase
{
    const char *name;
    const char *input;
    const char *expected;
    // This and the two fields below describe what was found in the input, not what the output
    // holds: the empty file counts 0 tables although the result has one.
    int tables;
    bool marker;
    QStringList commands;
};

TEST(TomlConfigWithEntry, keepsTheRestAndTidiesAroundTheEntry)
{
    const TomlCase cases[] = {
        {"empty file", "", "%E\n", 0, false, {}},
        {"only our entry", "%E\n", "%E\n", 1, true, {kProgram}},
        {"entry in the middle", "[a]\nx = 1\n\n%E\n\n[b]\ny = 2\n", "[a]\nx = 1\n\n%E\n\n[b]\ny = 2\n", 1, true,
         {kProgram}},
        {"hand-written quoted header",
         "[a]\nx = 1\n[mcp_servers.\"zunds website BUILDER\"]\ncommand = \"/old/ZundsMCPServer\"\n[b]\ny = 2\n",
         "[a]\nx = 1\n\n%E\n\n[b]\ny = 2\n", 1, false, {"/old/ZundsMCPServer"}},
        {"sub-table goes with the table",
         "[mcp_servers . Zunds_Website_Builder]\ncommand = '/old'\n[mcp_servers.Zunds_Website_Builder.env]\n"
         "KEY = \"v\"\n[other]\nz = 3\n",
         "%E\n\n[other]\nz = 3\n", 1, false, {"/old"}},
        {"comment after the last key stays",
         "[a]\nx = 1\n\n[mcp_servers.Zunds_Website_Builder]\ncommand = \"/old\"\n# my note\n\n[b]\ny = 2\n",
         "[a]\nx = 1\n\n%E\n\n# my note\n\n[b]\ny = 2\n", 1, false, {"/old"}},
        {"no final break, entry at the end", "[a]\nx = 1", "[a]\nx = 1\n\n%E\n", 0, false, {}},
        {"no final break, entry in place", "[mcp_servers.Zunds_Website_Builder]\ncommand = \"/old\"\n\n[b]\ny = 2",
         "%E\n\n[b]\ny = 2", 1, false, {"/old"}},
        {"two tables of ours",
         "[mcp_servers.Zunds_Website_Builder]\ncommand = \"/one\"\n\n[a]\nx = 1\n\n"
         "[mcp_servers.Zunds_Website_Builder]\ncommand = \"/two\"\n",
         // the blank line before the second table is not next to the entry: it stays
         "%E\n\n[a]\nx = 1\n\n", 2, false, {"/one", "/two"}},
        {"leftover markers only",
         "[a]\nx = 1\n# BEGIN ZUNDS MCP: Zunds Website Builder\n#end zunds mcp: anything\n",
         "[a]\nx = 1\n\n%E\n", 0, true, {}},
        {"escaped command", "[mcp_servers.Zunds_Website_Builder]\ncommand = \"/a \\\"q\\\" \\\\ b\\x\"\n",
         "%E\n", 1, false, {"/a \"q\" \\ b\\x"}},
    };
    for (const TomlCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each case, so counts and commands of one row cannot show up in the
        // next.
        TomlEntryFindings found;
        EXPECT_EQ(tomlConfigWithEntry(withEntry(c.input), kProgram, &found), withEntry(c.expected));
        EXPECT_EQ(found.tableCount, c.tables);
        EXPECT_EQ(found.markerFound, c.marker);
        EXPECT_EQ(found.commands, c.commands);
    }
}

TEST(TomlConfigWithEntry, crLfStaysAndOddPathsRoundTrip)
{
    const QString crlf = QStringLiteral("[a]\r\nx = 1\r\n");
    // The input already ends its last line, so one more CRLF makes the blank line, and the entry
    // is joined and closed with CRLF as well. A lone \n anywhere would fail the comparison.
    EXPECT_EQ(tomlConfigWithEntry(crlf, kProgram), crlf + QStringLiteral("\r\n") + entryLines(QStringLiteral("\r\n")) +
                                                       QStringLiteral("\r\n"));

    // A path with quotes and backslashes is written escaped and read back whole.
    const QString odd = QStringLiteral("C:\\Zunds \"7\"\\ZundsMCPServer");
    // Index 2 is the command line among the six. Each backslash is doubled and each quote gets a
    // backslash before it, so C:\Zunds "7" becomes C:\\Zunds \"7\" in the file.
    EXPECT_EQ(tomlEntryLines(odd).at(2), QStringLiteral("command = \"C:\\\\Zunds \\\"7\\\"\\\\ZundsMCPServer\""));
    const QString written = tomlConfigWithEntry(QString(), odd);
    TomlEntryFindings found;
    // Rewriting our own output must change nothing. The same call reads the command back, which
    // shows that unescaping reverses the escaping above.
    EXPECT_EQ(tomlConfigWithEntry(written, odd, &found), written);
    EXPECT_EQ(found.commands, QStringList{odd});
}

// Text that does not parse gives an empty object and no error, so a typo in one of the literals
// shows up as a failed comparison.
QJsonObject jsonObject(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

bool isLowerCaseUuid4(const QJsonValue &id)
{
    // The third group must start with 4, the version, and the fourth with 8, 9, a or b, the
    // variant. Capital letters fail. An id that is missing or not a string reads as empty text and
    // fails too.
    static const QRegularExpression v4(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    return v4.match(id.toString()).hasMatch();
}

TEST(ServersConfigWithEntry, addsOneNewEntryToNothingOrAnEmptyList)
{
    // The three starting points are no configuration at all, an empty object, and an empty list
    // beside a key that is not ours.
    for (const std::optional<QJsonObject> &old :
         {std::optional<QJsonObject>(), std::optional<QJsonObject>(QJsonObject()),
          std::optional<QJsonObject>(jsonObject(R"({"servers": [], "theme": "dark"})"))}) {
        // Starts at -1 so that the 0 expected below must have been written by the call.
        int ours = -1;
        const std::optional<QJsonObject> result = serversConfigWithEntry(old, kProgram, &ours);
        ASSERT_TRUE(result);
        EXPECT_EQ(ours, 0);
        const QJsonArray servers = result->value("servers").toArray();
        ASSERT_EQ(servers.size(), 1);
        QJsonObject added = servers.at(0).toObject();
        // The id is new on each run, so it is taken out and checked by its form; what remains can
        // then be compared as a whole, where an extra key would fail as well.
        EXPECT_TRUE(isLowerCaseUuid4(added.take("id"))) << added.value("id").toString().toStdString();
        EXPECT_EQ(added, jsonObject(R"({"name": "Zunds Website Builder", "enabled": true, "connection":
            {"type": "stdio", "command": "/opt/zunds/ZundsMCPServer", "args": [], "env": {}}})"));
        if (old && old->contains("theme"))
            EXPECT_EQ(result->value("theme"), QJsonValue("dark"));
    }
    // A `servers` value that is not a list gives no result, rather than being replaced.
    EXPECT_FALSE(serversConfigWithEntry(jsonObject(R"({"servers": {}})"), kProgram));
}

TEST(ServersConfigWithEntry, repairsTheFirstOfOursAndDropsTheRest)
{
    // Three of the five elements are ours: one by its name despite blanks and capitals, one by the
    // program name at the end of its command, one by name without any connection. The other two
    // must survive, even the plain string.
    const QJsonObject old = jsonObject(R"({"servers": [
        {"id": "other", "name": "Files", "connection": {"command": "/usr/bin/files-mcp"}},
        "not an object",
        {"id": "keep-me", "name": " ZUNDS mcp ", "enabled": false,
         "connection": {"type": "sse", "command": "/old/place/ZundsMCPServer", "env": {"A": "1"}}},
        {"id": "dup", "connection": {"command": "/elsewhere/ZundsMCPServer"}},
        {"name": "Zunds Website Builder"}
    ]})");
    int ours = 0;
    QString firstCommand;
    const std::optional<QJsonObject> result = serversConfigWithEntry(old, kProgram, &ours, &firstCommand);
    ASSERT_TRUE(result);
    EXPECT_EQ(ours, 3);
    // This is the command as it stood before the repair, taken from the first of ours.
    EXPECT_EQ(firstCommand, "/old/place/ZundsMCPServer");
    const QJsonArray servers = result->value("servers").toArray();
    // Five elements less the two surplus ones of ours leave three, in their old order.
    ASSERT_EQ(servers.size(), 3);
    EXPECT_EQ(servers.at(0), old.value("servers").toArray().at(0));
    EXPECT_EQ(servers.at(1), QJsonValue("not an object"));
    // The id, the name as typed and the env are kept; enabled, type, command and args are set to
    // what our server needs.
    EXPECT_EQ(servers.at(2).toObject(), jsonObject(R"({"id": "keep-me", "name": " ZUNDS mcp ", "enabled": true,
        "connection": {"type": "stdio", "command": "/opt/zunds/ZundsMCPServer", "args": [], "env": {"A": "1"}}})"));

    // Repaired once, it stays as it is.
    int again = 0;
    EXPECT_EQ(serversConfigWithEntry(*result, kProgram, &again), *result);
    EXPECT_EQ(again, 1);
}

} // namespace
