#pragma once

#include <QString>

namespace zunds {

// The HTML inside a code-page element as the element HTML panel shows it:
// tabs as four spaces, a blank first and last line and the indent every
// line shares taken off; restoring puts them back.
struct HTMLBaseFormatting
{
    QString html;     // as shown
    QString indent;   // the spaces every non-blank line started with
    QString leading;  // "\n" when a blank first line was taken off
    QString trailing; // "\n" and the blank last line taken off
};
HTMLBaseFormatting normalizeHTML(const QString &html);
QString restoreHTMLBase(const QString &text, const HTMLBaseFormatting &base);

} // namespace zunds
