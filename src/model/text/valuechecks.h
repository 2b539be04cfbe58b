#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace zunds {

// Checks for values that come from the canvas and project settings. The
// canvas reports a missing value as the text "undefined". The number-field
// clean-ups live in model/fieldvalues.h.

QString resetUndefinedValue(const QString &text);
// "" when the text holds "undefined" anywhere or is empty.
QString checkForEmptyObjValues(const QString &text);
QString checkSiteWidthValue(const QString &value);
QString checkFontTypeFaceValue(const QString &value);
QString checkFontSize(const QString &value);
QString checkFontSizeValue(const QString &text);
// An animation name without its hover and direction parts ("fadeInLeft" to "fadeIn").
QString checkForEmptyAnimValues(const QString &text);
// One of the form input kinds, or "Standard".
QString checkForEmptyInputValues(const QString &text);
QString checkToolTipMessage(const QString &text);

// `value` when it is there (not null), otherwise `fallback`; used so a missing
// container or text is written as its fallback.
QString checkStringIsValid(const QString &fallback, const QString &value);
QVariant checkStringIsValid(const QVariant &fallback, const QVariant &value);
QString checkForEmptyObjStringValues(const QString &fallback, const QString &value);
QVariant checkForEmptyObjStringValues(const QVariant &fallback, const QVariant &value);
QString checkProjectAssets(const QString &fallback, const QString &value);
QVariant checkProjectAssets(const QVariant &fallback, const QVariant &value);

// A CSS value without its unit, in lower case; with `cut`, at most 7 characters.
QString cleanTextValues(const QString &text, bool cut);
// A font family list without its ":100" to ":900" weights.
QString cleanTypeFaceWeight(const QString &text);
// The weight after the first ":", or "".
QString getFontWeight(const QString &text);
// The digits read as a column count, at most 12.
QString getColumnNumericalValue(const QString &text);
QString getColumnIcon(int columns);
// How often the first UTF-16 unit of `character` occurs in `text`.
int countOfCharacter(const QString &text, const QString &character);

} // namespace zunds
