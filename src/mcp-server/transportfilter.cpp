/*
 * Drops the "experimental" client capability from an initialize message when one of its members is
 * not a string. A chain of early returns hands back the original bytes as soon as a condition
 * fails, so only a message that is really changed gets serialized again.
 */
#include "transportfilter.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace zunds::mcp {

QByteArray stripExperimentalCapabilities(const QByteArray &message)
{
    // A plain byte search first, so that ordinary traffic skips the JSON parse.
    static const QByteArray marker = QByteArrayLiteral("\"experimental\"");
    if (!message.contains(marker))
        return message;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(message, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return message;
    QJsonObject root = document.object();
    const QJsonValue method = root.value(QStringLiteral("method"));
    if (!method.isString() || method.toString() != QLatin1String("initialize"))
        return message;
    const QJsonValue paramsValue = root.value(QStringLiteral("params"));
    if (!paramsValue.isObject())
        return message;
    QJsonObject params = paramsValue.toObject();
    const QJsonValue capabilitiesValue = params.value(QStringLiteral("capabilities"));
    if (!capabilitiesValue.isObject())
        return message;
    QJsonObject capabilities = capabilitiesValue.toObject();
    const QJsonValue experimental = capabilities.value(QStringLiteral("experimental"));
    if (!experimental.isObject())
        return message;
    const QJsonObject members = experimental.toObject();
    bool allStrings = true;
    for (auto it = members.constBegin(); it != members.constEnd(); ++it)
        allStrings = allStrings && it.value().isString();
    // An empty object also ends up here, because the loop never clears the flag.
    if (allStrings)
        return message;
    // Each QJsonObject here is a copy, so the change must be written back outwards: capabilities
    // into params, then params into root.
    capabilities.remove(QStringLiteral("experimental"));
    params.insert(QStringLiteral("capabilities"), capabilities);
    root.insert(QStringLiteral("params"), params);
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

} // namespace zunds::mcp
