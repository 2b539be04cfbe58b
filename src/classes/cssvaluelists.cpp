/*
 * Converts CSS list values to records and back, and does the angle arithmetic for shadows. The
 * parsers trim the text, return an empty list for an empty value or "none", and sort what they
 * find into fields by its form. The writers put the fields in a fixed order and drop unset ones,
 * so a round trip may reorder or tidy the text. parseShadowList() derives angle and distance from
 * the offsets, and shadowOffsetFromAngle() goes the other way; the two must keep the same
 * direction convention.
 */
#include "classes/cssvaluelists.h"

#include "classes/cssdeclarations.h"

#include <QStringList>

#include <cmath>

namespace zunds {

namespace {

// Stands in a record for a part the text did not have. The list editors spell the same word out as
// a literal, so both places must change together.
const QString kNoListValue = QStringLiteral("no_value");

// Expects text that is already trimmed: " none" with its space would not match.
bool isNone(const QString &trimmedValue)
{
    return trimmedValue.isEmpty() || trimmedValue.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0;
}

// Length of the decimal number at the start of a text (0 when none).
qsizetype numberPrefix(const QString &text, double *number = nullptr)
{
    qsizetype i = 0;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    const qsizetype digitsStart = i;
    bool digits = false;
    // isDigit() also accepts digits of other scripts; the bound at 128 keeps the match to ASCII 0
    // to 9.
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128) {
        ++i;
        digits = true;
    }
    // The dot counts when a digit stands on either side of it: ".5" and "5." are both taken whole,
    // a lone "." is not.
    if (i < text.size() && text[i] == QLatin1Char('.')) {
        qsizetype j = i + 1;
        bool fraction = false;
        while (j < text.size() && text[j].isDigit() && text[j].unicode() < 128) {
            ++j;
            fraction = true;
        }
        if (fraction || digits) {
            i = j;
            digits = digits || fraction;
        }
    }
    // On this path *number is left untouched, so callers set it to 0 beforehand.
    if (!digits)
        return 0;
    // An exponent needs at least one digit, which keeps units apart from it: "2em" stops after
    // "2", while "1e3px" takes "1e3".
    if (i < text.size() && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        if (j < text.size() && (text[j] == QLatin1Char('+') || text[j] == QLatin1Char('-')))
            ++j;
        const qsizetype expStart = j;
        while (j < text.size() && text[j].isDigit() && text[j].unicode() < 128)
            ++j;
        if (j > expStart)
            i = j;
    }
    (void)digitsStart;
    if (number)
        *number = text.left(i).toDouble();
    return i;
}

long roundHalfAway(double v)
{
    return long(std::lround(v));
}

QString join(const QStringList &parts)
{
    return parts.join(QLatin1Char(' '));
}

// The test the three writers share: an empty part and the "no_value" marker both count as absent.
bool set(const QString &part)
{
    return !part.isEmpty() && part != kNoListValue;
}

QString dropFinalSemicolon(QString value)
{
    // Trimmed before the test so that the semicolon is really last, and again afterwards for a
    // space in front of it. Left in place, it would stick to the last token: "0s;" no longer ends
    // in "s" and would not be read as a time.
    value = value.trimmed();
    if (value.endsWith(QLatin1Char(';')))
        value.chop(1);
    return value.trimmed();
}

} // namespace

