// Writing our entry into an assistant's MCP configuration, and the road from
// the chosen assistant to the alerts.
#include "ai/mcpconfig/mcpconfig.h"
#include "ai/mcpconfig/mcpconfigfiles.h"
#include "ai/mcpconfig/mcpconfiginternal.h"
#include "ai/mcpconfig/mcpconfigrewrite.h"
#include "platform/browsers.h"
#include "platform/prompter.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

namespace zunds {

Q_LOGGING_CATEGORY(lcMCPConfig, "zunds.ai.mcpconfig")

namespace {

using namespace mcpconfig;

// Takes the result by value and hands it back filled in, so a path set earlier survives into each
// answer. `changed` stays false unless a write has succeeded.
MCPConfigUpdateResult updateAnswer(MCPConfigUpdateResult result, bool ok, const QString &message, bool changed = false)
{
    result.ok = ok;
    result.changed = changed;
    result.message = message;
    return result;
}

QString alreadyMessage()
{
    return QStringLiteral("MCP server already points to the current Zunds app.");
}

QString unkeepableNumberMessage()
{
    return QStringLiteral("The configuration holds a number too large to be kept exactly, so it was left "
                          "unchanged.");
}

// Backs up the old content (when there was any) and writes the new one.
MCPConfigUpdateResult writeNewContent(MCPConfigUpdateResult result, const ConfigFileContent &old,
                                      const QByteArray &bytes)
{
    // A missing or empty file has nothing to save, so it gets no backup. A failed backup is logged
    // and the write still goes ahead.
    if (old.exists && !old.bytes.isEmpty() && !writeConfigBackup(result.path, old.bytes))
        qCWarning(lcMCPConfig).noquote() << "Couldn’t write the backup of" << result.path;
    QString error;
    if (!writeConfigFileAtomically(result.path, bytes, &error))
        return updateAnswer(result, false, error);
    return updateAnswer(result, true, QStringLiteral("MCP server was added or updated to the current Zunds app path."),
                   true);
}

// Lays the whole document out afresh, so the old file's indentation and key order are lost.
// Callers return before this when our entry is already right.
QByteArray prettyJson(const QJsonObject &object)
{
    // QJsonObject keeps its keys sorted and the writer leaves "/" alone.
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

// Handles files that keep their servers in an object keyed by name. The old object is parsed,
// changed in one place and written back whole, which carries other servers and top-level keys
// along.
MCPConfigUpdateResult updateMCPServers(MCPConfigUpdateResult result, const QString &program)
{
    const ConfigFileContent file = readConfigFile(result.path);
    if (file.failed)
        return updateAnswer(result, false, unreadableMessage(QStringLiteral("Existing MCP config"), file.error));
    QJsonObject object;
    // Empty text would not parse as an object, so a missing or empty file skips the parse and
    // starts from an empty object.
    if (!file.bytes.isEmpty()) {
        const QJsonDocument document = QJsonDocument::fromJson(file.bytes);
        if (!document.isObject())
            return updateAnswer(result, false, QStringLiteral("Existing MCP config is not a JSON dictionary."));
        object = document.object();
    }
    QJsonObject servers = object.value(QStringLiteral("mcpServers")).toObject();
    const QJsonValue entry = servers.value(kZundsMCPEntryName);
    // Just `command` is compared; different `args` alone do not cause a write. This comes before
    // the number check because a file that needs no change can hold whatever numbers it likes.
    if (entry.isObject() && entry.toObject().value(QStringLiteral("command")) == QJsonValue(program))
        return updateAnswer(result, true, alreadyMessage());
    // Rewriting sends every number through QJsonValue. An integer such as 18446744073709551617
    // does not fit in 64 bits and would become a double, coming back with other final digits.
    if (jsonHasUnkeepableNumber(file.bytes))
        return updateAnswer(result, false, unkeepableNumberMessage());
    servers.insert(kZundsMCPEntryName,
                   QJsonObject{{QStringLiteral("command"), program}, {QStringLiteral("args"), QJsonArray()}});
    // `servers` is a copy, so the change reaches the file only once it is put back into `object`.
    object.insert(QStringLiteral("mcpServers"), servers);
    return writeNewContent(result, file, prettyJson(object));
}

// Edits the configuration as text, not as parsed values, so numbers and comments elsewhere keep
// their spelling and no number check is needed.
MCPConfigUpdateResult updateToml(MCPConfigUpdateResult result, const QString &program)
{
    const ConfigFileContent file = readConfigFile(result.path);
    if (file.failed)
        return updateAnswer(result, false, unreadableMessage(QStringLiteral("Existing Codex config"), file.error));
    // Decoding has to be strict: a lenient decoder would turn invalid bytes into replacement
    // characters, and toUtf8() below would then write those over the user's data.
    const std::optional<QString> text = decodeStrictUtf8(file.bytes);
    if (!text)
        return updateAnswer(result, false, QStringLiteral("Existing Codex config could not be read as UTF-8 text."));
    const QString rewritten = tomlConfigWithEntry(*text, program);
    // The rewriter returns a correct file unchanged, so equality is the whole test for "nothing to
    // do".
    if (rewritten == *text)
        return updateAnswer(result, true, alreadyMessage());
    return writeNewContent(result, file, rewritten.toUtf8());
}

// Handles files whose `servers` is a list. `old` stays empty for a missing or empty file, which
// tells serversConfigWithEntry() to build a new object.
MCPConfigUpdateResult updateServersList(MCPConfigUpdateResult result, const QString &program)
{
    const ConfigFileContent file = readConfigFile(result.path);
    if (file.failed)
        return updateAnswer(result, false, unreadableMessage(QStringLiteral("Existing Bionic MCP config"), file.error));
    std::optional<QJsonObject> old;
    if (!file.bytes.isEmpty()) {
        const QJsonDocument document = QJsonDocument::fromJson(file.bytes);
        if (!document.isObject())
            return updateAnswer(result, false, QStringLiteral("Existing Bionic MCP config is not valid JSON."));
        old = document.object();
    }
    const std::optional<QJsonObject> rewritten = serversConfigWithEntry(old, program);
    if (!rewritten)
        return updateAnswer(result, false, QStringLiteral("Bionic MCP config is not in the expected format."));
    // Objects are compared, not bytes, so a file that differs merely in spacing or key order
    // counts as correct. Without an old object there is always something to write.
    if (old && *rewritten == *old)
        return updateAnswer(result, true, alreadyMessage());
    if (jsonHasUnkeepableNumber(file.bytes))
        return updateAnswer(result, false, unkeepableNumberMessage());
    return writeNewContent(result, file, prettyJson(*rewritten));
}

QString mcpText(const char *text)
{
    return QCoreApplication::translate("MCPConfig", text);
}

} // namespace

// Finds the program and the configuration file, then leaves the work to the updater for that
// file's layout. `app` is not filled in here; the caller sets it before showing the alert.
MCPConfigUpdateResult mcpConfigUpdate(const QString &bundleId, const MCPConfigEnvironment &given)
{
    const MCPConfigEnvironment env = given.resolved();
    MCPConfigUpdateResult result;
    const std::optional<QString> program = env.programPath();
    if (!program)
        return updateAnswer(result, false, programMissingMessage());
    const std::optional<MCPConfigLocation> location = mcpConfigLocation(bundleId, env);
    if (!location)
        return updateAnswer(result, false, unsupportedAppMessage());
    // Set before the remaining checks so that later failures also say which file was meant.
    result.path = location->path;
    if (const std::optional<QString> problem = programVanished(*program, true))
        return updateAnswer(result, false, *problem);
    switch (location->kind) {
    case 1: return updateMCPServers(result, *program);
    case 2: return updateToml(result, *program);
    default: return updateServersList(result, *program);
    }
}

// Needs `result.app` for its texts. Success shows the same alert whether or not the file was
// changed; `message` appears only on failure.
void mcpConfigResultAlert(Prompter &prompter, const MCPConfigUpdateResult &result)
{
    if (result.ok) {
        prompter.basicAlert(mcpText("%1 MCP Settings Successfully Updated").arg(result.app),
                            mcpText("If %1 is currently open, restart it for the new settings to take effect.")
                                .arg(result.app));
        return;
    }
    QString text = mcpText("You’ll need to configure the Zunds MCP server manually in the %1 app.").arg(result.app);
    // Appended after arg() has run, so a "%1" inside a path or system error is shown as it is.
    if (!result.message.isEmpty())
        text += QStringLiteral("\n\n") + result.message;
    prompter.basicAlert(mcpText("Couldn’t Update %1 MCP Settings").arg(result.app), text);
}

// Every outcome before the question goes to the log alone; the user is disturbed only when the
// check succeeded and found something to update. A refusal is not stored here, so a later check
// asks again.
void checkAIAssistantMCPConfig(const QString &bundleId, Prompter &prompter, const MCPConfigEnvironment &given)
{
    if (bundleId == QLatin1String("none")) {
        qCInfo(lcMCPConfig) << "No Default AI Assistant Set";
        return;
    }
    const MCPConfigEnvironment env = given.resolved();
    const std::optional<InstalledApp> app = findInstalledApp(bundleId, env.applicationDirs, env.searchPath);
    if (!app || !QFileInfo::exists(app->path)) {
        qCInfo(lcMCPConfig) << "App Not Installed";
        return;
    }
    const MCPConfigCheckResult check = mcpConfigCheck(bundleId, env);
    qCInfo(lcMCPConfig).noquote() << "MCP check:"
                                  << QJsonDocument(QJsonObject::fromVariantMap(check.toMap()))
                                         .toJson(QJsonDocument::Compact);
    if (!check.ok) {
        qCInfo(lcMCPConfig).noquote() << "Unable to check MCP config:" << check.message;
        return;
    }
    if (!check.needsUpdate) {
        qCInfo(lcMCPConfig) << "MCP already configured correctly.";
        return;
    }
    // One arg() call fills both "%1" marks, since it replaces every occurrence of the
    // lowest-numbered one.
    const QString question =
        mcpText("Zunds is set to use %1 as its AI assistant, but the MCP server settings for %1 are missing or "
           "incorrect.\n\nWould you like Zunds to update them?")
            .arg(app->name);
    if (!prompter.question(question, mcpText("Update Zunds AI Configuration?"), mcpText("Update"), mcpText("Cancel")))
        return;
    MCPConfigUpdateResult result = mcpConfigUpdate(bundleId, env);
    result.app = app->name;
    mcpConfigResultAlert(prompter, result);
}

} // namespace zunds
