#pragma once

#include "toolresult.h"

#include <QJsonObject>
#include <QList>

namespace zunds::mcp {

class BridgeClient;
class BuilderControl;

// What the tool handlers work with; owned by the caller and alive while
// handlers run.
struct ToolContext
{
    BridgeClient *bridge = nullptr;
    BuilderControl *builder = nullptr;
    int bridgeReadyWaitMs = 15000; // launch with waitUntilReady
};

void manageAppTool(const ToolContext &context, const QJsonObject &arguments, ResultCallback done);
void manageProjectTool(const ToolContext &context, const QJsonObject &arguments, ResultCallback done);
void managePageTool(const ToolContext &context, const QJsonObject &arguments, ResultCallback done);
void manageResourcesTool(const ToolContext &context, const QJsonObject &arguments, ResultCallback done);
void manageSectionsTool(const ToolContext &context, const QJsonObject &arguments, ResultCallback done);
void manageComponentsTool(const ToolContext &context, const QJsonObject &arguments, ResultCallback done);
void currentSelectionTool(const ToolContext &context, const QJsonObject &arguments, ResultCallback done);
void updateTargetElementTool(const ToolContext &context, const QJsonObject &arguments, ResultCallback done);

// The eight tools in catalogue order, their handlers bound to the context.
QList<ZundsMCPToolDefinition> toolCatalogue(const ToolContext &context);

// Shared by the handlers: the action check. Gives the lower-cased action, or
// sets *refusal to the error result ("Missing action value." or
// "<unsupportedPrefix><action as sent>. <hint>").
std::optional<QString> checkedAction(const QJsonObject &arguments, const QStringList &accepted,
                                     const QString &unsupportedPrefix, const QString &hint,
                                     ToolResult *refusal);

} // namespace zunds::mcp
