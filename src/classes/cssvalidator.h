#pragma once

#include <QString>

#include <optional>

namespace zunds {

// What the CSS validator made of a declaration text: the declarations that
// passed (as written), how many it dropped, and whether the text was valid.
struct CSSValidation
{
    QString css;
    int removed = 0;
    bool valid = false;
};

// Runs declaration text through the CSS grammar script shipped among the
// resources (the CSSTree library and our validateCSS), each call in a script
// engine of its own, so any thread may call it. Nothing for an empty text or
// when the scripts cannot run; the reason is logged.
std::optional<CSSValidation> validateCSSText(const QString &text);

// The same with the two script texts given (tests hand in broken ones).
std::optional<CSSValidation> validateCSSTextWith(const QString &text, const QString &libraryScript,
                                                 const QString &validatorScript);

} // namespace zunds
