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
// Moves `source` (a private unpacked folder, plain files only) into a new
// folder of `root` named `name` or the first free "name-N": by one rename
// on the same file system, else as a copy of its plain files and folders
// (links left out) made beside the target and renamed in. The new folder's
// path, or "" with the reason.
QString moveIntoRoot(const QString &source, const QString &root, const QString &name, QString *error);

} // namespace zunds
