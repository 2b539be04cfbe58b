/*
 * Pins how raw text becomes a class name or selector, and how widths and breakpoint numbers map to
 * labels and zone names. The functions are called directly with literal inputs and share no state,
 * so the checks do not depend on their order.
 */
#include "classes/classnames.h"

#include "support/qtprinters.h"

#include <gtest/gtest.h>

namespace zunds {
namespace {

TEST(ClassNames, CleaningTable)
{
    // A leading digit goes, so 2col-grid becomes col-grid, while digits alone leave a single
    // hyphen. Letters are lowered except in ScrollToTop, which loses just its first capital.
    // Braces are dropped because one inside a name would end or open a CSS rule.
    const struct
    {
        const char *in, *out;
    } cases[] = {{"My Class!", "my class"}, {"2col-grid", "col-grid"},  {"123", "-"},
                 {"Button  ", "button"},    {"ScrollToTop", "scrollToTop"}, {"a.b:c", "a.b:c"},
                 {"!!!", ""},               {"x{y}\"z", "xyz"}};
    for (const auto &c : cases)
        EXPECT_EQ(checkClassName(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
    EXPECT_EQ(checkClassNameTagInput(QStringLiteral(".btn.Primary")), QStringLiteral("btnprimary"));
    EXPECT_EQ(checkClassNameForDots(QStringLiteral("...x")), QStringLiteral("x"));
    // A lone dot survives, although leading dots are otherwise stripped.
    EXPECT_EQ(checkClassNameForDots(QStringLiteral(".")), QStringLiteral("."));
}

TEST(ClassNames, DotDecisionAndStates)
{
    EXPECT_FALSE(includeDot(QStringLiteral("h1")));
    EXPECT_FALSE(includeDot(QStringLiteral("h1 .title")));
    EXPECT_TRUE(includeDot(QStringLiteral("hero")));
    EXPECT_FALSE(includeDot(QStringLiteral(".hero")));
    EXPECT_TRUE(includeDot(QStringLiteral("abbr2")));
    EXPECT_FALSE(includeDot(QStringLiteral("h1,h2,h3,h4,h5,h6")));
    EXPECT_TRUE(includeDot(QStringLiteral("ul>li")));
    // The state suffix does not count in the tag test: hero:hover gains a dot, h1:hover does not.
    EXPECT_EQ(checkIfClassNeedsDot(QStringLiteral("card::before")), QStringLiteral(".card::before"));
    EXPECT_EQ(checkIfClassNeedsDot(QStringLiteral(".card")), QStringLiteral(".card"));
    EXPECT_EQ(checkIfClassNeedsDot(QStringLiteral("hero:hover")), QStringLiteral(".hero:hover"));
    EXPECT_EQ(checkIfClassNeedsDot(QStringLiteral("h1:hover")), QStringLiteral("h1:hover"));
    EXPECT_EQ(getClassState(QStringLiteral(".x:focus-visible")), QStringLiteral(":focus-visible"));
    EXPECT_EQ(getClassState(QStringLiteral(".x::before")), QString());
    EXPECT_EQ(classStateSuffix(QStringLiteral("placeholder")), QStringLiteral("::placeholder"));
    EXPECT_EQ(htmlTagNames().size(), 115);
}

TEST(ClassNames, BreakpointTable)
{
    // LG starts just above 991, not at 992: 991.5 is already LG and 991 is still MD.
    const struct
    {
        double width;
        const char *label;
    } cases[] = {{1440, "LG"}, {992, "LG"}, {991.5, "LG"}, {991, "MD"}, {768, "MD"},
                 {767, "SM"},  {576, "SM"}, {575, "XS"},   {0, "XS"}};
    for (const auto &c : cases)
        EXPECT_EQ(getBreakpointLabel(c.width), QLatin1String(c.label)) << c.width;
    EXPECT_EQ(getClassZoneName(0), QStringLiteral("#custom-classes"));
    EXPECT_EQ(getClassZoneName(3), QStringLiteral("#custom-classes-mob"));
    EXPECT_EQ(getClassPreviewZoneID(2), QStringLiteral("custom-classes-tablet_base64"));
    EXPECT_EQ(getBreakpointForClass(4), QString());
    EXPECT_EQ(getBreakpointForClass(2), QStringLiteral("md"));
}

} // namespace
} // namespace zunds
