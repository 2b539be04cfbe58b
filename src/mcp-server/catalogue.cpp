/*
 * Builds the list of tools on offer, pairing each name with its description, input schema and
 * handler, and holds the shared check of the "action" argument. The context is bound into each
 * entry, so whoever runs a tool passes just the arguments and a callback. checkedAction gives
 * either a lower-case action or a filled-in refusal, never both.
 */
#include "tools.h"

#include "argumentreaders.h"
#include "toolschemas.h"

namespace zunds::mcp {

std::optional<QString> checkedAction(const QJsonObject &arguments, const QStringList &accepted,
                                     const QString &unsupportedPrefix, const QString &hint,
                                     ToolResult *refusal)
{
    const auto action = presentText(QStringLiteral("action"), arguments);
    if (!action) {
        *refusal = textResult(QStringLiteral("Missing action value."), true);
        return std::nullopt;
    }
    const QString lower = action->toLower();
    // The entries of accepted must be in lower case, since "Open" is compared as "open". The
    // refusal quotes the action as the client spelled it.
    if (!accepted.contains(lower)) {
        *refusal = textResult(unsupportedPrefix + *action + QStringLiteral(". ") + hint, true);
        return std::nullopt;
    }
    return lower;
}

QList<ZundsMCPToolDefinition> toolCatalogue(const ToolContext &context)
{
    using Handler = void (*)(const ToolContext &, const QJsonObject &, ResultCallback);
    // make refers to the context only while the list is built; the inner lambda copies it, so the
    // definitions can outlive the caller's object.
    const auto make = [&context](const char *name, const ToolText &text, Handler handler) {
        return ZundsMCPToolDefinition{QString::fromLatin1(name), text.description, text.inputSchema,
                                      [context, handler](const QJsonObject &arguments, ResultCallback done) {
                                          handler(context, arguments, std::move(done));
                                      }};
    };
    return {
        make("manage_zunds_app", appToolText(), manageAppTool),
        make("manage_zunds_project", projectToolText(), manageProjectTool),
        make("manage_zunds_page", pageToolText(), managePageTool),
        make("manage_zunds_resources", resourcesToolText(), manageResourcesTool),
        make("manage_zunds_sections", sectionsToolText(), manageSectionsTool),
        make("manage_fesk_elements", feskToolText(), manageComponentsTool),
        make("get_current_selection", selectionToolText(), currentSelectionTool),
        make("update_target_element", updateElementToolText(), updateTargetElementTool),
    };
}

} // namespace zunds::mcp
