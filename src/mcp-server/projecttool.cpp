/*
 * Turns one tool call about projects into one JSON request to the builder. The action is checked
 * first, then a body is built that starts with the action and gains just the arguments which that
 * action takes; other arguments are dropped without an error. A missing path or id, or an update
 * without settings, ends the call with an error result before a request is made. Otherwise the
 * callback is handed on to the bridge client together with the body.
 */
#include "tools.h"

#include "argumentreaders.h"
#include "bridgeclient.h"

// manage_zunds_project: one POST to /project per call.

namespace zunds::mcp {

void manageProjectTool(const ToolContext &context, const QJsonObject &arguments, ResultCallback done)
{
    ToolResult refusal;
    const auto action = checkedAction(
        arguments,
        {QStringLiteral("info"), QStringLiteral("projects"), QStringLiteral("recents"),
         QStringLiteral("create"), QStringLiteral("open"), QStringLiteral("select"), QStringLiteral("update"),
         QStringLiteral("duplicate")},
        QStringLiteral("Unsupported project action: "),
        QStringLiteral("Use info, projects, recents, create, open, update, select or duplicate."), &refusal);
    if (!action) {
        done(refusal);
        return;
    }
    QJsonObject body{{QStringLiteral("action"), *action}};
    // Copies one argument under its own name when presentText yields a value. An absent one leaves
    // the body unchanged, which the size test for update relies on.
    const auto copy = [&](const char *key) {
        const QString name = QString::fromLatin1(key);
        if (auto text = presentText(name, arguments))
            body.insert(name, *text);
    };

    if (*action == u"open") {
        if (!presentText(QStringLiteral("path"), arguments)) {
            done(textResult(QStringLiteral("Missing path value for open action."), true));
            return;
        }
        copy("path");
    }
    if (*action == u"info" || *action == u"update" || *action == u"select" || *action == u"duplicate") {
        if (!presentText(QStringLiteral("id"), arguments)) {
            done(textResult(QStringLiteral("Missing id value for ") + *action + QStringLiteral(" action."),
                            true));
            return;
        }
        copy("id");
    }
    if (*action == u"update") {
        for (const char *key :
             {"projHomePageID", "globalSocialCardTitle", "globalSocialCardDesc", "headerExtraCodeGlobal",
              "footerExtraCodeGlobal", "docStartExtraCodeGlobal", "docEndExtraCodeGlobal",
              "docAdditionalCSSCode", "docAdditionalJSCode", "wpFunctionsExtraCode", "htaccessCode",
              "analyticsTrackingCode", "bodyTagClasses", "activeLinkClass", "siteTags"})
            copy(key);
    }
    // Create has no required setting: with none of these given it still posts a body that holds
    // just the action.
    if (*action == u"create" || *action == u"update") {
        for (const char *key : {"projectLang", "siteName", "siteWebAddress", "siteAuthor", "siteDesc",
                                "siteVersion", "projectThemeID"})
            copy(key);
    }
    // Action and id already make two members, so a size of 2 means that no setting was copied. An
    // id plus siteName gives 3 and goes out.
    if (*action == u"update" && body.size() == 2) {
        done(textResult(QStringLiteral("No project settings supplied for update action."), true));
        return;
    }
    context.bridge->bridgePost(QStringLiteral("/project"), body,
                               QStringLiteral("Could not manage Zunds project."), std::move(done));
}

} // namespace zunds::mcp
