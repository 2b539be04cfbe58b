#pragma once

#include <QFuture>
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
// resources (the CSSTree library and our validateCSS). One script engine,
// made on first use with both scripts evaluated once, serves every call on
// a thread of its own; this call waits for its answer, from any thread.
// Nothing for an empty text or when the scripts cannot run; the reason is
// logged.
std::optional<CSSValidation> validateCSSText(const QString &text);

// The same without waiting: the answer arrives through the future (on the
// validator's thread; watch it from the thread that wants the answer).
QFuture<std::optional<CSSValidation>> validateCSSTextLater(const QString &text);

// The same in an engine of its own with the two script texts given (tests
// hand in broken ones).
std::optional<CSSValidation> validateCSSTextWith(const QString &text, const QString &libraryScript,
                                                 const QString &validatorScript);

} // namespace zunds
