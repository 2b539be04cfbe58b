#pragma once

#include <QString>

namespace zunds {

// Path rewriting the project's stored texts need from asset management.

// When `text` contains `path`, every occurrence (compared code unit by code
// unit) replaced by `replacement`; otherwise `text` unchanged. An empty path
// changes nothing.
QString replacePathsWithPlaceholder(const QString &text, const QString &path, const QString &replacement);

} // namespace zunds
