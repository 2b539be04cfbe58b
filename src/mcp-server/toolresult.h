#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>

namespace zunds::mcp {

// One item of a tool result: a text, or an image as Base64 text with its MIME type.
struct ToolContent
{
    enum class Kind
    {
        Text,
        Image
    };
    Kind kind = Kind::Text;
    QString text;     // Text items
    QString data;     // Image items: Base64 data
    QString mimeType; // Image items
};

// The result of tools/call. isError is always written out, true or false.
struct ToolResult
{
    QList<ToolContent> content;
    bool isError = false;

    QJsonObject toJson() const;
};

// A result with one text item.
ToolResult textResult(const QString &text, bool isError);

using ResultCallback = std::function<void(ToolResult)>;

// A tool handler reads only the call's arguments (empty when the call has none)
// and reports every failure inside the result it hands to the callback; it
// calls the callback exactly once, possibly later from the event loop.
using ToolHandler = std::function<void(const QJsonObject &arguments, ResultCallback done)>;

struct ZundsMCPToolDefinition
{
    QString name;
    QString description;
    QJsonObject inputSchema;
    ToolHandler handler;
};

} // namespace zunds::mcp
