// The minifiers keep what a browser reads: strings, url() bodies, lines.
#include "export/minify.h"

#include <gtest/gtest.h>

using namespace zunds;

// Each row pairs an input with the exact text expected back. In the first, the space after ":"
// goes and the one before it stays, and the note between the rules leaves nothing behind.
TEST(Minify, cssKeepsStringsAndURLs)
{
    const QList<QPair<QString, QString>> rows = {
        // A space before ":" stays: in a selector it means a descendant.
        {"a { color : red ; }\n/* note */ b{margin:0 auto}", "a{color :red;}b{margin:0 auto}"},
        {"div :first-child{x:1}", "div :first-child{x:1}"},
        {".x{content:\"  /* not a comment */  \"}", ".x{content:\"  /* not a comment */  \"}"},
        {".y{background:url( https://a.org/b c.png )}", ".y{background:url( https://a.org/b c.png )}"},
        {".z{background:url(img/a;b.png) no-repeat}", ".z{background:url(img/a;b.png) no-repeat}"},
        {"a:hover , b > c{x:1}", "a:hover,b>c{x:1}"},
        {"a .b{width:calc(1px + 2px)}", "a .b{width:calc(1px + 2px)}"},
    };
    for (const auto &[in, out] : rows)
        EXPECT_EQ(minifyCSS(in), out) << in.toStdString();
}

// The statements end without semicolons, so joining "var a = 1" and "var b" would be a syntax
// error. Only blank and comment lines go.
TEST(Minify, jsNeverJoinsLines)
{
    const QString in = "  var a = 1\n\n  // comment\n  /* block\n   still */\n  var b = 'x // y'\n  return a\n";
    EXPECT_EQ(minifyJS(in), "var a = 1\nvar b = 'x // y'\nreturn a");
}

// Indentation goes line by line, but both spaces on each side of "keep" survive inside pre.
TEST(Minify, htmlKeepsPreformattedText)
{
    const QString in = "<div>\n    <p>a</p>\n\n<pre>\n  keep  \n</pre>\n   <p>b</p>";
    EXPECT_EQ(minifyHTML(in), "<div>\n<p>a</p>\n<pre>\n  keep  \n</pre>\n<p>b</p>");
}
