// The headless defaults of PageHooks (the export tool and tests without a document window).
#include "pages/pagehooks.h"

#include "colours/colourhooks.h"
#include "colours/swatchcss.h"
#include "pages/pagenames.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace zunds {

namespace {

// Fills one page record with the field names callers of the hook read. oldProject carries a single
// title, keyword text and description, so all pages built from it share the same three. A key
// missing from oldProject gives an empty string, since value() then returns an invalid variant.
QVariantMap oldPage(const QString &pageID, const QString &name, const QVariantMap &oldProject)
{
    return {{QStringLiteral("pageId"), pageID},
            {QStringLiteral("name"), name},
            {QStringLiteral("title"), oldProject.value(QStringLiteral("oldProjectPageTitle")).toString()},
            {QStringLiteral("keywords"), oldProject.value(QStringLiteral("oldProjectKeyWords")).toString()},
            {QStringLiteral("pageDescription"),
             oldProject.value(QStringLiteral("oldProjectDescription")).toString()}};
}

// Tries the keys in the given order and returns the first usable value as text, or an empty string
// when none fits. An empty string does not stop the search: with the keys pageID, pageId, id the
// entry {"pageID": "", "id": 7} gives "7".
QString firstText(const QJsonObject &entry, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        const QJsonValue v = entry.value(QLatin1String(key));
        if (v.isString() && !v.toString().isEmpty())
            return v.toString();
        // Ids can be JSON numbers as well as strings. Zero counts as found and gives "0".
        if (v.isDouble())
            return QString::number(v.toInteger());
    }
    return QString();
}

} // namespace

QString PageHooks::checkPageName(const QString &text)
{
    // The qualifier picks the free function; without it the name would resolve to this member and
    // call itself forever.
    return zunds::checkPageName(text);
}

QVariantList PageHooks::triggerPopulatePageMenuForOldProjects(const QString &, const QVariantMap &oldProject)
{
    // Empty or malformed text parses to a null document, which is neither an object nor an array,
    // so the answer is an empty list.
    const QJsonDocument table =
        QJsonDocument::fromJson(oldProject.value(QStringLiteral("pageTableText")).toString().toUtf8());
    QVariantList pages;
    if (table.isObject()) {
        const QJsonObject byID = table.object();
        // QJsonObject iterates in key order, compared as text, so page "10" comes before page "2".
        for (auto it = byID.begin(); it != byID.end(); ++it) {
            const QString name = it.value().isString() ? it.value().toString()
                                                       : firstText(it.value().toObject(), {"name", "title"});
            pages.append(oldPage(it.key(), name, oldProject));
        }
    } else if (table.isArray()) {
        for (const QJsonValue &value : table.array()) {
            // An element that is not an object becomes an empty one here, finds no id and is
            // skipped. An entry with an id but no name is kept with an empty name.
            const QJsonObject entry = value.toObject();
            const QString pageID = firstText(entry, {"pageID", "pageId", "id"});
            if (!pageID.isEmpty())
                pages.append(oldPage(pageID, firstText(entry, {"name", "title"}), oldProject));
        }
    }
    return pages;
}

QVariantList PageHooks::addPageTemplateGlobalSwatches(const QVariantList &swatchData, bool isPage,
                                                     bool useTemplateColors, QString *markup)
{
    Q_UNUSED(isPage)
    Q_UNUSED(useTemplateColors)
    QVariantList pasted;
    for (const QVariant &entry : swatchData) {
        const QVariantMap record = entry.toMap();
        const QString id = record.value(QStringLiteral("swatchID")).toString();
        if (id.isEmpty())
            continue;
        pasted << QVariantMap{{QStringLiteral("hexValue"), record.value(QStringLiteral("swatchHex")).toString()},
                              {QStringLiteral("rgbaValue"), record.value(QStringLiteral("swatchRGBA")).toString()},
                              {QStringLiteral("swatchID"), id},
                              {QStringLiteral("swatchName"), record.value(QStringLiteral("swatchName")).toString()},
                              {QStringLiteral("colorSetID"), QString()}};
    }
    if (pasted.isEmpty())
        return {};
    QVariantList map;
    for (const QVariant &entry : colourHooks().insertPastedGlobalColours(pasted)) {
        const QVariantMap change = entry.toMap();
        const QString from = change.value(QStringLiteral("old")).toString();
        const QString to = change.value(QStringLiteral("new")).toString();
        // Only ids that really changed are reported, so an empty map means the markup can stay as
        // it is.
        if (!from.isEmpty() && !to.isEmpty() && from != to)
            map << QVariantMap{{QStringLiteral("oldID"), from}, {QStringLiteral("newID"), to}};
    }
    if (!markup || map.isEmpty())
        return map;
    // One pass: every old id first becomes a marker no id can equal, then
    // each marker its new id, so {1->2, 2->3} never turns 1 into 3.
    QString text = *markup;
    for (int k = 0; k < map.size(); ++k) {
        const QVariantMap change = map.at(k).toMap();
        const QString from = change.value(QStringLiteral("oldID")).toString();
        // The control character on both sides keeps markers apart: marker 1 is not a part of
        // marker 10.
        const QString marker = QChar(1) + QString::number(k) + QChar(1);
        text = replaceSwatchIdInPageData(text, from, marker);
        // The closing bracket belongs to the search text, so id 1 does not match inside
        // var(--swatch-var-12).
        text.replace(QStringLiteral("var(--swatch-var-%1)").arg(from), QStringLiteral("var(--swatch-var-%1)").arg(marker));
    }
    // Must stay a separate loop: new ids may enter the text only once no old id is left to search
    // for.
    for (int k = 0; k < map.size(); ++k) {
        const QString marker = QChar(1) + QString::number(k) + QChar(1);
        const QString to = map.at(k).toMap().value(QStringLiteral("newID")).toString();
        text = replaceSwatchIdInPageData(text, marker, to);
        text.replace(QStringLiteral("var(--swatch-var-%1)").arg(marker), QStringLiteral("var(--swatch-var-%1)").arg(to));
    }
    *markup = text;
    return map;
}

} // namespace zunds
