// Local web font rules and the font-name helpers.
#include "fonts/fontstore.h"
#include "fonts/fonttext.h"

#include <gtest/gtest.h>

using namespace zunds;

namespace {

// Checks the functions that turn local font records into @font-face text, for the export and for
// the canvas, and the small helpers that convert font names between their stored, displayed and
// CSS forms. Everything here takes plain values and returns text, so no store, server or event
// loop is needed. The record helper builds the map with family, display name and files that the
// rule builders and name lookups read.
QVariantMap record(const QString &family, const QStringList &files)
{
    // The display name differs from the family, so a test can see which of the two a function
    // returned.
    return {{"familyName", family}, {"name", family + " Display"}, {"fileArray", files}};
}

} // namespace

TEST(FontText, LiveRuleListsEverySourceLikeTheExportNeedsIt)
{
    // An .eot file is written twice: alone in a first src for old Internet Explorer, then with
    // "?#iefix" at the head of the full list. Browsers that understand the list let the second src
    // replace the first.
    EXPECT_EQ(generateLocalFontLiveCSSRule(record("F", {"F.eot", "F.woff"})),
              "\n@font-face {\n"
              "\tfont-family:'F';\n"
              "\tsrc: url('./fonts/F/F.eot');\n"
              "\tsrc: url('./fonts/F/F.eot?#iefix') format('embedded-opentype'),\n"
              "\turl('./fonts/F/F.woff') format('woff');\n"
              "\tfont-weight: normal;\n"
              "\tfont-style: normal;\n"
              "\tfont-display:swap;\n"
              "}\n");
    // The sources follow the order of fileArray, so svg stays ahead of woff2 here.
    const QString svg = generateLocalFontLiveCSSRule(record("F", {"F.svg", "F.woff2"}));
    EXPECT_TRUE(svg.contains("url('./fonts/F/F.svg#F') format('svg'),\n\turl('./fonts/F/F.woff2') format('woff2');"))
        << qPrintable(svg);
    EXPECT_TRUE(generateLocalFontLiveCSSRule(record("F", {"My Font.woff"})).contains("./fonts/F/My%20Font.woff"));
    // Unknown endings leave only the first file's plain source; no files, no rule.
    EXPECT_TRUE(generateLocalFontLiveCSSRule(record("F", {"F.otf"})).contains("\tsrc: url('./fonts/F/F.otf');\n\tsrc: ;"));
    EXPECT_TRUE(generateLocalFontLiveCSSRule(record("F", {})).isEmpty());
}

TEST(FontText, CanvasRuleIsMinifiedAndEncodesEveryPathPart)
{
    // The file name has a quote, a comma and a blank, which must become %27, %2C and %20. A bare
    // quote would end the url('...') string early.
    const QString rule = generateLocalFontCSSRule(record("Open-Sans", {"it's, odd.woff2"}), "file:///s/fonts/");
    EXPECT_FALSE(rule.contains('\n'));
    EXPECT_FALSE(rule.contains('\t'));
    EXPECT_TRUE(rule.contains("url('file:///s/fonts/Open-Sans/it%27s%2C%20odd.woff2') format('woff2')"))
        << qPrintable(rule);
    // The family name is a CSS string: its blanks stay as they are.
    EXPECT_TRUE(generateLocalFontCSSRule(record("My  Font", {"a.woff"}), "file:///s/fonts/").contains("'My  Font'"));
}

TEST(FontText, ExportBlockTakesTheFirstRecordOfEachName)
{
    // Two records are called A. Only the first may supply files, so A.ttf appears and X.ttf does
    // not.
    const QList<QVariantMap> records = {record("A", {"A.ttf"}), record("B", {"B.ttf"}), record("A", {"X.ttf"})};
    const QString css = generateLocalFontLiveCSSRule(QStringList{"A"}, records);
    EXPECT_TRUE(css.startsWith("/* = Web Fonts\n" + QString(62, '-') + " */\n"));
    EXPECT_TRUE(css.contains("A.ttf"));
    EXPECT_FALSE(css.contains("X.ttf"));
    EXPECT_TRUE(css.endsWith("}\n\n"));
    // With no names asked for, even the heading is left out.
    EXPECT_TRUE(generateLocalFontLiveCSSRule(QStringList{}, records).isEmpty());
}

