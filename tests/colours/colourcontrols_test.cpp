/*
 * Checks the arithmetic behind the colour picker's sliders and fields, the choice of its first
 * tab, and the gradient text that is read, edited and written back. The control checks are plain
 * calls with fixed inputs and share no state. The gradient tests drive a GradientModel: populate
 * reads CSS text and resolves swatch variables through the list passed with it, the edits work on
 * stops by index, and write gives the CSS text again. The order matters there, since an edit may
 * move a stop and the index for the next call is the one the last call returned.
 */
#include "colours/colourcontrols.h"
#include "colours/colourtext.h"
#include "colours/gradienttext.h"
#include "colours/swatchcss.h"

#include <gtest/gtest.h>

namespace zunds {
namespace {

TEST(ColourControls, RGBAPanelRules)
{
    // Channels are cut to whole numbers, so 12.9 gives 12, but alpha is rounded to two digits, so
    // 0.456 gives 0.46.
    EXPECT_EQ(composeSliderRGBA(12.9, 0, 255, 0.456), QStringLiteral("rgba(12,0,255,0.46)"));
    const auto fills = rgbaSliderFills(200, 100, 50);
    // Index 1 is the green slider. Its two ends hold green at 0 and at 255, while red 200 and blue
    // 50 stay as they are.
    EXPECT_EQ(convertNSColorToRGBAString(fills[1].first), QStringLiteral("rgba(200,0,50,1.00)"));
    EXPECT_EQ(convertNSColorToRGBAString(fills[1].second), QStringLiteral("rgba(200,255,50,1.00)"));
    EXPECT_TRUE(fills[3].first.isClearColour());
    // The field keeps one leading # and at most six digits, in upper case. In the next line the #
    // inside the text is dropped and the two digits left are not padded.
    EXPECT_EQ(cleanHexFieldText(QStringLiteral("#ff00aa99")), QStringLiteral("#FF00AA"));
    EXPECT_EQ(cleanHexFieldText(QStringLiteral("f#f")), QStringLiteral("#FF"));
    // Numbers out of range go to the nearest end instead of being refused.
    EXPECT_EQ(clampChannelField(QStringLiteral("300")), 255);
    EXPECT_EQ(clampChannelField(QStringLiteral("-4")), 0);
    EXPECT_EQ(clampAlphaField(QStringLiteral("1.7")), 1.0);
    EXPECT_EQ(sliderLabelText(0.456, true), QStringLiteral("0.46"));
    EXPECT_EQ(sliderLabelText(254.9, false), QStringLiteral("254"));
    EXPECT_EQ(checkerColumns(130), 20);
    EXPECT_EQ(checkerColumns(132), 20);
}

TEST(ColourControls, HSBFieldAndHandle)
{
    const HSBValues clear = hsbValuesFor(Colour::clear());
    EXPECT_EQ(clear.hue, 0);
    EXPECT_EQ(clear.saturation, 0);
    EXPECT_EQ(clear.brightness, 0);
    // A clear colour reads as black with alpha 1, not 0.
    EXPECT_EQ(clear.alpha, 1);
    const HSBValues red = hsbValuesFor(Colour::rgb(1, 0, 0, 0.5));
    EXPECT_EQ(red.saturation, 100);
    EXPECT_EQ(red.alpha, 0.5);
    const QSizeF field(200, 100);
    const auto middle = hueViewValuesAt(QPointF(100, 50), field);
    EXPECT_EQ(middle.first, 50);
    EXPECT_EQ(middle.second, 50);
    // A drag outside the field stops at its edge: 900 is past both 200 and 100, so both values
    // read 100, and -50 reads 0.
    const HandleDrag far = dragHueHandle(QPointF(900, 900), field, 12);
    EXPECT_EQ(far.saturation, 100);
    EXPECT_EQ(far.brightness, 100);
    const HandleDrag low = dragHueHandle(QPointF(-50, -50), field, 12);
    EXPECT_EQ(low.saturation, 0);
    EXPECT_EQ(low.brightness, 0);
    // Saturation 100, brightness 0: the handle's centre on the lower right corner.
    EXPECT_EQ(hueHandleOrigin(100, 0, field, 12) + QPointF(6, 6), QPointF(200, 0));
}

TEST(ColourControls, PickerTabChoice)
{
    EXPECT_EQ(tabForSelectedTabNumber(1), PickerTab::HSB);
    EXPECT_EQ(tabForSelectedTabNumber(2), PickerTab::SystemPalettes);
    // A number without a tab gives an empty result, not a default tab.
    EXPECT_FALSE(tabForSelectedTabNumber(3));
    struct Case
    {
        TabChoiceFacts facts;
        // Empty means that the tab already shown is left alone.
        std::optional<PickerTab> tab;
    };
    // Reading the rows by position, the first fact is the kept tab and the second, when true,
    // rules out the global swatches, even as the kept tab in the last row. The third is a wanted
    // tab number: 2 gives the system palettes, while 3 gives RGBA or the global swatches depending
    // on the fourth fact.
    const Case cases[] = {
        {{std::nullopt, false, std::nullopt, 3, true, false}, PickerTab::GlobalSwatches},
        {{std::nullopt, false, std::nullopt, 3, false, true}, PickerTab::GlobalSwatches},
        {{std::nullopt, false, std::nullopt, 3, false, false}, PickerTab::RGBA},
        {{std::nullopt, false, std::nullopt, 1, true, false}, PickerTab::RGBA},
        {{std::nullopt, true, std::nullopt, 3, true, false}, PickerTab::RGBA},
        {{std::nullopt, false, 2, 1, false, false}, PickerTab::SystemPalettes},
        {{std::nullopt, false, 3, 1, false, false}, PickerTab::RGBA},
        {{std::nullopt, false, 3, 2, false, false}, PickerTab::GlobalSwatches},
        {{PickerTab::HSB, false, std::nullopt, 3, true, false}, std::nullopt}, // the kept tab stays
        {{PickerTab::GlobalSwatches, true, std::nullopt, 3, true, false}, PickerTab::RGBA},
    };
    for (const Case &c : cases)
        EXPECT_EQ(chooseInitialTab(c.facts), c.tab);
}

TEST(Gradient, LoadAndWriteTable)
{
    struct Case
    {
        const char *in;
        const char *type;
        int angle;
        int stops;
        const char *written; // after an edit of nothing but a stop colour kept the same
    };
    // The angle is read as a number but written back in its own words while nobody changes it:
    // 0.25turn reads as 90, a quarter of 360, and is still written as 0.25turn. Colours are put
    // into one form, so 0.5 becomes 0.50 and the spaces inside rgba go.
    const Case cases[] = {
        {"linear-gradient(45deg, #FF0000 0%, #0000FF 100%)", "linear-gradient", 45, 2,
         "linear-gradient(45deg, #FF0000 0%, #0000FF 100%)"},
        // The direction keyword is kept, not turned into 0deg.
        {"linear-gradient(to right, #FF0000 10%, #0000FF)", "linear-gradient", 0, 2,
         "linear-gradient(to right, #FF0000 10%, #0000FF )"},
        // The shape and position clause and the commas inside rgba stay.
        {"radial-gradient(circle at top, rgba(0, 0, 0, 0.5) 20%, #FFFFFF 80%)", "radial-gradient", 0, 2,
         "radial-gradient(circle at top, rgba(0,0,0,0.50) 20%, #FFFFFF 80%)"},
        {"linear-gradient(0.25turn, #000000 0%, #FFFFFF 100%)", "linear-gradient", 90, 2,
         "linear-gradient(0.25turn, #000000 0%, #FFFFFF 100%)"},
        {"linear-gradient(-30deg, #000000 0%, #FFFFFF 100%)", "linear-gradient", -30, 2,
         "linear-gradient(-30deg, #000000 0%, #FFFFFF 100%)"},
        {"linear-gradient(90deg, var(--swatch-var-12) 50%, transparent 100%)", "linear-gradient", 90, 2,
         "linear-gradient(90deg, var(--swatch-var-12) 50%, transparent 100%)"},
    };
    // The variable in the last row names this swatch. It is passed to populate for every row, and
    // the rows without a variable must not be changed by it.
    swatchObjectPtr twelve = swatchObject::create();
    twelve->setSwatchID(QStringLiteral("12"));
    twelve->setRgbaValue(QStringLiteral("rgba(1,2,3,1.00)"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.in);
        GradientModel model;
        model.populate(QString::fromLatin1(c.in), {twelve});
        EXPECT_EQ(model.type(), QString::fromLatin1(c.type));
        EXPECT_EQ(model.angle(), c.angle);
        EXPECT_EQ(model.stops().size(), c.stops);
        EXPECT_EQ(model.write(), QString::fromLatin1(c.written));
    }
    GradientModel linked;
    linked.populate(QStringLiteral("linear-gradient(0deg, var(--swatch-var-12) 50%, #fff 100%)"), {twelve});
    // The stop keeps both the link and the colour found through it, so it can be drawn with
    // rgba(1,2,3) and still be written as a variable.
    EXPECT_EQ(linked.stops().first().globalSwatchID, QStringLiteral("12"));
    EXPECT_EQ(convertNSColorToRGBAString(linked.stops().first().colour), QStringLiteral("rgba(1,2,3,1.00)"));
    // Editing the angle writes degrees.
    linked.setAngle(15);
    EXPECT_TRUE(linked.write().startsWith(QStringLiteral("linear-gradient(15deg, ")));

    // Text without a known gradient name, a closed bracket or any stop is refused as a whole.
    for (const char *bad : {"", "gradient", "rgb(1,2,3)", "linear-gradient()", "linear-gradient(", "foo(#fff 0%)"})
        EXPECT_FALSE(parseCSSGradient(QString::fromLatin1(bad))) << bad;
    GradientModel empty;
    empty.populate(QStringLiteral("nonsense"), {});
    EXPECT_TRUE(empty.stops().isEmpty());
    EXPECT_EQ(empty.angle(), 0);
}

TEST(Gradient, AddRemoveAndDragStops)
{
    struct Case
    {
        const char *in;
        int index;
        const char *position;
    };
    // The new stop goes to the middle of the widest gap. With stops at 0, 40 and 100 the gaps are
    // 40 and 60, so it lands at 70% with index 2. Equal gaps give the first one, hence 25% in the
    // last row.
    const Case cases[] = {
        {"linear-gradient(0deg, #000 0%, #111 40%, #fff 100%)", 2, "70%"},
        {"linear-gradient(0deg, #000 0%, #fff 100%)", 1, "50%"},
        {"linear-gradient(0deg, #000 0%, #111 50%, #fff 100%)", 1, "25%"},
    };
    for (const Case &c : cases) {
        GradientModel model;
        model.populate(QString::fromLatin1(c.in), {});
        const int index = model.addPoint();
        EXPECT_EQ(index, c.index) << c.in;
        EXPECT_EQ(model.stops().at(index).position, QString::fromLatin1(c.position)) << c.in;
    }
    GradientModel model;
    model.populate(QStringLiteral("linear-gradient(0deg, #FF0000 0%, #00FF00 50%, #0000FF 100%)"), {});
    // Dragging the first stop past its right neighbour swaps them.
    EXPECT_EQ(model.dragStop(0, 60), 1);
    EXPECT_EQ(model.write(), QStringLiteral("linear-gradient(0deg, #00FF00 50%, #FF0000 60%, #0000FF 100%)"));
    // The red stop, now at index 1, goes back to the front. The next line then removes the green
    // one at 50%.
    EXPECT_EQ(model.dragStop(1, 0), 0);
    EXPECT_TRUE(model.removePoint(1));
    EXPECT_FALSE(model.removePoint(0)); // two stops remain
    // Two equal stops: editing one leaves the other.
    GradientModel twins;
    twins.populate(QStringLiteral("linear-gradient(0deg, #000000 50%, #000000 50%)"), {});
    // The two stops are equal in colour and position, so they can be told apart by index alone.
    twins.setStopColour(1, Colour::rgb(1, 1, 1), kNotGlobalSwatch, {});
    EXPECT_EQ(twins.write(), QStringLiteral("linear-gradient(0deg, #000000 50%, #FFFFFF 50%)"));
}

} // namespace
} // namespace zunds
