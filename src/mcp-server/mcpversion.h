#pragma once

#include <QStringList>

namespace zunds::mcp {

inline constexpr const char *kServerName = "Zunds MCP Server";
inline constexpr const char *kServerVersion = "1.0.0";

// Protocol revisions this server speaks, oldest first; the last is answered
// to a client that asks for one we do not know.
QStringList supportedProtocolVersions();

} // namespace zunds::mcp
