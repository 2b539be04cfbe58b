/*
 * Takes the shared indent and the blank outer lines off an element's HTML for editing and puts
 * them back afterwards. normalizeHTML records what it removed in an HTMLBaseFormatting, which
 * restoreHTMLBase needs together with the edited text.
 */
#include "code/editor/elementhtml.h"

#include <QStringList>

namespace zunds {

namespace {

bool onlyWhiteSpace(const QString &line)
{
    for (const QChar c : line)
        if (!c.isSpace())
            return false;
    return true;
}

} // namespace

HTMLBaseFormatting normalizeHTML(const QString &html)
{
    HTMLBaseFormatting base;
    QString text = html;
    text.replace(QLatin1Char('\t'), QStringLiteral("    "));
    QStringList lines = text.split(QLatin1Char('\n'));
    // At least one line must remain, so a text of a single empty line is left alone.
    if (lines.size() >= 2 && lines.first().isEmpty()) {
        lines.removeFirst();
        base.leading = QStringLiteral("\n");
    }
    if (lines.size() >= 2 && onlyWhiteSpace(lines.last())) {
        base.trailing = QLatin1Char('\n') + lines.takeLast();
    }
    bool first = true;
    for (const QString &line : std::as_const(lines)) {
        if (onlyWhiteSpace(line))
            continue;
        qsizetype run = 0;
        while (run < line.size() && line.at(run) == QLatin1Char(' '))
            ++run;
        const QString spaces = line.left(run);
        if (first) {
            base.indent = spaces;
            first = false;
        } else {
            // The indent shrinks to what it shares with this line: after four spaces, a line with
            // two leaves two. Blank lines were skipped above, as an empty one would bring it to
            // none.
            qsizetype common = 0;
            while (common < base.indent.size() && common < spaces.size() && base.indent.at(common) == spaces.at(common))
                ++common;
            base.indent.truncate(common);
        }
        if (base.indent.isEmpty())
            break;
    }
    if (!base.indent.isEmpty())
        for (QString &line : lines)
            if (line.startsWith(base.indent))
                line.remove(0, base.indent.size());
    base.html = lines.join(QLatin1Char('\n'));
    return base;
}

QString restoreHTMLBase(const QString &text, const HTMLBaseFormatting &base)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    // Lines of white space alone get no indent, so empty lines stay empty.
    if (!base.indent.isEmpty())
        for (QString &line : lines)
            if (!onlyWhiteSpace(line))
                line.prepend(base.indent);
    return base.leading + lines.join(QLatin1Char('\n')) + base.trailing;
}

} // namespace zunds
