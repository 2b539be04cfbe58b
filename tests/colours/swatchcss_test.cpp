/*
 * Pins the exact text that swatches turn into: one CSS variable and one block of rules per swatch,
 * then the scripts that push both into the page. A swatch flows through buildSwatchCSSList, whose
 * entries feed swatchVarsScript, swatchStyleScript and swatchCodePageCSS. Other cases cover ids
 * read out of and rewritten in text, old swatch markup turned into swatch objects, and the string
 * that records which colour sets a swatch is in. The last case writes a JSON project to a
 * temporary directory and loads it, so the markup conversion is also exercised through the project
 * reader.
 */
#include "colours/coloursets.h"
#include "colours/swatchcss.h"

#include <gtest/gtest.h>

namespace zunds {
namespace {

TEST(SwatchCSS, RuleOfSwatch123)
{
    EXPECT_EQ(swatchDeclaration(QStringLiteral("123"), QStringLiteral("#FF0000")),
              QStringLiteral("--swatch-var-123:#FF0000;"));
    // The main colour is always written as a var() reference, but the hover colour and the
    // contrasting text colour are literals worked out from the value. A recolour therefore has to
    // regenerate the rule as well as the variable. Hover is each channel at 80 percent: 255 * 0.8
    // = 204, which is CC.
    EXPECT_EQ(
        generateSwatchRule(QStringLiteral("123"), QStringLiteral("#FF0000")),
        QStringLiteral(
            ".bgc-123 {background-color:var(--swatch-var-123);} .tc-123 {color:var(--swatch-var-123)!important;} "
            ".btn-c-123,.btn-c-123:focus {background:var(--swatch-var-123);color:#FFFFFF!important;fill:#FFFFFF;} "
            ".btn-c-123:hover{background:#CC0000!important;color:#FFFFFF!important;fill:#FFFFFF;} "
            ".wire-btn-c-123 {color:var(--swatch-var-123)!important;border-color:var(--swatch-var-123)!important;"
            "fill:var(--swatch-var-123);} .ltc-123 {color:var(--swatch-var-123)!important;fill:var(--swatch-var-123);} "
            ".ltc-123:hover{color:#CC0000!important;fill:var(--swatch-var-123);} .icon-123 "
            "{color:var(--swatch-var-123)!important;border-color:var(--swatch-var-123)!important;}/**/"));
}

TEST(SwatchCSS, ContrastHoverAndValue)
{
    // Looks for a fragment of the rule generated for a fixed id, so a case depends on the colour
    // value and not on the whole rule text.
    auto has = [](const char *value, const char *part) {
        return generateSwatchRule(QStringLiteral("1"), QString::fromLatin1(value)).contains(QString::fromLatin1(part));
    };
    // The next two greys sit on either side of the switch in text colour: 127 per channel still
    // gets white text, 128 gets half-transparent black.
    EXPECT_TRUE(has("#7F7F7F", "color:#FFFFFF!important"));
    EXPECT_TRUE(has("#808080", "color:rgba(0,0,0,.5)!important"));
    EXPECT_TRUE(has("#000000", "background:#000000!important"));
    // Darkening touches the colour channels and keeps the alpha, which is printed with two
    // decimals: 255 becomes 204 and 0.5 becomes 0.50.
    EXPECT_TRUE(has("rgba(255,0,0,0.5)", "background:rgba(204,0,0,0.50)!important"));
    // An unreadable value: white text, a transparent hover, the value kept.
    EXPECT_TRUE(has("nonsense", "color:#FFFFFF!important"));
    EXPECT_TRUE(has("nonsense", "background:transparent!important"));

    swatchObjectPtr seven = swatchObject::create();
    seven->setSwatchID(QStringLiteral("7"));
    seven->setRgbaValue(QStringLiteral("rgba(10,20,30,0.5)"));
    seven->setHexValue(QStringLiteral("#0A141E"));
    // The default swatch is passed first, yet the first entry belongs to 7, so the default one
    // yields no entry. The variable takes the rgba value, not the hex, because the hex cannot
    // carry the 0.5 alpha.
    EXPECT_EQ(buildSwatchCSSList({makeDefaultSwatch(), seven}).first().var,
              QStringLiteral("--swatch-var-7:rgba(10,20,30,0.5);"));
    // An rgba text that is not a colour makes the variable fall back to the hex value.
    seven->setRgbaValue(QStringLiteral("(none)"));
    EXPECT_EQ(buildSwatchCSSList({seven}).first().var, QStringLiteral("--swatch-var-7:#0A141E;"));
}

TEST(SwatchCSS, PushScripts)
{
    // Only the default swatch: empty variables and rules.
    const SwatchCSSList none = buildSwatchCSSList({makeDefaultSwatch()});
    // An empty list still produces both scripts, so pushing it overwrites whatever the page held
    // before.
    EXPECT_EQ(swatchVarsScript(none), QStringLiteral("$('#swatch-vars').text(\":root{}\");"));
    EXPECT_EQ(swatchStyleScript(none), QStringLiteral("$('#sw-style').text(\"\");"));
    // Quotes, backslashes and line breaks of a stored value stay inside the string.
    swatchObjectPtr odd = swatchObject::create();
    odd->setSwatchID(QStringLiteral("3"));
    // Holds a single quote, a backslash, a line feed and a double quote. The script's string is
    // double-quoted, so the last three must be escaped while the single quote passes through
    // unchanged.
    odd->setHexValue(QStringLiteral("#1'\\\n\");alert(1)//"));
    odd->setRgbaValue(QString());
    const QString script = swatchVarsScript(buildSwatchCSSList({odd}));
    EXPECT_EQ(script, QStringLiteral("$('#swatch-vars').text(\":root{--swatch-var-3:#1'\\\\\\n\\\");alert(1)//;}\");"));
    // The code page text is plain CSS and not a script string, so the same value appears here
    // without escapes.
    EXPECT_EQ(swatchCodePageCSS(buildSwatchCSSList({odd})), QStringLiteral(":root{--swatch-var-3:#1'\\\n\");alert(1)//;}"));
}

TEST(SwatchCSS, SwatchIdsAreChecked)
{
    for (const char *good : {"-1", "0", "12", "7999", "-42"})
        EXPECT_TRUE(isValidSwatchID(QString::fromLatin1(good))) << good;
    // The list covers empty text, five digits where four are accepted, inner spaces, letters, a
    // doubled sign and a fraction. The last item is an Arabic-Indic digit, which shows that being
    // a Unicode digit is not enough; it is also why this loop decodes UTF-8.
    for (const char *bad : {"", "1);alert(1)//", "12345", "1 2", "a1", "--1", "1.5", "\u0661"})
        EXPECT_FALSE(isValidSwatchID(QString::fromUtf8(bad))) << bad;
    // A hostile id gives no CSS at all.
    swatchObjectPtr hostile = swatchObject::create();
    hostile->setSwatchID(QStringLiteral("1);alert(1)//"));
    EXPECT_TRUE(buildSwatchCSSList({hostile}).isEmpty());
}

TEST(SwatchCSS, TextsThatCarryIds)
{
    EXPECT_EQ(getGlobalSwatchID(QStringLiteral("var(--swatch-var-123) !important")), QStringLiteral("123"));
    EXPECT_EQ(getGlobalSwatchID(QStringLiteral("#FF0000")), QStringLiteral("notGlobalSwatch"));
    // The id must survive the round trip through the drag text.
    EXPECT_EQ(getDropSwatchID(swatchDragText(QStringLiteral("12"))), QStringLiteral("12"));
    EXPECT_EQ(swatchDragText(QStringLiteral("12")),
              QStringLiteral("<zundsapp-color-swatch data-color-id=\"12\"></zundsapp-color-swatch>"));
    // The quotes are backslash-escaped, as in markup held inside a JSON string. Replacing 12 must
    // leave bgc-123 and tc-120 alone, although both begin with the same digits.
    EXPECT_EQ(replaceSwatchIdInPageData(QStringLiteral("class=\\\"bgc-12 ltc-12 bgc-123 tc-120\\\" "
                                                       "data-current-global-swatch-id=\\\"12\\\""),
                                        QStringLiteral("12"), QStringLiteral("40")),
              QStringLiteral("class=\\\"bgc-40 ltc-40 bgc-123 tc-120\\\" data-current-global-swatch-id=\\\"40\\\""));
    EXPECT_EQ(checkForAutoSwatch(QStringLiteral("#FF0000"), QStringLiteral("rgba(255,0,0,0.5)")),
              QStringLiteral("255,0,0, 0.5"));
    // When the second text cannot be read as a colour, the first comes back unchanged.
    EXPECT_EQ(checkForAutoSwatch(QStringLiteral("#FF0000"), QStringLiteral("nope")), QStringLiteral("#FF0000"));
    EXPECT_EQ(checkSwatchName(QStringLiteral("<null>")), QStringLiteral("Unnamed Swatch"));
    EXPECT_EQ(checkSwatchName(QStringLiteral("No Selection Copy")), QStringLiteral("New Swatch"));
}

TEST(SwatchCSS, LegacyMarkup)
{
    const QString markup = QStringLiteral(
        "<div data-cs='4' data-hex='#FF0000' class='s'></div><div data-cs='1);x//' data-hex='#00FF00' class='s'>"
        "</div><div data-cs='9' data-hex='#0000FF' class='s'></div><div broken></div>");
    const QList<swatchObjectPtr> swatches = convertOldSwatchData(markup);
    ASSERT_EQ(swatches.size(), 3); // the default one, 4 and 9 (the hostile id is refused)
    EXPECT_EQ(swatches[0]->swatchID(), QStringLiteral("-1"));
    EXPECT_EQ(swatches[1]->swatchID(), QStringLiteral("4"));
    EXPECT_EQ(swatches[1]->hexValue(), QStringLiteral("#FF0000"));
    // The markup gives just a hex, so the rgba value is derived from it with full alpha.
    EXPECT_EQ(swatches[1]->rgbaValue(), QStringLiteral("rgba(255,0,0,1.00)"));
    EXPECT_EQ(swatches[2]->swatchID(), QStringLiteral("9"));
    // Empty markup still yields the default swatch, so callers get a list with at least that one.
    EXPECT_EQ(convertOldSwatchData(QString()).size(), 1);
}

TEST(ColourSets, MembershipComparesWholeIds)
{
    // Membership is a space-separated list of ids, possibly with a leading space. A plain
    // substring search would wrongly find color-set-7 in color-set-71.
    EXPECT_TRUE(swatchInColourSet(QStringLiteral(" color-set-7"), QStringLiteral("color-set-7")));
    EXPECT_FALSE(swatchInColourSet(QStringLiteral(" color-set-71"), QStringLiteral("color-set-7")));
    EXPECT_FALSE(swatchInColourSet(QStringLiteral("color-set-12"), QStringLiteral("color-set-1")));
    EXPECT_EQ(addColourSetToSwatch(QString(), QStringLiteral("color-set-3")), QStringLiteral(" color-set-3"));
    // Adding a set twice leaves the string as it was.
    EXPECT_EQ(addColourSetToSwatch(QStringLiteral(" color-set-3"), QStringLiteral("color-set-3")),
              QStringLiteral(" color-set-3"));
    // Removal also drops the leading space that adding puts in, so these strings should be
    // compared by their ids, not as text.
    EXPECT_EQ(removeColourSetFromSwatch(QStringLiteral(" color-set-3 color-set-31"), QStringLiteral("color-set-3")),
              QStringLiteral("color-set-31"));
    EXPECT_EQ(colourSetIDs(defaultColourSetArray()), QStringList{QStringLiteral("color-set-all")});
}

} // namespace
} // namespace zunds

