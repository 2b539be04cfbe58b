#pragma once

#include <QString>

namespace zunds {

// CSS without comments and needless white space. Strings and url(…) bodies
// are copied as they are.
QString minifyCSS(const QString &css);
// Script text with each line trimmed, blank lines and whole-line comments
// dropped. Lines are never joined, so no statement can run into the next.
QString minifyJS(const QString &js);
// Page markup with lines trimmed and blank lines dropped, except inside
// <pre> and <textarea>, whose text is shown as it stands.
QString minifyHTML(const QString &html);

} // namespace zunds
