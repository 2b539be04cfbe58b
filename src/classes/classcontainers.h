#pragma once

#include <QSet>

#include "model/archive/archivevalue.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace zunds {

// The class lists a project file keeps as archive values, read and written
// as plain lists: `customClassNameArray` ({className} entries),
// `classDescriptionArray` ({name, description}) and `lockedClassArray` (names).
using ClassDescription = QPair<QString, QString>; // dotted name, description

QStringList readClassNameList(const archive::Value &value);
archive::Value classNameListValue(const QStringList &names);
// The list without the entries of `gone`; the other entries are kept as they
// are. `found`, when given, receives the names of `gone` the list held.
archive::Value classNameListWithout(const archive::Value &value, const QSet<QString> &gone,
                                    QSet<QString> *found = nullptr);
QList<ClassDescription> readClassDescriptions(const archive::Value &value);
archive::Value classDescriptionsValue(const QList<ClassDescription> &descriptions);
QStringList readLockedClasses(const archive::Value &value);
archive::Value lockedClassesValue(const QStringList &names);

} // namespace zunds