#include "model/project/projectload.h"
#include "model/project/projectreader.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace zunds {
namespace {

TEST(SwatchCSS, OlderJsonProjectsBringTheirSwatches)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.zund"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QJsonObject json{{QStringLiteral("BD"), QStringLiteral("<div class='page'></div>")},
                           {QStringLiteral("SWT"), QStringLiteral("<div data-cs='7' data-hex='#00FF00' class='s'></div>")}};
    file.write(QJsonDocument(json).toJson());
    // Closing flushes the buffered bytes, so the loader below reads the complete file.
    file.close();
    ProjectState state;
    ProjectReadOptions options;
    options.freshProjectID = QStringLiteral("ABCDEFGH");
    QString error;
    ASSERT_TRUE(loadProjectFile(path, state, options, &error)) << error.toStdString();
    // The default swatch comes first and the one from the SWT markup second. The assertion stops
    // the test before index 1 is read from a shorter list.
    ASSERT_EQ(state.swatchThumb.size(), 2);
    EXPECT_EQ(state.swatchThumb[1]->swatchID(), QStringLiteral("7"));
    EXPECT_EQ(state.swatchThumb[1]->rgbaValue(), QStringLiteral("rgba(0,255,0,1.00)"));
}

} // namespace
} // namespace zunds
