#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace zunds {

class Prompter;

// Where the configuration of an assistant lives and in which form:
// 1 a JSON object with `mcpServers`, 2 a TOML file, 3 a JSON object with a
// `servers` list.
struct MCPConfigLocation
{
    int kind = 0;
    QString path;
};

// The answer of mcpConfigCheck. Statuses: 1 correct, 2 missing, 3 another
// program path, 4 unsupported application, 5 unreadable or unexpected shape,
// 6 program missing, 7 duplicated, disabled, incomplete or broken markers.
struct MCPConfigCheckResult
{
    bool ok = false;          // the check could be made
    bool needsUpdate = false; // writing the entry would change the file
    int status = 0;
    QString configPath, currentMCPPath, existingMCPPath, message;
    QVariantMap toMap() const;
};

// The answer of mcpConfigUpdate; `app` is filled by the caller for the alert.
struct MCPConfigUpdateResult
{
    bool ok = false;
    bool changed = false; // the file was written
    QString path, message, app;
};

// What the installer reads of the machine. Every member has a default that
// reads the real one; tests replace them.
struct MCPConfigEnvironment
{
    // The program the entry starts (the bundled ZundsMCPServer); asked afresh
    // at each step, so a program removed meanwhile is noticed.
    std::function<std::optional<QString>()> programPath;
    QString homePath;   // default: the user's home folder
    QString configHome; // default: $XDG_CONFIG_HOME, else <home>/.config
    QStringList applicationDirs; // default: applicationDirectories()
    QString searchPath;          // default: $PATH

    // The same environment with every unset member given its default.
    MCPConfigEnvironment resolved() const;
};

std::optional<MCPConfigLocation> mcpConfigLocation(const QString &bundleId, const MCPConfigEnvironment &env = {});
MCPConfigCheckResult mcpConfigCheck(const QString &bundleId, const MCPConfigEnvironment &env = {});
MCPConfigUpdateResult mcpConfigUpdate(const QString &bundleId, const MCPConfigEnvironment &env = {});

// The alert that reports an update; on failure it also says why.
void mcpConfigResultAlert(Prompter &prompter, const MCPConfigUpdateResult &result);

// The whole road for the assistant the user chose: find it installed, check
// its configuration, ask before writing, write, report.
void checkAIAssistantMCPConfig(const QString &bundleId, Prompter &prompter, const MCPConfigEnvironment &env = {});

} // namespace zunds
