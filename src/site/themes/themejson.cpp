#include "site/themes/themejson.h"

#include <cstdlib>
#include <cstring>

namespace zunds {

namespace {

constexpr int kMaxThemeJsonDepth = 64;

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

void appendUtf8(QByteArray &out, char32_t code)
{
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

} // namespace

ThemeJsonCursor::ThemeJsonCursor(const QByteArray &bytes)
    : m_p(bytes.constData()), m_end(bytes.constData() + bytes.size())
{
}

void ThemeJsonCursor::fail(const char *why)
{
    if (m_ok)
        m_error = QString::fromLatin1(why);
    m_ok = false;
    m_p = m_end;
}

void ThemeJsonCursor::skipSpace()
{
    while (m_p < m_end && (*m_p == ' ' || *m_p == '\t' || *m_p == '\n' || *m_p == '\r'))
        ++m_p;
}

bool ThemeJsonCursor::atEnd()
{
    skipSpace();
    return m_ok && m_p == m_end;
}

char ThemeJsonCursor::peek()
{
    skipSpace();
    return m_ok && m_p < m_end ? *m_p : '\0';
}

bool ThemeJsonCursor::expect(char c)
{
    skipSpace();
    if (m_p < m_end && *m_p == c) {
        ++m_p;
        return true;
    }
    fail("unexpected character");
    return false;
}

bool ThemeJsonCursor::enter()
{
    if (++m_depth > kMaxThemeJsonDepth) {
        fail("nested too deeply");
        return false;
    }
    return true;
}

// The string at the cursor, its bytes decoded into `out` (UTF-8) when it
// holds escapes; `plain` is the view of its bytes when it holds none.
static bool scanString(const char *&p, const char *end, QByteArrayView *plain, QByteArray *decoded,
                       const char **why)
{
    ++p; // the opening quote
    const char *start = p;
    while (p < end && *p != '"' && *p != '\\' && static_cast<unsigned char>(*p) >= 0x20)
        ++p;
    if (p < end && *p == '"') {
        *plain = QByteArrayView(start, p - start);
        ++p;
        return true;
    }
    decoded->clear();
    decoded->append(start, p - start);
    while (p < end) {
        const char c = *p;
        if (c == '"') {
            ++p;
            return true;
        }
        if (static_cast<unsigned char>(c) < 0x20) {
            *why = "a control character in a string";
            return false;
        }
        if (c != '\\') {
            *decoded += c;
            ++p;
            continue;
        }
        if (++p >= end)
            break;
        switch (*p) {
        case '"': *decoded += '"'; break;
        case '\\': *decoded += '\\'; break;
        case '/': *decoded += '/'; break;
        case 'b': *decoded += '\b'; break;
        case 'f': *decoded += '\f'; break;
        case 'n': *decoded += '\n'; break;
        case 'r': *decoded += '\r'; break;
        case 't': *decoded += '\t'; break;
        case 'u': {
            auto unit = [&](const char *at) {
                if (end - at < 4)
                    return -1;
                int value = 0;
                for (int i = 0; i < 4; ++i) {
                    const int digit = hexValue(at[i]);
                    if (digit < 0)
                        return -1;
                    value = value * 16 + digit;
                }
                return value;
            };
            int code = unit(p + 1);
            if (code < 0) {
                *why = "a bad \\u escape";
                return false;
            }
            p += 4;
            if (code >= 0xD800 && code <= 0xDBFF && end - p > 6 && p[1] == '\\' && p[2] == 'u') {
                const int low = unit(p + 3);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    p += 6;
                }
            }
            // A lone surrogate becomes the replacement character.
            appendUtf8(*decoded, code >= 0xD800 && code <= 0xDFFF ? char32_t(0xFFFD) : char32_t(code));
            break;
        }
        default:
            *why = "a bad escape";
            return false;
        }
        ++p;
    }
    *why = "a string that never ends";
    return false;
}

std::optional<QByteArray> ThemeJsonCursor::rawKey(QByteArrayView *view)
{
    skipSpace();
    if (m_p >= m_end || *m_p != '"') {
        fail("a member without a name");
        return std::nullopt;
    }
    QByteArray decoded;
    const char *why = nullptr;
    *view = {};
    QByteArrayView plain;
    if (!scanString(m_p, m_end, &plain, &decoded, &why)) {
        fail(why);
        return std::nullopt;
    }
    if (!plain.isNull()) {
        *view = plain;
        return std::nullopt;
    }
    return decoded;
}

bool ThemeJsonCursor::readString(QString *out)
{
    QByteArray decoded;
    QByteArrayView plain;
    const char *why = nullptr;
    if (!scanString(m_p, m_end, &plain, &decoded, &why)) {
        fail(why);
        return false;
    }
    *out = plain.isNull() ? QString::fromUtf8(decoded) : QString::fromUtf8(plain);
    return true;
}

bool ThemeJsonCursor::readNumber(double *out)
{
    const char *start = m_p;
    if (m_p < m_end && *m_p == '-')
        ++m_p;
    const char *digits = m_p;
    while (m_p < m_end && ((*m_p >= '0' && *m_p <= '9') || *m_p == '.' || *m_p == 'e' || *m_p == 'E'
                           || *m_p == '+' || *m_p == '-'))
        ++m_p;
    if (m_p == digits || m_p - start > 64) {
        fail("a bad number");
        return false;
    }
    char buffer[72];
    std::memcpy(buffer, start, size_t(m_p - start));
    buffer[m_p - start] = '\0';
    char *parsed = nullptr;
    *out = std::strtod(buffer, &parsed);
    if (parsed != buffer + (m_p - start)) {
        fail("a bad number");
        return false;
    }
    return true;
}

bool ThemeJsonCursor::literal(const char *word)
{
    const size_t length = std::strlen(word);
    if (size_t(m_end - m_p) < length || std::memcmp(m_p, word, length) != 0) {
        fail("an unknown word");
        return false;
    }
    m_p += length;
    return true;
}

std::optional<QString> ThemeJsonCursor::text()
{
    const char next = peek();
    if (next == '"') {
        QString out;
        if (readString(&out))
            return out;
        return std::nullopt;
    }
    if (next == '-' || (next >= '0' && next <= '9')) {
        double value = 0;
        if (readNumber(&value))
            return QString::number(value);
        return std::nullopt;
    }
    skip();
    return std::nullopt;
}

std::optional<double> ThemeJsonCursor::number()
{
    const char next = peek();
    double value = 0;
    if (next == '-' || (next >= '0' && next <= '9'))
        return readNumber(&value) ? std::optional<double>(value) : std::nullopt;
    if (next == 't')
        return literal("true") ? std::optional<double>(1) : std::nullopt;
    if (next == 'f')
        return literal("false") ? std::optional<double>(0) : std::nullopt;
    skip();
    return std::nullopt;
}

bool ThemeJsonCursor::skip()
{
    const char next = peek();
    switch (next) {
    case '{':
        return object([this](QByteArrayView) { skip(); });
    case '[':
        return array([this] { skip(); });
    case '"': {
        QByteArray decoded;
        QByteArrayView plain;
        const char *why = nullptr;
        if (!scanString(m_p, m_end, &plain, &decoded, &why))
            fail(why);
        return m_ok;
    }
    case 't':
        return literal("true");
    case 'f':
        return literal("false");
    case 'n':
        return literal("null");
    default:
        if (next == '-' || (next >= '0' && next <= '9')) {
            double ignored = 0;
            return readNumber(&ignored);
        }
        fail(next ? "an unexpected character" : "the text ends too early");
        return false;
    }
}

} // namespace zunds
