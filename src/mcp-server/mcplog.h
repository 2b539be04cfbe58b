#pragma once

#include <QLoggingCategory>
#include <QString>

namespace zunds::mcp {

Q_DECLARE_LOGGING_CATEGORY(lcMcp)
Q_DECLARE_LOGGING_CATEGORY(lcMcpTransport)

// Writes "[ZundsMCP] <message>\n" to standard error in one write, unbuffered.
// Standard output is reserved for protocol messages.
void logToStandardError(const QString &message);

} // namespace zunds::mcp
