#pragma once

#include "toolresult.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QSet>

#include <functional>

namespace zunds::mcp {

// The MCP side of the program: JSON-RPC 2.0 messages in, replies out, one
// message per call. Tool calls run asynchronously, so ping and tools/list are
// answered while a call waits on the builder. Only the tools capability is
// offered.
class McpServer : public QObject
{
public:
    using Writer = std::function<void(const QByteArray &message)>;

    // Stops the program when two tools share a name (a programming error).
    McpServer(QList<ZundsMCPToolDefinition> catalogue, Writer writer, QObject *parent = nullptr);

    // One complete incoming message (without its line break).
    void handleMessage(const QByteArray &message);

    // Tool calls whose result has not been written yet.
    int pendingCalls() const { return m_pending; }
    // Called each time the last pending call has finished.
    void setIdleCallback(std::function<void()> callback) { m_idle = std::move(callback); }

private:
    void handleRequest(const QJsonValue &id, const QString &method, const QJsonValue &params);
    void handleNotification(const QString &method, const QJsonValue &params);
    void callTool(const QJsonValue &id, const QJsonValue &params);
    void reply(const QJsonValue &id, const QJsonObject &result);
    void replyError(const QJsonValue &id, int code, const QString &message);
    void write(const QJsonObject &message);

    QList<ZundsMCPToolDefinition> m_catalogue;
    QHash<QString, qsizetype> m_table; // tool name -> index in m_catalogue
    Writer m_writer;
    std::function<void()> m_idle;
    int m_pending = 0;
    QSet<QString> m_inFlight;  // ids of pending calls
    QSet<QString> m_cancelled; // ids the client gave up on
};

} // namespace zunds::mcp
