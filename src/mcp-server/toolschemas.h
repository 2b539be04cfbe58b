/*
 * Holds the return type and declarations for functions that each give one tool's description and
 * its JSON input schema.
 */
#pragma once

#include <QJsonObject>
#include <QString>

namespace zunds::mcp {

struct ToolText
{
    QString description;
    QJsonObject inputSchema;
};

ToolText appToolText();
ToolText projectToolText();
ToolText pageToolText();
ToolText resourcesToolText();
ToolText sectionsToolText();
ToolText feskToolText();
ToolText selectionToolText();
ToolText updateElementToolText();

} // namespace zunds::mcp
