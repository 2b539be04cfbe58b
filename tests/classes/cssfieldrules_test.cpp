/*
 * Checks how a stored CSS value is split into the text and unit that a field shows, and how typed
 * text and a chosen unit are joined into a value again. The unit field functions work on a plain
 * list of units, while the class rule functions take a config that also carries the property and
 * its options. What a field shows and what it reports can differ, so the two are compared
 * separately.
 */
#include "classes/cssfieldrules.h"

#include <gtest/gtest.h>

using namespace zunds;

TEST(CSSUnitFieldRules, SplitsTheLongestUnitSuffix)
{
    struct Case
    {
        const char *units, *value, *text;
        std::optional<QString> unit;
    };
    // The longest matching suffix wins, so 500ms is not read as 500m with s, nor 2rem as 2r with
    // em. A keyword counts as a unit only if the list has it: then auto moves to the unit and the
    // text is empty. Matching is case sensitive, and an empty value takes the first unit.
    const Case cases[] = {
        {"px % em pt", "12px", "12", QStringLiteral("px")},
        {"px % em pt", "50%", "50", QStringLiteral("%")},
        {"s ms", "500ms", "500", QStringLiteral("ms")},
        {"px % em pt", "", "", QStringLiteral("px")},
        {"", "", "", std::nullopt},
        {"px % em pt", "no_value", "", std::nullopt},
        {"px % em pt", "auto", "auto", std::nullopt},
        {"px % em pt", "var(--space)", "var(--space)", std::nullopt},
        {"px % em rem ch vw vh vmin vmax dvw dvh svw svh lvw lvh auto content", "auto", "", QStringLiteral("auto")},
        {"px em rem", "2rem", "2", QStringLiteral("rem")},
        {"px % em pt", "12PX", "12PX", std::nullopt},
    };
    for (const Case &c : cases) {
        const UnitFieldDisplay d = unitFieldDisplay(QString::fromUtf8(c.value), unitFieldUnits(QString::fromUtf8(c.units)));
        EXPECT_EQ(d.text, QString::fromUtf8(c.text)) << c.value;
        EXPECT_EQ(d.unit, c.unit) << c.value;
    }
    const QStringList units = unitFieldUnits(QStringLiteral("px em rem auto"));
    EXPECT_EQ(unitFieldSwallowTypedUnit(QStringLiteral("2em"), units), QStringLiteral("2"));
    EXPECT_EQ(unitFieldSwallowTypedUnit(QStringLiteral("2rem"), units), QStringLiteral("2"));
    EXPECT_EQ(unitFieldSwallowTypedUnit(QStringLiteral("auto"), units), QString());
    EXPECT_EQ(unitFieldValue(QStringLiteral("10"), QStringLiteral("em")), QStringLiteral("10em"));
    // With no number there is no value, so a lone unit is never reported.
    EXPECT_EQ(unitFieldValue(QString(), QStringLiteral("em")), QString());
}

TEST(ClassRuleFieldRules, ShowsReportsAndSteps)
{
    ClassRuleFieldConfig px{QStringLiteral("line-height"), QStringLiteral("px,em,%")};
    EXPECT_EQ(classRuleFieldDisplay(QStringLiteral("12px"), px).text, QStringLiteral("12"));
    EXPECT_EQ(classRuleFieldDisplay(QStringLiteral("12px"), px).unit, QStringLiteral("px"));
    EXPECT_EQ(classRuleFieldDisplay(QStringLiteral("auto"), px).text, QStringLiteral("auto"));
    // A keyword is shown as text, yet the unit stays at px, unlike in the unit field above.
    EXPECT_EQ(classRuleFieldDisplay(QStringLiteral("auto"), px).unit, QStringLiteral("px"));
    ClassRuleFieldConfig bare = px;
    bare.supportsEmptyUnit = true;
    EXPECT_EQ(classRuleFieldDisplay(QStringLiteral("1.5"), bare).unit, noUnitMark());

    struct Case
    {
        // field is the text left in the input, value is what gets reported. They differ while a
        // number is being typed: ".5" stays as it is but reports 0.5, and "4-" reports 4. The
        // letter a is completed to auto, which carries no unit.
        const char *text, *unit, *field, *value, *reportedUnit;
    };
    // Decimal points stay with every unit.
    const Case cases[] = {
        {".5", "em", ".5", "0.5", "em"},   {"5.", "em", "5.", "5.0", "em"},  {"1.5", "px", "1.5", "1.5", "px"},
        {"-4", "px", "-4", "-4", "px"},    {"4-", "px", "4-", "4", "px"},    {"a", "px", "auto", "auto", ""},
        {"aut", "px", "", "", "px"},       {"1.5", "\u00d7", "1.5", "1.5", ""},
    };
    for (const Case &c : cases) {
        const ClassRuleFieldReport r =
            classRuleFieldReport(QString::fromUtf8(c.text), QString::fromUtf8(c.unit), px);
        EXPECT_EQ(r.fieldText, QString::fromUtf8(c.field)) << c.text;
        EXPECT_EQ(r.value, QString::fromUtf8(c.value)) << c.text;
        EXPECT_EQ(r.unit, QString::fromUtf8(c.reportedUnit)) << c.text;
    }
    ClassRuleFieldConfig linked{QStringLiteral("margin-top"), QStringLiteral("px")};
    linked.linked = true;
    // A linked side reports the shorthand, so one edit reaches all the margins.
    EXPECT_EQ(classRuleFieldReport(QStringLiteral("4"), QStringLiteral("px"), linked).property, QStringLiteral("margin"));
    ClassRuleFieldConfig quoted{QStringLiteral("content"), QString()};
    quoted.wrapValueInBrackets = true;
    const ClassRuleFieldReport q = classRuleFieldReport(QStringLiteral("a b c"), QString(), quoted);
    // Despite the option's name, the value is wrapped in double quotes.
    EXPECT_EQ(q.value, QStringLiteral("\"a b c\""));
    EXPECT_TRUE(q.unit.isEmpty());

    EXPECT_EQ(classRuleFieldStep(QStringLiteral("12"), QStringLiteral("px"), 1, px), QStringLiteral("13px"));
    EXPECT_EQ(classRuleFieldStep(QStringLiteral("13"), QStringLiteral("px"), -10, px), QStringLiteral("3px"));
    // The fraction is not carried along: 1.5em plus 1 gives 2em, not 2.5em.
    EXPECT_EQ(classRuleFieldStep(QStringLiteral("1.5"), QStringLiteral("em"), 1, px), QStringLiteral("2em"));
    // A keyword or an empty field has no number to step from, so there is no result.
    EXPECT_FALSE(classRuleFieldStep(QStringLiteral("auto"), QStringLiteral("px"), 1, px).has_value());
    EXPECT_FALSE(classRuleFieldStep(QString(), QStringLiteral("px"), 1, px).has_value());
}
