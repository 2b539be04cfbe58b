/*
 * Turns colours into CSS text and CSS text into colours. The hex and CSS writers run the colour
 * through checkColourProfile first, and all writers build on two small formatters for bytes and
 * alpha. Reading starts in allToNSColor, which swaps a swatch variable for that swatch's value and
 * then picks a parser by the markers it finds in the text. The rgb() and rgba() parsers report
 * failure as an empty optional, which allToNSColor turns into the clear colour, while the hex
 * parser reads what it can and has no failure result. Nothing is remembered between calls.
 */
#include "colours/colourtext.h"

#include "colours/swatchcss.h"

#include <QRegularExpression>

#include <cmath>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <limits>

namespace zunds {

// The format must take exactly one double. snprintf cuts a result longer than 63 characters, so
// the buffer cannot overflow.
QString cFormat(const char *format, double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return QString::fromLatin1(buffer);
}

namespace {

void appendHexByte(QString &out, double component)
{
    // The whole part, as C's int conversion of c × 255 gives it.
    const double scaled = component * 255.0;
    // Converting NaN or infinity to an integer is undefined, so such a channel counts as 0.
    const long long whole = std::isfinite(scaled) ? static_cast<long long>(scaled) : 0;
    if (whole >= 0 && whole <= 255) {
        // Two digits by table: 0.7 scales to about 178.5, cut to 178, which is 11 × 16 + 2 and
        // gives "B2".
        static const char digits[] = "0123456789ABCDEF";
        out.append(QLatin1Char(digits[whole >> 4])).append(QLatin1Char(digits[whole & 15]));
        return;
    }
    // A channel outside 0 to 1 takes as many digits as it needs, so the hex text can grow past
    // seven characters: 2.0 is 510 and gives "1FE".
    out.append(QStringLiteral("%1").arg(whole, 2, 16, QLatin1Char('0')).toUpper());
}

// The alpha as "%.02f" of its single-precision value.
struct AlphaText
{
    // The longest finite float takes 39 digits, a sign, ".00" and the terminator, 44 bytes in all.
    char text[48];
    bool zero;
};
AlphaText alphaText(double alpha)
{
    AlphaText a;
    std::snprintf(a.text, sizeof a.text, "%.02f", double(float(alpha)));
    // from_chars leaves the value alone when it cannot read a number, so starting at 1 keeps
    // unreadable text from counting as zero.
    double value = 1.0;
    std::from_chars(a.text, a.text + std::strlen(a.text), value);
    // Zero is judged on the printed text, not on the number: 0.004 prints "0.00" and counts as
    // zero, 0.006 prints "0.01" and does not.
    a.zero = value == 0.0;
    return a;
}

// Channels are rounded here but cut in appendHexByte: 0.5 is 127.5, written as 128 here and as 7F
// there.
QString rgbaText(const Colour &colour, const AlphaText &alpha)
{
    char buffer[200];
    std::snprintf(buffer, sizeof buffer, "rgba(%.0f,%.0f,%.0f,%s)", colour.red() * 255.0, colour.green() * 255.0,
                  colour.blue() * 255.0, alpha.text);
    return QString::fromLatin1(buffer);
}

// NSString's integer reading: leading white space, an optional sign, digits.
long long leadingInteger(QStringView text)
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
    // isDigit also accepts digits of other scripts, for which subtracting '0' would give nonsense,
    // hence the ASCII test.
    while (i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128) {
        // Limiting the value at every step keeps the next multiplication far from overflow,
        // however many digits follow.
        value = std::min<long long>(value * 10 + (text.at(i).unicode() - '0'), std::numeric_limits<int>::max());
        ++i;
    }
    // Text without digits gives 0, and whatever follows the digits is ignored: " -12px" gives -12
    // and "12.9" gives 12.
    return negative ? -value : value;
}

// NSString's decimal reading: the longest number at the start, else 0.
double leadingDecimal(QStringView text)
{
    // Numbers are short: the first 63 characters are plenty.
    char latin[64];
    const qsizetype length = std::min<qsizetype>(text.size(), 63);
    // A character outside ASCII becomes "?", which ends the number there.
    for (qsizetype i = 0; i < length; ++i)
        latin[i] = text.at(i).unicode() < 128 ? char(text.at(i).unicode()) : '?';
    latin[length] = '\0';
    const char *start = latin;
    while (*start == ' ' || *start == '\t' || *start == '\n' || *start == '\r')
        ++start;
    // Words such as "inf" would read as numbers: only plain numbers count.
    const char c = *start;
    if (!(c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9')))
        return 0.0;
    // from_chars accepts a leading "-" but not a "+".
    if (c == '+')
        ++start;
    // Locale-independent: a decimal point is always ".".
    double value = 0.0;
    // On failure the value stays 0, as for a lone "."; trailing text is ignored, so "0.5x" gives
    // 0.5.
    std::from_chars(start, latin + length, value);
    return value;
}

std::optional<Colour> parseRgbParts(const QString &given, const QString &opener, int parts, bool withAlpha)
{
    // Every opener and ")" removed, then split at ","; the usual single
    // "rgba(...)" is read in place.
    QString removed;
    // A view into either the given text or the cleaned copy; both are declared outside the
    // branches and outlive it.
    QStringView text(given);
    const qsizetype openAt = given.indexOf(opener);
    const qsizetype closeAt = given.indexOf(QLatin1Char(')'));
    // Slicing equals removal only when the opener stands once, at the start, and the first ")" is
    // the last character or absent. Text such as " rgb(1,2,3)" takes the slower path below.
    const bool simple = openAt == 0 && given.indexOf(opener, 1) < 0 &&
                        (closeAt < 0 || (closeAt == given.size() - 1));
    if (simple) {
        text = text.mid(opener.size());
        if (closeAt >= 0)
            text.chop(1);
    } else {
        removed = given;
        removed.remove(opener);
        removed.remove(QLatin1Char(')'));
        text = removed;
    }
    QStringView values[4];
    int count = 0;
    qsizetype from = 0;
    while (true) {
        const qsizetype comma = text.indexOf(QLatin1Char(','), from);
        // Checked before storing, so a fifth part, even an empty one after a trailing comma, is
        // refused rather than written past the array.
        if (count == 4)
            return std::nullopt;
        values[count++] = comma < 0 ? text.mid(from) : text.mid(from, comma - from);
        if (comma < 0)
            break;
        from = comma + 1;
    }
    // Empty parts count too: "rgb(,,)" has three and reads as black.
    if (count != parts)
        return std::nullopt;
    // The channels are not limited to 255 here: "300" is handed on as about 1.18.
    const double r = double(leadingInteger(values[0])) / 255.0;
    const double g = double(leadingInteger(values[1])) / 255.0;
    const double b = double(leadingInteger(values[2])) / 255.0;
    const double a = withAlpha ? leadingDecimal(values[3]) : 1.0;
    return Colour::rgb(r, g, b, a, Colour::Space::CalibratedRGB);
}

} // namespace

// The alpha is not written, so a translucent colour gives the same text as an opaque one.
QString convertNSColorToHexString(const Colour &colour)
{
    const Colour c = checkColourProfile(colour);
    QString hex;
    hex.reserve(7);
    hex.append(QLatin1Char('#'));
    appendHexByte(hex, c.red());
    appendHexByte(hex, c.green());
    appendHexByte(hex, c.blue());
    return hex;
}

// Takes the channels as they stand, without the profile check that the other two writers make.
QString convertNSColorToRGBAString(const Colour &colour)
{
    return rgbaText(colour, alphaText(colour.alpha()));
}

QString convertNSColorToCSSValue(const Colour &colour)
{
    const AlphaText alpha = alphaText(colour.alpha());
    if (alpha.zero)
        return QStringLiteral("transparent");
    const Colour c = checkColourProfile(colour);
    // Compared as a float, not as printed text: 0.999 stays in rgba form although its alpha prints
    // as "1.00".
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
    // Stops at the first character that is not a hex digit; with no digits at all the value stays
    // 0, which is black.
    for (; i < digits.size(); ++i) {
        const int digit = QStringLiteral("0123456789abcdef").indexOf(digits.at(i).toLower());
        if (digit < 0)
            break;
        // An overflowing number reads as the largest 32-bit value.
        value = std::min<quint64>(value * 16 + quint64(digit), 0xFFFFFFFFull);
    }
    // "#FF8000" gives 255, 128 and 0. A short "#fff" is the number 0x000FFF and gives 0, 15 and
    // 255; with eight digits the first two fall outside the masks.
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
    // Replaced once only: a swatch whose own value is another variable is not followed further. A
    // plain reference to an unknown id matches none of the markers below and ends as the clear
    // colour.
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
    // A missing swatch gives opaque white here, unlike the clear colour that allToNSColor ends
    // with.
    return Colour::rgb(1, 1, 1, 1);
}

std::optional<Colour> colourFromPastedHex(const QString &text)
{
    static const QRegularExpression hex(QStringLiteral("^#?([A-Fa-f0-9]{3}|[A-Fa-f0-9]{6})$"));
    const QRegularExpressionMatch match = hex.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    QString digits = match.captured(1);
    // Each digit is doubled, "f80" to "ff8800", because hexToNSColor would read three digits as
    // one small number.
    if (digits.size() == 3)
        digits = QString(digits.at(0)) + digits.at(0) + digits.at(1) + digits.at(1) + digits.at(2) + digits.at(2);
    return hexToNSColor(QLatin1Char('#') + digits);
}

} // namespace zunds
