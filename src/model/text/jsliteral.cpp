#include "model/text/jsliteral.h"

namespace zunds {

namespace {

// How a code unit is written inside the literal: as itself (0), as a
// two-character escape (the escaped letter), or as a \uXXXX escape ('u').
char16_t escapeOfRare(const char16_t *data, qsizetype i, qsizetype n)
{
    const char16_t c = data[i];
    if (c != 0x2028 && c != 0x2029 && !QChar::isSurrogate(c))
        return 0;
    if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(data[i + 1]))
        return 0;
    if (QChar::isLowSurrogate(c) && i > 0 && QChar::isHighSurrogate(data[i - 1]))
        return 0;
    // The two line separators and lone surrogates.
    return u'u';
}

// The same for the characters below 128, by table: nearly all of a page.
struct AsciiEscapes
{
    char16_t code[128] = {};
    constexpr AsciiEscapes()
    {
        for (int c = 0; c < 0x20; ++c)
            code[c] = u'u';
        code[int(u'"')] = u'"';
        code[int(u'\\')] = u'\\';
        code[int(u'\b')] = u'b';
        code[int(u'\f')] = u'f';
        code[int(u'\n')] = u'n';
        code[int(u'\r')] = u'r';
        code[int(u'\t')] = u't';
    }
};
constexpr AsciiEscapes kAscii;

inline char16_t escapeOf(const char16_t *data, qsizetype i, qsizetype n)
{
    const char16_t c = data[i];
    if (c < 128)
        return kAscii.code[c];
    if (c < 0x2028)
        return 0;
    return escapeOfRare(data, i, n);
}

} // namespace

QString jsLiteral(const QString &text)
{
    QString out;
    appendJsLiteral(out, text);
    return out;
}

void appendJsLiteral(QString &out, QStringView text, qsizetype room)
{
    const char16_t *const data = text.utf16();
    const qsizetype n = text.size();
    // Measured first, then written in place: a project's markup (megabytes)
    // goes through here on every load, and is copied no more than once.
    qsizetype size = n + 2;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t e = escapeOf(data, i, n);
        if (e)
            size += e == u'u' ? 5 : 1;
    }
    const qsizetype start = out.size();
    out.reserve(start + size + room);
    out.resize(start + size);
    char16_t *to = reinterpret_cast<char16_t *>(out.data()) + start;
    *to++ = u'"';
    static const char hex[] = "0123456789abcdef";
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t e = escapeOf(data, i, n);
        if (!e) {
            *to++ = data[i];
            continue;
        }
        *to++ = u'\\';
        if (e != u'u') {
            *to++ = e;
            continue;
        }
        *to++ = u'u';
        for (int shift = 12; shift >= 0; shift -= 4)
            *to++ = char16_t(hex[(data[i] >> shift) & 0xF]);
    }
    *to++ = u'"';
}

} // namespace zunds
