#include "model/text/jsliteral.h"

namespace zunds {

namespace {

void appendUnicodeEscape(QString &out, char16_t unit)
{
    static const char hex[] = "0123456789abcdef";
    out.append(QLatin1String("\\u"));
    for (int shift = 12; shift >= 0; shift -= 4)
        out.append(QLatin1Char(hex[(unit >> shift) & 0xF]));
}

} // namespace

QString jsLiteral(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    out.append(QLatin1Char('"'));
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        switch (c) {
        case u'"':
            out.append(QLatin1String("\\\""));
            continue;
        case u'\\':
            out.append(QLatin1String("\\\\"));
            continue;
        case u'\b':
            out.append(QLatin1String("\\b"));
            continue;
        case u'\f':
            out.append(QLatin1String("\\f"));
            continue;
        case u'\n':
            out.append(QLatin1String("\\n"));
            continue;
        case u'\r':
            out.append(QLatin1String("\\r"));
            continue;
        case u'\t':
            out.append(QLatin1String("\\t"));
            continue;
        case 0x2028:
        case 0x2029:
            appendUnicodeEscape(out, c);
            continue;
        default:
            break;
        }
        if (c < 0x20) {
            appendUnicodeEscape(out, c);
        } else if (QChar::isHighSurrogate(c)) {
            if (i + 1 < n && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
                out.append(text.at(i));
                out.append(text.at(i + 1));
                ++i;
            } else {
                appendUnicodeEscape(out, c);
            }
        } else if (QChar::isLowSurrogate(c)) {
            appendUnicodeEscape(out, c);
        } else {
            out.append(QChar(c));
        }
    }
    out.append(QLatin1Char('"'));
    return out;
}

} // namespace zunds
