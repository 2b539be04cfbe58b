// The colour arithmetic against values computed independently by
// tests/fixtures/colours/expected_colours.py (Python's colorsys and plain
// float arithmetic), plus the worked values the formats are pinned by.
#include "colours/colour.h"
#include "colours/colourtext.h"
#include "colours/imagepalette.h"
#include "colours/swatchcss.h"
#include "support/testenvironment.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace zunds {
namespace {

// Checks colour conversion, palette extraction and colour parsing by feeding known inputs through
// the library and comparing the results. Two tests loop over rows that this helper reads afresh
// from the JSON fixture, taking the "colours" and "buckets" arrays, while the rest carry their
// expected values inline. No state is shared between tests, so they can run in any order. Text
// results must match exactly, while computed channels are allowed a tiny numeric tolerance.
QJsonObject expected()
{
    QFile file(test::fixturePath(QStringLiteral("colours/expected_colours.json")));
    // A non-fatal check is needed here because the ASSERT macros work only in functions returning
    // void. If the open fails, the test is marked failed and an empty object comes back.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QJsonDocument::fromJson(file.readAll()).object();
}

TEST(ColourArithmetic, MatchesTheIndependentTable)
{
    const QJsonArray rows = expected().value(QStringLiteral("colours")).toArray();
    // An empty or missing array would skip the loop and compare nothing, so this floor on the row
    // count stops the test first.
    ASSERT_GE(rows.size(), 10);
    for (const QJsonValue &value : rows) {
        const QJsonObject row = value.toObject();
        const QJsonArray c = row.value(QStringLiteral("rgba")).toArray();
        const Colour colour = Colour::rgb(c[0].toDouble(), c[1].toDouble(), c[2].toDouble(), c[3].toDouble());
        const QString label = row.value(QStringLiteral("rgbaText")).toString();
        SCOPED_TRACE(label.toStdString());
        EXPECT_EQ(convertNSColorToHexString(colour), row.value(QStringLiteral("hex")).toString());
        EXPECT_EQ(convertNSColorToRGBAString(colour), label);
        EXPECT_EQ(convertNSColorToCSSValue(colour), row.value(QStringLiteral("css")).toString());
        // Doubles computed in two languages may differ in their last bits, hence 1e-12 here and
        // exact equality for the formatted strings.
        EXPECT_NEAR(colourLuma(colour), row.value(QStringLiteral("luma")).toDouble(), 1e-12);
        EXPECT_EQ(convertNSColorToCSSValue(darkerColorForColor(colour)), row.value(QStringLiteral("hover")).toString());
        EXPECT_EQ(convertNSColorToCSSValue(lighterColorForColor(colour)),
                  row.value(QStringLiteral("lighter")).toString());
        const QJsonArray hsb = row.value(QStringLiteral("hsb")).toArray();
        EXPECT_NEAR(colour.hue(), hsb[0].toDouble(), 1e-12);
        EXPECT_NEAR(colour.saturation(), hsb[1].toDouble(), 1e-12);
        EXPECT_NEAR(colour.brightness(), hsb[2].toDouble(), 1e-12);
        const QJsonArray back = row.value(QStringLiteral("fromHSB")).toArray();
        // Built from the table's HSB values, not from colour's own getters, so an error in the
        // forward conversion cannot cancel out one in the reverse.
        const Colour round = Colour::fromHSB(hsb[0].toDouble(), hsb[1].toDouble(), hsb[2].toDouble());
        EXPECT_NEAR(round.red(), back[0].toDouble(), 1e-12);
        EXPECT_NEAR(round.green(), back[1].toDouble(), 1e-12);
        EXPECT_NEAR(round.blue(), back[2].toDouble(), 1e-12);
        // The swatch rule's contrast colour is the luma test's.
        const QString rule = generateSwatchRule(QStringLiteral("5"), convertNSColorToRGBAString(colour));
        // Including the text that follows the value makes the match cover the whole contrast
        // colour, not just a prefix of a longer one.
        EXPECT_TRUE(rule.contains(QStringLiteral("color:") + row.value(QStringLiteral("contrast")).toString() +
                                  QStringLiteral("!important;fill:")))
            << rule.toStdString();
    }
}

TEST(ColourArithmetic, ImagePaletteBuckets)
{
    for (const QJsonValue &value : expected().value(QStringLiteral("buckets")).toArray()) {
        const QJsonObject row = value.toObject();
        const QJsonArray px = row.value(QStringLiteral("pixel")).toArray();
        QImage image(37, 23, QImage::Format_RGB32);
        image.fill(QColor(px[0].toInt(), px[1].toInt(), px[2].toInt()));
        const QList<Colour> colours = extractColorsFromImage(image, 6);
        // Fatal, because first() below needs a non-empty list.
        ASSERT_EQ(colours.size(), 1); // a flat image is one colour
        EXPECT_EQ(convertNSColorToHexString(colours.first()), row.value(QStringLiteral("hex")).toString());
    }
    // Fewer buckets than asked for: as many colours as buckets, largest first.
    QImage mixed(100, 100, QImage::Format_RGB32);
    mixed.fill(Qt::white);
    // Paints the top 30 rows, giving 3000 blue pixels against 7000 white. Blue comes first in the
    // image, so white leading the result shows ordering by size and not by position.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 100; ++x)
            mixed.setPixelColor(x, y, QColor(0, 0, 120));
    const QList<Colour> two = extractColorsFromImage(mixed, 6);
    ASSERT_EQ(two.size(), 2);
    // The expected channels fit rounding down to a multiple of 100: 255 becomes 200 (C8) and 120
    // becomes 100 (64).
    EXPECT_EQ(convertNSColorToHexString(two[0]), QStringLiteral("#C8C8C8"));
    EXPECT_EQ(convertNSColorToHexString(two[1]), QStringLiteral("#000064"));
}

TEST(ColourArithmetic, WorkedValues)
{
    // Channels are truncated, not rounded: 0.5 * 255 is 127.5, which gives 127, or 7F.
    EXPECT_EQ(convertNSColorToHexString(Colour::rgb(0.5, 0.5, 0.5)), QStringLiteral("#7F7F7F"));
    EXPECT_EQ(convertNSColorToCSSValue(darkerColorForColor(hexToNSColor(QStringLiteral("#FF0000")))),
              QStringLiteral("#CC0000"));
    EXPECT_EQ(convertNSColorToCSSValue(Colour::rgb(1, 0, 0, 0.004)), QStringLiteral("transparent"));
    // An alpha of 0.996 prints as 1.00 yet keeps the rgba form, so the choice of hex for opaque
    // colours cannot rest on the two-decimal text.
    EXPECT_EQ(convertNSColorToCSSValue(Colour::rgb(1, 0, 0, 0.996)), QStringLiteral("rgba(255,0,0,1.00)"));
    EXPECT_EQ(convertNSColorToRGBAString(Colour::rgb(1, 1, 1)), QStringLiteral("rgba(255,255,255,1.00)"));
    // Black and white are the ends of the range: darkening must not go below 0, nor lightening
    // spill past FF.
    EXPECT_EQ(darkerColorForColor(Colour::rgb(0, 0, 0)).red(), 0.0);
    EXPECT_EQ(convertNSColorToHexString(lighterColorForColor(Colour::rgb(1, 1, 1))), QStringLiteral("#FFFFFF"));
    // Greys are red, green and blue alike; Display P3 red lies outside sRGB's gamut.
    EXPECT_EQ(convertNSColorToHexString(Colour::grey(0.5)), QStringLiteral("#7F7F7F"));
    const Colour p3 = checkColourProfile(Colour::rgb(1, 0, 0, 1, Colour::Space::DisplayP3));
    EXPECT_EQ(p3.space(), Colour::Space::SRGB);
    // Only a lower bound, so the check holds whether the converted red is clipped to 1 or left
    // slightly above it.
    EXPECT_GT(p3.red(), 0.99);
    // A grey has no hue mathematically, since its channels are equal; zero is the agreed answer.
    EXPECT_EQ(Colour::grey(0.3).hue(), 0.0);
}

struct ParseCase
{
    const char *text;
    // Expected channels as fractions from 0 to 1, so a byte value is written as n / 255.0.
    double r, g, b, a;
    bool clear;
};

TEST(ColourText, ParseLadder)
{
    swatchObjectPtr five = swatchObject::create();
    five->setSwatchID(QStringLiteral("5"));
    five->setRgbaValue(QStringLiteral("rgba(0,0,255,0.50)"));
    // The var() cases are looked up in this list: id 5 yields blue at half alpha, even with
    // "!important" trailing, while 9999 yields the clear colour.
    const QList<swatchObjectPtr> swatches{makeDefaultSwatch(), five};
    // "#FFF" is read as the number 0x000FFF, giving red 0, green 15 and blue 255. In
    // "rgb(127.9,0,0)" the fraction is dropped, leaving 127. Rows marked clear expect zero in all
    // four channels.
    const ParseCase cases[] = {
        {"#ff0000", 1, 0, 0, 1, false},
        {"#FF0000", 1, 0, 0, 1, false},
        {"FF0000", 0, 0, 0, 0, true},           // no "#": nothing matches
        {"#FFF", 0, 15 / 255.0, 1, 1, false},    // not expanded
        {"rgba(255, 0, 0, 0.5)", 1, 0, 0, 0.5, false},
        {"rgba(255,0,0)", 0, 0, 0, 0, true},     // three parts for rgba
        {"rgb(0,128,255)", 0, 128 / 255.0, 1, 1, false},
        {"rgb(127.9,0,0)", 127 / 255.0, 0, 0, 1, false},
        {"var(--swatch-var-9999)", 0, 0, 0, 0, true},
        {"var(--swatch-var-5) !important", 0, 0, 1, 0.5, false},
        {"bogus", 0, 0, 0, 0, true},
    };
    for (const ParseCase &c : cases) {
        SCOPED_TRACE(c.text);
        const Colour colour = allToNSColor(QString::fromLatin1(c.text), swatches);
        EXPECT_EQ(colour.isClearColour(), c.clear);
        EXPECT_NEAR(colour.red(), c.r, 1e-12);
        EXPECT_NEAR(colour.green(), c.g, 1e-12);
        EXPECT_NEAR(colour.blue(), c.b, 1e-12);
        EXPECT_NEAR(colour.alpha(), c.a, 1e-6);
    }
    // The hex parser itself accepts digits without "#"; it is allToNSColor that turns the same
    // text into clear above.
    EXPECT_EQ(hexToNSColor(QStringLiteral("FF0000")).red(), 1.0);
}

TEST(ColourText, PastedHexIsExpanded)
{
    // Unlike allToNSColor, this entry point doubles three-digit hex, treats "#" as optional and
    // ignores surrounding whitespace, so all four spellings give white.
    for (const char *white : {"#fff", "fff", "#FFFFFF", " ffffff\n"}) {
        const auto colour = colourFromPastedHex(QString::fromLatin1(white));
        // Must stop the test on failure, as the result is dereferenced next.
        ASSERT_TRUE(colour) << white;
        EXPECT_EQ(convertNSColorToHexString(*colour), QStringLiteral("#FFFFFF")) << white;
    }
    // Four digits are neither the short nor the full form, and colour names are not looked up, so
    // both give an empty result.
    EXPECT_FALSE(colourFromPastedHex(QStringLiteral("#ffff")));
    EXPECT_FALSE(colourFromPastedHex(QStringLiteral("red")));
}

} // namespace
} // namespace zunds
