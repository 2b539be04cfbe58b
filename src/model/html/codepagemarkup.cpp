// Markup placed into code pages: sections and single elements, with editor
// names and placeholders resolved, then indented for the code editor.
#include "model/html/storagetidy.h"

#include "model/objecthelpers.h"
#include "model/text/textreplace.h"
#include "platform/supportpaths.h"

#include <vector>

namespace zunds {

namespace {

QString replaceAll(const QString &text, QStringView find, const QString &with)
{
    return replaceWholeCharacters(text, find, with);
}

// "data-" becomes "data-bs-", except where it already is "data-bs-": running
// the rename on markup that already follows Bootstrap 5 must not give
// "data-bs-bs-".
QString addBootstrap5DataInfix(const QString &text)
{
    QString out;
    out.reserve(text.size());
    // Marks how much of the input has been copied. A match that is skipped leaves it alone, so
    // that stretch is copied along with the next one: in "data-bs-a data-b" the match at 10 copies
    // the first 15 characters, adds "bs-", and the rest follows after the loop.
    qsizetype copied = 0;
    for (qsizetype at = text.indexOf(u"data-"); at >= 0; at = text.indexOf(u"data-", at + 5)) {
        if (QStringView(text).mid(at + 5, 3) == u"bs-")
            continue;
        out += QStringView(text).mid(copied, at + 5 - copied);
        out += QLatin1String("bs-");
        copied = at + 5;
    }
    out += QStringView(text).mid(copied);
    return out;
}

// Placeholders of the application's own resources resolved to the resource folder.
QString resolveResourcePlaceholders(QString text, bool withSources)
{
    const QString root = resourceRootPath();
    text = replaceAll(text, u"{app-placeholders}", root);
    // Relative sources are matched right after the opening quote, so a source that already has a
    // folder in front is not changed.
    if (withSources) {
        text = replaceAll(text, u"src=\"img/", QStringLiteral("src=\"%1/img/").arg(root));
        text = replaceAll(text, u"src=\"video/", QStringLiteral("src=\"%1/video/").arg(root));
    }
    return text;
}

// A piece of markup: either trimmed text, or a whole tag including its angle brackets.
struct Token
{
    QString text;
    bool tag;
};

// Cuts markup into tags and the text between them without checking that it is well formed. Text
// that is only white space disappears, so the old indentation does not survive into the new one.
std::vector<Token> tokenize(const QString &markup)
{
    std::vector<Token> tokens;
    qsizetype pos = 0;
    const qsizetype size = markup.size();
    while (pos < size) {
        qsizetype open = markup.indexOf(u'<', pos);
        if (open < 0)
            open = size;
        const QString text = markup.mid(pos, open - pos).trimmed();
        if (!text.isEmpty())
            tokens.push_back({text, false});
        if (open >= size)
            break;
        qsizetype close = markup.indexOf(u'>', open + 1);
        // An unfinished last tag runs to the end of the text and gets its bracket added below.
        // Each tag token therefore has a bracket at both ends, which prettyPrintHTML relies on
        // when it cuts them off.
        if (close < 0)
            close = size;
        if (close > open + 1)
            tokens.push_back({markup.mid(open, close - open) + u'>', true});
        pos = close + 1;
    }
    return tokens;
}

// Tells which tags have no closing partner and so must not deepen the indent. It takes the tag
// without its brackets; names are matched as prefixes because attributes may follow.
bool leavesLevelUnchanged(QStringView inner)
{
    if (inner.endsWith(u'/'))
        return true;
    for (const char16_t *prefix : {u"img", u"br", u"hr", u"meta", u"link", u"input"}) {
        if (inner.startsWith(QStringView(prefix)))
            return true;
    }
    return false;
}

} // namespace

QString indentHTMLString(int level)
{
    // Four spaces a level, so level 2 gives eight; zero and below give none.
    return level > 0 ? QString(level * 4, u' ') : QString();
}

QString prettyPrintHTML(const QString &markup)
{
    if (markup.isEmpty())
        return QString();
    const std::vector<Token> tokens = tokenize(markup);
    QString out;
    int level = 0;
    auto line = [&](const QString &content) {
        out += indentHTMLString(level);
        out += content;
        out += u'\n';
    };
    // Walks the tokens with a running depth and writes one line for each, except that an empty
    // element takes a single line. A div holding an empty p and the text "Hi" gives the div at the
    // margin, the p pair and "Hi" at four spaces, and the closing div back at the margin.
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token &token = tokens[i];
        if (!token.tag) {
            line(token.text);
            continue;
        }
        const QStringView inner = QStringView(token.text).mid(1, token.text.size() - 2);
        if (inner.startsWith(u'/')) {
            // A closing tag with nothing open stays at the left margin.
            level = std::max(0, level - 1);
            line(token.text);
        } else if (leavesLevelUnchanged(inner)) {
            line(token.text);
        } else {
            const qsizetype space = inner.indexOf(u' ');
            const QStringView name = space < 0 ? inner : inner.left(space);
            const QString closing = QStringLiteral("</") + name.toString() + u'>';
            // Only a closing tag that follows directly is joined. The extra step skips it, so it
            // is neither printed twice nor allowed to lower the level.
            if (i + 1 < tokens.size() && tokens[i + 1].tag && tokens[i + 1].text == closing) {
                line(token.text + closing);
                ++i;
            } else {
                line(token.text);
                // Raised after printing, so the opening tag lines up with its closing tag, which
                // lowers the level before it is printed.
                ++level;
            }
        }
    }
    return out;
}

