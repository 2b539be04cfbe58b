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
    out.reserve(text.size() + text.size() / 16 + 2);
    out.append(QLatin1Char('"'));
    const char16_t *const data = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype n = text.size();
    // Runs of characters that need no escape are copied whole: a project's
    // markup (megabytes) goes through here on every load.
    qsizetype plain = 0;
    auto flush = [&](qsizetype upTo) {
        if (upTo > plain)
            out.append(QStringView(data + plain, upTo - plain));
    };
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = data[i];
        if (c >= 0x20 && c != u'"' && c != u'\\' && c != 0x2028 && c != 0x2029 && !QChar::isSurrogate(c))
            continue;
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(data[i + 1])) {
            ++i;
            continue;
        }
        flush(i);
        plain = i + 1;
        switch (c) {
        case u'"':
            out.append(QLatin1String("\\\""));
            break;
        case u'\\':
            out.append(QLatin1String("\\\\"));
            break;
        case u'\b':
            out.append(QLatin1String("\\b"));
            break;
        case u'\f':
            out.append(QLatin1String("\\f"));
            break;
        case u'\n':
            out.append(QLatin1String("\\n"));
            break;
        case u'\r':
            out.append(QLatin1String("\\r"));
            break;
        case u'\t':
            out.append(QLatin1String("\\t"));
            break;
        default:
            // Other controls, the two line separators and lone surrogates.
            appendUnicodeEscape(out, c);
            break;
        }
    }
    flush(n);
    out.append(QLatin1Char('"'));
    return out;
}

} // namespace zunds
