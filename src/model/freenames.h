#pragma once

#include <QString>
#include <QStringList>

namespace zunds {

// Every word with an upper-case first letter and the rest in lower case. A
// word starts at any letter that does not follow a letter (so "it's" gives
// "It'S" and "2nd" gives "2Nd", as the system's capitalising does).
QString capitalizedString(const QString &text);

// Free names: the name itself when free, else the first free numbered variant
// 1..998; when every variant is taken, the name itself. A failed existence
// check counts as free.

// A path at which no file or folder exists: "path-N".
QString getNextAvailableDirName(const QString &path);
// A file path at which nothing exists: "base-N.ext", where ext is the text
// after the last dot of the file name ("a.tar.gz" -> "a.tar-1.gz"; "notes" ->
// "notes-1.").
QString getNextAvailableFileName(const QString &path);
// As getNextAvailableFileName, but only the last path component.
QString getNextAvailableSaveFileName(const QString &path);
// A page name not in `existingNames` in its own, lower-case or capitalised
// form: "name-N".
QString getNextAvailablePageName(const QString &name, const QStringList &existingNames);
// A name not in `names` (exact comparison): "name-copy-N".
QString getNextAvailableArrayItem(const QString &name, const QStringList &names);

} // namespace zunds
