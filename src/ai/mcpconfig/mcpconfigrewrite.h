#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace zunds {

// The name our server goes by in every assistant's configuration.
inline const QString kZundsMCPEntryName = QStringLiteral("Zunds Website Builder");

// What tomlConfigWithEntry found of ours in the old text.
struct TomlEntryFindings
{
    int tableCount = 0;        // [mcp_servers.Zunds_Website_Builder] tables (sub-tables not counted)
    bool markerFound = false;  // a "# BEGIN/END ZUNDS MCP" line anywhere
    QStringList commands;      // `command` values inside our tables, unescaped
};

// The TOML configuration text with exactly one entry of ours for `programPath`:
// our tables, their sub-tables and every marker line go, the six entry lines
// take the place of the first of them (or go to the end), and the blank lines
// around the entry are tidied. Everything else stays byte for byte, line
// breaks (LF or CR LF) included. A correct file comes back unchanged.
QString tomlConfigWithEntry(const QString &oldText, const QString &programPath,
                            TomlEntryFindings *findings = nullptr);

// The six entry lines, without line breaks.
QStringList tomlEntryLines(const QString &programPath);

// The JSON object with exactly one element of ours in its `servers` list:
// the first one found is repaired in place, later ones are dropped, and a new
// one is appended when there was none. Nothing when `servers` is present but
// not a list. `ourCount` gets the number of ours found, `firstCommand` the
// command text the first of them held.
std::optional<QJsonObject> serversConfigWithEntry(const std::optional<QJsonObject> &oldObject,
                                                  const QString &programPath, int *ourCount = nullptr,
                                                  QString *firstCommand = nullptr);

} // namespace zunds
