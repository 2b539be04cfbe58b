/*
 * Lists the protocol versions; a newer one belongs at the end, because handleRequest falls back to
 * the last entry.
 */
#include "mcpversion.h"

namespace zunds::mcp {

QStringList supportedProtocolVersions()
{
    return {QStringLiteral("2024-11-05"), QStringLiteral("2025-03-26"), QStringLiteral("2025-06-18"),
            QStringLiteral("2025-11-25")};
}

} // namespace zunds::mcp
