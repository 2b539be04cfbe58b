#pragma once

#include <QString>

namespace zunds {

// The one way a text value is put into a script sent to a web view: a
// double-quoted JSON string (quote, backslash and control characters escaped),
// which additionally escapes U+2028 and U+2029 (line terminators inside script
// strings in older engines) and any unpaired surrogate, so the literal always
// evaluates back to exactly the same UTF-16 text.
QString jsLiteral(const QString &text);

} // namespace zunds
