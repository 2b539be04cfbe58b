#pragma once

#include <QString>

namespace zunds {

// Lays compact CSS out: one declaration per line, rule bodies indented by a
// tab, comments and media queries set apart. Any other `type` only loses
// its line breaks and tabs. Nested braces are not followed: a media query's
// brace runs to the first closing brace inside it.
QString beautifyCodeString(const QString &code, const QString &type);
// Replaces every `search` by `replacement` while the text holds it, for at
// most ten passes (": " → ":" takes up to ten spaces after each colon).
QString trimSpacesNearCharacters(const QString &text, const QString &search, const QString &replacement);

// Whether a code widget's text holds script or PHP (the canvas preview
// shows HTML only).
bool stringContainsScript(const QString &text);

// The caret's 1-based line and column in `text` (UTF-16 offsets).
struct RowColumn
{
    qsizetype row = 1;
    qsizetype column = 1;
};
RowColumn caretRowColumn(const QString &text, qsizetype caret);

} // namespace zunds
