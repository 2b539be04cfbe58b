#include "model/text/scriptliteral.h"

#include <algorithm>
#include <cstring>

namespace zunds {

int hexDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

namespace {

bool isOctal(const char16_t *text, qsizetype size, qsizetype i)
{
    return i < size && text[i] >= u'0' && text[i] <= u'7';
}

// Reads `count` hex digits at `from`; -1 when any is missing or not hex.
int fixedHex(const char16_t *text, qsizetype size, qsizetype from, int count)
{
    if (from + count > size)
        return -1;
    int value = 0;
    for (int k = 0; k < count; ++k) {
        const int digit = hexDigitValue(QChar(text[from + k]));
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

char16_t *putCodePoint(char16_t *to, char32_t code)
{
    if (QChar::requiresSurrogates(code)) {
        *to++ = QChar::highSurrogate(code);
        *to++ = QChar::lowSurrogate(code);
    } else {
        *to++ = char16_t(code);
    }
    return to;
}

} // namespace

QString unescapeScriptLiteral(const QString &body)
{
    QString text = body;
    return unescapeScriptLiteral(std::move(text));
}

QString unescapeScriptLiteral(QString &&body)
{
    const qsizetype size = body.size();
    const qsizetype first = body.indexOf(QLatin1Char('\\'));
    if (first < 0)
        return std::move(body);
    // No escape reads longer than it is written, so the text is written
    // over the body itself, behind what is still to be read: a project's
    // markup (megabytes) comes through here on every open, and a second
    // buffer of its size costs more to fill than the reading does.
    char16_t *const from = reinterpret_cast<char16_t *>(body.data());
    const char16_t *slash = from + first;
    char16_t *to = from + first;
    for (qsizetype i = first; i < size; ++i) {
        // The text up to the next escape goes over whole.
        const qsizetype runEnd = slash - from;
        if (runEnd > i) {
            const qsizetype run = runEnd - i;
            if (to != from + i)
                std::memmove(to, from + i, size_t(run) * sizeof(char16_t));
            to += run;
            i = runEnd;
            if (i == size)
                break;
        }
        if (i + 1 == size) {
            *to++ = from[i];
            continue;
        }
        const qsizetype at = ++i; // the escaped character
        const char16_t e = from[at];
        switch (e) {
        case u'n':
            *to++ = u'\n';
            break;
        case u'r':
            *to++ = u'\r';
            break;
        case u't':
            *to++ = u'\t';
            break;
        case u'b':
            *to++ = u'\b';
            break;
        case u'f':
            *to++ = u'\f';
            break;
        case u'v':
            *to++ = u'\v';
            break;
        case u'\r': // line continuations: CR, CRLF
            if (at + 1 < size && from[at + 1] == u'\n')
                ++i;
            break;
        case u'\n':
        case 0x2028:
        case 0x2029:
            break;
        case u'x': {
            const int code = fixedHex(from, size, at + 1, 2);
            if (code < 0) {
                *to++ = u'x';
            } else {
                *to++ = char16_t(code);
                i += 2;
            }
            break;
        }
        case u'u': {
            if (at + 1 < size && from[at + 1] == u'{') {
                const char16_t *brace = std::find(from + at + 2, from + size, u'}');
                const qsizetype close = brace == from + size ? -1 : brace - from;
                char32_t code = 0;
                bool ok = close > at + 2;
                for (qsizetype k = at + 2; ok && k < close; ++k) {
                    const int digit = hexDigitValue(QChar(from[k]));
                    ok = digit >= 0 && (code = code * 16 + char32_t(digit)) <= 0x10FFFF;
                }
                if (ok) {
                    to = putCodePoint(to, code);
                    i = close;
                } else {
                    *to++ = u'u';
                }
                break;
            }
            const int code = fixedHex(from, size, at + 1, 4);
            if (code < 0) {
                *to++ = u'u';
            } else {
                *to++ = char16_t(code);
                i += 4;
            }
            break;
        }
        default:
            if (e >= u'0' && e <= u'7') {
                // \0 alone is NUL; otherwise a legacy octal escape of up to
                // three digits whose value stays below 256.
                int code = e - u'0';
                const int maxDigits = e <= u'3' ? 3 : 2;
                int digits = 1;
                while (digits < maxDigits && isOctal(from, size, at + digits)) {
                    code = code * 8 + (from[at + digits] - u'0');
                    ++digits;
                }
                *to++ = char16_t(code);
                i += digits - 1;
            } else {
                *to++ = e; // \\ \" \' \8 \9 and any other character
            }
        }
        const qsizetype next = i + 1 < size ? QStringView(from + i + 1, size - i - 1).indexOf(u'\\') : -1;
        slash = next < 0 ? from + size : from + i + 1 + next;
    }
    body.truncate(to - from);
    return std::move(body);
}

} // namespace zunds
