/*
 * Checks string helpers for the class editor in three groups: taking declarations and values
 * apart, making attribute names, attribute values and project HTML fit for use, and reading
 * gradients. The helpers work on plain text and return new text, apart from the gradient parser,
 * which gives a structure or nothing. Commas inside parentheses are the recurring difficulty,
 * since they must not be taken for separators between shadows or gradient stops.
 */
#include "classes/cssvalueops.h"

#include "support/qtprinters.h"

#include <gtest/gtest.h>

namespace zunds {
namespace {

TEST(CSSValueOps, DeclarationsAndValues)
{
    // The name keeps its colon, which is the form that getClassRuleValueFromClass is given below.
    EXPECT_EQ(getClassRuleName(QStringLiteral("margin:0 auto")), QStringLiteral("margin:"));
    EXPECT_EQ(getClassRuleValue(QStringLiteral("margin:0 auto")), QStringLiteral("0 auto"));
    // Without a colon the whole text comes back, not an empty string.
    EXPECT_EQ(getClassRuleValue(QStringLiteral("margin")), QStringLiteral("margin"));
    EXPECT_EQ(getClassRuleValueFromClass(QStringLiteral("background-image:url(img/a.png);color:red;"),
                                         QStringLiteral("background-image:")),
              QStringLiteral("url(img/a.png)"));
    EXPECT_EQ(getClassRuleValueFromClass(QStringLiteral("color:red;"), QStringLiteral("background-image:")), QString());
    EXPECT_EQ(cleanCSSBackgroundValue(QStringLiteral("url(\"img/a b.png\")")), QStringLiteral("img/a b.png"));
    // Only the spaces after commas go; the one between the two track functions has to stay, as it
    // separates them.
    EXPECT_EQ(cleanGridControlValueString(QStringLiteral("repeat(2, 1fr) minmax(10px, 1fr)")),
              QStringLiteral("repeat(2,1fr) minmax(10px,1fr)"));
    EXPECT_EQ(checkShadowStringForRGBAValues(QStringLiteral("0px 2px 4px rgba(0,0,0,0.5), inset 0 0 1px rgba(1,2,3,1)")),
              QStringLiteral("0px 2px 4px rgba(0/*/0/*/0/*/0.5), inset 0 0 1px rgba(1/*/2/*/3/*/1)"));
    EXPECT_EQ(getGradientType(QStringLiteral("repeating-radial-gradient(circle, red, blue 20%)")),
              QStringLiteral("Repeating Radial"));
    EXPECT_EQ(getCssCursorValue(QStringLiteral("ew-resize")), QStringLiteral("EW Resize"));
    // Corners are numbered from 1, so the bottom left, fourth in CSS order, is 4. The edges below
    // are numbered from 0, which makes 1 the right edge.
    EXPECT_EQ(getRuleIndex(QStringLiteral("border-bottom-left-radius")), QStringLiteral("4"));
    EXPECT_EQ(getShortHandRuleEdge(1, QStringLiteral("border-width")), QStringLiteral("-right-"));
    EXPECT_EQ(cleanClassRuleName(QStringLiteral("border-top-left-radius")), QStringLiteral("border-radius"));
}

TEST(CSSValueOps, AttributeChecks)
{
    // A name beginning with "on" would act as an event handler in the page, so it gets a prefix
    // that makes it an inert attribute. Case and spaces are normalised as well.
    EXPECT_EQ(checkAttrName(QStringLiteral("On Click")), QStringLiteral("zunds-on-click"));
    EXPECT_EQ(checkAttrName(QStringLiteral("onclick")), QStringLiteral("zunds-onclick"));
    EXPECT_EQ(checkAttrName(QStringLiteral("onerror")), QStringLiteral("zunds-onerror"));
    EXPECT_EQ(checkAttrName(QStringLiteral("data.x")), QStringLiteral("datax"));
    // The check ignores case, and a refused name is replaced by a fixed one instead of an empty
    // string.
    EXPECT_EQ(checkCustomAttrName(QStringLiteral("ID")), QStringLiteral("zunds-not-allowed-data-attribute"));
    EXPECT_EQ(checkCustomAttrName(QStringLiteral("data-role")), QStringLiteral("data-role"));
    // Takes the prefix off again, so the user sees the name without it.
    EXPECT_EQ(checkAttrNameForProtectedAttr(QStringLiteral("zunds-onclick")), QStringLiteral("onclick"));
    // Tab and newline become spaces, the double quote is removed, and the single quote and the
    // backslash are escaped.
    EXPECT_EQ(checkCustomAttrValue(QStringLiteral("a\tb\n\"c'd\\")), QStringLiteral("a b c\\'d\\\\"));
    // The tags and the attribute are renamed, not removed, so their content stays in the text; the
    // marker at the end turns into a typographic apostrophe.
    EXPECT_EQ(checkProjHTMLBeforeStart(QStringLiteral("<iframe src=x></iframe><meta http-equiv=refresh>**0!0**")),
              QString::fromUtf8("<iframe-t src=x></iframe-t><meta http-equiv-block-use=refresh>\u2019"));
    EXPECT_EQ(getBodyTagClasses(QStringLiteral("page-home"), true), QStringLiteral("mob-disable-anim page-home"));
}

TEST(CSSValueOps, Gradients)
{
    const auto g = parseCSSGradient(QStringLiteral("linear-gradient(to right, rgba(0,0,0,0.5) 10%, transparent)"));
    ASSERT_TRUE(g.has_value());
    EXPECT_EQ(g->angle, QStringLiteral("to right"));
    ASSERT_EQ(g->points.size(), 2);
    // The commas inside rgba() do not split the stop, and its position is kept apart from the
    // colour.
    EXPECT_EQ(g->points[0].color, QStringLiteral("rgba(0,0,0,0.5)"));
    EXPECT_EQ(g->points[0].position, QStringLiteral("10%"));
    EXPECT_EQ(parseCSSGradient(QStringLiteral("radial-gradient(at center, red, blue)"))->points[0].color,
              QStringLiteral("at center"));
    EXPECT_EQ(parseCSSGradient(QStringLiteral("conic-gradient(from 90deg, red, blue)"))->angle,
              QStringLiteral("from 90deg"));
    const auto r = parseCSSGradient(QStringLiteral("repeating-linear-gradient(45deg, red 0 10px, blue 10px 20px)"));
    EXPECT_EQ(r->points[0].color, QStringLiteral("red 0"));
    EXPECT_FALSE(parseCSSGradient(QStringLiteral("url(img/a.png)")).has_value());
    // An unclosed gradient is rejected as a whole instead of returning the stops read so far.
    EXPECT_FALSE(parseCSSGradient(QStringLiteral("linear-gradient(90deg, red")).has_value());
    // The direction and the positions are left out; the colours come back as written, with the
    // variable unresolved.
    EXPECT_EQ(gradientStopColors(QStringLiteral("linear-gradient(90deg, var(--swatch-var-1) 0%, #fff 100%)")),
              (QStringList{QStringLiteral("var(--swatch-var-1)"), QStringLiteral("#fff")}));
}

} // namespace
} // namespace zunds
