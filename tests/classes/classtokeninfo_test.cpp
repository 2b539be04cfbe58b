// The class info panel's content and size, from a class info.
#include "classes/classtokeninfo.h"

#include <gtest/gtest.h>

using namespace zunds;

namespace {

// Builds the panel's input map. Every state named by classInfoStates() gets an entry, "none" where
// a case gives nothing, so the cases also check that a "none" state adds neither a title nor a
// row.
QVariantMap classInfo(const QString &name, const QVariantMap &states, bool hasRules = true)
{
    QVariantMap info{{"name", name}, {"hasRules", hasRules}};
    // The loop runs over the known states and not over the given map, so a mistyped state key in a
    // case is dropped without an error.
    for (const QString &state : classInfoStates())
        info.insert(state, states.value(state, QStringLiteral("none")));
    return info;
}

// Flattens the rows so that one list comparison covers order, kind and flag: a title gets a
// leading "#", an important row a trailing "!". In "color:red !important!" only the last "!" is
// this mark; the rest is the row's own text.
QStringList shown(const ClassInfoContent &content)
{
    QStringList out;
    for (const ClassInfoRow &row : content.rows)
        out << (row.title ? "#" : "") + row.value + (row.important ? "!" : "");
    return out;
}

} // namespace

TEST(ClassTokenInfo, RowsFollowTheStateOrderAndShowDeclarationsAsTheUserReadsThem)
{
    const struct
    {
        const char *what;
        QVariantMap states;
        QStringList rows;
    } cases[] = {
        {"normal only: no titles", {{"normal", "width:10px;margin:0 auto;"}}, {"width:10px", "margin:0 auto"}},
        {"states in the fixed order, whatever the map holds",
         {{":focus", "outline:none;"}, {":hover", "color:blue;"}, {"normal", "color:red;"}},
         {"color:red", "#:hover", "color:blue", "#:focus", "outline:none"}},
        {"important marked and spaced", {{"normal", "color:red!important;"}}, {"color:red !important!"}},
        {"background image by its file name",
         {{"normal", "background-image:url(\"/Users/x/site/img/hero.png\");"}}, {"background-image:hero.png"}},
        {"the editor's prefix goes", {{"normal", "position:zundsapp-fixed;"}}, {"position:fixed"}},
        {"empty declarations skipped", {{"normal", ";;color:red;;"}}, {"color:red"}},
    };
    for (const auto &c : cases) {
        const ClassInfoContent content = classInfoContent(classInfo(".card", c.states), {});
        EXPECT_EQ(shown(content), c.rows) << c.what;
        EXPECT_TRUE(content.noRulesText.isEmpty()) << c.what;
    }
}

TEST(ClassTokenInfo, EmptyTableSaysWhyAndThePanelKeepsItsBounds)
{
    const ClassInfoContent elsewhere = classInfoContent(classInfo(".card", {}, true), {});
    EXPECT_EQ(elsewhere.noRulesText, "No Rules on Breakpoint");
    EXPECT_EQ(classInfoPanelSize(elsewhere), QSize(200, 100));
    EXPECT_EQ(classInfoContent(classInfo(".card", {}, false), {}).noRulesText, "No Rules");

    // Height: 38 a row plus 59; width: 6.2 a character plus 40 (45 more for
    // the name), between 200 and 500.
    const QString name30 = "." + QString(29, 'n');
    // The name has 30 characters: 30 * 6.2 + 40 + 45 = 271. One row gives 38 + 59 = 97, which is
    // raised to the minimum of 100.
    EXPECT_EQ(classInfoPanelSize(classInfoContent(classInfo(name30, {{"normal", "a:b;"}}), {})), QSize(271, 100))
        << "one row is still 100 high";
    QString ten;
    for (int i = 0; i < 10; ++i)
        ten += QStringLiteral("m%1:1px;").arg(i);
    // Ten rows give 10 * 38 + 59 = 439, with no upper bound reached.
    EXPECT_EQ(classInfoPanelSize(classInfoContent(classInfo(".x", {{"normal", ten}}), {})).height(), 439);
    // 90 characters would need 90 * 6.2 + 40 = 598, so the width stops at 500.
    const QString long90 = "p:" + QString(88, 'v');
    EXPECT_EQ(classInfoPanelSize(classInfoContent(classInfo(".x", {{"normal", long90}}), {})).width(), 500);
}

TEST(ClassTokenInfo, RuleRowSplitsAtTheFirstColon)
{
    const ClassRuleParts plain = classRuleParts("color:red");
    EXPECT_EQ(plain.property, "color ");
    EXPECT_EQ(plain.separator, ":");
    EXPECT_EQ(plain.value, " red");
    const ClassRuleParts url = classRuleParts("background:url(http://x)");
    EXPECT_EQ(url.property, "background ");
    EXPECT_EQ(url.value, " url(http : //x)") << "later colons are widened alike";
    // Without a colon the whole text is the property, and the padding space that "color " has is
    // not added.
    EXPECT_EQ(classRuleParts("nocolon").property, "nocolon");
    EXPECT_TRUE(classRuleParts("nocolon").separator.isEmpty());
}
