#pragma once

#include <QString>

namespace zunds::html {

// Release notes and notices come from a remote feed. This keeps only plain
// text formatting: paragraphs, line breaks, emphasis, headings, lists, quotes,
// code and links to web or mail addresses. Scripts, styles, frames, forms,
// embedded objects and media go with their content; any other element gives
// way to its content; every attribute but a link's address and title is
// dropped. Markup too deeply nested to parse comes back as escaped text.
QString sanitizeUpdateNotes(const QString &html);

} // namespace zunds::html
