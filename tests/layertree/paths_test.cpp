// Locators to tree paths, validation and the canvas selectors of rows.
#include "layertreetestsupport.h"

#include "canvas/layertree/layerbuilder.h"
#include "canvas/layertree/layerpaths.h"

#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

TEST(LayerPaths, LocatorsResolveToPaths)
{
    const auto top = LayerTreeBuilder::fill(sampleFill());
    // The paths in the table count on a and b being one row, which puts c at 1 and d at 2.
    ASSERT_EQ(top.size(), 3);
    struct Case
    {
        const char *locator;
        LayerPath path;
        bool valid;
    };
    // The index text lists places from the element outwards, while a path runs from the top down,
    // so "1,0" in section c becomes {1, 0, 1}. With inGroup the path gets the place inside the
    // group as well, and isGroup stops at the group row. An unknown section or a place that is no
    // number becomes -1.
    const Case cases[] = {
        {R"({"zundID":"d"})", {2}, true},
        {R"({"zundID":"b","inGroup":"1"})", {0, 1}, true},
        {R"({"zundID":"b","inGroup":true,"index":"0"})", {0, 1, 0}, true},
        {R"({"zundID":"c","index":"0"})", {1, 0}, true},
        {R"({"zundID":"c","index":"1,0"})", {1, 0, 1}, true},
        {R"({"zundID":"c","index":"0,1,0"})", {1, 0, 1, 0}, true},
        {R"({"zundID":"a","isGroup":"1"})", {0}, true},
        {R"({"zundID":"nowhere"})", {-1}, false},
        {R"({"zundID":"c","index":"7,0"})", {1, 0, 7}, false},
        {R"({"zundID":"c","index":"x"})", {1, -1}, false},
    };
    for (const Case &c : cases) {
        // Finding a path and checking it are separate steps. A locator that names no row still
        // gives a path here, and the validity check is what turns it down.
        const auto path = getIndexPathForLayer(top, QString::fromLatin1(c.locator));
        ASSERT_TRUE(path.has_value()) << c.locator;
        EXPECT_EQ(*path, c.path) << c.locator;
        EXPECT_EQ(checkIndexPathIsValid(top, *path), c.valid) << c.locator;
    }
    // No path at all comes back when the locator is not a JSON object or when the tree has no
    // rows.
    EXPECT_FALSE(getIndexPathForLayer(top, QStringLiteral("[1,2]")).has_value());
    EXPECT_FALSE(getIndexPathForLayer(layerTreeLayerList(), QStringLiteral(R"({"zundID":"c"})")).has_value());
    // The empty path names no row, so it is not valid.
    EXPECT_FALSE(checkIndexPathIsValid(top, {}));
    EXPECT_EQ(getGroupIndex(top, QStringLiteral("b")), 0);
    // A section outside any group also gives 0, so the number alone does not tell whether a
    // section is grouped.
    EXPECT_EQ(getGroupIndex(top, QStringLiteral("d")), 0);
}

TEST(LayerPaths, SelectorsWalkFromTheSection)
{
    const auto top = LayerTreeBuilder::fill(sampleFill());
    // The expression is JavaScript source. The backslashes before the inner quotes belong to it,
    // because the CSS selector stands inside a JavaScript string.
    const QString c = QStringLiteral(R"($(".zund[data-zundsapp-layer-id=\"c\"]"))");
    const QString a = QStringLiteral(R"($(".zund[data-zundsapp-layer-id=\"a\"]"))");
    struct Case
    {
        LayerPath path;
        QString expected;
    };
    // Each level below the section adds one children().eq(n) step. A group is reached from its
    // first section by closest, and a section in a group is addressed by its own id, so the group
    // level adds no step to its path.
    const Case cases[] = {
        {{1}, c},
        {{1, 0}, c + ".children().eq(0)"},
        {{1, 0, 1, 0}, c + ".children().eq(0).children().eq(1).children().eq(0)"},
        {{0}, a + ".closest('.zund-group')"},
        {{0, 1}, QStringLiteral(R"($(".zund[data-zundsapp-layer-id=\"b\"]"))")},
        {{0, 1, 0}, QStringLiteral(R"($(".zund[data-zundsapp-layer-id=\"b\"]").children().eq(0))")},
    };
    for (const Case &k : cases)
        EXPECT_EQ(getCanvasTargetSelector(top, k.path, true), k.expected);
    // A path that leaves the tree gives an empty string, which a caller can tell from an
    // expression.
    EXPECT_TRUE(getCanvasTargetSelector(top, {9}, true).isEmpty());
}

TEST(LayerPaths, HiddenLevelStepOnlyWhenAsked)
{
    auto top = LayerTreeBuilder::fill(sampleFill());
    // The layers are shared pointers, so the changes made through p are seen by the selector calls
    // on top.
    const auto p = layerAtPath(top, {2, 0});
    p->setParentExist(QStringLiteral("false"));
    p->setChildIndex(QStringLiteral("3"));
    const QString d = QStringLiteral(R"($(".zund[data-zundsapp-layer-id=\"d\"]").children())");
    // The row's own step .eq(0) is followed by a further children() step that uses the stored
    // child index 3. Without the request the expression stops one level higher.
    EXPECT_EQ(getCanvasTargetSelector(top, {2, 0}, true), d + ".eq(0).children().eq(3)");
    EXPECT_EQ(getCanvasTargetSelector(top, {2, 0}, false), d + ".eq(0)");
}

TEST(LayerPaths, CustomComponentsStepIntoTheirEditableAreas)
{
    // The type is Map, but the tag is replaced afterwards. The tag is what makes the path step
    // through zundscontainer with find instead of children.
    QJsonObject fesk = layerJson("Map", "m", "s", true, {layerJson("p", "p", "s", true)});
    fesk.insert("tag", "customfesk");
    const auto top = LayerTreeBuilder::fill(jsonText(sectionJson("s", {fesk})));
    EXPECT_EQ(getCanvasTargetSelector(top, {0, 0, 0}, true),
              QStringLiteral(R"($(".zund[data-zundsapp-layer-id=\"s\"]").children().eq(0).find('zundscontainer').eq(0))"));
}

TEST(LayerPaths, HostileSectionIdentifiersStayInsideTheirString)
{
    // The identifiers try to end the CSS string, the JavaScript string and the call with a quote,
    // an apostrophe and a backslash in front of a quote.
    for (const QString &id : {QStringLiteral("x\"]"), QStringLiteral("x')"), QStringLiteral("a\\\"]');alert(1);//")}) {
        const QString expression = zundSelectorExpression(id);
        // One JS string literal inside $(...), nothing after it.
        ASSERT_TRUE(expression.startsWith(QStringLiteral("$(\""))) << qPrintable(expression);
        ASSERT_TRUE(expression.endsWith(QStringLiteral("\")"))) << qPrintable(expression);
        // Takes off the leading "$(" and the closing ")", three characters in all, and leaves the
        // string literal with its two quotes. For $("x"), six characters long, that is the three
        // characters "x".
        const QString literal = expression.mid(2, expression.size() - 3);
        int unescapedQuotes = 0;
        for (int i = 0; i < literal.size(); ++i) {
            // A backslash covers the character after it, so both are passed over. An escaped quote
            // is not counted, and of two backslashes the second cannot hide a quote that follows.
            if (literal.at(i) == u'\\') {
                ++i;
                continue;
            }
            if (literal.at(i) == u'"')
                ++unescapedQuotes;
        }
        // Just the opening and the closing quote may be bare. A third one would mean that the
        // identifier had ended the string early.
        EXPECT_EQ(unescapedQuotes, 2) << qPrintable(expression);
    }
}
