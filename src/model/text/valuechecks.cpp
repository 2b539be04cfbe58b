/*
 * Normalises stored setting values before use: placeholders and missing values are swapped for
 * defaults, and units, weights or direction words are stripped from text. The word "undefined"
 * stored as text counts as unset; some checks want it to be the whole value, others react when it
 * appears anywhere. The checks that take a fallback look for null instead and leave that word
 * alone. Stripping runs through removeAll, where the order of the pieces matters.
 */
#include "model/text/valuechecks.h"

#include "model/fieldvalues.h"
#include "model/freenames.h"
#include "model/text/textreplace.h"

#include <algorithm>

namespace zunds {

namespace {

const QString kUndefined = QStringLiteral("undefined");

QString removeAll(QString text, std::initializer_list<const char16_t *> pieces)
{
    // Each piece is removed from what the earlier ones left, so a piece that contains another must
    // come before it. Matching is case-sensitive.
    for (const char16_t *piece : pieces)
        text = replaceWholeCharacters(text, QStringView(piece), u"");
    return text;
}

bool isMissing(const QVariant &value)
{
    // This looks at the variant itself; one holding an empty string is not missing.
    return !value.isValid() || value.isNull();
}

} // namespace

QString resetUndefinedValue(const QString &text)
{
    // Only the exact word is reset. "undefinedpx" passes through here, while
    // checkForEmptyObjValues empties it.
    return text == kUndefined ? QString(QLatin1String("")) : text;
}

QString checkForEmptyObjValues(const QString &text)
{
    if (text.isEmpty() || containsWholeCharacters(text, kUndefined))
        return QLatin1String("");
    return text;
}

QString checkSiteWidthValue(const QString &value)
{
    // An empty width is not replaced, only the exact word.
    return value == kUndefined ? QStringLiteral("1170") : value;
}

QString checkFontTypeFaceValue(const QString &value)
{
    return value == kUndefined ? QStringLiteral("inherited") : value;
}

QString checkFontSize(const QString &value)
{
    return value == kUndefined ? QString(QLatin1String("")) : value;
}

QString checkFontSizeValue(const QString &text)
{
    // Unlike checkFontSize, this also gives an empty value a default, the unit "px".
    return text.isEmpty() || text == kUndefined ? QStringLiteral("px") : text;
}

QString checkForEmptyAnimValues(const QString &text)
{
    // The suffix and direction words are dropped to leave the base effect: "fadeInLeft-hvr"
    // becomes "fadeInLeft", then "fadeIn". The default "none" holds none of these pieces and
    // passes unchanged.
    QString out = containsWholeCharacters(text, kUndefined) ? QStringLiteral("none") : text;
    out = replaceWholeCharacters(out, u"-hvr", u"");
    return removeAll(out, {u"Left", u"Right", u"Up", u"Down"});
}

QString checkForEmptyInputValues(const QString &text)
{
    static const QStringList kinds = {QStringLiteral("Email"),  QStringLiteral("Password"),
                                      QStringLiteral("Number"), QStringLiteral("Date"),
                                      QStringLiteral("Hidden"), QStringLiteral("Date & Time")};
    // The lookup and the result both use the capitalised form, so the entries in `kinds` must be
    // spelled as capitalizedString produces them.
    const QString capitalised = capitalizedString(text);
    return kinds.contains(capitalised) ? capitalised : QStringLiteral("Standard");
}

QString checkToolTipMessage(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("This is a tooltip") : text;
}

QString checkStringIsValid(const QString &fallback, const QString &value)
{
    // Null and empty differ here: an empty string that is not null is a real value and is kept.
    return value.isNull() ? fallback : value;
}

QVariant checkStringIsValid(const QVariant &fallback, const QVariant &value)
{
    return isMissing(value) ? fallback : value;
}

QString checkForEmptyObjStringValues(const QString &fallback, const QString &value)
{
    // This pair and checkProjectAssets only forward to checkStringIsValid, so a change to its rule
    // reaches them all.
    return checkStringIsValid(fallback, value);
}

QVariant checkForEmptyObjStringValues(const QVariant &fallback, const QVariant &value)
{
    return checkStringIsValid(fallback, value);
}

QString checkProjectAssets(const QString &fallback, const QString &value)
{
    return checkStringIsValid(fallback, value);
}

QVariant checkProjectAssets(const QVariant &fallback, const QVariant &value)
{
    return checkStringIsValid(fallback, value);
}

QString cleanTextValues(const QString &text, bool cut)
{
    // Longer units first, so "rem" is not left as "r" by removing "em".
    QString out = checkForEmptyObjValues(text).toLower();
    // The pieces are in lower case, hence the toLower() above. "dvh" and "dvw" precede "vh" and
    // "vw", and "grad" precedes "rad", for the same reason as "rem". "12.5REM" ends as "12.5".
    out = removeAll(out, {u"px", u"rem", u"em", u"pt", u"%", u"dvh", u"dvw", u"vh", u"vw", u"deg", u"grad",
                          u"rad", u"turn"});
    if (cut && out.size() > 6) {
        qsizetype length = 7;
        // At most seven UTF-16 units are kept. If the seventh is the first half of a surrogate
        // pair, it goes too, so that no half character is left at the end.
        if (out.at(length - 1).isHighSurrogate())
            --length;
        out.truncate(length);
    }
    return out;
}

QString cleanTypeFaceWeight(const QString &text)
{
    // Only these nine weights are known; a suffix such as ":350" stays in the name.
    return removeAll(text, {u":100", u":200", u":300", u":400", u":500", u":600", u":700", u":800", u":900"});
}

QString getFontWeight(const QString &text)
{
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    // Everything after the first colon is returned, so "Serif:700" gives "700" and later colons
    // stay in the result.
    return colon < 0 ? QString(QLatin1String("")) : text.mid(colon + 1);
}

QString getColumnNumericalValue(const QString &text)
{
    // Values above 12 are capped, so 16 gives "12". There is no lower limit, and text that yields
    // no number gives "0".
    const qint64 columns = leadingInteger(getNumbericalValues(text));
    return QString::number(std::min<qint64>(columns, 12));
}

QString getColumnIcon(int columns)
{
    switch (columns) {
    case 3:
        return QStringLiteral("column-width-x3");
    case 4:
        return QStringLiteral("column-width-x4");
    case 6:
        return QStringLiteral("column-width-x6");
    // Every other count, not just 2, shares this icon.
    default:
        return QStringLiteral("column-width-x2");
    }
}

int countOfCharacter(const QString &text, const QString &character)
{
    if (character.isEmpty())
        return 0;
    // Only the first UTF-16 unit of `character` is counted; the rest of a longer string is
    // ignored.
    return int(text.count(character.at(0)));
}

} // namespace zunds
