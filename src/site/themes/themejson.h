#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace zunds {

// A strict one-pass JSON reader for theme files: the caller walks objects
// and arrays with callbacks and takes the texts it wants, so a theme's many
// rules cost one text each and nothing else. Keys come as views into the
// bytes (decoded only when they hold escapes). Nesting is bounded; any
// syntax error stops the walk and leaves `ok()` false.
class ThemeJsonCursor
{
public:
    explicit ThemeJsonCursor(const QByteArray &bytes);

    bool ok() const { return m_ok; }
    // True when only white space is left (after the top-level value).
    bool atEnd();
    QString errorText() const { return m_error; }

    // Walks an object: `member(key)` runs for each member and must take its
    // value (text(), number(), object(), array() or skip()). False when the
    // next value is not an object.
    template <typename Member> bool object(Member member);
    // Walks an array: `element()` runs for each element and must take it.
    template <typename Element> bool array(Element element);
    // A string's text, or a number's as written by QString::number; other
    // values are skipped and give nothing.
    std::optional<QString> text();
    // A number (or a boolean as 0/1); other values are skipped and give nothing.
    std::optional<double> number();
    // Takes any value.
    bool skip();
    // What the next value is: '{', '[', '"', a digit or '-' for numbers, 't', 'f', 'n'.
    char peek();

private:
    void fail(const char *why);
    void skipSpace();
    bool expect(char c);
    bool enter();
    void leave() { --m_depth; }
    std::optional<QByteArray> rawKey(QByteArrayView *view);
    bool readString(QString *out);
    bool readNumber(double *out);
    bool literal(const char *word);

    const char *m_p;
    const char *m_end;
    int m_depth = 0;
    bool m_ok = true;
    QString m_error;
};

template <typename Member> bool ThemeJsonCursor::object(Member member)
{
    if (!m_ok || peek() != '{') {
        skip();
        return false;
    }
    if (!enter())
        return false;
    ++m_p;
    skipSpace();
    if (m_p < m_end && *m_p == '}') {
        ++m_p;
        leave();
        return true;
    }
    while (m_ok) {
        QByteArrayView key;
        const std::optional<QByteArray> decoded = rawKey(&key);
        if (!m_ok || !expect(':'))
            break;
        member(decoded ? QByteArrayView(*decoded) : key);
        skipSpace();
        if (m_p < m_end && *m_p == ',') {
            ++m_p;
            continue;
        }
        if (expect('}'))
            break;
    }
    leave();
    return m_ok;
}

template <typename Element> bool ThemeJsonCursor::array(Element element)
{
    if (!m_ok || peek() != '[') {
        skip();
        return false;
    }
    if (!enter())
        return false;
    ++m_p;
    skipSpace();
    if (m_p < m_end && *m_p == ']') {
        ++m_p;
        leave();
        return true;
    }
    while (m_ok) {
        element();
        skipSpace();
        if (m_p < m_end && *m_p == ',') {
            ++m_p;
            continue;
        }
        if (expect(']'))
            break;
    }
    leave();
    return m_ok;
}

} // namespace zunds
