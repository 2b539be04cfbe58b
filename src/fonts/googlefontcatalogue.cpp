#include "fonts/googlefontcatalogue.h"

#include "model/archive/keyedarchive.h"
#include "platform/supportpaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace zunds {

std::optional<QList<QVariantMap>> readGoogleFontCatalogue(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    archive::ClassPolicy policy;
    policy.strings = policy.arrays = policy.dictionaries = true;
    QString error;
    const auto root = archive::decodeKeyedArchive(file.readAll(), policy, &error);
    if (!root || !root->isArray())
        return std::nullopt;
    QList<QVariantMap> records;
    for (const QVariant &v : root->toVariant().toList())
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
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(archive::encodeKeyedArchive(archive::Value::fromVariant(list)));
    return file.commit();
}

QList<QVariantMap> googleFontCatalogueFromJson(const QByteArray &json)
{
    const QJsonDocument doc = QJsonDocument::fromJson(json);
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
            if (variant.isEmpty() || variant.contains(QStringLiteral("italic")))
                continue;
            variants << (variant == QLatin1String("regular") ? QStringLiteral("400") : variant);
        }
        records << QVariantMap{{QStringLiteral("name"), name}, {QStringLiteral("variants"), variants}};
    }
    return records;
}

} // namespace zunds