QList<CSSShadow> parseShadowList(const QString &value)
{
    QList<CSSShadow> out;
    const QString text = value.trimmed();
    if (isNone(text))
        return out;
    for (const QString &item : splitTopLevel(text, QLatin1Char(','))) {
        CSSShadow shadow;
        QStringList lengths;
        QString colour;
        for (const QString &raw : splitTopLevelWhitespace(item)) {
            const QString token = raw.trimmed();
            if (token.isEmpty())
                continue;
            // Lower case serves the comparisons alone; the record keeps the token as written.
            const QString lower = token.toLower();
            if (lower == QLatin1String("inset")) {
                shadow.inset = true;
            } else if (token == QLatin1String("0") || token == QLatin1String("+0") || token == QLatin1String("-0") ||
                       lower.startsWith(QLatin1String("calc(")) || lower.startsWith(QLatin1String("min(")) ||
                       lower.startsWith(QLatin1String("max(")) || lower.startsWith(QLatin1String("clamp("))) {
                lengths << token;
            } else if (const qsizetype n = numberPrefix(token); n > 0 && n < token.size()) {
                // A number counts as a length when something follows it, as in "2px". Bare zeros
                // were accepted above, since CSS allows them without a unit.
                lengths << token;
            } else {
                // Whatever is neither inset nor a length lands here, such as "#000000" or "red".
                // If there are several, the last one stays.
                colour = token;
            }
        }
        // Lengths are told apart by position: x, y, blur, spread. "1px 1px 2px" leaves the spread
        // at "no_value", and a fifth length is ignored.
        auto at = [&](int i) { return i < lengths.size() ? lengths[i] : kNoListValue; };
        shadow.x = at(0);
        shadow.y = at(1);
        shadow.blur = at(2);
        shadow.spread = at(3);
        shadow.color = colour.isEmpty() ? kNoListValue : colour;
        auto number = [](const QString &t) {
            // Units are not converted, so "2em" counts as 2. A calc() expression has no leading
            // number and keeps the 0 set here.
            double v = 0;
            if (t != kNoListValue)
                numberPrefix(t, &v);
            return double(float(v));
        };
        const double x = number(shadow.x), y = number(shadow.y);
        // atan2 gets x first, so 0 degrees is straight down, where y grows; subtracting from 180
        // makes 0 point up and 90 to the right. Offsets 1px 1px give 45, hence angle 135, and a
        // distance of 1.41 rounded to 1.
        long degrees = roundHalfAway(std::atan2(x, y) * 57.29577951308232);
        long angle = 180 - degrees;
        if (angle < 0)
            angle += 360;
        // Rounding can reach a full turn: offsets -0.01px -5px give -180 degrees and so 360, which
        // is stored as 0.
        if (angle >= 360)
            angle -= 360;
        shadow.angle = int(angle);
        shadow.distance = int(roundHalfAway(std::sqrt(x * x + y * y)));
        out << shadow;
    }
    return out;
}

QString writeShadowList(const QList<CSSShadow> &shadows)
{
    QStringList items;
    for (const CSSShadow &s : shadows) {
        QStringList parts;
        // inset is written first wherever it stood: "1px 1px 2px #000000 inset" comes back as
        // "inset 1px 1px 2px #000000".
        if (s.inset)
            parts << QStringLiteral("inset");
        for (const QString &p : {s.x, s.y, s.blur, s.spread, s.color})
            if (set(p))
                parts << p;
        if (!parts.isEmpty())
            items << join(parts);
    }
    return items.join(QStringLiteral(", "));
}

QList<CSSFunction> parseCSSFunctionList(const QString &value)
{
    QList<CSSFunction> out;
    const QString text = dropFinalSemicolon(value);
    if (isNone(text))
        return out;
    qsizetype pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && text[pos].isSpace())
            ++pos;
        if (pos >= text.size())
            break;
        const qsizetype open = text.indexOf(QLatin1Char('('), pos);
        // Without an opening bracket, or with nothing after it, no complete function can follow;
        // the functions found so far are kept.
        if (open < 0 || open == text.size() - 1)
            break;
        const QString name = text.mid(pos, open - pos).trimmed();
        // Counts nested brackets so that drop-shadow(0 0 2px rgba(0,0,0,0.5)) ends at its own
        // closing bracket, not at the one of the colour.
        int depth = 1;
        qsizetype i = open + 1;
        for (; i < text.size(); ++i) {
            if (text[i] == QLatin1Char('('))
                ++depth;
            else if (text[i] == QLatin1Char(')') && --depth == 0)
                break;
        }
        // The bracket was never closed, so the unfinished function is dropped: "blur(2px) sepia(1"
        // yields blur alone.
        if (i >= text.size())
            break;
        if (!name.isEmpty())
            out << CSSFunction{name, text.mid(open + 1, i - open - 1).trimmed()};
        pos = i + 1;
    }
    return out;
}

QString writeCSSFunctionList(const QList<CSSFunction> &functions)
{
    QStringList items;
    // Both name and argument must be set, so a function with empty brackets is read into a record
    // but not written out.
    for (const CSSFunction &f : functions)
        if (set(f.type) && set(f.value))
            items << QStringLiteral("%1(%2)").arg(f.type, f.value);
    return join(items);
}

