/*
 * Checks the parsers for CSS values that hold several parts: shadows, function lists, transitions,
 * angles, the background shorthand, colours, URLs and fonts. The list parsers split only at the
 * top level, so nested functions stay whole, and their writers turn the parts back into text.
 * Derived numbers such as a shadow's angle and distance are worked out while parsing. The last
 * part gathers the fonts that class records use and sorts them into local and web fonts.
 */
#include "classes/classrecord.h"
#include "classes/cssvaluelists.h"
#include "classes/cssvalues.h"

#include "support/qtprinters.h"

#include <gtest/gtest.h>

namespace zunds {
namespace {

TEST(CSSValueLists, Shadows)
{
    // value(0) returns a default shadow if the list is empty, so a failed parse shows up as a
    // wrong field and not as a crash.
    auto first = [](const char *v) { return parseShadowList(QLatin1String(v)).value(0); };
    const CSSShadow a = first("0 0 0 1px rgba(0,0,0,.5)");
    // Lengths are read as x, y, blur, spread, so the fourth one is the spread.
    EXPECT_EQ(a.spread, QStringLiteral("1px"));
    EXPECT_EQ(a.color, QStringLiteral("rgba(0,0,0,.5)"));
    // With no offset there is no direction to measure, and the angle is 180.
    EXPECT_EQ(a.angle, 180);
    EXPECT_EQ(a.distance, 0);
    // Measured clockwise from straight up, with y pointing down: 3 right and 4 down is 180 - 36.9,
    // rounded to 143.
    EXPECT_EQ(first("3px 4px red").angle, 143);
    EXPECT_EQ(first("3px 4px red").distance, 5);
    EXPECT_EQ(first("0 -5px 2px #000").angle, 0);
    EXPECT_EQ(first("5px 0 #000").angle, 90);
    EXPECT_EQ(first("-5px 0 #000").angle, 270);
    // A number other than 0 needs a unit to count as a length, so the blur stays unset.
    EXPECT_EQ(first("2px 2px 5 #000").blur, QStringLiteral("no_value"));
    EXPECT_EQ(first("calc(1px + 1px) 2px blue").distance, 2);
    EXPECT_TRUE(parseShadowList(QStringLiteral("NONE")).isEmpty());
    const QString two = QStringLiteral("inset 2px 2px 4px #000, 0 1px 2px red");
    EXPECT_EQ(writeShadowList(parseShadowList(two)), two);
    // The default shadow writes nothing and leaves no stray comma before the next one.
    EXPECT_EQ(writeShadowList({CSSShadow{}, first("1px 1px red")}), QStringLiteral("1px 1px red"));
}

TEST(CSSValueLists, FunctionsTransitionsCountsAngles)
{
    const auto functions = parseCSSFunctionList(QStringLiteral("rotate(45deg) scale(1.2) translate(calc(10px + 5%), 0)"));
    ASSERT_EQ(functions.size(), 3);
    // Nested parentheses and the comma stay inside the one value.
    EXPECT_EQ(functions[2].value, QStringLiteral("calc(10px + 5%), 0"));
    // An unclosed function is dropped, while a semicolon after a closed one does no harm.
    EXPECT_TRUE(parseCSSFunctionList(QStringLiteral("rotate(45deg")).isEmpty());
    EXPECT_EQ(parseCSSFunctionList(QStringLiteral("rotate(45deg);")).size(), 1);

    const auto t = parseTransitionList(
        QStringLiteral("opacity 0.3s ease-in, transform 200ms cubic-bezier(.2,.8,.2,1) 50ms"));
    ASSERT_EQ(t.size(), 2);
    EXPECT_EQ(t[1].timing, QStringLiteral("cubic-bezier(.2,.8,.2,1)"));
    EXPECT_EQ(t[1].delay, QStringLiteral("50ms"));
    // Parts missing from the text are filled with the CSS defaults when written.
    EXPECT_EQ(writeTransitionList(parseTransitionList(QStringLiteral("all"))), QStringLiteral("all 0s ease 0s"));
    // The first time is the duration and the second the delay; a third is ignored.
    EXPECT_EQ(parseTransitionList(QStringLiteral("1s 2s 3s")).value(0).delay, QStringLiteral("2s"));

    // Filter layers are functions separated by spaces, while shadow layers are separated by commas
    // outside parentheses.
    EXPECT_EQ(countCSSValueLayers(QStringLiteral("blur(2px) drop-shadow(0 0 2px rgba(0,0,0,.4))"),
                                  QStringLiteral("filter")),
              2);
    EXPECT_EQ(countCSSValueLayers(QStringLiteral("0 1px red, 0 2px blue"), QStringLiteral("box-shadow")), 2);
    EXPECT_EQ(countCSSValueLayers(QStringLiteral("none"), QStringLiteral("box-shadow")), 0);

    // Results are whole degrees from 0 to 359: -90 becomes 270, 100grad is 100 * 0.9 = 90, and a
    // bare 450 is taken as degrees and wraps to 90. Rounding comes before wrapping, so 359.6
    // becomes 360 and then 0.
    const struct
    {
        const char *text;
        int degrees;
    } angles[] = {{"-90deg", 270}, {"0.5turn", 180}, {"100grad", 90}, {"359.6deg", 0}, {"450", 90}, {"3.14159rad", 180}};
    for (const auto &a : angles)
        EXPECT_EQ(angleInDegrees(QLatin1String(a.text)), a.degrees) << a.text;
}

TEST(CSSValues, BackgroundColoursUrlsFonts)
{
    const auto bg = expandBackgroundShorthand(QStringLiteral("#fff url('img/a.png') no-repeat center / cover fixed"));
    EXPECT_EQ(bg.value(QStringLiteral("background-image")), QStringLiteral("url('img/a.png')"));
    // The slash separates position from size: center before it, cover after it.
    EXPECT_EQ(bg.value(QStringLiteral("background-size")), QStringLiteral("cover"));
    EXPECT_EQ(bg.value(QStringLiteral("background-position")), QStringLiteral("center"));
    EXPECT_EQ(bg.value(QStringLiteral("background-color")), QStringLiteral("#fff"));
    // A named colour is turned into upper-case hex, while the hex colour above stays as written.
    EXPECT_EQ(expandBackgroundShorthand(QStringLiteral("red")).value(QStringLiteral("background-color")),
              QStringLiteral("#FF0000"));
    EXPECT_EQ(expandBackgroundShorthand(QStringLiteral("padding-box")).value(QStringLiteral("background-clip")),
              QStringLiteral("padding-box"));
    EXPECT_EQ(expandBackgroundShorthand(QStringLiteral("var(--swatch-var-x) url(a.png)"))
                  .value(QStringLiteral("background-position")),
              QStringLiteral("var(--swatch-var-x)"));
    EXPECT_EQ(cssNamedColours().size(), 148);
    EXPECT_EQ(canonicalCSSColour(QStringLiteral("AliceBlue")), QStringLiteral("#F0F8FF"));
    // Transparent has no hex form here, so it comes back unchanged, capital included.
    EXPECT_EQ(canonicalCSSColour(QStringLiteral("Transparent")), QStringLiteral("Transparent"));
    EXPECT_EQ(urlFromCSSValue(QStringLiteral("URL( 'img/x.png' )")), QStringLiteral("img/x.png"));
    // An empty url() gives an empty string and a value without url() gives no result, so callers
    // can tell the two apart.
    EXPECT_EQ(urlFromCSSValue(QStringLiteral("url()")), QString());
    EXPECT_FALSE(urlFromCSSValue(QStringLiteral("none")).has_value());
    // A weight that is not accepted falls back to 400, the normal weight.
    EXPECT_EQ(fontWeightNumber(QStringLiteral("950")), 400);
    EXPECT_EQ(fontWeightNumber(QStringLiteral("Bold")), 700);
    // Quotes, plus signs and letter case are evened out, so different spellings of a family share
    // one key.
    EXPECT_EQ(fontFamilyKey(QStringLiteral("\"Open+Sans\"")), QStringLiteral("open sans"));

    // Both classes use the same family, which must be listed once; the generic sans-serif must not
    // be listed.
    const ClassRecordList records = {{QStringLiteral(".a"), QStringLiteral("font-family:'Roboto', sans-serif;")},
                                     {QStringLiteral(".b"), QStringLiteral("font-family:'Roboto', sans-serif;")}};
    const QVariantMap fonts =
        collectUsedWebFonts(records, {}, {QStringLiteral("Roboto:400"), QStringLiteral("Roboto:700")});
    const QVariantList google = fonts.value(QStringLiteral("googleFonts")).toList();
    ASSERT_EQ(google.size(), 1);
    // The two entries for one family are merged into a single font with both weights.
    EXPECT_EQ(google[0].toMap().value(QStringLiteral("weights")).toList(), (QVariantList{400, 700}));
    const QVariantMap withLocal = collectUsedWebFonts(
        records, {QVariantMap{{QStringLiteral("name"), QStringLiteral("Roboto")}}}, {QStringLiteral("Roboto:700")});
    // A local font of the same name takes precedence, so Roboto is no longer listed as a web font.
    EXPECT_EQ(withLocal.value(QStringLiteral("localFonts")).toList().size(), 1);
    EXPECT_TRUE(withLocal.value(QStringLiteral("googleFonts")).toList().isEmpty());
}

} // namespace
} // namespace zunds
