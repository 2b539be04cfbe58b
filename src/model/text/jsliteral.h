#pragma once

#include <QString>

namespace zunds {

// The one way a text value is put into a script sent to a web view: a
// double-quoted JSON string (quote, backslash and control characters escaped),
// which additionally escapes U+2028 and U+2029 (line terminators inside script
// strings in older engines) and any unpaired surrogate, so the literal always
// evaluates back to exactly the same UTF-16 text.
QString jsLiteral(const QString &text);
// The same literal appended to `out`, which keeps `room` more characters
// free for what the caller adds after it: a script of megabytes is made
// in one piece.
void appendJsLiteral(QString &out, QStringView text, qsizetype room = 0);

} // namespace zunds
