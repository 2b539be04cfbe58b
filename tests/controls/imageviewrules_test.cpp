/*
 * Checks the rules image views draw by: where progress dots sit, how one corner picture serves
 * four corners, and which tint each theme gets. Results are plain rectangles, images and colours,
 * so no view is needed.
 */
#include "controls/controlcolours.h"
#include "controls/imageviewrules.h"

#include <gtest/gtest.h>

using namespace zunds;

TEST(ProgressDots, PlacedOnWholePointsAroundTheCentre)
{
    // The first dot starts at 50 - 5 × 5 = 25 and the others follow every 10 points; the top is 10
    // - 3 = 7.
    const QList<QRectF> dots = progressDotRects(5, QSizeF(100, 20));
    ASSERT_EQ(dots.size(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(dots[i], QRectF(25 + 10 * i, 7, 6, 6));
    // w/2 is cut before 5n is taken off; fractions of the count are dropped.
    EXPECT_EQ(progressDotRects(2.9, QSizeF(101, 21)).first(), QRectF(40, 7, 6, 6));
    EXPECT_TRUE(progressDotRects(0, QSizeF(100, 20)).isEmpty());
    EXPECT_TRUE(progressDotRects(-3, QSizeF(100, 20)).isEmpty());
    // The count is a floating-point number, so NaN and huge values must be dealt with before any
    // conversion to int, which would be undefined for them. The upper limit is 1000 dots.
    EXPECT_TRUE(progressDotRects(std::nan(""), QSizeF(100, 20)).isEmpty());
    EXPECT_EQ(progressDotRects(1e12, QSizeF(100, 20)).size(), 1000);

    EXPECT_EQ(progressDotColour(true, false).name(), QStringLiteral("#0190f6"));
    EXPECT_EQ(progressDotColour(true, true), QColor(Qt::white));
    EXPECT_EQ(progressDotColour(false, false), greyColour(0, 0.2));
    EXPECT_EQ(progressDotColour(false, true), greyColour(1, 0.2));
}

TEST(CornerImages, MirroredForEachEdge)
{
    // Unequal sides and one opaque pixel make each mirroring visible. Edge names are
    // case-sensitive, and an unknown or empty one leaves the picture as it is.
    QImage topLeft(4, 3, QImage::Format_ARGB32);
    topLeft.fill(Qt::transparent);
    topLeft.setPixel(0, 0, qRgba(255, 0, 0, 255));
    struct Case
    {
        const char *edge;
        QPoint marked;
    } cases[] = {
        {"top-left", {0, 0}},     {"bottom-left", {0, 2}},  {"top-right", {3, 0}},
        {"bottom-right", {3, 2}}, {"Bottom-Right", {0, 0}}, {"", {0, 0}},
    };
    for (const Case &c : cases) {
        const QImage corner = cornerImageForEdge(topLeft, QString::fromLatin1(c.edge));
        ASSERT_EQ(corner.size(), topLeft.size());
        EXPECT_EQ(qAlpha(corner.pixel(c.marked)), 255) << c.edge;
    }
    EXPECT_EQ(cornerImageTint(false), greyColour(0, 0.2));
    EXPECT_EQ(appIconTint(true), greyColour(1, 0.5));
    EXPECT_EQ(overlaySymbolBackground(true), greyColour(1, 0.2));
    EXPECT_EQ(pageThumbBorder(false), greyColour(0, 0.1));
    EXPECT_EQ(pageThumbBorder(true).alpha(), 0);
}
