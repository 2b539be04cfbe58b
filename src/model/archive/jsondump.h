#pragma once

#include "model/archive/archivevalue.h"

#include <QByteArray>

namespace zunds::archive {

// JSON text of a decoded archive value, keeping dictionary and field order
// (QJsonObject would sort keys). Integers print as integers and reals always
// with a decimal point; data is {"$data": "<base64>"}, a date
// {"$date": <seconds since 2001-01-01>}, an object of any other class
// {"$class": "<name>", "<field>": <value>, ...}; null is null.
QByteArray toOrderedJson(const Value &v, bool indented = true);

} // namespace zunds::archive
