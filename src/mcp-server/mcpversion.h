#pragma once

namespace zunds::mcp {

inline constexpr const char *kServerName = "Zunds MCP Server";
inline constexpr const char *kServerVersion = "1.0.0";

} // namespace zunds::mcp