QString prepareZundForCodePage(const QString &markup, const QString &framework)
{
    // Escaped quotes are undone first, since the later source patterns look for a plain quote
    // after the equals sign.
    QString text = replaceAll(markup, u"\\\"", QStringLiteral("\""));
    text = tidyZundHTML(text, framework);
    if (framework.contains(u"bootstrap5")) {
        text = addBootstrap5DataInfix(text);
        text = replaceAll(text, u"sr-only", QStringLiteral("visually-hidden"));
    }
    // Editor-only names are turned into their page forms here. Opening and closing names change
    // together, so prettyPrintHTML can still pair them.
    text = replaceAll(text, u"zundsapp-icon", QStringLiteral("zundsicon"));
    text = replaceAll(text, u"<zundscontainer", QStringLiteral("<div"));
    text = replaceAll(text, u"</zundscontainer>", QStringLiteral("</div>"));
    text = replaceAll(text, u"iframe-t", QStringLiteral("iframe"));
    text = resolveResourcePlaceholders(text, true);
    text = replaceAll(text, u"navbar-light row", QStringLiteral("navbar-light"));
    return prettyPrintHTML(text);
}

QString prepareFeskForCodePage(const QString &markup, const QString &kindName, const QString &framework)
{
    QString text = tidyHTMLForStorage(markup);
    // The reverse of what prepareZundForCodePage does for Bootstrap 5: the "bs-" part is removed
    // and the older class name for hidden text comes back.
    if (framework.contains(u"bootstrap4")) {
        text = replaceAll(text, u"data-bs-", QStringLiteral("data-"));
        text = replaceAll(text, u"visually-hidden", QStringLiteral("sr-only"));
    }
    // Relative image and video sources are left as written here; only the named placeholder is
    // resolved.
    text = resolveResourcePlaceholders(text, false);

    // True for any framework name containing "bootstrap", whatever its version. The rows of the
    // table below all require it, so other frameworks get no added classes.
    const bool bootstrap = framework.contains(u"bootstrap");
    struct KindChange
    {
        const char16_t *kind;
        bool frameworkOnly;
        const char16_t *find;
        const char16_t *with;
    };
    // A pattern that ends with the closing bracket matches only a tag without attributes. An
    // open-ended one puts the class in front of existing attributes, so an img with a source keeps
    // that source after the new class.
    static const KindChange kChanges[] = {
        {u"Button", true, u"<button", u"<button class=\"btn btn-primary\""},
        {u"Image", true, u"<img", u"<img class=\"img-fluid mx-auto d-block\""},
        {u"Option Select", true, u"<select>", u"<select class=\"form-control form-select\">"},
        {u"Text Area", true, u"<textarea", u"<textarea class=\"form-control\""},
        {u"Text Field", true, u"<input>", u"<input class=\"form-control\">"},
        {u"Radio", true, u"<input", u"<input class=\"form-check-input\""},
        {u"Checkbox", true, u"<input", u"<input class=\"form-check-input\""},
        {u"List Structure", true, u"<ul>", u"<ul class=\"list-unstyled\">"},
    };
    for (const KindChange &change : kChanges) {
        if (kindName == QStringView(change.kind) && (bootstrap || !change.frameworkOnly))
            text = replaceAll(text, change.find, QString::fromUtf16(change.with));
    }
    // Components with fixed ids get fresh ones, so several can share a page.
    if (kindName == u"Carousel") {
        // The ID is generated once for the whole replacement, so the element's id and the links
        // that point to it stay equal.
        text = replaceAll(text, u"carousel-1", QStringLiteral("carousel-") + generateShortID());
    } else if (kindName == u"Accordion") {
        text = replaceAll(text, u"accordion-1", QStringLiteral("accordion-") + generateShortID());
        // The number is kept and a suffix added, so "collapse-1" becomes "collapse-1-" plus a new
        // ID. Each panel gets its own, and its button and body still share one name.
        for (int n = 1; n <= 3; ++n) {
            const QString collapse = QStringLiteral("collapse-%1").arg(n);
            text = replaceAll(text, collapse, collapse + u'-' + generateShortID());
        }
    } else if (kindName == u"Tabbed Content") {
        text = replaceAll(text, u"nav-1", QStringLiteral("nav-") + generateShortID());
    }
    return prettyPrintHTML(text);
}

} // namespace zunds
