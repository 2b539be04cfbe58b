#include "site/themes/sitetheme.h"

#include <QRegularExpression>

namespace zunds {

namespace {

// Whether `text` holds, outside quotes, a character that ends a declaration
// or a block, starts markup, or opens a comment.
bool breaksOutOfBlock(const QString &text)
{
    QChar quote;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!quote.isNull()) {
            if (c == QLatin1Char('\\'))
                ++i;
            else if (c == quote)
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

bool isValidThemeID(const QString &id)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9._-]*$"));
    return id.size() <= 128 && pattern.match(id).hasMatch();
}

bool isValidThemeProperty(const QString &property)
{
    static const QRegularExpression pattern(QStringLiteral("^-?[a-z][a-z0-9-]*$"));
    return pattern.match(property).hasMatch();
}

QString themeRuleProblem(const SiteThemeRule &rule)
{
    if (!isValidThemeProperty(rule.property))
        return QStringLiteral("the property \"%1\" is not a CSS property name").arg(rule.property.left(60));
    if (breaksOutOfBlock(rule.selector))
        return QStringLiteral("the selector \"%1\" would end its block").arg(rule.selector.left(60));
    if (breaksOutOfBlock(rule.value))
        return QStringLiteral("the value of %1 would end its block").arg(rule.property);
    if (rule.value.trimmed().isEmpty())
        return QStringLiteral("%1 has no value").arg(rule.property);
    return {};
}

QString themeSwatchProblem(const QVariantMap &swatch)
{
    static const QRegularExpression id(QStringLiteral("^-?[A-Za-z0-9_]+$"));
    static const QRegularExpression hex(QStringLiteral("^#[0-9A-Fa-f]{3,8}$"));
    static const QRegularExpression rgba(QStringLiteral("^rgba?\\([0-9.,% ]+\\)$"));
    const QString swatchID = swatch.value(QStringLiteral("swatchID")).toString();
    if (!id.match(swatchID).hasMatch())
        return QStringLiteral("the swatch id \"%1\" is not a plain name").arg(swatchID.left(40));
    const QString hexValue = swatch.value(QStringLiteral("hexValue")).toString();
    const QString rgbaValue = swatch.value(QStringLiteral("rgbaValue")).toString();
    if (!hexValue.isEmpty() && !hex.match(hexValue).hasMatch())
        return QStringLiteral("swatch %1 has no colour value").arg(swatchID);
    if (!rgbaValue.isEmpty() && !rgba.match(rgbaValue).hasMatch())
        return QStringLiteral("swatch %1 has no colour value").arg(swatchID);
    if (hexValue.isEmpty() && rgbaValue.isEmpty())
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
