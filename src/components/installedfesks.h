#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

namespace zunds {

// installedFesks.plist: the index of installed components, an XML property
// list of one array of dictionaries. Reading accepts only arrays,
// dictionaries, strings, numbers and booleans; anything else, a missing or a
// damaged file reads as nothing.
std::optional<QVariantList> readPropertyListArray(const QString &path);
// Writes the list as an XML property list, atomically.
bool writePropertyListArray(const QString &path, const QVariantList &list);
// The XML form alone (for tests and the writer). Dictionary keys keep the
// order of `keyOrder` when given, then the remaining keys sorted.
QByteArray propertyListXml(const QVariantList &list, const QStringList &keyOrder = {});

} // namespace zunds
