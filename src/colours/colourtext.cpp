#include "colours/colourtext.h"

#include "colours/swatchcss.h"

#include <QRegularExpression>

#include <cmath>
#include <cstdio>
#include <limits>

namespace zunds {

QString cFormat(const char *format, double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return QString::fromLatin1(buffer);
}

namespace {

QString hexByte(double component)
{
    // The whole part, as C's int conversion of c × 255 gives it.
    const double scaled = component * 255.0;
    const long long whole = std::isfinite(scaled) ? static_cast<long long>(scaled) : 0;
    return QStringLiteral("%1").arg(whole, 2, 16, QLatin1Char('0')).toUpper();
}

QString alphaText(double alpha)
{
    return cFormat("%.02f", double(float(alpha)));
}

QString rgbaText(const Colour &colour, const QString &alpha)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(cFormat("%.0f", colour.red() * 255.0), cFormat("%.0f", colour.green() * 255.0),
             cFormat("%.0f", colour.blue() * 255.0), alpha);
}

// NSString's integer reading: leading white space, an optional sign, digits.
long long leadingInteger(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    long long value = 0;
    while (i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128) {
        value = std::min<long long>(value * 10 + (text.at(i).unicode() - '0'), std::numeric_limits<int>::max());
        ++i;
    }
    return negative ? -value : value;
}

// NSString's decimal reading: the longest number at the start, else 0.
double leadingDecimal(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][+-]?\\d+)?)"));
    const QRegularExpressionMatch match = number.match(text);
    return match.hasMatch() ? match.captured(1).toDouble() : 0.0;
}

std::optional<Colour> parseRgbParts(QString text, const QString &opener, int parts, bool withAlpha)
{
    text.remove(opener);
    text.remove(QLatin1Char(')'));
    const QStringList values = text.split(QLatin1Char(','));
    if (values.size() != parts)
        return std::nullopt;
    const double r = double(leadingInteger(values.at(0))) / 255.0;
    const double g = double(leadingInteger(values.at(1))) / 255.0;
    const double b = double(leadingInteger(values.at(2))) / 255.0;
    const double a = withAlpha ? leadingDecimal(values.at(3)) : 1.0;
    return Colour::rgb(r, g, b, a, Colour::Space::CalibratedRGB);
}

} // namespace

QString convertNSColorToHexString(const Colour &colour)
{
    const Colour c = checkColourProfile(colour);
    return QLatin1Char('#') + hexByte(c.red()) + hexByte(c.green()) + hexByte(c.blue());
}

QString convertNSColorToRGBAString(const Colour &colour)
{
    return rgbaText(colour, alphaText(colour.alpha()));
}

QString convertNSColorToCSSValue(const Colour &colour)
{
    const QString alpha = alphaText(colour.alpha());
    if (alpha.toDouble() == 0.0)
        return QStringLiteral("transparent");
    const Colour c = checkColourProfile(colour);
    if (float(colour.alpha()) == 1.0f)
        return convertNSColorToHexString(c);
    return rgbaText(c, alpha);
}

Colour hexToNSColor(const QString &text)
{
    QString digits = text;
    digits.remove(QLatin1Char('#'));
    qsizetype i = 0;
    while (i < digits.size() && digits.at(i).isSpace())
        ++i;
    if (digits.mid(i, 2).compare(QLatin1String("0x"), Qt::CaseInsensitive) == 0)
        i += 2;
    quint64 value = 0;
    for (; i < digits.size(); ++i) {
        const int digit = QStringLiteral("0123456789abcdef").indexOf(digits.at(i).toLower());
        if (digit < 0)
            break;
        // An overflowing number reads as the largest 32-bit value.
        value = std::min<quint64>(value * 16 + quint64(digit), 0xFFFFFFFFull);
    }
    const double r = double((value >> 16) & 0xFF) / 255.0;
    const double g = double((value >> 8) & 0xFF) / 255.0;
    const double b = double(value & 0xFF) / 255.0;
    return Colour::rgb(r, g, b, 1.0, Colour::Space::SRGB);
}

std::optional<Colour> rgbaToNSColor(const QString &text)
{
    return parseRgbParts(text, QStringLiteral("rgb("), 3, false);
}

std::optional<Colour> rgbaToNSColorWithAlpha(const QString &text)
{
    return parseRgbParts(text, QStringLiteral("rgba("), 4, true);
}

Colour allToNSColor(const QString &givenText, const QList<swatchObjectPtr> &swatches)
{
    QString text = givenText;
    if (text.contains(QLatin1String("var(--"))) {
        const QString id = getGlobalSwatchID(text);
        for (const swatchObjectPtr &swatch : swatches) {
            if (swatch && swatch->swatchID() == id) {
                text = swatch->rgbaValue();
                break;
            }
        }
    }
    if (text.contains(QLatin1Char('#')))
        return hexToNSColor(text);
    std::optional<Colour> parsed;
    if (text.contains(QLatin1String("rgba(")))
        parsed = rgbaToNSColorWithAlpha(text);
    else if (text.contains(QLatin1String("rgb(")))
        parsed = rgbaToNSColor(text);
    return parsed ? *parsed : Colour::clear();
}

Colour getGlobalSwatch(const QString &swatchID, const QList<swatchObjectPtr> &swatches)
{
    for (const swatchObjectPtr &swatch : swatches)
        if (swatch && swatch->swatchID() == swatchID)
            return allToNSColor(swatch->rgbaValue(), swatches);
    return Colour::rgb(1, 1, 1, 1);
}

std::optional<Colour> colourFromPastedHex(const QString &text)
{
    static const QRegularExpression hex(QStringLiteral("^#?([A-Fa-f0-9]{3}|[A-Fa-f0-9]{6})$"));
    const QRegularExpressionMatch match = hex.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    QString digits = match.captured(1);
    if (digits.size() == 3)
        digits = QString(digits.at(0)) + digits.at(0) + digits.at(1) + digits.at(1) + digits.at(2) + digits.at(2);
    return hexToNSColor(QLatin1Char('#') + digits);
}

} // namespace zunds
