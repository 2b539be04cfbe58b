/*
 * Converts a tool result into the JSON object returned for a call, and builds the one-text results
 * that the handlers use for their error messages.
 */
#include "toolresult.h"

#include <QJsonArray>

namespace zunds::mcp {

QJsonObject ToolResult::toJson() const
{
    QJsonArray items;
    for (const ToolContent &item : content) {
        // Each kind writes just its own members: the text of an image item, or the data of a text
        // item, does not reach the output.
        if (item.kind == ToolContent::Kind::Image)
            items.append(QJsonObject{{QStringLiteral("type"), QStringLiteral("image")},
                                     {QStringLiteral("data"), item.data},
                                     {QStringLiteral("mimeType"), item.mimeType}});
        else
            items.append(QJsonObject{{QStringLiteral("type"), QStringLiteral("text")},
                                     {QStringLiteral("text"), item.text}});
    }
    return QJsonObject{{QStringLiteral("content"), items}, {QStringLiteral("isError"), isError}};
}

ToolResult textResult(const QString &text, bool isError)
{
    ToolResult result;
    // The values are given by position, so they must follow the field order of ToolContent: kind,
    // text, data, mimeType.
    result.content.append(ToolContent{ToolContent::Kind::Text, text, {}, {}});
    result.isError = isError;
    return result;
}

} // namespace zunds::mcp
