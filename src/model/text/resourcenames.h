#pragma once

#include <QString>

#include <optional>

namespace zunds {

// Names and paths of the files an export writes.

// "js/", "includes/" or "css/" in front of a file name, by its type.
QString getStorageDirForFileType(const QString &fileName);
// The path with a leading "/".
QString checkPathStructure(const QString &path);
// Head and tail code with the runs of three no-break spaces and a space (left
// by rich text editing) removed.
QString cleanHeadTailString(const QString &code);
// "site.css" to "site.min.css" when minifying; the name unchanged otherwise.
QString getMinifyResourceName(const QString &fileName, bool minify);
// The file's text. An unreadable file gives an empty text; bytes that are not
// valid UTF-8 give no text at all.
std::optional<QString> readFileData(const QString &path);
// The path with "?" and a random number from 0 to 9999, so browsers reload it.
QString cacheBustPath(const QString &path);
// The path with "?timestamp=" and a random number from 0 to 9999.
QString cacheBustAssetPath(const QString &path);

} // namespace zunds
