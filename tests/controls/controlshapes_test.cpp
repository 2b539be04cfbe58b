/*
 * Checks the geometry and colours of custom-drawn controls by calling plain functions with sizes
 * and flags, without creating a widget. Mask paths are tested in two ways: the bounding box shows
 * the margin, and single points near the corners show the radius, which the box cannot reveal.
 * Cell rectangles and colours are compared with fixed results for each appearance.
 */
#include "controls/controlcolours.h"
#include "controls/controlshapes.h"

#include <gtest/gtest.h>

using namespace zunds;

TEST(EffectMasks, RoundedPanelInsetAndRadius)
{
    // 200 × 100 with radius 20: the shape is (2, 2, 196, 96).
    const QPainterPath twenty = roundedEffectMask(QSizeF(200, 100), 20.0);
    EXPECT_EQ(twenty.boundingRect(), QRectF(2, 2, 196, 96));
    // With no radius given the mask uses 12. The point (6, 6) tells the two apart: for radius 20
    // the corner's centre is (22, 22), 22.6 away and so outside; for 12 it is (14, 14), only 11.3
    // away.
    const QPainterPath twelve = roundedEffectMask(QSizeF(200, 100), std::nullopt);
    EXPECT_EQ(twelve.boundingRect(), QRectF(2, 2, 196, 96));
    struct Case
    {
        QPointF point;
        bool inTwenty, inTwelve;
    } cases[] = {
        {{1, 50}, false, false},   // the 2-point margin
        {{3, 50}, true, true},     // just inside the left edge
        {{6, 6}, false, true},     // cut by a radius of 20, not by 12
        {{100, 97.5}, true, true}, // just above the bottom edge
        {{100, 99}, false, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(twenty.contains(c.point), c.inTwenty) << c.point.x() << "," << c.point.y();
        EXPECT_EQ(twelve.contains(c.point), c.inTwelve) << c.point.x() << "," << c.point.y();
    }
}

TEST(EffectMasks, SmallAndRightRoundedPanels)
{
    const QPainterPath small = smallRoundedEffectMask(QSizeF(80, 40));
    EXPECT_EQ(small.boundingRect(), QRectF(0, 0, 80, 40));
    // This mask has no margin, so its box is the whole panel. The two corner points only bracket
    // the radius: (0.2, 0.2) is cut and (3, 3) is kept for anything between about 0.7 and 10.
    EXPECT_FALSE(small.contains(QPointF(0.2, 0.2)));
    EXPECT_TRUE(small.contains(QPointF(3, 3)));

    // Right corners rounded with 15, left ones square.
    const QPainterPath right = rightRoundedEffectMask(QSizeF(200, 100));
    EXPECT_EQ(right.boundingRect(), QRectF(0, 0, 200, 100));
    struct Case
    {
        QPointF point;
        bool inside;
    } cases[] = {
        {{0.5, 0.5}, true}, {{0.5, 99.5}, true}, {{199, 1}, false}, {{199, 99}, false},
        {{199, 50}, true},  {{185, 0.5}, true},  {{198, 2}, false}, {{100, 50}, true},
    };
    // The upper right corner's centre is (185, 15): (199, 1) lies 19.8 from it and is cut, while
    // (185, 0.5) lies 14.5 away and stays.
    for (const Case &c : cases)
        EXPECT_EQ(right.contains(c.point), c.inside) << c.point.x() << "," << c.point.y();
}

TEST(CellGeometry, TitleAndDrawingRects)
{
    EXPECT_EQ(popOverTitleRect(QRectF(4, 2, 120, 20)), QRectF(4, 2, 100, 20));
    // Taking the same 20 points from 12 would give -8; the width stops at 0.
    EXPECT_EQ(popOverTitleRect(QRectF(4, 2, 12, 20)).width(), 0);
    // A theme selector 200 wide lays its title out in at most 166.
    EXPECT_EQ(themeSelectorTitleRect(QRectF(0, 0, 200, 26)).width(), 166);
    EXPECT_EQ(themeSelectorTitleRect(QRectF(0, 0, 20, 26)).width(), 0);
    // The margins differ: 3 points on the left, 7 on the right.
    EXPECT_EQ(zoomDrawingRect(QRectF(0, 0, 60, 24)), QRectF(3, 0, 50, 24));
}

TEST(EffectColours, AppearancesAndSetOnceColours)
{
    // Named appearances are paired with the opposite flag, so merely returning the flag would
    // fail. Inherited takes the flag.
    EXPECT_FALSE(appearanceIsDark(ViewAppearance::Aqua, true));
    EXPECT_FALSE(appearanceIsDark(ViewAppearance::VibrantLight, true));
    EXPECT_TRUE(appearanceIsDark(ViewAppearance::VibrantDark, false));
    EXPECT_TRUE(appearanceIsDark(ViewAppearance::Inherited, true));
    EXPECT_EQ(themeAppearance(false), ViewAppearance::Aqua);
    EXPECT_EQ(themeAppearance(true), ViewAppearance::VibrantDark);
    // The material is translucent and follows the appearance.
    const QColor light = visualEffectFill(EffectMaterial::Popover, false);
    const QColor dark = visualEffectFill(EffectMaterial::Popover, true);
    EXPECT_LT(light.alphaF(), 1.0);
    EXPECT_GT(light.lightnessF(), 0.8);
    EXPECT_LT(dark.lightnessF(), 0.3);

    EXPECT_EQ(horizontalLineColour(false).name(), QStringLiteral("#949494"));
    EXPECT_EQ(horizontalLineColour(true), greyColour(1, 0.25));
    // Light containers have a line and no fill, dark ones a fill and no line; the absent part is a
    // colour with alpha 0.
    EXPECT_EQ(btnContainerColours(false).fill.alpha(), 0);
    EXPECT_EQ(btnContainerColours(false).line, greyColour(0, 0.15));
    EXPECT_EQ(btnContainerColours(true).fill, greyColour(1, 0.15));
    EXPECT_EQ(btnContainerColours(true).line.alpha(), 0);
    EXPECT_EQ(checkBoxBlackOffBackground(false), QColor(Qt::white));
    EXPECT_EQ(checkBoxBlackOffBackground(true).name(), QStringLiteral("#17191a"));
}
