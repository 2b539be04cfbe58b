#pragma once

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
QList<ClassDescription> readClassDescriptions(const archive::Value &value);
archive::Value classDescriptionsValue(const QList<ClassDescription> &descriptions);
QStringList readLockedClasses(const archive::Value &value);
archive::Value lockedClassesValue(const QStringList &names);

} // namespace zunds