QList<CSSTransition> parseTransitionList(const QString &value)
{
    QList<CSSTransition> out;
    const QString text = dropFinalSemicolon(value);
    if (isNone(text))
        return out;
    static const QStringList timings = {
        QStringLiteral("ease"),        QStringLiteral("linear"),     QStringLiteral("ease-in"),
        QStringLiteral("ease-out"),    QStringLiteral("ease-in-out"), QStringLiteral("step-start"),
        QStringLiteral("step-end")};
    for (const QString &item : splitTopLevel(text, QLatin1Char(','))) {
        CSSTransition t;
        int times = 0;
        for (const QString &token : splitTopLevelWhitespace(item)) {
            const QString lower = token.toLower();
            // The number test is what separates times from words ending in "s", such as
            // "border-radius".
            if ((lower.endsWith(QLatin1String("ms")) || lower.endsWith(QLatin1Char('s'))) && numberPrefix(lower) > 0) {
                // CSS tells the two times apart by order: the first is the duration, the second
                // the delay, and further ones are ignored. "all 0.5s ease 0s" gives duration 0.5s
                // and delay 0s.
                if (times == 0)
                    t.duration = token;
                else if (times == 1)
                    t.delay = token;
                ++times;
            } else if (timings.contains(lower) || lower.startsWith(QLatin1String("cubic-bezier(")) ||
                       lower.startsWith(QLatin1String("steps(")) || lower.startsWith(QLatin1String("linear("))) {
                t.timing = token;
            } else {
                t.property = token;
            }
        }
        out << t;
    }
    return out;
}

QString writeTransitionList(const QList<CSSTransition> &transitions)
{
    QStringList items;
    for (const CSSTransition &t : transitions) {
        QStringList parts;
        // Duration has to come before delay, because the order is all that distinguishes them when
        // the text is read again.
        for (const QString &p : {t.property, t.duration, t.timing, t.delay})
            if (set(p))
                parts << p;
        if (!parts.isEmpty())
            items << join(parts);
    }
    return items.join(QStringLiteral(", "));
}

int countCSSValueLayers(const QString &value, const QString &property)
{
    const QString text = value.trimmed();
    if (isNone(text))
        return 0;
    const QString p = property.toLower();
    // These properties separate their entries by spaces, so outermost opening brackets are counted
    // instead of commas: "blur(2px) sepia(50%)" has 2.
    const bool functions =
        p == QLatin1String("filter") || p == QLatin1String("backdrop-filter") || p == QLatin1String("transform");
    int depth = 0, count = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char('(')) {
            if (functions && depth == 0)
                ++count;
            ++depth;
        } else if (c == QLatin1Char(')')) {
            // Held at zero so that a stray closing bracket cannot push the depth negative and hide
            // the separators after it.
            depth = depth > 0 ? depth - 1 : 0;
        } else if (c == QLatin1Char(',') && depth == 0 && !functions) {
            ++count;
        }
    }
    // Commas stand between layers, so there is one layer more than commas: "opacity 1s, color 2s"
    // has one comma and counts 2.
    return functions ? count : count + 1;
}

int angleInDegrees(const QString &angle)
{
    const QString text = angle.trimmed().toLower();
    if (text.isEmpty())
        return 0;
    double number = 0;
    numberPrefix(text, &number);
    // Without a known unit the number is taken as degrees. "grad" must be tested before "rad",
    // since "100grad" ends in both; it gives 90, as does "0.25turn".
    double degrees = number;
    if (text.endsWith(QLatin1String("deg")))
        degrees = number;
    else if (text.endsWith(QLatin1String("grad")))
        degrees = number * 0.9;
    else if (text.endsWith(QLatin1String("rad")))
        degrees = number * 57.29577951308232;
    else if (text.endsWith(QLatin1String("turn")))
        degrees = number * 360;
    // fmod keeps the sign of its input, so -45 stays -45 and the step below lifts it to 315.
    double rest = std::fmod(degrees, 360.0);
    if (rest < 0)
        rest += 360;
    // The second modulo catches rounding up to a full turn: 359.7 becomes 360 and then 0.
    return int(roundHalfAway(rest) % 360);
}

void shadowOffsetFromAngle(int angle, int distance, double *x, double *y)
{
    // Undoes the 180 minus angle of parseShadowList(). Angle 90 with distance 10 gives x 10 and y
    // 0, angle 0 gives x 0 and y -10. Rounding to whole numbers also clears the tiny remainders
    // sine and cosine leave at right angles. Both pointers are written unconditionally and must
    // not be null.
    const double radians = (180 - angle) / 57.29577951308232;
    *x = std::round(std::sin(radians) * distance);
    *y = std::round(std::cos(radians) * distance);
}

} // namespace zunds
