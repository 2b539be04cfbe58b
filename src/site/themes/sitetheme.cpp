#include "site/themes/sitetheme.h"

#include <algorithm>
#include <array>


namespace zunds {

namespace {

bool controlCharacter(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7f;
}

// Whether `text` holds, outside quotes, a character that ends a declaration
// or a block, starts markup, or opens a comment. A line break ends a CSS
// string early, so the rest of it would be read as rules: any control
// character inside quotes (escaped or not) counts as breaking out too.
// CSS reads a backslash and the character after it as one, in quotes or
// not, so an escaped quote opens no string; a backslash at the very end
// would escape whatever the text is written before (a selector's `{`).
bool breaksOutOfBlock(const QString &text)
{
    // Most texts hold none of the characters the rules below look at: they
    // are passed over in one quick scan (before the first of them no quote
    // is open, so nothing else matters there).
    static constexpr auto marks = [] {
        std::array<bool, 128> table{};
        for (const char c : {'\\', '"', '\'', '{', '}', ';', '<', '/', '*'})
            table[size_t(c)] = true;
        return table;
    }();
    const ushort *units = text.utf16();
    const qsizetype size = text.size();
    qsizetype first = 0;
    while (first < size && !(units[first] < 128 && marks[units[first]]))
        ++first;
    if (first == size)
        return false;
    QChar quote;
    for (qsizetype i = first; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\')) {
            if (i + 1 >= text.size() || (!quote.isNull() && controlCharacter(text.at(i + 1))))
                return true;
            ++i;
            continue;
        }
        if (!quote.isNull()) {
            if (controlCharacter(c))
                return true;
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\''))
            quote = c;
        else if (c == QLatin1Char('{') || c == QLatin1Char('}') || c == QLatin1Char(';') || c == QLatin1Char('<'))
            return true;
        else if (c == QLatin1Char('/') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('*'))
            return true;
        else if (c == QLatin1Char('*') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('/'))
            return true;
    }
    // A quote left open would swallow what follows the value.
    return !quote.isNull();
}

} // namespace

