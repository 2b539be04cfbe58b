/*
 * Reads the builder's current selection and sends edits for chosen elements. The update handler
 * starts a body with the target IDs and runs each known argument through a small lambda for its
 * type, which adds the argument only when it holds something usable. The same edits go out once
 * for all targets, in one request. A call that leaves nothing but the targets is refused here.
 */
#include "tools.h"

#include "argumentreaders.h"
#include "bridgeclient.h"

// get_current_selection and update_target_element. Which edits an element
// accepts is the builder's decision; here only usable edits are collected.

namespace zunds::mcp {

void currentSelectionTool(const ToolContext &context, const QJsonObject &, ResultCallback done)
{
    context.bridge->bridgeGet(QStringLiteral("/current-selection"),
                              QStringLiteral("Could not get current selection from Zunds."), std::move(done));
}

void updateTargetElementTool(const ToolContext &context, const QJsonObject &arguments, ResultCallback done)
{
    const auto targetIDs = toolArgumentStringArray(QStringLiteral("targetIDs"), arguments);
    if (!targetIDs || targetIDs->isEmpty()) {
        done(textResult(QStringLiteral("Missing targetIDs value."), true));
        return;
    }
    QJsonObject body{{QStringLiteral("targetIDs"), QJsonArray::fromStringList(*targetIDs)}};
    const auto text = [&](const char *key) {
        const QString name = QString::fromLatin1(key);
        if (auto value = presentText(name, arguments))
            body.insert(name, *value);
    };
    // An empty map is left out, so that setAttributes: {} does not count as a change.
    const auto map = [&](const char *key) {
        const QString name = QString::fromLatin1(key);
        if (auto value = toolArgumentStringMap(name, arguments); value && !value->isEmpty())
            body.insert(name, *value);
    };
    const auto list = [&](const char *key) {
        const QString name = QString::fromLatin1(key);
        if (auto value = toolArgumentStringArray(name, arguments); value && !value->isEmpty())
            body.insert(name, QJsonArray::fromStringList(*value));
    };
    // Only true is sent. An explicit false, as in delete: false, is treated like an absent
    // argument and does not count as a change.
    const auto flag = [&](const char *key) {
        const QString name = QString::fromLatin1(key);
        if (toolArgumentBool(name, arguments).value_or(false))
            body.insert(name, true);
    };
    text("text");
    text("html");
    text("setGlobalColorID");
    text("setImagePath");
    map("setTextAlignment");
    map("setElementAlignment");
    map("setCustomInteraction");
    text("setThemeID");
    text("setAnimation");
    list("addClasses");
    list("removeClasses");
    map("setAttributes");
    list("removeAttributes");
    map("moveElement");
    flag("duplicate");
    flag("delete");
    // The body starts with targetIDs alone, so a size of 1 means no edit was added. One target
    // with text gives 2 and is posted; one target with only duplicate: false stays at 1.
    if (body.size() == 1) {
        done(textResult(QStringLiteral("No valid changes supplied."), true));
        return;
    }
    context.bridge->bridgePost(QStringLiteral("/target-element/update"), body,
                               QStringLiteral("Could not update target element in Zunds."), std::move(done));
}

} // namespace zunds::mcp
