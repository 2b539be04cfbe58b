#pragma once

#include <QString>

namespace zunds {

// Section markup and a few other texts are stored as the body of a quoted
// script literal (backslash escapes, see tidyHTMLForStorage). This is the one
// reader of that form: it gives the text a script engine would make of the
// body between quotes, so every road that hands stored text on (to a canvas,
// a copy, a check) sees the same characters.
//
// Escapes, as a script engine in its default mode reads them: \n \r \t \b \f
// \v; \0 not followed by a digit is NUL; legacy octal \1 to \377; \xHH; \uHHHH
// and \u{H...} (up to 10FFFF); a backslash before a line break (LF, CR, CRLF,
// U+2028, U+2029) continues the line and yields nothing; any other escaped
// character stands for itself. A malformed \x or \u escape (an engine would
// refuse the literal) keeps its letter, and a lone backslash at the end is
// kept, so no stored text is ever lost.
QString unescapeScriptLiteral(const QString &body);
// The same, reading a body no one else holds in its own place (no second
// copy of a long text).
QString unescapeScriptLiteral(QString &&body);

// The value of one hexadecimal digit (either case); -1 for any other character.
int hexDigitValue(QChar c);

} // namespace zunds
