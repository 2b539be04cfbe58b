#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace zunds {

// The file or folder a preview request names inside the served folder, or
// nullopt when it names nothing there (the server answers 404). The path
// (query and fragment dropped) is split on "/" first and each segment
// decoded once; a segment that decodes to a "/", a NUL or starts with a dot
// (".", "..", ".htaccess") refuses the request, and so does a canonical
// path outside the folder's canonical path (a link leading out).
std::optional<QString> resolvePreviewRequestPath(const QString &root, const QByteArray &target);

// The folder where a preview request for a folder is answered by its
// index: "index.html" inside it when that is a regular file.
QString previewFolderIndex(const QString &folder);

// The folder listing of a folder without an index: the entries but dot
// files, folders first and marked with "/", names escaped and each link
// percent-encoded.
QByteArray previewFolderListing(const QString &folder, const QString &requestPath);

// Whether an exported site needs the PHP server (it holds a .php file).
bool previewFolderHoldsPHP(const QString &root);

} // namespace zunds
