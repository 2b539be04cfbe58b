// Markup a page importer or a damaged project could hand over: it must never
// crash or hang, and markup too deep to parse safely is refused unchanged.
#include "model/html/parser.h"
#include "model/html/serializer.h"
#include "model/html/storagetidy.h"

#include "support/qtprinters.h"

#include <gtest/gtest.h>

namespace zunds {
namespace {

QString repeat(const QString &piece, int times)
{
    return piece.repeated(times);
}

// Unclosed bold runs with different attributes: the parser reopens every one
// of them in each new paragraph.
QString reopenedFormatting(int count)
{
    QString markup;
    for (int i = 0; i < count; ++i)
        markup += QStringLiteral("<p><b id=b%1>text</p>").arg(i);
    return markup;
}

TEST(HtmlHostile, TooDeepIsRefusedAndLeftUnchanged)
{
    // Each of these builds a tree deeper than the limit in the parser.
    const QString deep[] = {
        repeat("<div>", 1200),
        repeat("<div/>", 100000),           // "/>" does not close HTML elements
        "<svg>" + repeat("<g>", 1500),      // foreign elements nest too
        "<svg>" + repeat("<div/>", 5000),   // HTML elements break out of SVG
        repeat("<span><div></span>", 2000), // the end tag cannot close past the div
        reopenedFormatting(3000),           // formatting reopened in every paragraph
        repeat("<table><td>", 800),
        repeat("<li><ul></li>", 1000),
        repeat("<optgroup>", 2000),
        repeat("<a><div>", 1500),
        repeat("<b><div></b>", 1500),
        repeat("<svg><foreignObject><div>", 600),
    };
    for (const QString &markup : deep) {
        const QString input = "<div class=\"zund\">" + markup + "</div>";
        QString error;
        EXPECT_EQ(tidyZundHTML(input, QStringLiteral("bootstrap5"), &error), input)
            << markup.left(40).toStdString();
        EXPECT_EQ(error, html::nestingTooDeepMessage(html::kMaxNestingDepth));
        EXPECT_FALSE(html::parseDocument(input)) << markup.left(40).toStdString();
        EXPECT_FALSE(html::parseFragment(input)) << markup.left(40).toStdString();
    }
}

TEST(HtmlHostile, DeepButWithinTheLimitIsParsed)
{
    const QString markup = "<div class=\"zund\">" + repeat("<div>", 990) + "x" + repeat("</div>", 991);
    QString error;
    EXPECT_EQ(tidyZundHTML(markup, QString(), &error), markup);
    EXPECT_TRUE(error.isEmpty());
}

// Markup that looks deep to a naive count but is shallow once parsed.
TEST(HtmlHostile, ShallowMarkupIsNotRefused)
{
    const QString shallow[] = {
        repeat("<p>x", 5000),
        repeat("<li>x", 5000),
        repeat("<br/><img src=x><input>", 5000),
        repeat("<b>x</b><i>y</i>", 5000),
        repeat("<table><tr><td>x</td></tr></table>", 3000),
        "<svg>" + repeat("<path d=\"M0 0\"/>", 5000) + "</svg>",
        "<script>" + repeat("<div>", 5000) + "</script>",
        "<textarea>" + repeat("<div>", 5000) + "</textarea>",
        "<!--" + repeat("<div>", 5000) + "-->",
        "<div title=\"" + repeat("<div>", 5000) + "\"></div>",
        repeat("<a>x", 5000),
        repeat("<option>x", 5000),
        repeat("<div><p>x</div>", 5000),
        repeat("<p><b class=x>text</p>", 5000), // at most three alike are reopened
    };
    for (const QString &markup : shallow) {
        QString error;
        EXPECT_TRUE(html::parseDocument(markup, &error)) << markup.left(40).toStdString();
        EXPECT_TRUE(error.isEmpty());
    }
}

TEST(HtmlHostile, FiveMegabytesOfText)
{
    // Already in serialised form, so the tidy gives it back unchanged.
    const QString piece = QStringLiteral("Bread &amp; &lt;butter&gt; \"quoted\" it's ");
    const int pieces = 5 * 1024 * 1024 / int(piece.size());
    const QString text = repeat(piece, pieces);
    const QString section = "<div class=\"zund\" onclick=\"x()\"><p>" + text + "</p></div>";
    QString error;
    const QString tidied = tidyZundHTML(section, QStringLiteral("bootstrap5"), &error);
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(tidied, QString(section).remove(QStringLiteral(" onclick=\"x()\"")));

    EXPECT_EQ(tidyHTMLForStorage(text).size(), text.size() + pieces * 3); // \" \" \'
    // <p>\n, the trimmed text indented, </p>\n
    EXPECT_EQ(prettyPrintHTML("<p>" + text + "</p>").size(), 4 + 4 + (text.size() - 1) + 1 + 5);
}

TEST(HtmlHostile, MalformedInputNeverFails)
{
    const QString inputs[] = {
        "<",
        "<<>>",
        "</",
        "</div>",
        "<div class=\"zund",
        "<div class='zund'><p",
        "<!--",
        "<!DOCTYPE",
        "<div class=\"zund\"></body></html><p>after</p>",
        "<div class=zund><table><caption><frameset>",
        QString(QChar(0)) + "<div class=zund>\x01\x02</div>",
        "<div class=zund><math><mi><svg><foreignObject><p>",
        "<div class=zund>\xEF\xBF\xBE<p>" + QString(QChar(0xD800)) + "</p></div>",
    };
    for (const QString &input : inputs) {
        QString error;
        tidyZundHTML(input, QStringLiteral("bootstrap5"), &error);
        prettyPrintHTML(input);
        prepareZundForCodePage(input, QStringLiteral("bootstrap5"));
        EXPECT_TRUE(error.isEmpty()) << input.toStdString();
    }
    EXPECT_EQ(tidyZundHTML(QStringLiteral("<div class=zund></body></html><p>after</p>"), QString()),
              QStringLiteral("<div class=\"zund\"><p>after</p></div>"));
}

} // namespace
} // namespace zunds
