/*
 * Searches and replaces text without splitting a character from its combining marks, and parses
 * numbers at the start of a text. Replacement and search find candidates with a plain indexOf,
 * then ask one CharacterBoundaries object, built for the unmodified input, whether both ends of
 * the match are boundaries. Plain text takes a shortcut there and never pays for grapheme
 * analysis. The number readers share one scanner that measures the numeric prefix before anything
 * is converted.
 */
#include "model/text/textreplace.h"

#include <QLocale>
#include <QTextBoundaryFinder>

#include <limits>

namespace zunds {

// Below U+0300 nothing joins characters, so every position is a boundary and
// the grapheme table is never built.
CharacterBoundaries::CharacterBoundaries(const QString &text) : m_text(text)
{
    // One unit at or above U+0300 is enough to leave the shortcut. Surrogates lie above that limit
    // too, so text with emoji goes through the grapheme finder.
    for (QChar c : text) {
        if (c.unicode() >= 0x300) {
            m_simple = false;
            break;
        }
    }
}

// Defined here because the header only forward-declares QTextBoundaryFinder, and unique_ptr needs
// the complete type to delete it.
CharacterBoundaries::~CharacterBoundaries() = default;

bool CharacterBoundaries::isBoundary(qsizetype pos)
{
    if (pos <= 0 || pos >= m_text.size() || m_simple)
        return true;
    // Carriage return and line feed count as two characters here.
    if (m_text.at(pos - 1) == QLatin1Char('\r') && m_text.at(pos) == QLatin1Char('\n'))
        return true;
    // The finder is kept for later questions. It is repositioned each time, so positions may be
    // asked in any order.
    if (!m_finder)
        m_finder = std::make_unique<QTextBoundaryFinder>(QTextBoundaryFinder::Grapheme, m_text);
    m_finder->setPosition(pos);
    return m_finder->isAtBoundary();
}

QString applyWholeCharacterSteps(QString text, const ReplaceStep *begin, const ReplaceStep *end)
{
    // Each row works on the result of the row before it, so order matters: with "a" to "b"
    // followed by "b" to "c", an "a" ends up as "c".
    for (const ReplaceStep *step = begin; step != end; ++step)
        text = replaceWholeCharacters(text, QStringView(step->find), QStringView(step->with));
    return text;
}

QString replaceWholeCharacters(const QString &text, QStringView find, QStringView with)
{
    // An empty `find` would match at every position, so it counts as nothing to replace.
    if (text.isEmpty() || find.isEmpty())
        return text;
    qsizetype at = text.indexOf(find);
    if (at < 0)
        return text;
    CharacterBoundaries oracle(text);
    QString out;
    out.reserve(text.size());
    qsizetype copied = 0;
    // `copied` marks how much of the input is already in `out`. Replacing "ab" by "-" in "xabyab"
    // copies "x" and "-" with `copied` at 3, then "y" and "-" with `copied` at 6, giving "x-y-".
    // Inserted text is not searched again.
    while (at >= 0) {
        const qsizetype end = at + find.size();
        if (oracle.isBoundary(at) && oracle.isBoundary(end)) {
            out.append(QStringView(text).mid(copied, at - copied));
            out.append(with);
            copied = end;
            at = text.indexOf(find, end);
        } else {
            // A refused match moves the search by one unit only, since a valid match may overlap
            // the refused one.
            at = text.indexOf(find, at + 1);
        }
    }
    out.append(QStringView(text).mid(copied));
    return out;
}

bool containsWholeCharacters(const QString &text, QStringView find)
{
    if (find.isEmpty())
        return false;
    qsizetype at = text.indexOf(find);
    if (at < 0)
        return false;
    CharacterBoundaries oracle(text);
    while (at >= 0) {
        if (oracle.isBoundary(at) && oracle.isBoundary(at + find.size()))
            return true;
        at = text.indexOf(find, at + 1);
    }
    return false;
}

QString keepOnly(const QString &text, QStringView allowed)
{
    // Order and repeats are kept. Units are tested singly, so a surrogate pair survives only if
    // both its halves are in `allowed`.
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (allowed.contains(c))
            out.append(c);
    }
    return out;
}

namespace {

// Length of the number at `from`: optional sign, digits, optional fraction and,
// when it is complete, an exponent.
qsizetype numberLength(QStringView s, qsizetype from, bool allowFraction)
{
    qsizetype i = from;
    if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+')))
        ++i;
    const qsizetype digitsStart = i;
    // isDigit() also accepts digits of other scripts; the limit of 128 keeps to ASCII, which the
    // subtraction of '0' in leadingInteger relies on.
    while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128)
        ++i;
    qsizetype digits = i - digitsStart;
    if (allowFraction && i < s.size() && s[i] == QLatin1Char('.')) {
        qsizetype j = i + 1;
        while (j < s.size() && s[j].isDigit() && s[j].unicode() < 128)
            ++j;
        // A point without digits after it ("5.") ends the number before the point.
        if (j > i + 1) {
            digits += j - i - 1;
            i = j;
        }
    }
    // Digits on either side of the point count, so ".5" is a number while a lone sign or point is
    // not.
    if (digits == 0)
        return 0;
    if (allowFraction && i < s.size() && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        if (j < s.size() && (s[j] == QLatin1Char('-') || s[j] == QLatin1Char('+')))
            ++j;
        const qsizetype expStart = j;
        while (j < s.size() && s[j].isDigit() && s[j].unicode() < 128)
            ++j;
        // An exponent without digits is left out: "2em" has length 1, "1e3" has length 3.
        if (j > expStart)
            i = j;
    }
    return i - from;
}

qsizetype skipSpace(QStringView s)
{
    qsizetype i = 0;
    while (i < s.size() && s[i].isSpace())
        ++i;
    return i;
}

} // namespace

double leadingDouble(const QString &text)
{
    // " -1.5e2px" skips one space, measures six characters and gives -150. A prefix the C locale
    // refuses gives 0.
    const qsizetype from = skipSpace(text);
    const qsizetype length = numberLength(text, from, true);
    if (length == 0)
        return 0.0;
    bool ok = false;
    const double value = QLocale::c().toDouble(QStringView(text).mid(from, length), &ok);
    return ok ? value : 0.0;
}

qint64 leadingInteger(const QString &text)
{
    const qsizetype from = skipSpace(text);
    // Without fractions the scan stops at a point or an exponent letter, so "12.9" gives 12 and
    // "1e3" gives 1.
    const qsizetype length = numberLength(text, from, false);
    if (length == 0)
        return 0;
    QStringView number = QStringView(text).mid(from, length);
    const bool negative = number.startsWith(QLatin1Char('-'));
    if (number.startsWith(QLatin1Char('-')) || number.startsWith(QLatin1Char('+')))
        number = number.mid(1);
    qint64 value = 0;
    for (QChar c : number) {
        const int digit = c.unicode() - '0';
        // Tested before the multiplication, because signed overflow is undefined. The lowest
        // qint64 also ends here, as its magnitude is one above the maximum, and the clamp returns
        // exactly that value.
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10)
            return negative ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

} // namespace zunds
