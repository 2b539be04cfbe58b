/*
 * Checks variant values for what JSON can hold, writes them as compact text and packs such text
 * into web links. Each writer runs the recursive check first and hands only accepted lists and
 * maps to compactJson. They differ in how they report a refused value: an empty text, the text
 * "null" or an empty optional. A link carries the dictionary as JSON, then Base64, then encoded
 * for the query.
 */
#include "model/jsonlinks.h"

#include "model/modelrecord.h"
#include "model/recordslog.h"
#include "model/supportfolders.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <cmath>

namespace zunds {

namespace {

constexpr int kMaxJsonDepth = 512;

bool isNullValue(const QVariant &v)
{
    return !v.isValid() || v.metaType().id() == QMetaType::Nullptr;
}

bool validAt(const QVariant &value, int depth, bool topLevel)
{
    // The outermost value has depth 0 and its items depth 1, so a value 512 levels down still
    // passes. The limit also bounds the recursion.
    if (depth > kMaxJsonDepth)
        return false;
    const int type = value.metaType().id();
    if (type == QMetaType::QVariantList) {
        for (const QVariant &item : value.toList()) {
            if (!validAt(item, depth + 1, false))
                return false;
        }
        return true;
    }
    if (type == QMetaType::QVariantMap) {
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            if (!validAt(it.value(), depth + 1, false))
                return false;
        }
        return true;
    }
    if (type == QMetaType::QVariantHash) {
        const QVariantHash hash = value.toHash();
        for (auto it = hash.cbegin(); it != hash.cend(); ++it) {
            if (!validAt(it.value(), depth + 1, false))
                return false;
        }
        return true;
    }
    if (type == QMetaType::QStringList)
        return true;
    // Lists and maps have returned by now, so what is left is a single value, which cannot stand
    // at the top level.
    if (topLevel)
        return false;
    if (type == QMetaType::QString || isNullValue(value))
        return true;
    // JSON has no notation for infinities or NaN.
    if (type == QMetaType::Double || type == QMetaType::Float)
        return std::isfinite(value.toDouble());
    return isNumberValue(value);
}

QString compactJson(const QVariant &value)
{
    const QJsonValue json = QJsonValue::fromVariant(value);
    // Both branches rely on the caller's check: a value that is neither list nor map would come
    // out as an empty object.
    const QJsonDocument document =
        json.isArray() ? QJsonDocument(json.toArray()) : QJsonDocument(json.toObject());
    return QString::fromUtf8(document.toJson(QJsonDocument::Compact));
}

QString describe(const QVariant &value)
{
    return QString::fromLatin1(value.metaType().name() ? value.metaType().name() : "invalid");
}

} // namespace

bool isValidJSONObject(const QVariant &value, bool topLevel)
{
    return validAt(value, 0, topLevel);
}

QString dictionaryToJson(const QVariantMap &dictionary)
{
    if (!isValidJSONObject(dictionary)) {
        qCWarning(lcModelRecords, "Invalid JSON object: %s", qUtf8Printable(describe(dictionary)));
        return QLatin1String("");
    }
    return compactJson(dictionary);
}

QString dataToJson(const QVariant &object)
{
    // Tested apart from the check below so that a missing value gives "null" without a log line.
    if (!object.isValid())
        return QStringLiteral("null");
    if (!isValidJSONObject(object)) {
        qCWarning(lcModelRecords, "Invalid JSON object: %s", qUtf8Printable(describe(object)));
        return QStringLiteral("null");
    }
    const QString json = compactJson(object);
    if (json.isEmpty()) {
        qCWarning(lcModelRecords, "JSON serialization failed: %s", qUtf8Printable(describe(object)));
        return QStringLiteral("null");
    }
    return json;
}

QString encodedURLStringForDeepLinkParameter(const QString &text)
{
    if (text.isEmpty() || !text.isValidUtf16())
        return QLatin1String("");
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QString deepLinkWebHost()
{
    const QString overridden = qEnvironmentVariable("ZUNDS_WEB_HOST");
    // A variable that is set but empty counts as not set.
    return overridden.isEmpty() ? QStringLiteral("zunds.app") : overridden;
}

std::optional<QString> createDeepLinkDataURL(const QString &route, const QVariantMap &dictionary,
                                             const QString &host)
{
    if (route.isEmpty())
        return std::nullopt;
    if (!isValidJSONObject(dictionary)) {
        qCWarning(lcModelRecords, "Deep link JSON encode error: %s",
                  "the dictionary holds a value JSON cannot write");
        return std::nullopt;
    }
    const QByteArray json = compactJson(dictionary).toUtf8();
    // Base64 is plain ASCII, so the Latin-1 conversion loses nothing. It can contain "+", "/" and
    // "=", which is why it is encoded before going into the query.
    const QString payload = encodeDeepLinkURL(QString::fromLatin1(json.toBase64()));
    if (payload.isEmpty())
        return std::nullopt;
    qsizetype start = 0;
    qsizetype end = route.size();
    // Only the ends are trimmed: "/a/b/" becomes "a/b". For a route of slashes alone the two
    // indexes meet and the route part is empty.
    while (start < end && route.at(start) == QLatin1Char('/'))
        ++start;
    while (end > start && route.at(end - 1) == QLatin1Char('/'))
        --end;
    return QStringLiteral("https://") + host + QStringLiteral("/magic/?r=") + route.mid(start, end - start) +
           QStringLiteral("&data=") + payload;
}

} // namespace zunds
