/*
 * Serves the two tools that list and insert building blocks, whole sections and single elements.
 * Both handlers check the action, answer a listing with a GET and return, and treat what follows
 * as an insertion. Inserted items are checked before the request is built, so one bad item refuses
 * the whole batch. The two differ in placement: for sections it is optional and can be set per
 * item or for the request, while for elements one target and one position are required for the
 * whole request.
 */
#include "tools.h"

#include "argumentreaders.h"
#include "bridgeclient.h"

// manage_zunds_sections and manage_fesk_elements: listings are GET requests
// (section filters in the query), insertions POST a JSON body.

namespace zunds::mcp {

void manageSectionsTool(const ToolContext &context, const QJsonObject &arguments, ResultCallback done)
{
    ToolResult refusal;
    const auto action = checkedAction(
        arguments, {QStringLiteral("categories"), QStringLiteral("sections"), QStringLiteral("insert")},
        QStringLiteral("Unsupported sections action: "),
        QStringLiteral("Use categories, sections or insert."), &refusal);
    if (!action) {
        done(refusal);
        return;
    }
    // Covers categories and sections. Filters are added for sections alone; with categories they
    // are dropped without an error.
    if (*action != u"insert") {
        QList<QPair<QString, QString>> query{{QStringLiteral("action"), *action}};
        if (*action == u"sections") {
            for (const char *key : {"category", "search"}) {
                if (auto text = presentText(QString::fromLatin1(key), arguments))
                    query.append({QString::fromLatin1(key), *text});
            }
            if (auto limit = toolArgumentInt(QStringLiteral("limit"), arguments))
                query.append({QStringLiteral("limit"), QString::number(*limit)});
            // A negative offset becomes 0, so -5 asks for the start of the list. The limit above
            // is passed on as given.
            if (auto offset = toolArgumentInt(QStringLiteral("offset"), arguments))
                query.append({QStringLiteral("offset"), QString::number(std::max<qint64>(0, *offset))});
        }
        context.bridge->bridgeGet(pathWithQuery(QStringLiteral("/zund-sections"), query),
                                  QStringLiteral("Could not get Zunds section information."),
                                  std::move(done));
        return;
    }

    const auto items = toolArgumentObjectArray(QStringLiteral("zunds"), arguments);
    if (!items || items->isEmpty()) {
        done(textResult(
            QStringLiteral("Missing zunds array for insert action. Use zunds: [{ \"zundPath\": \"...\" "
                           "}], even for a single section."),
            true));
        return;
    }
    // A separate pass over all items before anything is built, so that the loop below can rely on
    // each having a path.
    for (const QJsonObject &item : *items) {
        if (item.value(QStringLiteral("zundPath")).toString().isEmpty()) {
            done(textResult(QStringLiteral("Each item in zunds requires a zundPath value."), true));
            return;
        }
    }
    // Holds only the placement values the request really gave; an absent one must not appear here,
    // or it would be written into the items.
    QJsonObject defaults;
    if (auto position = toolArgumentInt(QStringLiteral("insertPosition"), arguments))
        defaults.insert(QStringLiteral("insertPosition"), *position);
    if (auto location = toolArgumentInt(QStringLiteral("insertLocation"), arguments))
        defaults.insert(QStringLiteral("insertLocation"), *location);
    if (auto target = presentText(QStringLiteral("targetID"), arguments))
        defaults.insert(QStringLiteral("targetID"), *target);
    // The request-level placement applies to every item that has none of its own.
    QJsonArray zunds;
    // The loop takes copies, since items is const. With defaults insertPosition 1 and targetID
    // "s1", an item that has insertPosition 0 keeps its 0 and gains targetID "s1".
    for (QJsonObject item : *items) {
        for (auto it = defaults.constBegin(); it != defaults.constEnd(); ++it) {
            // The test is for the key, not for its value, so a member that is present but null
            // still counts as the item's own.
            if (!item.contains(it.key()))
                item.insert(it.key(), it.value());
        }
        zunds.append(item);
    }
    // The defaults also stay at the top level of the body, next to the items that already contain
    // them.
    QJsonObject body = defaults;
    body.insert(QStringLiteral("action"), QStringLiteral("insert"));
    body.insert(QStringLiteral("zunds"), zunds);
    context.bridge->bridgePost(QStringLiteral("/zund-section/insert"), body,
                               QStringLiteral("Could not insert Zunds sections."), std::move(done));
}

// Checks fesks, then targetID, then insertPosition, and reports the first problem found. No
// request is made until all three are present.
void manageComponentsTool(const ToolContext &context, const QJsonObject &arguments, ResultCallback done)
{
    ToolResult refusal;
    const auto action = checkedAction(arguments, {QStringLiteral("elements"), QStringLiteral("insert")},
                                      QStringLiteral("Unsupported Fesks action: "),
                                      QStringLiteral("Use elements or insert."), &refusal);
    if (!action) {
        done(refusal);
        return;
    }
    if (*action == u"elements") {
        context.bridge->bridgeGet(QStringLiteral("/fesk-element"),
                                  QStringLiteral("Could not get Fesk element information."), std::move(done));
        return;
    }
    // Refers to done instead of copying it, so it must not be called after done has been moved
    // into the bridge call at the end.
    const auto refuse = [&done](const QString &message) { done(textResult(message, true)); };
    const auto items = toolArgumentObjectArray(QStringLiteral("fesks"), arguments);
    if (!items || items->isEmpty())
        return refuse(QStringLiteral("Missing fesks array for insert action."));
    QJsonArray fesks;
    for (const QJsonObject &item : *items) {
        if (item.value(QStringLiteral("feskID")).toString().isEmpty())
            return refuse(QStringLiteral("Each item in fesks requires a feskID value."));
        // Items are forwarded whole, with members other than feskID left as they are.
        fesks.append(item);
    }
    const auto target = presentText(QStringLiteral("targetID"), arguments);
    if (!target)
        return refuse(QStringLiteral("Missing targetID value for insert action."));
    const auto position = toolArgumentInt(QStringLiteral("insertPosition"), arguments);
    if (!position)
        return refuse(QStringLiteral("Missing insertPosition value for insert action."));
    // Covers the three places named in the message; -1 and 3 are refused with the value repeated
    // in the text.
    if (*position < 0 || *position > 2)
        return refuse(QStringLiteral("Invalid insertPosition value: ") + QString::number(*position) +
                      QStringLiteral(". Use 0 for above, 1 for below, or 2 for inside."));
    const QJsonObject body{{QStringLiteral("action"), QStringLiteral("insert")},
                           {QStringLiteral("fesks"), fesks},
                           {QStringLiteral("targetID"), *target},
                           {QStringLiteral("insertPosition"), *position}};
    context.bridge->bridgePost(QStringLiteral("/fesk-element/insert"), body,
                               QStringLiteral("Could not insert Fesk elements."), std::move(done));
}

} // namespace zunds::mcp
