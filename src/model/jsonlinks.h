#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace zunds {

// Whether a value can be written as JSON: strings, finite numbers, booleans,
// nulls, and lists and maps of those (nested at most 512 deep). With
// `topLevel`, only a list or a map.
bool isValidJSONObject(const QVariant &value, bool topLevel = true);

// Compact UTF-8 JSON text of a dictionary; an empty text (and a log line) when
// it holds something JSON cannot represent.
QString dictionaryToJson(const QVariantMap &dictionary);
// Compact JSON text of a list or map; "null" for an invalid value, a value that
// is not a valid top-level JSON object, or a failed write.
QString dataToJson(const QVariant &object);

// Percent-encoded (UTF-8, upper-case hex) keeping only letters, digits and
// "-._~"; "" for empty or not valid UTF-16 text.
QString encodedURLStringForDeepLinkParameter(const QString &text);

// The web host that shared deep links point to; ZUNDS_WEB_HOST overrides it.
QString deepLinkWebHost();
// "https://<host>/magic/?r=<route>&data=<payload>": the route trimmed of "/"
// at both ends, the payload the Base64 of the dictionary's compact JSON,
// encoded for a URL query. Nothing for an empty route or a dictionary JSON
// cannot represent.
std::optional<QString> createDeepLinkDataURL(const QString &route, const QVariantMap &dictionary,
                                             const QString &host = deepLinkWebHost());

} // namespace zunds
