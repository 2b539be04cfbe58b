/*
 * Defines the logging categories and a writer that sends prefixed lines straight to the standard
 * error descriptor.
 */
#include "mcplog.h"

#include <cerrno>
#include <unistd.h>

namespace zunds::mcp {

// Debug lines stay off unless QT_LOGGING_RULES asks for them.
Q_LOGGING_CATEGORY(lcMcp, "com.pelmora.zunds.mcp", QtInfoMsg)
Q_LOGGING_CATEGORY(lcMcpTransport, "com.pelmora.zunds.mcp.transport", QtInfoMsg)

void logToStandardError(const QString &message)
{
    const QByteArray line = QByteArrayLiteral("[ZundsMCP] ") + message.toUtf8() + '\n';
    const char *data = line.constData();
    qsizetype left = line.size();
    while (left > 0) {
        const ssize_t written = ::write(STDERR_FILENO, data, size_t(left));
        if (written < 0) {
            // A signal that arrives before any byte is written gives EINTR, so the same bytes are
            // tried again.
            if (errno == EINTR)
                continue;
            return;
        }
        // write() may accept fewer bytes than asked, so continue with the rest.
        data += written;
        left -= written;
    }
}

} // namespace zunds::mcp
