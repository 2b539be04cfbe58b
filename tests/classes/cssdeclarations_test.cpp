/*
 * Checks the path from declaration text to a list and back, and the helpers that turn edge
 * shorthands into sides and sides into shorthands. Parsing numbers the declarations it keeps, and
 * writing may reorder, expand or leave out entries, so a round trip need not return its input. The
 * word no_value links the two halves: collapsing longhands puts it where a side has no value, and
 * the writer then falls back to longhands for the sides that have one.
 */
#include "classes/cssdeclarations.h"

#include "support/qtprinters.h"

#include <gtest/gtest.h>

namespace zunds {
namespace {

QString roundTrip(const QString &text)
{
    return writeCSSDeclarations(parseCSSDeclarations(text), true);
}

TEST(CSSDeclarations, ParseTable)
{
    // The property, value and important fields describe the first declaration only; count covers
    // the whole list.
    struct Case
    {
        QString text;
        int count;
        QString property, value;
        bool important;
    };
    // A semicolon inside quotes or parentheses does not end a declaration, and an escaped quote
    // does not end a string. An unclosed parenthesis yields nothing at all, not even the part
    // before it. The important mark is taken off the value in any letter case, but only when it
    // comes last.
    const Case cases[] = {
        {QStringLiteral("color:red"), 1, QStringLiteral("color"), QStringLiteral("red"), false},
        {QStringLiteral("color:red;;"), 1, QStringLiteral("color"), QStringLiteral("red"), false},
        {QStringLiteral(";"), 0, {}, {}, false},
        {QStringLiteral("background:url(data:image/png;base64,AAAA)"), 1, QStringLiteral("background"),
         QStringLiteral("url(data:image/png;base64,AAAA)"), false},
        {QStringLiteral("content:'a;b';color:red"), 2, QStringLiteral("content"), QStringLiteral("'a;b'"), false},
        {QStringLiteral("content:\"}\";x:y"), 2, QStringLiteral("content"), QStringLiteral("\"}\""), false},
        {QStringLiteral("content:\"a\\\";b\";x:y"), 2, QStringLiteral("content"), QStringLiteral("\"a\\\";b\""), false},
        {QStringLiteral("a:b(;c:d"), 0, {}, {}, false},
        {QStringLiteral("color: red !IMPORTANT"), 1, QStringLiteral("color"), QStringLiteral("red"), true},
        {QStringLiteral("color:red !important x"), 1, QStringLiteral("color"), QStringLiteral("red !important x"), false},
        {QStringLiteral("color:red!important"), 1, QStringLiteral("color"), QStringLiteral("red"), true},
        {QStringLiteral(":red;color"), 0, {}, {}, false},
        {QStringLiteral("color:"), 1, QStringLiteral("color"), QString(), false},
    };
    for (const Case &c : cases) {
        const CSSDeclarationList list = parseCSSDeclarations(c.text);
        // This has to stop the test on a mismatch, because list[0] is read below.
        ASSERT_EQ(list.size(), c.count) << c.text.toStdString();
        if (c.count == 0)
            continue;
        EXPECT_EQ(list[0].property, c.property) << c.text.toStdString();
        EXPECT_EQ(list[0].value, c.value) << c.text.toStdString();
        EXPECT_EQ(list[0].important, c.important) << c.text.toStdString();
        EXPECT_EQ(list[0].order, 0);
    }
    // The entry without a property is dropped before numbering, so color gets 0 and not 1.
    EXPECT_EQ(parseCSSDeclarations(QStringLiteral(":red;color:blue")).at(0).order, 0);
}

TEST(CSSDeclarations, WriteTable)
{
    // Builds the declaration directly, without an order number, so that the writer is tested apart
    // from the parser.
    auto one = [](const char *p, const char *v, bool important = false) {
        return writeCSSDeclarations({CSSDeclaration{QLatin1String(p), QLatin1String(v), important, {}}}, true);
    };
    EXPECT_EQ(one("margin", "10px"), QStringLiteral("margin:10px;"));
    EXPECT_EQ(one("margin", "0 auto"), QStringLiteral("margin:0 auto;"));
    // Sides are read as top, right, bottom, left; a single placeholder is enough to make the
    // writer switch to longhands.
    EXPECT_EQ(one("margin", "10px no_value no_value no_value"), QStringLiteral("margin-top:10px;"));
    // Corners run clockwise from the top left, so the fourth value belongs to the bottom left.
    EXPECT_EQ(one("border-radius", "4px no_value no_value 8px"),
              QStringLiteral("border-top-left-radius:4px;border-bottom-left-radius:8px;"));
    // The sides of inset are plain properties, so no prefix is put before right and left.
    EXPECT_EQ(one("inset", "no_value 0 no_value 0"), QStringLiteral("right:0;left:0;"));
    EXPECT_EQ(one("padding", "no_value no_value no_value no_value"), QString());
    // The flag has to be repeated on each longhand, or the split would lower the priority of the
    // sides.
    EXPECT_EQ(one("margin", "1px no_value 2px no_value", true),
              QStringLiteral("margin-top:1px !important;margin-bottom:2px !important;"));
    // The standard property is written ahead of its prefixed twin, whatever order the text had.
    EXPECT_EQ(roundTrip(QStringLiteral("-webkit-backdrop-filter:blur(4px);backdrop-filter:blur(4px)")),
              QStringLiteral("backdrop-filter:blur(4px);-webkit-backdrop-filter:blur(4px);"));
    EXPECT_EQ(writeCSSDeclarations(parseCSSDeclarations(QStringLiteral("color:red;margin:0")), false),
              QStringLiteral("color:red;\nmargin:0;"));
    // The parser keeps a declaration with an empty value, as the table above shows; it is the
    // writer that leaves it out.
    EXPECT_EQ(roundTrip(QStringLiteral("color:")), QString());
}

TEST(CSSDeclarations, EdgeShorthands)
{
    // Spaces inside calc() do not separate values, so this has two: the first for top and bottom,
    // the second for right and left.
    const auto sides = splitEdgeValues(QStringLiteral("calc(1px + 2px) 3px"), false);
    EXPECT_EQ(sides.value(QStringLiteral("top")), QStringLiteral("calc(1px + 2px)"));
    EXPECT_EQ(sides.value(QStringLiteral("bottom")), QStringLiteral("calc(1px + 2px)"));
    EXPECT_EQ(sides.value(QStringLiteral("left")), QStringLiteral("3px"));
    EXPECT_TRUE(splitEdgeValues(QStringLiteral("   "), false).isEmpty());

    const CSSDeclarationList collapsed = collapseEdgeLonghands(
        parseCSSDeclarations(QStringLiteral("margin-top:1px;color:red;margin-left:2px")));
    // The longhands leave their places and the joined margin goes to the end, after color, without
    // an order number.
    ASSERT_EQ(collapsed.size(), 2);
    EXPECT_EQ(collapsed[0].property, QStringLiteral("color"));
    EXPECT_EQ(collapsed[1].value, QStringLiteral("1px no_value no_value 2px"));
    EXPECT_FALSE(collapsed[1].order.has_value());
    // With the shorthand already in the list the longhand is left alone, so both entries remain.
    EXPECT_EQ(collapseEdgeLonghands(parseCSSDeclarations(QStringLiteral("margin:0;margin-top:1px"))).size(), 2);

    // Later declarations win, as in the cascade: a longhand after the shorthand changes one side,
    // while a shorthand after the longhand resets all four.
    EXPECT_EQ(collapsedEdgeValue(parseCSSDeclarations(QStringLiteral("margin:5px;margin-top:1px")),
                                 QStringLiteral("margin"), false),
              QStringLiteral("1px 5px 5px 5px"));
    EXPECT_EQ(collapsedEdgeValue(parseCSSDeclarations(QStringLiteral("margin-top:1px;margin:5px")),
                                 QStringLiteral("margin"), false),
              QStringLiteral("5px 5px 5px 5px"));
    EXPECT_EQ(edgeOfLonghand(QStringLiteral("border-left-width")), QStringLiteral("left"));
    // A corner names two edges; the first one is returned.
    EXPECT_EQ(edgeOfLonghand(QStringLiteral("border-top-left-radius")), QStringLiteral("top"));
    EXPECT_FALSE(edgeOfLonghand(QStringLiteral("top")).has_value());
}

} // namespace
} // namespace zunds
