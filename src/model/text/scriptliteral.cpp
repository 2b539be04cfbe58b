#include "model/text/scriptliteral.h"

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

bool isOctal(const QString &text, qsizetype i)
{
    return i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('7');
}

// Reads `count` hex digits at `from`; -1 when any is missing or not hex.
int fixedHex(const QString &text, qsizetype from, int count)
{
    if (from + count > text.size())
        return -1;
    int value = 0;
    for (int k = 0; k < count; ++k) {
        const int digit = hexDigitValue(text.at(from + k));
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

void appendCodePoint(QString &out, char32_t code)
{
    if (QChar::requiresSurrogates(code)) {
        out.append(QChar::highSurrogate(code));
        out.append(QChar::lowSurrogate(code));
    } else {
        out.append(QChar(char16_t(code)));
    }
}

} // namespace

QString unescapeScriptLiteral(const QString &body)
{
    if (!body.contains(QLatin1Char('\\')))
        return body;
    QString out;
    out.reserve(body.size());
    const qsizetype size = body.size();
    for (qsizetype i = 0; i < size; ++i) {
        // The text up to the next escape goes over whole: a project's markup
        // (megabytes) comes through here on every open.
        const qsizetype slash = body.indexOf(QLatin1Char('\\'), i);
        const qsizetype runEnd = slash < 0 ? size : slash;
        if (runEnd > i) {
            out.append(QStringView(body).mid(i, runEnd - i));
            i = runEnd;
            if (i == size)
                break;
        }
        if (i + 1 == size) {
            out.append(body.at(i));
            continue;
        }
        const qsizetype at = ++i; // the escaped character
        const char16_t e = body.at(at).unicode();
        switch (e) {
        case u'n':
            out.append(QLatin1Char('\n'));
            break;
        case u'r':
            out.append(QLatin1Char('\r'));
            break;
        case u't':
            out.append(QLatin1Char('\t'));
            break;
        case u'b':
            out.append(QLatin1Char('\b'));
            break;
        case u'f':
            out.append(QLatin1Char('\f'));
            break;
        case u'v':
            out.append(QLatin1Char('\v'));
            break;
        case u'\r': // line continuations: CR, CRLF
            if (at + 1 < size && body.at(at + 1) == QLatin1Char('\n'))
                ++i;
            break;
        case u'\n':
        case 0x2028:
        case 0x2029:
            break;
        case u'x': {
            const int code = fixedHex(body, at + 1, 2);
            if (code < 0) {
                out.append(QLatin1Char('x'));
            } else {
                out.append(QChar(char16_t(code)));
                i += 2;
            }
            break;
        }
        case u'u': {
            if (at + 1 < size && body.at(at + 1) == QLatin1Char('{')) {
                const qsizetype close = body.indexOf(QLatin1Char('}'), at + 2);
                char32_t code = 0;
                bool ok = close > at + 2;
                for (qsizetype k = at + 2; ok && k < close; ++k) {
                    const int digit = hexDigitValue(body.at(k));
                    ok = digit >= 0 && (code = code * 16 + char32_t(digit)) <= 0x10FFFF;
                }
                if (ok) {
                    appendCodePoint(out, code);
                    i = close;
                } else {
                    out.append(QLatin1Char('u'));
                }
                break;
            }
            const int code = fixedHex(body, at + 1, 4);
            if (code < 0) {
                out.append(QLatin1Char('u'));
            } else {
                out.append(QChar(char16_t(code)));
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
                while (digits < maxDigits && isOctal(body, at + digits)) {
                    code = code * 8 + (body.at(at + digits).unicode() - u'0');
                    ++digits;
                }
                out.append(QChar(char16_t(code)));
                i += digits - 1;
            } else {
                out.append(body.at(at)); // \\ \" \' \8 \9 and any other character
            }
        }
    }
    return out;
}

} // namespace zunds
