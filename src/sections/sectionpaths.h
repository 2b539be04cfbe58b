#pragma once

#include <QString>

namespace zunds {

// The core and user section libraries inside a support folder.
QString getCoreZundRootPath(const QString &supportFolder);
QString getZundRootPath(const QString &supportFolder);

// A typed or stored name that becomes one folder or file name: not empty,
// not "." or "..", no path separator, NUL or other control character, at
// most 200 characters.
bool isSingleComponentName(const QString &name);
// The name as the message of a refusal shows it.
QString nameRefusalMessage(const QString &name);

// Whether `path` (existing or not: its nearest existing ancestor is resolved)
// lies strictly inside the canonical `root`, with no link leading out.
bool pathIsInside(const QString &path, const QString &root);

} // namespace zunds
