#pragma once

#include "model/modelrecord.h"

#include <QString>
#include <QVariantMap>

namespace zunds {

// The record's own fields, in declaration order, as a dictionary; nil fields
// are left out. An empty dictionary for no record. Used to put a record on the
// pasteboard.
QVariantMap dictionaryFromObjectProperties(const ModelRecord *object);

// Sets every field named in the dictionary: invalid and null values are
// skipped; a key the record has no field for is logged ("Object does not
// support key: ...") and skipped. Nothing happens without a record.
void applyDictionaryToObject(const QVariantMap &dictionary, ModelRecord *object);

// Eight upper-case hexadecimal characters from a new random UUID: the
// identifier of an open project.
QString generateShortID();

// The running system's version as "major.minor.patch" (the OS release, or the
// kernel version where the release has no number).
QString operatingSystemVersionString();

// "true" or "false", for scripts.
QString boolToJSString(bool flag);

} // namespace zunds
