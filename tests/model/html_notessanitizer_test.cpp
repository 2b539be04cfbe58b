/*
 * Feeds small pieces of HTML to sanitizeUpdateNotes and compares the result with the exact text
 * expected. A table covers markup that parses, where the allowed tags stay and other elements lose
 * either their tags or their whole content. A second test covers markup nested too deeply for the
 * parser, which has to come back escaped.
 */
#include "model/html/notessanitizer.h"

#include <gtest/gtest.h>

namespace zunds::html {
namespace {

TEST(UpdateNotes, OnlyTextFormattingAndWebLinksRemain)
{
    // Unwanted elements fare differently: font and marquee are unwrapped so their text stays,
    // while script, iframe, svg and button go with their content. A link with a refused href keeps
    // its tag and loses the attribute.
    const struct
    {
        const char *in;
        const char *out;
    } cases[] = {
        {"<p>Fixed <b>two</b> bugs.<br>It's \"done\"</p>", "<p>Fixed <b>two</b> bugs.<br>It's \"done\"</p>"},
        {"<ul><li>One</li><li>Two</li></ul>", "<ul><li>One</li><li>Two</li></ul>"},
        {"before<script>alert(1)</script>after", "beforeafter"},
        {"<style>body{display:none}</style>x", "x"},
        {"<p onclick=\"evil()\" style=\"x\" class=\"c\" id=\"i\">t</p>", "<p>t</p>"},
        {"<a href=\"https://example.com/notes?a=1&amp;b=2\" onmouseover=\"x()\" title=\"T\">notes</a>",
         "<a href=\"https://example.com/notes?a=1&amp;b=2\" title=\"T\">notes</a>"},
        {"<a href=\"javascript:alert(1)\">x</a>", "<a>x</a>"},
        {"<a href=\"java&#x09;script:alert(1)\">x</a>", "<a>x</a>"},
        {"<a href=\"data:text/html,<script>\">x</a>", "<a>x</a>"},
        {"<a href=\"/relative\">x</a>", "<a>x</a>"},
        {"<iframe src=\"https://e.x\">inside</iframe>ok", "ok"},
        {"<img src=x onerror=\"alert(1)\">pic", "pic"},
        {"<svg><script>alert(1)</script></svg>t", "t"},
        {"<font color=red><marquee>moving <i>text</i></marquee></font>", "moving <i>text</i>"},
        {"<!-- hidden -->shown", "shown"},
        {"<button onclick=\"x()\">b</button><input value=x>g", "g"},
        {"1 &lt; 2 &amp; 3", "1 &lt; 2 &amp; 3"},
        {"", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(sanitizeUpdateNotes(QString::fromUtf8(c.in)), QString::fromUtf8(c.out));
    }
}

TEST(UpdateNotes, MarkupTooDeepToParseComesBackAsText)
{
    // 5000 open tags are beyond the parser's depth limit, so there is no tree to filter.
    const QString deep = QString("<div>").repeated(5000) + "<script>x</script>";
    const QString out = sanitizeUpdateNotes(deep);
    EXPECT_FALSE(out.contains('<'));
    EXPECT_TRUE(out.contains("&lt;script&gt;"));
}

} // namespace
} // namespace zunds::html
