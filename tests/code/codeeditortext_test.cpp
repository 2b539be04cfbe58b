// The code editor's text rules: CSS tidying, script detection, row and
// column, and the page's own colouring and completion functions run in Qt's
// script engine as the page bundles them.
#include "code/editor/codebeautifier.h"
#include "code/editor/elementhtml.h"

#include <QJSEngine>
#include <QJSValue>
#include <gtest/gtest.h>

using namespace zunds;

TEST(CodeBeautifier, LaysOutCompactCSS)
{
    const struct
    {
        QString in, type, out;
    } cases[] = {
        {".a{color:red;margin:0;}", "css", ".a{\n\tcolor:red;\n\tmargin:0;\n}\n"},
        {".a { color: red; }", "css", ".a {\n\t color:red;\n\t }"},
        {"@media (max-width:991px){.a{color:red;}}", "css", "\n@media (max-width:991px){\n.a{\n\tcolor:red;\n}\n}"},
        {"/* c */.a{}", "css", "\n/* c */\n\n.a{\n}\n"},
        {".a{color:            red;}", "css", ".a{\n\tcolor:  red;\n}\n"},
        {".a{/* it's */color:red;margin:0;}", "css", ".a{\n\t\n/* it's */\n\ncolor:red;\n\tmargin:0;\n}\n"},
        {"", "css", ""},
        {"<p>\n\tHi\r\n</p>", "html", "<p>Hi</p>"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(beautifyCodeString(c.in, c.type), c.out) << c.in.toStdString();
    // Tidy twice is tidy once.
    const QString once = beautifyCodeString(QStringLiteral(".a{color:red;margin:0;}"), QStringLiteral("css"));
    EXPECT_EQ(beautifyCodeString(once, QStringLiteral("css")), once);
}

TEST(CodeEditorText, ScriptDetectionAndCaretPosition)
{
    const struct
    {
        const char *text;
        bool script;
    } cases[] = {
        {"", false},
        {"<?php echo 1; ?>", true},
        {"<?= $a ?>", true},
        {"<?xml version=\"1.0\"?>", false},
        {"<SCRIPT src=x></SCRIPT>", true},
        {"var a = 1;", false},
        {"var f = function () { return 1; };", true},
        {"const f = () => { go(); }", true},
        {"<p>function</p>", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(stringContainsScript(QString::fromUtf8(c.text)), c.script) << c.text;

    const QString text = QStringLiteral("ab\ncd");
    EXPECT_EQ(caretRowColumn(text, 0).row, 1);
    EXPECT_EQ(caretRowColumn(text, 0).column, 1);
    EXPECT_EQ(caretRowColumn(text, 5).row, 2);
    EXPECT_EQ(caretRowColumn(text, 5).column, 3);
    EXPECT_EQ(caretRowColumn(QStringLiteral("a\n"), 2).row, 2);
    EXPECT_EQ(caretRowColumn(QStringLiteral("a\n"), 2).column, 1);
}

namespace {

// The page's module, loaded by Qt's script engine from the source tree.
class EditorModules : public ::testing::Test
{
protected:
    void SetUp() override
    {
        highlight = engine.importModule(QStringLiteral(ZUNDS_CODE_EDITOR_SOURCES "/highlight.js"));
        complete = engine.importModule(QStringLiteral(ZUNDS_CODE_EDITOR_SOURCES "/complete.js"));
        ASSERT_FALSE(highlight.isError()) << highlight.toString().toStdString();
        ASSERT_FALSE(complete.isError()) << complete.toString().toStdString();
    }
    // "colour:text" per run, joined by " ".
    QString spans(const QString &text, int syntax, bool dark = false)
    {
        const QJSValue list = highlight.property(QStringLiteral("colourSpans"))
                                  .call({QJSValue(text), QJSValue(syntax), QJSValue(dark)});
        EXPECT_FALSE(list.isError()) << list.toString().toStdString();
        QStringList out;
        const int n = list.property(QStringLiteral("length")).toInt();
        for (int i = 0; i < n; ++i) {
            const QJSValue span = list.property(quint32(i));
            const int from = span.property(QStringLiteral("from")).toInt();
            const int to = span.property(QStringLiteral("to")).toInt();
            out << span.property(QStringLiteral("colour")).toString() + QLatin1Char(':') + text.mid(from, to - from);
        }
        return out.join(QLatin1Char(' '));
    }
    QStringList items(const QString &before, bool cssMode, const QStringList &assets = {})
    {
        const QJSValue result = complete.property(QStringLiteral("completionList"))
                                    .call({QJSValue(before), QJSValue(cssMode), engine.toScriptValue(assets),
                                           QJSValue(before.isEmpty())});
        return engine.fromScriptValue<QStringList>(result.property(QStringLiteral("items")));
    }
    // The text after accepting `word` at the end of `doc`, with "|" at the caret.
    QString accept(const QString &doc, const QString &word, bool cssMode, const QString &after = {})
    {
        const QString before = doc;
        const QString anchor = complete.property(QStringLiteral("completionAnchor"))
                                   .call({QJSValue(before), QJSValue(cssMode)})
                                   .toString();
        const int from = complete.property(QStringLiteral("wordStart")).call({QJSValue(before)}).toInt();
        const QString whole = doc + after;
        const QJSValue edit = complete.property(QStringLiteral("completionEdit"))
                                  .call({QJSValue(whole), QJSValue(word), QJSValue(anchor), QJSValue(from),
                                         QJSValue(int(doc.size())), QJSValue(int(doc.size()))});
        EXPECT_FALSE(edit.isError()) << edit.toString().toStdString();
        QString out = whole;
        const int to = edit.property(QStringLiteral("to")).toInt();
        const QString insert = edit.property(QStringLiteral("insert")).toString();
        out.replace(from, to - from, insert);
        out.insert(edit.property(QStringLiteral("caret")).toInt(), QLatin1Char('|'));
        return out;
    }

    QJSEngine engine;
    QJSValue highlight;
    QJSValue complete;
};

} // namespace

TEST_F(EditorModules, ColoursFollowThePatternsInOrder)
{
    // HTML: tag green, attribute name red (with its space), value purple,
    // punctuation gray.
    EXPECT_EQ(spans(QStringLiteral("<a href=\"x\">t</a>"), 0),
              "gray:< green:a red: href gray:=\" purple:x gray:\"> text:t gray:</ green:a gray:>");
    EXPECT_EQ(spans(QStringLiteral("<!-- c -->"), 0), "gray:<!-- c -->");
    // A comment across lines is not gray.
    EXPECT_FALSE(spans(QStringLiteral("<!-- a\nb -->"), 0).contains(QLatin1String("gray:<!-- a")));
    // CSS: the body green only with a line feed after the brace on its line.
    EXPECT_EQ(spans(QStringLiteral(".a {\ncolor: red;\n}"), 1),
              "purple:.a  gray:{ green:\ncolor gray:: text: red gray:; green:\n gray:}");
    EXPECT_EQ(spans(QStringLiteral(".a{color:red;}"), 1), "purple:.a gray:{ purple:color gray:: text:red gray:;}");
    EXPECT_EQ(spans(QStringLiteral("a{b:\"s\"}"), 1, false), "purple:a gray:{ purple:b gray:: red:\"s\" gray:}");
    EXPECT_EQ(spans(QStringLiteral("a{b:\"s\"}"), 1, true), "purple:a gray:{ purple:b gray:: yellow:\"s\" gray:}");
    // JavaScript: no word boundaries; a last-line comment without a line feed stays.
    EXPECT_EQ(spans(QStringLiteral("variable"), 3), "red:var text:iable");
    EXPECT_EQ(spans(QStringLiteral("x // c\n"), 3), "text:x  gray:// c\n");
    EXPECT_EQ(spans(QStringLiteral("x // c"), 3), "text:x // c");
    // Any other syntax: nothing.
    EXPECT_EQ(spans(QStringLiteral("<a>"), 2), "");
    // Offsets are UTF-16 units: a surrogate pair before a tag does not shift it.
    EXPECT_EQ(spans(QStringLiteral("😀<b>"), 0), QStringLiteral("text:😀 gray:< green:b gray:>"));
}

// HTML is coloured tag by tag with the colours of each tag kept between
// calls; unit by unit painting of the whole text must give the same.
TEST_F(EditorModules, TagByTagColoursEqualPaintingTheWholeText)
{
    const QJSValue digits = highlight.property(QStringLiteral("colourDigits"));
    const QJSValue units = highlight.property(QStringLiteral("colourUnits"));
    const QString codes = QStringLiteral("0123456");
    const char *names[] = {"", "text", "green", "yellow", "purple", "red", "gray"};
    const QStringList texts = {
        QStringLiteral("<div class=\"a\"><a href=\"p.html\">L</a><!-- note --></div>\n"),
        QStringLiteral("</a></div><br/><img src=x alt=\"a b\" data-x=1>"),
        QStringLiteral("<!-- a <b> c --> d <!-- e -->"), // a comment over several tags
        QStringLiteral("<p <!-- x -->"), QStringLiteral("<!-- a\nb -->"), QStringLiteral("a < b > c <"),
        QStringLiteral("<a x=\"1\"\n y=\"2\">\u00e9\U0001F600</a><a x=\"1\"\n y=\"2\">"),
        QStringLiteral("<!----><!-- -- -->x<!-->"), QString()};
    for (const QString &text : texts) {
        const QString fast = digits.call({QJSValue(text), QJSValue(0), QJSValue(false)}).toString();
        const QJSValue painted = units.call({QJSValue(text), QJSValue(0), QJSValue(false)});
        QString slow;
        for (int i = 0; i < text.size(); ++i) {
            const QString name = painted.property(quint32(i)).toString();
            int code = 0;
            for (int c = 1; c < 7; ++c)
                if (name == QLatin1String(names[c]))
                    code = c;
            slow += codes.at(code);
        }
        EXPECT_EQ(fast, slow) << text.toStdString();
        // Twice: the kept colours of each tag give the same again.
        EXPECT_EQ(digits.call({QJSValue(text), QJSValue(0), QJSValue(false)}).toString(), fast);
    }
}

TEST_F(EditorModules, CompletionListsAndSnippets)
{
    EXPECT_EQ(items(QStringLiteral("x <d"), false),
              (QStringList{"audio", "div", "tbody", "td", "thead", "video"}));
    EXPECT_TRUE(items(QStringLiteral("x </d"), false).isEmpty());
    EXPECT_EQ(items(QStringLiteral("a{col"), true).mid(0, 5),
              (QStringList{"accent-color", "background-color", "border-bottom-color", "border-collapse",
                           "border-color"}));
    EXPECT_EQ(items(QStringLiteral("a{color"), true).value(0), "color");
    EXPECT_TRUE(items(QStringLiteral("a{color:red;}"), true).isEmpty());
    EXPECT_TRUE(items(QStringLiteral("a{color:"), true).isEmpty());
    // Outside CSS mode, braces count only inside an open style element.
    EXPECT_TRUE(items(QStringLiteral("a{col"), false).isEmpty());
    EXPECT_FALSE(items(QStringLiteral("<style>a{col"), false).isEmpty());
    EXPECT_EQ(items(QStringLiteral("<img src=\"img/"), false, {"/p/a.png", "/p/b.jpg"}),
              (QStringList{"img/a.png", "img/b.jpg"}));
    EXPECT_EQ(items(QStringLiteral("<img src=\"img/b"), false, {"/p/a.png", "/p/b.jpg"}), (QStringList{"b.jpg"}));

    EXPECT_EQ(accept(QStringLiteral("a{\n\tbackg"), QStringLiteral("background-color"), true),
              "a{\n\tbackground-color:|;");
    EXPECT_EQ(accept(QStringLiteral("a{\n\tbackg"), QStringLiteral("background-color"), true, QStringLiteral(":")),
              "a{\n\tbackground-color:|");
    EXPECT_EQ(accept(QStringLiteral("a{border-top-c"), QStringLiteral("border-top-color"), true),
              "a{border-top-color:|;");
    EXPECT_EQ(accept(QStringLiteral("a{backg"), QStringLiteral("background-image"), true),
              "a{background-image:url(\"|\");");
    // Cut after its hyphen, the word is no longer background-image.
    EXPECT_EQ(accept(QStringLiteral("a{background-i"), QStringLiteral("background-image"), true),
              "a{background-image:|;");
    EXPECT_EQ(accept(QStringLiteral("<im"), QStringLiteral("img"), false), "<img src=\"./img/|\">");
    EXPECT_EQ(accept(QStringLiteral("<d"), QStringLiteral("div"), false), "<div>|</div>");
    EXPECT_EQ(accept(QStringLiteral("<"), QStringLiteral("a"), false), "<a href=\"|\"></a>");
    EXPECT_EQ(accept(QStringLiteral("<b"), QStringLiteral("br"), false), "<br>|");
    EXPECT_EQ(accept(QStringLiteral("src=\"img/"), QStringLiteral("img/my pic.png"), false),
              "src=\"img/my%20pic.png|");
}

TEST(ElementHTML, ShownWithoutTheSharedIndentAndRestored)
{
    const QString html = QStringLiteral("\n    <p>a</p>\n      <b>b</b>\n  ");
    const HTMLBaseFormatting base = normalizeHTML(html);
    EXPECT_EQ(base.html, "<p>a</p>\n  <b>b</b>");
    EXPECT_EQ(base.indent, "    ");
    EXPECT_EQ(base.leading, "\n");
    EXPECT_EQ(base.trailing, "\n  ");
    EXPECT_EQ(restoreHTMLBase(base.html, base), html);
    // Tabs come back as four spaces; a blank middle line loses the indent.
    const HTMLBaseFormatting tabs = normalizeHTML(QStringLiteral("\t<i>x</i>\n    \n\t<i>y</i>"));
    EXPECT_EQ(tabs.html, "<i>x</i>\n\n<i>y</i>");
    EXPECT_EQ(restoreHTMLBase(tabs.html, tabs), "    <i>x</i>\n\n    <i>y</i>");
    EXPECT_EQ(normalizeHTML(QStringLiteral("  one line")).html, "one line");
    EXPECT_EQ(normalizeHTML(QString()).html, "");
}

// Moving through the zone chooser: one separator or disabled item is stepped
// over, two are not; the header and the additional CSS close the cycle.
TEST(CodeEditorText, NextAndPreviousZones)
{
    // Header, Footer, separator, Page Header (disabled), Page Footer,
    // separator, separator, JS, CSS, Code Widget.
    const QList<ZoneMenuItem> items = {{"Project - Header", 0}, {"Project - Footer", 1}, {"", 0},
                                       {"Page - Header", 4, false},   {"Page - Footer", 5},   {"", 0},
                                       {"", 0},                       {"Additional JS", 9},   {"Additional CSS", 8},
                                       {"Code Widget", 99}};
    const struct
    {
        int from;
        bool next;
        int to;
    } cases[] = {
        {0, true, 1},  // header -> footer
        {1, true, 3},  // over the separator onto a disabled item (only one is stepped over)
        {4, true, 6},  // two separators: the second is taken
        {7, true, 8},  {8, true, 0},  {9, true, 0},   // CSS and the widget go back to the header
        {0, false, 8}, {1, false, 0}, {4, false, 2},  // the disabled item is stepped over
        {3, false, 1}, {7, false, 5}, {8, false, 7},
    };
    for (const auto &c : cases)
        EXPECT_EQ(adjacentZoneItem(items, c.from, c.next), c.to) << c.from << (c.next ? " next" : " previous");
    EXPECT_EQ(codeEditorPrefsPopoverWidth(QStringLiteral("fr")), 300);
    EXPECT_EQ(codeEditorPrefsPopoverWidth(QStringLiteral("de")), 253);
}

