#pragma once

#include <QString>

namespace zunds {

// File moves of installs and uninstalls, each kept strictly inside one root.

// Removes `root`/`name` when `name` is one plain name (no separator, not "."
// or ".."). A link there is removed as a link, never followed. True when
// nothing is left at that path.
bool removeInsideRoot(const QString &root, const QString &name);
// Whether `path` lies strictly inside `root` (both made absolute and clean;
// links in `path`'s last part are not followed).
bool isStrictlyInside(const QString &root, const QString &path);
// Copies the plain files and folders below `source` (links are left out)
// into a new folder of `root` named `name` or the first free "name-N",
// made beside it first and moved in by one rename. The new folder's path,
// or "" with the reason.
QString copyIntoRoot(const QString &source, const QString &root, const QString &name, QString *error);

} // namespace zunds
