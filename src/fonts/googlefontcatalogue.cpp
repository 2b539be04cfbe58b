/*
 * Reads and writes the list of Google font families as an archive, and builds such records from
 * JSON. What googleFontCatalogueFromJson makes can be stored with writeGoogleFontCatalogue and
 * loaded again with readGoogleFontCatalogue, which also serves the copy in the program's
 * resources.
 */
#include "fonts/googlefontcatalogue.h"

#include "fonts/fontfiles.h"
#include "platform/supportpaths.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace zunds {

std::optional<QList<QVariantMap>> readGoogleFontCatalogue(const QString &path)
{
    archive::ClassPolicy policy;
    policy.strings = policy.arrays = policy.dictionaries = true;
    // An archive that cannot be read gives nullopt, while a readable one without maps gives an
    // empty list; shippedGoogleFontCatalogue makes both an empty list.
    const auto list = readArchivedList(path, policy);
    if (!list)
        return std::nullopt;
    QList<QVariantMap> records;
    for (const QVariant &v : *list)
        if (v.metaType().id() == QMetaType::QVariantMap)
            records << v.toMap();
    return records;
}

QList<QVariantMap> shippedGoogleFontCatalogue()
{
    return readGoogleFontCatalogue(resourceRootPath() + QStringLiteral("/googleFontFamily.data")).value_or(
        QList<QVariantMap>());
}

bool writeGoogleFontCatalogue(const QString &path, const QList<QVariantMap> &records)
{
    QVariantList list;
    for (const QVariantMap &record : records)
        list << record;
    return writeArchivedList(path, list);
}

QList<QVariantMap> googleFontCatalogueFromJson(const QByteArray &json)
{
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    // A bare array is taken as it is, an object through its "items". JSON that does not parse
    // gives a null document, hence no items and an empty result.
    const QJsonArray items = doc.isArray() ? doc.array() : doc.object().value(QStringLiteral("items")).toArray();
    QList<QVariantMap> records;
    for (const QJsonValue &value : items) {
        const QJsonObject item = value.toObject();
        const QString name = item.contains(QStringLiteral("family")) ? item.value(QStringLiteral("family")).toString()
                                                                     : item.value(QStringLiteral("name")).toString();
        if (name.isEmpty())
            continue;
        QStringList variants;
        for (const QJsonValue &v : item.value(QStringLiteral("variants")).toArray()) {
            const QString variant = v.toString();
            // "regular", "italic", "700", "700italic" become "400", "700". A family with italics
            // alone stays in the catalogue with an empty list.
            if (variant.isEmpty() || variant.contains(QStringLiteral("italic")))
                continue;
            variants << (variant == QLatin1String("regular") ? QStringLiteral("400") : variant);
        }
        records << QVariantMap{{QStringLiteral("name"), name}, {QStringLiteral("variants"), variants}};
    }
    return records;
}

} // namespace zunds
