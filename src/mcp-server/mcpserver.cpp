/*
 * Parses JSON-RPC messages, answers requests and runs tool calls through the handlers in the
 * catalogue. handleMessage validates the envelope and passes messages with an id to handleRequest
 * and those without one to handleNotification. callTool starts a handler whose callback may come
 * at once or later, and tracks it by a pending count and a set of id keys. A cancellation marks
 * such a key, which suppresses the reply but not the call. Replies and errors all leave through
 * write.
 */
#include "mcpserver.h"

#include "mcplog.h"
#include "mcpversion.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>

namespace zunds::mcp {

namespace {

// Error codes defined by JSON-RPC 2.0. They cover faults in the message itself; an unknown tool
// name is answered with a normal result instead.
enum ErrorCode
{
    ParseError = -32700,
    InvalidRequest = -32600,
    MethodNotFound = -32601,
    InvalidParams = -32602
};

// Ids are strings or numbers; this key keeps "1" and 1 apart.
QString idKey(const QJsonValue &id)
{
    if (id.isString())
        return u's' + id.toString();
    // The array is there because QJsonDocument serialises only arrays and objects. The number 1
    // becomes "n[1]" and the string "1" becomes "s1".
    return u'n' + QString::fromUtf8(QJsonDocument(QJsonArray{id}).toJson(QJsonDocument::Compact));
}

} // namespace

McpServer::McpServer(QList<ZundsMCPToolDefinition> catalogue, Writer writer, QObject *parent)
    : QObject(parent), m_catalogue(std::move(catalogue)), m_writer(std::move(writer))
{
    // The table stores positions in m_catalogue, so the catalogue must not be reordered or
    // shortened after this loop.
    for (qsizetype i = 0; i < m_catalogue.size(); ++i) {
        const QString &name = m_catalogue[i].name;
        if (m_table.contains(name))
            qFatal("Duplicate tool name in the catalogue: %s", qPrintable(name));
        m_table.insert(name, i);
    }
}

void McpServer::handleMessage(const QByteArray &message)
{
    if (message.trimmed().isEmpty())
        return;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(message, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        qCDebug(lcMcpTransport) << "Unreadable message:" << parseError.errorString();
        replyError(QJsonValue::Null, ParseError, QStringLiteral("Parse error"));
        return;
    }
    // A top-level array ends up here too, so JSON-RPC batches are refused as one invalid request.
    if (!document.isObject()) {
        replyError(QJsonValue::Null, InvalidRequest, QStringLiteral("Invalid Request"));
        return;
    }
    const QJsonObject object = document.object();
    const QJsonValue method = object.value(QStringLiteral("method"));
    const QJsonValue id = object.value(QStringLiteral("id"));
    // Presence is recorded apart from the value: "id": null counts as having an id and is refused
    // below, while a message with no id is a notification.
    const bool hasId = object.contains(QStringLiteral("id"));
    if (!object.contains(QStringLiteral("method"))) {
        // A response to a request of ours; this server sends none, so it is dropped.
        if (!object.contains(QStringLiteral("result")) && !object.contains(QStringLiteral("error")))
            replyError(hasId && (id.isString() || id.isDouble()) ? id : QJsonValue(QJsonValue::Null),
                       InvalidRequest, QStringLiteral("Invalid Request"));
        return;
    }
    // An id of another type cannot be echoed, so the error carries a null id.
    if (hasId && !id.isString() && !id.isDouble()) {
        replyError(QJsonValue::Null, InvalidRequest, QStringLiteral("Invalid Request"));
        return;
    }
    // Without an id there is nobody to answer, so a notification with a bad method is dropped
    // silently.
    if (!method.isString()) {
        if (hasId)
            replyError(id, InvalidRequest, QStringLiteral("Invalid Request"));
        return;
    }
    const QJsonValue params = object.value(QStringLiteral("params"));
    if (hasId)
        handleRequest(id, method.toString(), params);
    else
        handleNotification(method.toString(), params);
}

void McpServer::handleRequest(const QJsonValue &id, const QString &method, const QJsonValue &params)
{
    if (method == u"initialize") {
        const QStringList versions = supportedProtocolVersions();
        const QString asked = params.toObject().value(QStringLiteral("protocolVersion")).toString();
        // A known version is echoed: "2025-03-26" gets "2025-03-26". An unknown or missing one,
        // which reads as an empty string, gets the last entry, "2025-11-25".
        const QString version = versions.contains(asked) ? asked : versions.last();
        qCDebug(lcMcp) << "initialize, protocol" << version;
        reply(
            id,
            QJsonObject{
                {QStringLiteral("protocolVersion"), version},
                {QStringLiteral("capabilities"),
                 QJsonObject{{QStringLiteral("tools"), QJsonObject{{QStringLiteral("listChanged"), true}}}}},
                {QStringLiteral("serverInfo"),
                 QJsonObject{{QStringLiteral("name"), QString::fromLatin1(kServerName)},
                             {QStringLiteral("version"), QString::fromLatin1(kServerVersion)}}},
            });
    } else if (method == u"ping") {
        reply(id, QJsonObject());
    } else if (method == u"tools/list") {
        logToStandardError(QStringLiteral("ListTools requested"));
        QJsonArray tools;
        // Walks the list and not the hash table, so tools appear in catalogue order.
        for (const ZundsMCPToolDefinition &tool : m_catalogue)
            tools.append(QJsonObject{{QStringLiteral("name"), tool.name},
                                     {QStringLiteral("description"), tool.description},
                                     {QStringLiteral("inputSchema"), tool.inputSchema}});
        reply(id, QJsonObject{{QStringLiteral("tools"), tools}});
    } else if (method == u"tools/call") {
        callTool(id, params);
    } else {
        replyError(id, MethodNotFound, QStringLiteral("Method not found: ") + method);
    }
}

void McpServer::handleNotification(const QString &method, const QJsonValue &params)
{
    if (method == u"notifications/cancelled") {
        const QJsonValue requestId = params.toObject().value(QStringLiteral("requestId"));
        // Only ids in flight are recorded. Otherwise a late cancellation would stay in the set and
        // swallow the reply to a later call that uses the same id.
        if (m_inFlight.contains(idKey(requestId)))
            m_cancelled.insert(idKey(requestId));
        return;
    }
    // notifications/initialized and anything else need no answer.
    qCDebug(lcMcp) << "notification" << method;
}

// Starts a tool and returns without waiting for its result. Parameter faults and unknown names are
// answered directly and never touch the pending count.
void McpServer::callTool(const QJsonValue &id, const QJsonValue &params)
{
    const QJsonObject call = params.toObject();
    const QJsonValue name = call.value(QStringLiteral("name"));
    const QJsonValue arguments = call.value(QStringLiteral("arguments"));
    if (!name.isString()) {
        replyError(id, InvalidParams, QStringLiteral("Invalid params: tools/call needs a tool name."));
        return;
    }
    // Absent and null arguments are both allowed; toObject() turns them into an empty object for
    // the handler.
    if (!arguments.isUndefined() && !arguments.isNull() && !arguments.isObject()) {
        replyError(id, InvalidParams, QStringLiteral("Invalid params: tool arguments must be an object."));
        return;
    }
    logToStandardError(QStringLiteral("Tool called: ") + name.toString());
    const auto found = m_table.constFind(name.toString());
    if (found == m_table.constEnd()) {
        reply(id, textResult(QStringLiteral("Unknown tool: ") + name.toString(), true).toJson());
        return;
    }
    const QString key = idKey(id);
    // The bookkeeping must come before the handler runs, because a handler may call back before it
    // returns, as managePageTool does when it refuses a request.
    ++m_pending;
    m_inFlight.insert(key);
    // The callback can outlive the server, and the guarded pointer is null once the server has
    // been destroyed.
    QPointer<McpServer> self(this);
    // The handler has to call back exactly once: without a call the pending count never returns to
    // zero, and a second call would lower it twice.
    m_catalogue[*found].handler(arguments.toObject(), [self, id, key](ToolResult result) {
        if (!self)
            return;
        self->m_inFlight.remove(key);
        // remove() returns true if the id was cancelled, which clears the mark and skips the reply
        // in one step.
        if (!self->m_cancelled.remove(key))
            self->reply(id, result.toJson());
        // Comes after the reply, since the idle callback may end the program. Cancelled calls are
        // counted down here as well.
        if (--self->m_pending == 0 && self->m_idle)
            self->m_idle();
    });
}

void McpServer::reply(const QJsonValue &id, const QJsonObject &result)
{
    write(QJsonObject{{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
                      {QStringLiteral("id"), id},
                      {QStringLiteral("result"), result}});
}

void McpServer::replyError(const QJsonValue &id, int code, const QString &message)
{
    write(QJsonObject{{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
                      {QStringLiteral("id"), id},
                      {QStringLiteral("error"),
                       QJsonObject{{QStringLiteral("code"), code}, {QStringLiteral("message"), message}}}});
}

void McpServer::write(const QJsonObject &message)
{
    // Compact output contains no raw line breaks, so each message stays on a single line.
    m_writer(QJsonDocument(message).toJson(QJsonDocument::Compact));
}

} // namespace zunds::mcp
