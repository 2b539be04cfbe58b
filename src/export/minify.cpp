/*
 * Shrinks CSS, script text and page markup by dropping comments and white space that carry no
 * meaning. CSS is scanned one character at a time, because white space may go only where the
 * characters on both sides allow it. Script and markup are handled line by line and joined again
 * with newlines. The three functions share no state.
 */
#include "export/minify.h"

#include <QStringList>

namespace zunds {

namespace {

// White space beside these goes. The colon is absent because "a :hover" and "a:hover" are
// different selectors; flushSpace drops only the space after a colon.
bool isCSSPunctuation(QChar c)
{
    return c == QLatin1Char('{') || c == QLatin1Char('}') || c == QLatin1Char(';') || c == QLatin1Char(',')
        || c == QLatin1Char('>');
}

} // namespace

QString minifyCSS(const QString &css)
{
    QString out;
    out.reserve(css.size());
    bool pendingSpace = false;
    auto flushSpace = [&](QChar next) {
        if (pendingSpace && !out.isEmpty() && !isCSSPunctuation(out.back()) && out.back() != QLatin1Char(':')
            && !isCSSPunctuation(next))
            out += QLatin1Char(' ');
        pendingSpace = false;
    };
    const qsizetype n = css.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = css.at(i);
        if (c == QLatin1Char('/') && i + 1 < n && css.at(i + 1) == QLatin1Char('*')) {
            const qsizetype end = css.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 1;
            pendingSpace = true;
            continue;
        }
        if (c.isSpace()) {
            pendingSpace = true;
            continue;
        }
        flushSpace(c);
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            qsizetype j = i + 1;
            while (j < n && css.at(j) != c && css.at(j) != QLatin1Char('\n')) {
                // Steps over the escaped character, so \" does not end the string.
                if (css.at(j) == QLatin1Char('\\'))
                    ++j;
                ++j;
            }
            out += QStringView(css).mid(i, qMin(j, n - 1) - i + 1);
            i = j;
            continue;
        }
        if ((c == QLatin1Char('u') || c == QLatin1Char('U')) && QStringView(css).mid(i, 4).compare(
                                                                     QLatin1String("url("), Qt::CaseInsensitive)
                                                                     == 0) {
            const qsizetype end = css.indexOf(QLatin1Char(')'), i + 4);
            const qsizetype stop = end < 0 ? n - 1 : end;
            out += QStringView(css).mid(i, stop - i + 1);
            i = stop;
            continue;
        }
        out += c;
    }
    return out;
}

QString minifyJS(const QString &js)
{
    QStringList kept;
    bool inBlockComment = false;
    for (const QString &raw : js.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (inBlockComment) {
            if (line.endsWith(QStringLiteral("*/")))
                inBlockComment = false;
            continue;
        }
        if (line.isEmpty() || line.startsWith(QStringLiteral("//")))
            continue;
        if (line.startsWith(QStringLiteral("/*"))) {
            const qsizetype close = line.indexOf(QStringLiteral("*/"), 2);
            if (close < 0) {
                inBlockComment = true;
                continue;
            }
            if (close == line.size() - 2)
                continue;
        }
        kept << line;
    }
    return kept.join(QLatin1Char('\n'));
}

QString minifyHTML(const QString &html)
{
    QStringList kept;
    int preserved = 0;
    for (const QString &raw : html.split(QLatin1Char('\n'))) {
        const QString lower = raw.toLower();
        // Taken before this line's tags are counted, so the line that closes a block is still
        // copied unchanged.
        const bool wasPreserved = preserved > 0;
        preserved += int(lower.count(QStringLiteral("<pre")) + lower.count(QStringLiteral("<textarea")));
        preserved -= int(lower.count(QStringLiteral("</pre")) + lower.count(QStringLiteral("</textarea")));
        preserved = qMax(preserved, 0);
        if (wasPreserved) {
            kept << raw;
            continue;
        }
        const QString line = raw.trimmed();
        if (!line.isEmpty())
            kept << line;
    }
    return kept.join(QLatin1Char('\n'));
}

} // namespace zunds