// The checks below run for every rule and swatch of every theme read or
// written, so they scan characters instead of matching expressions.
namespace {

bool asciiLower(QChar c)
{
    return c >= QLatin1Char('a') && c <= QLatin1Char('z');
}

bool asciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool asciiAlnum(QChar c)
{
    return asciiLower(c) || asciiDigit(c) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool hexDigit(QChar c)
{
    return asciiDigit(c) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
           || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

// ^-?[A-Za-z0-9_]+$
bool isSwatchID(const QString &id)
{
    const qsizetype start = id.startsWith(QLatin1Char('-')) ? 1 : 0;
    if (id.size() <= start || id.size() > 64)
        return false;
    for (qsizetype i = start; i < id.size(); ++i)
        if (!asciiAlnum(id.at(i)) && id.at(i) != QLatin1Char('_'))
            return false;
    return true;
}

// ^#[0-9A-Fa-f]{3,8}$
bool isHexColour(const QString &text)
{
    if (text.size() < 4 || text.size() > 9 || !text.startsWith(QLatin1Char('#')))
        return false;
    for (qsizetype i = 1; i < text.size(); ++i)
        if (!hexDigit(text.at(i)))
            return false;
    return true;
}

// ^rgba?\([0-9.,% ]+\)$
bool isRGBAColour(const QString &text)
{
    const qsizetype open = text.startsWith(QLatin1String("rgba(")) ? 5 : text.startsWith(QLatin1String("rgb(")) ? 4 : 0;
    if (open == 0 || text.size() <= open + 1 || !text.endsWith(QLatin1Char(')')))
        return false;
    for (qsizetype i = open; i < text.size() - 1; ++i) {
        const QChar c = text.at(i);
        if (!asciiDigit(c) && c != QLatin1Char('.') && c != QLatin1Char(',') && c != QLatin1Char('%')
            && c != QLatin1Char(' '))
            return false;
    }
    return true;
}

} // namespace

bool isValidThemeID(const QString &id)
{
    // ^[A-Za-z0-9][A-Za-z0-9._-]*$
    if (id.isEmpty() || id.size() > 128 || !asciiAlnum(id.at(0)))
        return false;
    for (const QChar c : id)
        if (!asciiAlnum(c) && c != QLatin1Char('.') && c != QLatin1Char('_') && c != QLatin1Char('-'))
            return false;
    return true;
}

bool isValidThemeProperty(const QString &property)
{
    // ^-?[a-z][a-z0-9-]*$
    const qsizetype start = property.startsWith(QLatin1Char('-')) ? 1 : 0;
    if (property.size() <= start || !asciiLower(property.at(start)))
        return false;
    for (qsizetype i = start + 1; i < property.size(); ++i) {
        const QChar c = property.at(i);
        if (!asciiLower(c) && !asciiDigit(c) && c != QLatin1Char('-'))
            return false;
    }
    return true;
}

QString themeRuleProblem(const SiteThemeRule &rule)
{
    if (!isValidThemeProperty(rule.property))
        return QStringLiteral("the property \"%1\" is not a CSS property name").arg(rule.property.left(60));
    if (breaksOutOfBlock(rule.selector))
        return QStringLiteral("the selector \"%1\" would end its block").arg(rule.selector.left(60));
    if (breaksOutOfBlock(rule.value))
        return QStringLiteral("the value of %1 would end its block").arg(rule.property);
    if (std::all_of(rule.value.cbegin(), rule.value.cend(), [](QChar c) { return c.isSpace(); }))
        return QStringLiteral("%1 has no value").arg(rule.property);
    return {};
}

QString themeSwatchProblem(const QVariantMap &swatch)
{
    const QString swatchID = swatch.value(QStringLiteral("swatchID")).toString();
    if (!isSwatchID(swatchID))
        return QStringLiteral("the swatch id \"%1\" is not a plain name").arg(swatchID.left(40));
    const QString hexValue = swatch.value(QStringLiteral("hexValue")).toString();
    const QString rgbaValue = swatch.value(QStringLiteral("rgbaValue")).toString();
    if ((hexValue.isEmpty() && rgbaValue.isEmpty()) || (!hexValue.isEmpty() && !isHexColour(hexValue))
        || (!rgbaValue.isEmpty() && !isRGBAColour(rgbaValue)))
        return QStringLiteral("swatch %1 has no colour value").arg(swatchID);
    return {};
}

QVariantList defaultThemePalette()
{
    return {QVariantMap{{QStringLiteral("swatchID"), QStringLiteral("-1")},
                        {QStringLiteral("hexValue"), QStringLiteral("#FFFFFF")},
                        {QStringLiteral("rgbaValue"), QStringLiteral("rgba(255,255,255,1.0)")},
                        {QStringLiteral("swatchName"), QString()},
                        {QStringLiteral("colorSetID"), QString()},
                        {QStringLiteral("nameLocked"), 0}}};
}

QVariantMap SiteTheme::listEntry() const
{
    return {{QStringLiteral("name"), name},
            {QStringLiteral("id"), id},
            {QStringLiteral("core"), core},
            {QStringLiteral("description"), description},
            {QStringLiteral("style"), style},
            {QStringLiteral("action"), false}};
}

QVariantMap SiteTheme::toJsonMap() const
{
    QVariantList ruleList;
    for (const SiteThemeRule &rule : rules)
        ruleList << QVariantMap{{QStringLiteral("id"), rule.id},
                                {QStringLiteral("selector"), rule.selector},
                                {QStringLiteral("property"), rule.property},
                                {QStringLiteral("value"), rule.value}};
    return {{QStringLiteral("id"), id},
            {QStringLiteral("name"), name},
            {QStringLiteral("author"), author},
            {QStringLiteral("description"), description},
            {QStringLiteral("style"), style},
            {QStringLiteral("palette"), palette},
            {QStringLiteral("rules"), ruleList},
            {QStringLiteral("thumbnail"), thumbnail}};
}

} // namespace zunds
