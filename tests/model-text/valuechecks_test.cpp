/*
 * Fixes, as input and exact output, how stored setting texts are normalised: undefined or missing
 * values become defaults, units and suffixes are cut off, and column widths turn into numbers or
 * icon names. Inputs are literals and the tests share no state, so they can run in any order.
 */
#include "model/text/valuechecks.h"

#include "support/qtprinters.h"

#include <gtest/gtest.h>

namespace zunds {
namespace {

// One table row: the text passed in and the text expected back, both read as UTF-8.
struct Case
{
    const char *in;
    const char *out;
};

TEST(ValueChecks, UndefinedBecomesEachFieldsDefault)
{
    const QString undefined = QStringLiteral("undefined");
    EXPECT_EQ(resetUndefinedValue(undefined), QString());
    EXPECT_EQ(resetUndefinedValue(QStringLiteral("x")), QStringLiteral("x"));
    // The text need not equal "undefined": with a unit glued on it still counts as undefined,
    // while "12px" keeps its unit.
    EXPECT_EQ(checkForEmptyObjValues(QStringLiteral("undefinedpx")), QString());
    EXPECT_EQ(checkForEmptyObjValues(QStringLiteral("12px")), QStringLiteral("12px"));
    EXPECT_EQ(checkSiteWidthValue(undefined), QStringLiteral("1170"));
    EXPECT_EQ(checkFontTypeFaceValue(undefined), QStringLiteral("inherited"));
    EXPECT_EQ(checkFontSize(undefined), QString());
    EXPECT_EQ(checkFontSizeValue(QString()), QStringLiteral("px"));
    EXPECT_EQ(checkFontSizeValue(QStringLiteral("em")), QStringLiteral("em"));
    EXPECT_EQ(checkForEmptyAnimValues(QStringLiteral("fadeInLeft")), QStringLiteral("fadeIn"));
    EXPECT_EQ(checkForEmptyAnimValues(QStringLiteral("grow-hvr")), QStringLiteral("grow"));
    // Cutting "-hvr" leaves "undefined", which must still be recognised and give "none".
    EXPECT_EQ(checkForEmptyAnimValues(QStringLiteral("undefined-hvr")), QStringLiteral("none"));
    EXPECT_EQ(checkForEmptyInputValues(QStringLiteral("email")), QStringLiteral("Email"));
    EXPECT_EQ(checkForEmptyInputValues(QStringLiteral("Date & Time")), QStringLiteral("Date & Time"));
    EXPECT_EQ(checkForEmptyInputValues(QStringLiteral("text")), QStringLiteral("Standard"));
    EXPECT_EQ(checkToolTipMessage(QString()), QStringLiteral("This is a tooltip"));
}

TEST(ValueChecks, MissingValuesTakeTheFallback)
{
    EXPECT_EQ(checkStringIsValid(QStringLiteral("1"), QString()), QStringLiteral("1"));
    // The fallback comes first and the value second. QString() is null and takes the fallback; an
    // empty but non-null string is a real value and stays empty.
    EXPECT_EQ(checkStringIsValid(QStringLiteral("1"), QStringLiteral("")), QStringLiteral(""));
    EXPECT_EQ(checkProjectAssets(QVariant(QStringLiteral("")), QVariant()), QVariant(QStringLiteral("")));
    EXPECT_EQ(checkForEmptyObjStringValues(QVariant(1), QVariant(QVariantList{2})),
              QVariant(QVariantList{2}));
}

TEST(ValueChecks, UnitsWeightsAndColumns)
{
    // "100grad" must lose the whole unit, since cutting only "rad" would leave "100g"; "16PX"
    // shows that case does not matter.
    const Case units[] = {{"16PX", "16"},     {"1.5rem", "1.5"},  {"90deg", "90"},
                          {"100grad", "100"}, {"2em", "2"},       {"50%", "50"},
                          {"10dvh", "10"},    {"0.5turn", "0.5"}, {"undefined", ""}};
    for (const Case &c : units)
        EXPECT_EQ(cleanTextValues(QString::fromUtf8(c.in), false), QString::fromUtf8(c.out)) << c.in;
    // With true the last two of eight hex digits are dropped, with false they stay; both forms
    // come back in lower case.
    EXPECT_EQ(cleanTextValues(QStringLiteral("#FFFFFFFF"), true), QStringLiteral("#ffffff"));
    EXPECT_EQ(cleanTextValues(QStringLiteral("#FFFFFFFF"), false), QStringLiteral("#ffffffff"));

    EXPECT_EQ(cleanTypeFaceWeight(QStringLiteral("Roboto:400,700")), QStringLiteral("Roboto,700"));
    EXPECT_EQ(getFontWeight(QStringLiteral("Roboto:700")), QStringLiteral("700"));
    EXPECT_EQ(getFontWeight(QStringLiteral("Roboto")), QString());
    EXPECT_EQ(getColumnNumericalValue(QStringLiteral("col-8")), QStringLiteral("8"));
    // Numbers above the twelve columns are capped, so 99 gives 12, and text without digits gives
    // 0.
    EXPECT_EQ(getColumnNumericalValue(QStringLiteral("99")), QStringLiteral("12"));
    EXPECT_EQ(getColumnNumericalValue(QStringLiteral("none")), QStringLiteral("0"));
    EXPECT_EQ(getColumnIcon(3), QStringLiteral("column-width-x3"));
    EXPECT_EQ(getColumnIcon(4), QStringLiteral("column-width-x4"));
    // 5 takes x2, not its neighbours x4 or x6, so the icon is not chosen by nearest width.
    EXPECT_EQ(getColumnIcon(5), QStringLiteral("column-width-x2"));
    EXPECT_EQ(getColumnIcon(6), QStringLiteral("column-width-x6"));
    EXPECT_EQ(getColumnIcon(1), QStringLiteral("column-width-x2"));
    EXPECT_EQ(countOfCharacter(QStringLiteral("/a/b/c"), QStringLiteral("/")), 3);
    EXPECT_EQ(countOfCharacter(QString(), QStringLiteral("/")), 0);
}

} // namespace
} // namespace zunds
