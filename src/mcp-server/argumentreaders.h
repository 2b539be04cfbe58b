#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace zunds::mcp {

// Readers for tool-call arguments. AI clients are loose about types; these
// settle the accepted forms once. Each gives nothing when the key is missing.
// Plain values (what a bridge request body may hold) are JSON values without
// nulls.

std::optional<QString> toolArgumentString(const QString &key, const QJsonObject &arguments);
std::optional<qint64> toolArgumentInt(const QString &key, const QJsonObject &arguments);
std::optional<bool> toolArgumentBool(const QString &key, const QJsonObject &arguments);
std::optional<QStringList> toolArgumentStringArray(const QString &key, const QJsonObject &arguments);
// Members with string values, in key order.
std::optional<QJsonObject> toolArgumentStringMap(const QString &key, const QJsonObject &arguments);
std::optional<QList<QJsonObject>> toolArgumentObjectArray(const QString &key, const QJsonObject &arguments);
std::optional<QJsonValue> plainValue(const QJsonValue &value);

// The page map filters that are non-empty strings.
QJsonObject editMapFilter(const QJsonObject &arguments);

// A text argument that counts as present: a JSON string with at least one character.
std::optional<QString> presentText(const QString &key, const QJsonObject &arguments);

// Integer reading of one JSON value, as toolArgumentInt does for a member.
std::optional<qint64> intFromJson(const QJsonValue &value);

// White space and line breaks removed at both ends.
QString trimmedText(const QString &text);

} // namespace zunds::mcp
