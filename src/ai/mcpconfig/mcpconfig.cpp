// Finding and checking an assistant's MCP configuration; never writes.
#include "ai/mcpconfig/mcpconfig.h"

#include "ai/bridge/bridgehelpers.h"
#include "ai/mcpconfig/mcpconfigfiles.h"
#include "ai/mcpconfig/mcpconfiginternal.h"
#include "ai/mcpconfig/mcpconfigrewrite.h"
#include "platform/browsers.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>

namespace zunds {

// All seven keys are present in each answer, failures included: a path not known yet goes in as an
// empty string, so a reader tells the cases apart by status and not by a missing key.
QVariantMap MCPConfigCheckResult::toMap() const
{
    return {{QStringLiteral("ok"), ok},
            {QStringLiteral("needsUpdate"), needsUpdate},
            {QStringLiteral("status"), status},
            {QStringLiteral("configPath"), configPath},
            {QStringLiteral("currentMCPPath"), currentMCPPath},
            {QStringLiteral("existingMCPPath"), existingMCPPath},
            {QStringLiteral("message"), message}};
}

// Works on a copy and fills only what is unset, so resolving twice does no harm: mcpConfigCheck
// hands its resolved copy to mcpConfigLocation, which resolves it again.
MCPConfigEnvironment MCPConfigEnvironment::resolved() const
{
    MCPConfigEnvironment env = *this;
    if (!env.programPath)
        env.programPath = [] { return bundledMCPHelperPath(); };
    // The home folder has to be settled before the configuration folder, whose fallback is built
    // from it.
    if (env.homePath.isEmpty())
        env.homePath = QDir::homePath();
    if (env.configHome.isEmpty()) {
        env.configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
        // The XDG rules have a relative value ignored: with XDG_CONFIG_HOME=conf and the home
        // /home/u the result is /home/u/.config. A configHome set by the caller is taken as it
        // stands, without this test.
        if (env.configHome.isEmpty() || QDir::isRelativePath(env.configHome))
            env.configHome = env.homePath + QStringLiteral("/.config");
    }
    if (env.applicationDirs.isEmpty())
        env.applicationDirs = applicationDirectories();
    if (env.searchPath.isEmpty())
        env.searchPath = programSearchPath();
    return env;
}

// Chooses by the identifier alone and does not look whether the file exists. The full identifiers
// are compared as written, the looser patterns against the lower-case form, so "org.example.Codex"
// also finds the Codex row.
std::optional<MCPConfigLocation> mcpConfigLocation(const QString &bundleId, const MCPConfigEnvironment &given)
{
    if (bundleId.isEmpty())
        return std::nullopt;
    const MCPConfigEnvironment env = given.resolved();
    const QString lower = bundleId.toLower();
    const QString home = env.homePath;
    // The first matching row wins, so an identifier naming two applications
    // goes to the earlier one.
    if (bundleId == QLatin1String("ai.elementlabs.bionic") || lower.endsWith(QLatin1String(".bionic")))
        return MCPConfigLocation{3, home + QStringLiteral("/.lmstudio/apps/bionic/.internal/ng-mcp.json")};
    // An identifier such as "org.claude.cursor" fits this row and the next; it gets the Claude
    // file, so moving the rows changes answers.
    if (bundleId == QLatin1String("com.anthropic.claudefordesktop") || lower.contains(QLatin1String("claude")))
        return MCPConfigLocation{1, env.configHome + QStringLiteral("/Claude/claude_desktop_config.json")};
    if (bundleId == QLatin1String("com.todesktop.230313mzl4w4u92") || lower.contains(QLatin1String("cursor")))
        return MCPConfigLocation{1, home + QStringLiteral("/.cursor/mcp.json")};
    if (bundleId == QLatin1String("com.openai.codex") || lower.contains(QLatin1String("codex")))
        return MCPConfigLocation{2, home + QStringLiteral("/.codex/config.toml")};
    return std::nullopt;
}

namespace mcpconfig {

QString programMissingMessage()
{
    return QStringLiteral("Unable to find the bundled Zunds MCP executable.");
}

QString unsupportedAppMessage()
{
    return QStringLiteral("Unsupported AI app bundle identifier.");
}

// Both reasons lead to status 6 in mcpConfigCheck. The flag forUpdate changes only the wording of
// the first one.
std::optional<QString> programVanished(const QString &program, bool forUpdate)
{
    if (!isRunnableHelperFile(program))
        return forUpdate ? QStringLiteral("Bundled Zunds MCP executable was not found or is not executable.")
                         : QStringLiteral("Bundled Zunds MCP executable was not found.");
    // Written raw, such a character would break the TOML file; no install
    // path has one.
    if (containsControlCharacter(program))
        return QStringLiteral("The path of the bundled Zunds MCP executable contains a control character, so it "
                              "cannot be written into a configuration file.");
    return std::nullopt;
}

QString unreadableMessage(const QString &what, const QString &reason)
{
    return QStringLiteral("%1 could not be read: %2").arg(what, reason);
}

} // namespace mcpconfig

namespace {

using namespace mcpconfig;

// Takes the result by value and hands it back, so paths the caller has filled in stay in the
// answer. A check that failed gets needsUpdate false whatever was passed, which is why the failing
// calls can leave that argument out.
MCPConfigCheckResult checkAnswer(MCPConfigCheckResult result, int status, const QString &message, bool ok = true,
                             bool needsUpdate = true)
{
    result.status = status;
    result.message = message;
    result.ok = ok;
    result.needsUpdate = ok && needsUpdate;
    return result;
}

// Walks down from mcpServers to our entry to its command. The first level that is absent or of the
// wrong type ends the walk with status 2, since writing the entry would supply it.
MCPConfigCheckResult checkMCPServers(MCPConfigCheckResult result, const ConfigFileContent &file)
{
    if (file.failed)
        return checkAnswer(result, 5, unreadableMessage(QStringLiteral("Existing MCP config"), file.error), false);
    // readConfigFile leaves the bytes empty for a missing file as well as for an empty one, so
    // both count as not configured. A file with only blanks in it gets past this line and fails as
    // invalid JSON below.
    if (file.bytes.isEmpty())
        return checkAnswer(result, 2, QStringLiteral("MCP config file does not exist yet."));
    const QJsonDocument document = QJsonDocument::fromJson(file.bytes);
    // A parse error gives a null document, so this one test catches broken JSON and also a valid
    // top level that is an array.
    if (!document.isObject())
        return checkAnswer(result, 5, QStringLiteral("Existing MCP config is not valid JSON."), false);
    const QJsonValue servers = document.object().value(QStringLiteral("mcpServers"));
    if (!servers.isObject())
        return checkAnswer(result, 2, QStringLiteral("MCP servers section is missing."));
    const QJsonValue entry = servers.toObject().value(kZundsMCPEntryName);
    if (!entry.isObject())
        return checkAnswer(result, 2, QStringLiteral("Zunds MCP server entry is missing."));
    const QJsonValue command = entry.toObject().value(QStringLiteral("command"));
    if (!command.isString() || command.toString().isEmpty())
        return checkAnswer(result, 2, QStringLiteral("Zunds MCP command path is missing."));
    result.existingMCPPath = command.toString();
    // Only the text of the path is compared: another spelling of the same file, for instance
    // through a link, gives status 3.
    if (result.existingMCPPath == result.currentMCPPath)
        return checkAnswer(result, 1, QStringLiteral("Zunds MCP is already correctly configured."), true, false);
    return checkAnswer(result, 3, QStringLiteral("Zunds MCP path does not match the currently running Zunds app."));
}

// Makes the rewrite in memory and compares. Text that would come out unchanged is correct by
// definition, so the check needs no TOML rules of its own; the findings only explain a difference.
MCPConfigCheckResult checkToml(MCPConfigCheckResult result, const ConfigFileContent &file)
{
    if (file.failed)
        return checkAnswer(result, 5, unreadableMessage(QStringLiteral("Existing Codex config"), file.error), false);
    const std::optional<QString> text = decodeStrictUtf8(file.bytes);
    if (!text)
        return checkAnswer(result, 5, QStringLiteral("Existing Codex config could not be read as UTF-8 text."), false);
    if (text->isEmpty())
        return checkAnswer(result, 2, QStringLiteral("Codex config file does not exist yet."));
    TomlEntryFindings found;
    const QString rewritten = tomlConfigWithEntry(*text, result.currentMCPPath, &found);
    // Without any command line in our table, value(0) gives an empty string, and the path stays
    // empty in the answer.
    result.existingMCPPath = found.commands.value(0);
    if (rewritten == *text)
        return checkAnswer(result, 1, QStringLiteral("Zunds MCP is already correctly configured."), true, false);
    // Only headers of our main table are counted, so a sub-table of ours left on its own still
    // counts as a missing entry.
    if (found.tableCount == 0)
        return checkAnswer(result, 2,
                       found.markerFound ? QStringLiteral("Zunds MCP server entry is missing (leftover markers found).")
                                         : QStringLiteral("Zunds MCP server entry is missing."));
    // One table with two command lines is a duplicate too. This test comes before the path tests
    // because those look at the first command only.
    if (found.tableCount >= 2 || found.commands.size() >= 2)
        return checkAnswer(result, 7, QStringLiteral("Zunds MCP server entry is duplicated."));
    // The path is right, yet the rewrite differs, so something else does: absent markers, an extra
    // key in the table or other blank lines around it.
    if (found.commands.value(0) == result.currentMCPPath)
        return checkAnswer(result, 7, QStringLiteral("Zunds MCP entry has leftover or mismatched markers."));
    // A single table without a readable command also ends here, with existingMCPPath empty.
    return checkAnswer(result, 3, QStringLiteral("Zunds MCP path does not match the currently running Zunds app."));
}

// Same method as checkToml, on JSON objects: the rewritten object is compared with the old one, so
// layout and white space in the file play no part.
MCPConfigCheckResult checkServersList(MCPConfigCheckResult result, const ConfigFileContent &file)
{
    if (file.failed)
        return checkAnswer(result, 5, unreadableMessage(QStringLiteral("Existing Bionic MCP config"), file.error),
                       false);
    if (file.bytes.isEmpty())
        return checkAnswer(result, 2, QStringLiteral("Bionic MCP config file does not exist yet."));
    const QJsonDocument document = QJsonDocument::fromJson(file.bytes);
    if (!document.isObject())
        return checkAnswer(result, 5, QStringLiteral("Existing Bionic MCP config is not valid JSON."), false);
    const QJsonObject old = document.object();
    int ours = 0;
    // The count and the existing path are filled in by this call and are valid only when it
    // returns an object, hence the test for nothing first.
    const std::optional<QJsonObject> rewritten =
        serversConfigWithEntry(old, result.currentMCPPath, &ours, &result.existingMCPPath);
    if (!rewritten)
        return checkAnswer(result, 5, QStringLiteral("Bionic MCP config is not in the expected format."), false);
    // Equality needs exactly one entry of ours that is already complete. With none, one is added;
    // with two, one is dropped; without an id, a new one is made. Each of these makes the objects
    // differ.
    if (*rewritten == old)
        return checkAnswer(result, 1, QStringLiteral("Zunds MCP is already correctly configured."), true, false);
    if (ours == 0)
        return checkAnswer(result, 2, QStringLiteral("Zunds MCP server entry is missing."));
    if (ours >= 2)
        return checkAnswer(result, 7, QStringLiteral("Zunds MCP server entry is duplicated."));
    // Here the command matches but another field would change, for instance "enabled" is false,
    // "args" is not an empty list or "id" is missing.
    if (result.existingMCPPath == result.currentMCPPath)
        return checkAnswer(result, 7, QStringLiteral("Zunds MCP entry is disabled or incomplete."));
    return checkAnswer(result, 3, QStringLiteral("Zunds MCP path does not match the currently running Zunds app."));
}

} // namespace

// The program is looked up before the application, so when both are wrong the answer is status 6
// and not 4.
MCPConfigCheckResult mcpConfigCheck(const QString &bundleId, const MCPConfigEnvironment &given)
{
    const MCPConfigEnvironment env = given.resolved();
    MCPConfigCheckResult result;
    const std::optional<QString> program = env.programPath();
    if (!program)
        return checkAnswer(result, 6, programMissingMessage(), false);
    const std::optional<MCPConfigLocation> location = mcpConfigLocation(bundleId, env);
    if (!location)
        return checkAnswer(result, 4, unsupportedAppMessage(), false);
    // Filled in before the remaining tests, so that their answers, failures included, name the
    // file and the program concerned.
    result.configPath = location->path;
    result.currentMCPPath = *program;
    // Having a path is not enough: the file must also be runnable and its path fit to be written,
    // whichever form the configuration has.
    if (const std::optional<QString> problem = programVanished(*program, false))
        return checkAnswer(result, 6, *problem, false);
    const ConfigFileContent file = readConfigFile(location->path);
    switch (location->kind) {
    case 1: return checkMCPServers(result, file);
    case 2: return checkToml(result, file);
    // mcpConfigLocation gives only the kinds 1, 2 and 3, so this branch stands for 3.
    default: return checkServersList(result, file);
    }
}

} // namespace zunds
