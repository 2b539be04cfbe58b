/*
 * Lays out compact CSS, spots script in a widget's text, and works out caret positions and moves
 * in the zone menu, all without state or widgets. CSS is laid out in two stages:
 * layOutDeclarations breaks each rule body at its semicolons, then plain replacements over the
 * whole text place braces, comments and media queries. The second stage counts on the tabs the
 * first one leaves, so their order matters.
 */
#include "code/editor/codebeautifier.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace zunds {

QString trimSpacesNearCharacters(const QString &text, const QString &search, const QString &replacement)
{
    QString out = text;
    for (int pass = 0; pass < 10 && out.contains(search); ++pass)
        out.replace(search, replacement);
    return out;
}

namespace {

// One declaration a line. Quoted text and what stands in parentheses (a data
// address holds semicolons and colons of its own) are left as written.
QString layOutDeclarations(const QString &body)
{
    // The tab put after a body's last semicolon ends up before the closing brace, where
    // beautifyCodeString turns "\t}" into "}" and a line break: "p{a:b;}" becomes
    // "p{\n\ta:b;\n}\n".
    auto layOut = [](QString run) {
        run.replace(QLatin1Char(';'), QStringLiteral(";\n\t"));
        run = trimSpacesNearCharacters(run, QStringLiteral(": "), QStringLiteral(":"));
        return trimSpacesNearCharacters(run, QStringLiteral(" ;"), QStringLiteral(";"));
    };
    QString out;
    qsizetype runStart = 0;
    QChar quote;
    int depth = 0;
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body.at(i);
        const bool kept = !quote.isNull() || depth > 0;
        if (quote.isNull() && c == QLatin1Char('/') && i + 1 < body.size() && body.at(i + 1) == QLatin1Char('*')) {
            // A comment opens no quote: "it's" in one is no string.
            const qsizetype end = body.indexOf(QLatin1String("*/"), i + 2);
            // An unclosed comment runs to the end of the body. A closed one leaves i on its slash
            // for the loop to step past, and its text stays in the current run.
            i = end < 0 ? body.size() - 1 : end + 1;
            continue;
        }
        if (!quote.isNull()) {
            // An escaped quote does not end the string, so the character after a backslash is
            // passed over.
            if (c == QLatin1Char('\\'))
                ++i;
            else if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')') && depth > 0) {
            --depth;
        }
        // The opening character belongs to the kept run and so does the closing one.
        // "{a:url(x;y);b:c}" splits into "{a:url", "(x;y)" and ";b:c}", and only the semicolon
        // outside the parentheses gets a line break.
        const bool keptNow = !quote.isNull() || depth > 0;
        if (!kept && keptNow) {
            out += layOut(body.mid(runStart, i - runStart));
            runStart = i;
        } else if (kept && !keptNow) {
            out += body.mid(runStart, i + 1 - runStart);
            runStart = i + 1;
        }
    }
    const QString rest = body.mid(runStart);
    // With a quote or parenthesis still open at the end, the rest is left as written.
    out += (!quote.isNull() || depth > 0) ? rest : layOut(rest);
    return out;
}

} // namespace

QString beautifyCodeString(const QString &code, const QString &type)
{
    QString text = code;
    text.remove(QLatin1Char('\n'));
    text.remove(QLatin1Char('\t'));
    text.remove(QLatin1Char('\r'));
    if (type != QLatin1String("css"))
        return text;
    static const QRegularExpression block(QStringLiteral("\\{(.*?)\\}"),
                                          QRegularExpression::CaseInsensitiveOption |
                                              QRegularExpression::DotMatchesEverythingOption);
    QStringList blocks;
    QSet<QString> seen;
    for (auto it = block.globalMatch(text); it.hasNext();) {
        const QString found = it.next().captured(0);
        if (!seen.contains(found)) {
            seen.insert(found);
            blocks << found;
        }
    }
    // replace() takes all occurrences in one go, so equal bodies need to be in the list just once.
    for (const QString &body : blocks)
        text.replace(body, layOutDeclarations(body));
    text.replace(QStringLiteral("{"), QStringLiteral("{\n\t"));
    // After "@media (x){" a selector follows, not a declaration, so the tab goes again.
    text.replace(QStringLiteral("){\n\t"), QStringLiteral("){\n"));
    text.replace(QStringLiteral("\t}"), QStringLiteral("}\n"));
    text.replace(QStringLiteral("*/"), QStringLiteral("*/\n\n"));
    text.replace(QStringLiteral("/*"), QStringLiteral("\n/*"));
    text.replace(QStringLiteral("@media"), QStringLiteral("\n@media"));
    return text;
}

bool stringContainsScript(const QString &text)
{
    if (text.isEmpty())
        return false;
    const QString lower = text.toLower();
    auto has = [&lower](const char *part) { return lower.contains(QLatin1String(part)); };
    // A bare "<?" counts as PHP unless the text holds "<?xml"; the longer PHP openings count
    // either way.
    if (has("<?php") || has("<?=") || (has("<?") && !has("<?xml")) || has("<script") || has("</script>"))
        return true;
    const bool scriptWord = has("function") || has("=>") || has("var ") || has("let ") || has("const ") ||
                            has("document.") || has("window.");
    // The words also turn up in prose, so they count only together with parentheses and braces.
    return scriptWord && has("(") && has(")") && has("{") && has("}");
}

RowColumn caretRowColumn(const QString &text, qsizetype caret)
{
    caret = qBound<qsizetype>(0, caret, text.size());
    const QStringView before = QStringView(text).left(caret);
    const qsizetype lastBreak = before.lastIndexOf(QLatin1Char('\n'));
    // Without a break before the caret lastBreak is -1 and the column is caret + 1. For "ab\ncd"
    // and caret 4, lastBreak is 2, which gives row 2, column 2.
    return {before.count(QLatin1Char('\n')) + 1, caret - (lastBreak + 1) + 1};
}

int adjacentZoneItem(const QList<ZoneMenuItem> &items, int current, bool next)
{
    // Separators can carry tag 0 like the project header, so items without a title are passed
    // over.
    auto indexOfTag = [&items](int tag) {
        for (int i = 0; i < items.size(); ++i)
            if (!items.at(i).title.isEmpty() && items.at(i).tag == tag)
                return i;
        return -1;
    };
    const int header = indexOfTag(0);
    const int css = indexOfTag(8);
    const int tag = current >= 0 && current < items.size() ? items.at(current).tag : -1;
    if (next && (tag == 99 || tag == 8))
        return header;
    if (!next && current == header)
        return css;
    const int step = next ? 1 : -1;
    int i = current + step;
    if (i < 0 || i >= items.size())
        return next ? header : css;
    if (items.at(i).title.isEmpty() || !items.at(i).enabled)
        i += step;
    if (i < 0 || i >= items.size())
        return next ? header : css;
    return i;
}

int codeEditorPrefsPopoverWidth(const QString &languageCode)
{
    if (languageCode == QLatin1String("nl"))
        return 260;
    if (languageCode == QLatin1String("es"))
        return 290;
    if (languageCode == QLatin1String("fr") || languageCode == QLatin1String("pt") || languageCode == QLatin1String("it"))
        return 300;
    if (languageCode == QLatin1String("ja"))
        return 270;
    return 253;
}

} // namespace zunds
