/*
 * Checks the arguments of a page action, builds a request body from the accepted ones and posts it
 * through the bridge. The body starts with the action; required ids are added next, then the
 * fields that belong to create or update-info. Each refusal calls the callback and returns before
 * anything is posted, so the callback is used once on every path. Arguments that the chosen action
 * does not use are left out of the body without an error.
 */
#include "tools.h"

#include "argumentreaders.h"
#include "bridgeclient.h"

// manage_zunds_page: "map" asks /page/edit-map, every other action /page.
// Settings that only one page type has are refused before anything is sent.

namespace zunds::mcp {

namespace {

// Used for comparing and sending keyword values, so "HTML" is accepted and sent as "html".
// Refusals quote the client's own text instead.
QString normalised(const QString &text)
{
    return trimmedText(text).toLower();
}

QString standardOnly(const QString &what)
{
    return what +
           QStringLiteral(" can only be updated when the page type is standard. Use the info action first "
                          "to check the page type.");
}

} // namespace

// Runs the checks in a fixed order: action, ids, create fields, shared fields, update-info fields.
// Only the first problem is reported.
void managePageTool(const ToolContext &context, const QJsonObject &arguments, ResultCallback done)
{
    ToolResult refusal;
    const auto action = checkedAction(
        arguments,
        {QStringLiteral("map"), QStringLiteral("pages"), QStringLiteral("info"), QStringLiteral("select"),
         QStringLiteral("create"), QStringLiteral("duplicate"), QStringLiteral("update-info")},
        QStringLiteral("Unsupported page action: "),
        QStringLiteral("Use map, pages, create, select, duplicate, info or update-info."), &refusal);
    // checkedAction has filled in the refusal when it returns no action, so it can be passed on as
    // it is.
    if (!action) {
        done(refusal);
        return;
    }
    if (*action == u"map") {
        // The callback is moved away here, so this branch has to return before the refuse helper
        // below could use it.
        context.bridge->bridgePost(QStringLiteral("/page/edit-map"), editMapFilter(arguments),
                                   QStringLiteral("Could not get page edit map from Zunds."),
                                   std::move(done));
        return;
    }
    // Captures the callback by reference and must not be called after the final post has moved it.
    // It returns void, which lets the checks below write "return refuse(...)".
    const auto refuse = [&done](const QString &message) { done(textResult(message, true)); };
    QJsonObject body{{QStringLiteral("action"), *action}};
    // Copies a text argument under its own name and does nothing when presentText finds none, so
    // optional fields need no check of their own.
    const auto copy = [&](const char *key) {
        const QString name = QString::fromLatin1(key);
        if (auto text = presentText(name, arguments))
            body.insert(name, *text);
    };
    // Tests whether a flag was supplied, not its value, so an explicit false is sent as well.
    const auto copyFlag = [&](const char *key) {
        const QString name = QString::fromLatin1(key);
        if (auto flag = toolArgumentBool(name, arguments))
            body.insert(name, *flag);
    };
    const bool create = *action == u"create";
    const bool updateInfo = *action == u"update-info";

    // These four actions work on an existing page. The others, pages and create, ignore a pageID.
    if (*action == u"select" || *action == u"duplicate" || *action == u"info" || updateInfo) {
        if (!presentText(QStringLiteral("pageID"), arguments))
            return refuse(QStringLiteral("Missing pageID value for ") + *action + QStringLiteral(" action."));
        copy("pageID");
    }
    if (*action == u"info" || updateInfo || *action == u"pages") {
        // An absent projectID falls back to an empty string, so one check handles absent and blank
        // values.
        const QString projectID =
            trimmedText(presentText(QStringLiteral("projectID"), arguments).value_or(QString()));
        if (projectID.isEmpty())
            return refuse(QStringLiteral("Missing projectID value for ") + *action +
                          QStringLiteral(" action."));
        body.insert(QStringLiteral("projectID"), projectID);
    }
    if (create) {
        if (!presentText(QStringLiteral("name"), arguments))
            return refuse(QStringLiteral("Missing name value for create action."));
        copy("name");
        // Kept beyond this check because the pageCode rule below needs it. Without a pageType the
        // key is left out of the body.
        const auto pageType = presentText(QStringLiteral("pageType"), arguments);
        if (pageType) {
            const QString type = normalised(*pageType);
            if (type != u"standard" && type != u"code")
                return refuse(QStringLiteral("Invalid pageType value: ") + *pageType +
                              QStringLiteral(". Use standard or code."));
            body.insert(QStringLiteral("pageType"), type);
        }
        if (presentText(QStringLiteral("pageCode"), arguments)) {
            // An omitted pageType is refused here as well: pageCode needs an explicit "code", and
            // "Code" also passes because the value is normalised.
            if (!pageType || normalised(*pageType) != u"code")
                return refuse(QStringLiteral(
                    "pageCode can only be supplied when creating a code page. Set pageType to code."));
            copy("pageCode");
        }
        // The schema offers these for create too; the builder takes them on a new page.
        copy("bodyClasses");
        copyFlag("showNav");
        copyFlag("showFooter");
    }
    if (create || updateInfo) {
        for (const char *key : {"keywords", "pageDescription", "pageLang", "customURL"})
            copy(key);
        // Handled apart from the plain copies above because it has a fixed set of values and is
        // sent in normalised form.
        if (auto suffix = presentText(QStringLiteral("pageSuffix"), arguments)) {
            const QString value = normalised(*suffix);
            if (value != u"html" && value != u"htm" && value != u"php")
                return refuse(QStringLiteral("Invalid pageSuffix value: ") + *suffix +
                              QStringLiteral(". Use html, htm or php."));
            body.insert(QStringLiteral("pageSuffix"), value);
        }
    }
    if (updateInfo) {
        copy("title");
        for (const char *key : {"excludePage", "scrollToTop", "enableRobotMeta", "robotIndexPage",
                                "robotFollowLinks", "conicalTag"})
            copyFlag(key);
        copy("socialCardTitle");
        copy("socialCardDesc");
        const QJsonValue pageType = arguments.value(QStringLiteral("pageType"));
        // The type is taken from the arguments, not looked up, and counts as standard when it is
        // not given. It only steers the checks below and is not sent for update-info.
        const QString effectiveType =
            pageType.isString() ? normalised(pageType.toString()) : QStringLiteral("standard");
        const bool standard = effectiveType == u"standard";
        if (presentText(QStringLiteral("bodyClasses"), arguments)) {
            if (!standard)
                return refuse(standardOnly(QStringLiteral("bodyClasses")));
            copy("bodyClasses");
        }
        // Supplying the flag is enough to trigger the type check: with pageType "code", showNav
        // false is refused just like showNav true.
        if (toolArgumentBool(QStringLiteral("showNav"), arguments)) {
            if (!standard)
                return refuse(standardOnly(QStringLiteral("showNav")));
            copyFlag("showNav");
        }
        if (toolArgumentBool(QStringLiteral("showFooter"), arguments)) {
            if (!standard)
                return refuse(standardOnly(QStringLiteral("showFooter")));
            copyFlag("showFooter");
        }
        // The reverse of the rules above: pageCode without a pageType is refused, because the type
        // then counts as standard.
        if (presentText(QStringLiteral("pageCode"), arguments)) {
            if (effectiveType != u"code")
                return refuse(
                    QStringLiteral("pageCode can only be updated when the page type is code. Use the info "
                                   "action first to check the page type."));
            copy("pageCode");
        }
        const char *const zones[] = {"docStartExtraCode", "headerExtraCode", "footerExtraCode",
                                     "docEndExtraCode"};
        // The four zones are checked together before any is copied, so one message covers them
        // all.
        bool anyZone = false;
        for (const char *zone : zones)
            anyZone = anyZone || presentText(QString::fromLatin1(zone), arguments).has_value();
        if (anyZone && !standard)
            return refuse(
                QStringLiteral("Page code zones can only be updated when the page type is standard. Use "
                               "the info action first to check the page type."));
        for (const char *zone : zones)
            copy(zone);
        // Action, pageID and projectID are always in the body at this point, so a size of 3 means
        // no detail was added; a title alone makes it 4. A request with only a pageType is refused
        // too, since the type is never inserted.
        if (body.size() == 3)
            return refuse(QStringLiteral("No page details supplied for update-info action."));
    }
    // The result of the post goes straight to the caller's callback, which is moved here as its
    // last use.
    context.bridge->bridgePost(QStringLiteral("/page"), body, QStringLiteral("Could not manage Zunds page."),
                               std::move(done));
}

} // namespace zunds::mcp