TEST(FontText, OrderingPrefixesSortFilesByType)
{
    QStringList names;
    for (const char *file : {"F.ttf", "F.woff2", "F.eot", "F.svg", "F.woff", "F.otf"})
        names << getOrderingFontFilename(file);
    // The digit gives the order svg, ttf, eot, woff, woff2 once the names are sorted as plain
    // text. An ending without a digit, such as .otf, keeps its name, and as "*" sorts before
    // letters it lands after the prefixed ones.
    EXPECT_EQ(names, QStringList({"**order**-2-F.ttf", "**order**-5-F.woff2", "**order**-3-F.eot",
                                  "**order**-1-F.svg", "**order**-4-F.woff", "F.otf"}));
    EXPECT_EQ(cleanOrderingFontFileName("**order**-5-F.woff2"), "F.woff2");
    EXPECT_EQ(checkFontFileNameForOddCharacters("a,b{c}.ttf"), "abc.ttf");
}

TEST(FontText, NameHelpers)
{
    const QStringList hosted = {"Inter:700", "Lato"};
    // A weight is added only if that exact entry is hosted. "bold" counts as 700, 400 is the plain
    // name, and a weight that is not hosted, such as 300, falls back to the plain name.
    EXPECT_EQ(getFontWithWeightName("Inter", "700", hosted), "Inter:700");
    EXPECT_EQ(getFontWithWeightName("Inter", "bold", hosted), "Inter:700");
    EXPECT_EQ(getFontWithWeightName("Inter", "400", hosted), "Inter");
    EXPECT_EQ(getFontWithWeightName("Inter", "300", hosted), "Inter");
    EXPECT_EQ(getFontWithWeightName("Lato", "bold", hosted), "Lato");
    EXPECT_EQ(getFontWithWeightName("Inter", "", hosted), "Inter");

    EXPECT_EQ(cleanGoogleFontDisplayName("Roboto+Slab:700"), "Roboto Slab - 700");
    // Quotes go and blanks become "+", but the "/,/" between entries has to stay, as it is what
    // separates them.
    EXPECT_EQ(cleanGoogleFontNameArray("\"Open Sans\"/,/Lato"), "Open+Sans/,/Lato");
    EXPECT_EQ(getGoogleFontFamilyName("Roboto+Slab:700"), "Roboto+Slab");
    // Turning "+" back into a blank gives a name of two words, which is then quoted for CSS; a
    // single word stays bare.
    EXPECT_EQ(getFontFamilyCSSRuleName("Open+Sans"), "\"Open Sans\"");
    EXPECT_EQ(getFontFamilyCSSRuleName("Lato"), "Lato");
    EXPECT_EQ(getIconFontDirectoryName("\"Font Awesome 5 Free\""), "Font Awesome 5");
    EXPECT_EQ(checkPlaceholderText("(null)"), "");
    // The subset is the third part and keeps its colon. With only two parts there is none, and the
    // result is empty.
    EXPECT_EQ(getGoogleFontSubSet("Lato:400:latin"), ":latin");
    EXPECT_EQ(getGoogleFontSubSet("Lato:400"), "");
    EXPECT_EQ(getGoogleFontWeightData("Lato:400:latin", 5), "400");

    const QList<QVariantMap> local = {record("MyFont-Regular", {"a.ttf"})};
    EXPECT_EQ(getFontRealNameWithFamilyName("MyFont-Regular", local), "MyFont-Regular Display");
    // The quotes around the family are dropped before the lookup, otherwise no record would match.
    // An empty quoted name gives "Sans Serif".
    EXPECT_EQ(getCustomFeskFontName("\"MyFont-Regular\"", local), "MyFont-Regular Display");
    EXPECT_EQ(getCustomFeskFontName("\"\"", local), "Sans Serif");
}

TEST(FontText, FamilyNamesThatCannotNameAFolderAreRefused)
{
    // An empty folder in the table means refused. Blanks and quotes are replaced, so "Open Sans's"
    // becomes "Open-Sans-s", but separators and dot names are not repaired, because they could
    // lead out of the fonts folder.
    const struct
    {
        const char *name;
        const char *folder;
    } cases[] = {
        {"OpenSans-Bold", "OpenSans-Bold"}, {"Open Sans's", "Open-Sans-s"}, {"../x", ""}, {"a/b", ""},
        {"a\\b", ""},                       {".", ""},                      {"..", ""},   {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(sanitizedFontFamilyName(QString::fromLatin1(c.name)), QString::fromLatin1(c.folder)) << c.name;
}
