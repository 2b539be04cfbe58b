// The key painted behind the outline's rows.
#include "canvas/layertree/layerkey.h"

#include <gtest/gtest.h>

using namespace zunds;

TEST(LayerKey, BandsSeparatorsAndStripesFollowTheRows)
{
    const QColor accent(10, 20, 30);
    // A section, three elements, a global section, one element.
    const QList<LayerKeyRow> rows = {{true, false, {}},  {false, false, {}}, {false, false, {}},
                                     {false, false, {}}, {true, true, {}},   {false, false, {}}};
    const QList<LayerKeyPaint> light = layerKeyPaints(rows, false, accent);
    ASSERT_EQ(light.size(), rows.size());
    EXPECT_EQ(light[0].fill, QColor::fromRgbF(0.951f, 0.951f, 0.951f, 1));
    EXPECT_FALSE(light[0].separatorTop); // the first row has no line above it
    EXPECT_FALSE(light[0].strip.isValid());
    // Below a section: plain, striped, plain.
    EXPECT_FALSE(light[1].fill.isValid());
    EXPECT_EQ(light[2].fill, QColor::fromRgbF(1, 1, 1, 0.4f));
    EXPECT_FALSE(light[3].fill.isValid());
    // A later section: separator at its top, accent strip when global; the
    // stripes start again below it.
    EXPECT_TRUE(light[4].separatorTop);
    EXPECT_FALSE(light[4].separatorBottom);
    EXPECT_EQ(light[4].strip, accent);
    EXPECT_EQ(light[4].separator, QColor::fromRgbF(0, 0, 0, 0.25f));
    EXPECT_FALSE(light[5].fill.isValid());

    const QList<LayerKeyPaint> dark = layerKeyPaints(rows, true, accent);
    EXPECT_EQ(dark[0].fill, QColor::fromRgbF(1, 1, 1, 0.03f));
    EXPECT_EQ(dark[2].fill, QColor::fromRgbF(0, 0, 0, 0.1f));
    EXPECT_EQ(dark[4].separator, QColor::fromRgbF(1, 1, 1, 0.15f));

    // A section that is the last row also gets the line at its bottom.
    EXPECT_TRUE(layerKeyPaints({{false, false, {}}, {true, false, {}}}, false, accent)[1].separatorBottom);
}

TEST(LayerKey, TagColoursTintTheRow)
{
    const LayerKeyPaint blue = layerKeyPaints({{false, false, "Blue"}}, false, {})[0];
    EXPECT_EQ(blue.tag, QColor::fromRgbF(0.219f, 0.269f, 0.792f, 0.4f));
    for (const char *none : {"None", "", "Pink"})
        EXPECT_FALSE(layerKeyPaints({{false, false, none}}, false, {})[0].tag.isValid()) << none;
    EXPECT_EQ(layerTagColour("Orange", 1.0), QColor::fromRgbF(0.971f, 0.478f, 0.113f, 1));
}
