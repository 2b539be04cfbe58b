#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <variant>

namespace zunds::mcp {

// The "classes" member for add-project-class and update-project-class:
// every item checked and rebuilt into the canonical form the builder
// expects, or the first failure message. Nothing partial is ever returned.
std::variant<QJsonArray, QString> classAdditionPayload(const QJsonObject &arguments);
std::variant<QJsonArray, QString> classUpdatePayload(const QJsonObject &arguments);

} // namespace zunds::mcp
