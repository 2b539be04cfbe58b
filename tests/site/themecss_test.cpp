// The themes' CSS: golden files for the export and the canvas, where it goes
// in the site CSS, selector scoping and the font rules the export collects.
#include "site/themes/themecss.h"

#include "support/testfiles.h"

#include <gtest/gtest.h>

using namespace zunds;

namespace {

QVariantMap themeCSSSwatch(const char *id, const char *hex, const char *rgba)
{
    return {{"swatchID", id}, {"hexValue", hex}, {"rgbaValue", rgba}, {"swatchName", ""}, {"colorSetID", ""}};
}

QList<SiteTheme> themeCSSFixture()
{
    SiteTheme ocean;
    ocean.id = "ocean";
    ocean.name = "Ocean";
    ocean.palette = {themeCSSSwatch("-1", "#FFFFFF", "rgba(255,255,255,1.0)"),
                     themeCSSSwatch("1", "#0055AA", "rgba(0,85,170,1.0)"),
                     themeCSSSwatch("2", "#FFFFFF", "rgba(255,255,255,1.0)")};
    ocean.rules = {{"a", "", "background-color", "var(--swatch-var-2)"},
                   {"b", "h1, h2", "color", "var(--swatch-var-1)"},
                   {"c", "a:hover", "color", "#003366"},
                   {"d", "h1, h2", "font-family", "\"Georgia\", serif"},
                   {"e", "&.dark", "color", "#fff"}};
    SiteTheme night;
    night.id = "night";
    // A name is the user's text: it must not end a comment or start rules.
    night.name = "x **// body{color:red} /**//";
    night.palette = {themeCSSSwatch("2", "#000000", "rgba(0,0,0,1.0)")};
    // Only references to the theme's own swatches take its variables; a
    // longer id, another swatch and text in quotes stay as they are.
    night.rules = {{"a", ".card", "background-color", "var(--swatch-var-2)"},
                   {"b", ".card", "border", "1px solid var( --swatch-var-2 )"},
                   {"c", ".card", "color", "var(--swatch-var-22, var(--swatch-var-3))"},
                   {"d", ".card::after", "content", "\"var(--swatch-var-2)\""}};
    SiteTheme bad;
    bad.id = "bad\"] body{color:red} [x=\"";
    bad.rules = {{"a", "", "color", "red"}};
    return {ocean, night, bad};
}

QString themeCSSGolden(const char *name)
{
    return QString::fromUtf8(test::readTestFile(QStringLiteral(ZUNDS_TEST_FIXTURES "/site/css/") + QLatin1String(name)));
}

} // namespace

TEST(ThemeCSS, MatchesTheGoldenFiles)
{
    const QList<SiteTheme> themes = themeCSSFixture();
    EXPECT_EQ(generateThemesCSS({"ocean", "missing", "night", "ocean", themes.last().id}, themes, true),
              themeCSSGolden("export.css"));
    // The canvas carries every theme, the project's first, each after a comment with its id.
    EXPECT_EQ(generateAllThemesCSS("night", themes), themeCSSGolden("canvas.css"));
    EXPECT_EQ(generateThemesCSS({}, themes, true), QString());
}

TEST(ThemeCSS, ScopesEverySelectorOfAList)
{
    const struct
    {
        const char *selector, *scoped;
    } cases[] = {
        {"", "[data-zundsapp-theme=\"t\"]"},
        {"body", "[data-zundsapp-theme=\"t\"]"},
        {":root, html", "[data-zundsapp-theme=\"t\"]"},
        {"&:hover", "[data-zundsapp-theme=\"t\"]:hover"},
        {"h1,h2 , p a", "[data-zundsapp-theme=\"t\"] h1,[data-zundsapp-theme=\"t\"] h2,[data-zundsapp-theme=\"t\"] p a"},
        // An escaped comma splits nothing; an escaped quote opens no string.
        {".a\\,b, p\\\"x, i", "[data-zundsapp-theme=\"t\"] .a\\,b,[data-zundsapp-theme=\"t\"] p\\\"x,[data-zundsapp-theme=\"t\"] i"},
        {"a[title=\"x,y\"], :is(h1, h2)", "[data-zundsapp-theme=\"t\"] a[title=\"x,y\"],[data-zundsapp-theme=\"t\"] :is(h1, h2)"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(scopedThemeSelector("t", c.selector), QString::fromUtf8(c.scoped)) << c.selector;
}

TEST(ThemeCSS, GoesInPlaceOfTheMarkerOrAfterTheSiteCSSAndLeavesNoMarker)
{
    const struct
    {
        const char *site, *theme, *out;
    } cases[] = {
        {"a{}[[zundsapp-theme-css]]b{}", "T", "a{}T\nb{}"},
        {"a{}[[zundsapp-theme-css]]b{}[[zundsapp-theme-css]]", "T", "a{}T\nb{}"},
        {"a{}", "T", "a{}\nT\n"},
        {"a{}[[zundsapp-theme-css]]", "", "a{}"},
        {"a{}", "", "a{}"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(insertThemeCSS(c.site, c.theme), QString::fromUtf8(c.out)) << c.site;
}

TEST(ThemeCSS, OrdersTheProjectThemeFirstAndCollectsFontRules)
{
    EXPECT_EQ(orderedThemeIDs("night", {"ocean", "night", "none", "", "ocean"}), (QStringList{"night", "ocean"}));
    EXPECT_EQ(orderedThemeIDs("none", {"ocean"}), (QStringList{"ocean"}));
    EXPECT_EQ(orderedThemeIDs("gone", {}), (QStringList{"gone"}));

    const ClassRecordList fonts = extractThemeFontRules({"night", "ocean"}, themeCSSFixture());
    ASSERT_EQ(fonts.size(), 1);
    EXPECT_EQ(fonts.first().name, "[data-zundsapp-theme=\"ocean\"] h1,[data-zundsapp-theme=\"ocean\"] h2");
    EXPECT_EQ(fonts.first().rules, "font-family:\"Georgia\", serif;");
    EXPECT_EQ(renameThemeIconClass(".zundsapp-icon{}"), ".zundsicon{}");
}
