/*
 * Runs the image functions on small synthetic pictures and checks sizes, single pixels and colour
 * space. Resizing, cropping and strip making return a result that tests false when the input is
 * refused, so it must be checked before use. Where nothing has to change, equal cacheKey() values
 * show that the same image data came back rather than a redrawn copy.
 */
#include "controls/imageoperations.h"

#include <QColorSpace>
#include <gtest/gtest.h>

using namespace zunds;

static QImage filled(int w, int h, const QColor &c)
{
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(c);
    return img;
}

TEST(ImageOperations, RotateSizes)
{
    const QImage img = filled(100, 60, Qt::red);
    // Whole turns are dropped, so 450 acts as 90 and swaps the sides.
    EXPECT_EQ(rotateImg(img, 450).size(), QSize(60, 100));
    EXPECT_EQ(rotateImg(img, -90).size(), QSize(60, 100));
    EXPECT_EQ(rotateImg(img, 180).size(), QSize(100, 60));
    // The canvas is not a tight fit: the turned rectangle spans (100 + 60) / √2, about 113, yet
    // the result is 120 each way.
    EXPECT_EQ(rotateImg(img, 45).size(), QSize(120, 120));
    EXPECT_EQ(rotateImg(img, 360).cacheKey(), img.cacheKey()); // the same image
}

TEST(ImageOperations, RotateTurnsCounterClockwise)
{
    // A red top row turned 90° counter-clockwise becomes the left column.
    QImage img = filled(4, 2, Qt::blue);
    for (int x = 0; x < 4; ++x)
        img.setPixelColor(x, 0, Qt::red);
    const QImage out = rotateImg(img, 90);
    // The 4 × 2 image becomes 2 × 4. A clockwise turn would put red in the right column and swap
    // both expected colours.
    EXPECT_EQ(out.pixelColor(0, 1), QColor(Qt::red));
    EXPECT_EQ(out.pixelColor(1, 1), QColor(Qt::blue));
}

TEST(ImageOperations, ResizeCropAndFill)
{
    const QImage img = filled(400, 200, Qt::green);
    EXPECT_FALSE(resizeImg(img, QSizeF(0, 50)));
    EXPECT_FALSE(resizeImg(QImage(), QSizeF(10, 10)));
    // The size asked for is met exactly, although 400 × 200 has another aspect ratio.
    EXPECT_EQ(resizeImg(img, QSizeF(40, 30))->size(), QSize(40, 30));
    EXPECT_EQ(resizeImgSRGB(img, QSizeF(40, 30))->colorSpace(), QColorSpace(QColorSpace::SRgb));
    EXPECT_FALSE(cropImage(img, QRectF(0, 0, 10, 0)));
    EXPECT_EQ(cropImage(img, QRectF(10, 10, 30, 20))->size(), QSize(30, 20));

    // 400 × 200 into 100 × 100 takes the middle 200 × 200.
    QImage marked = filled(400, 200, Qt::black);
    for (int y = 0; y < 200; ++y)
        for (int x = 100; x < 300; ++x)
            marked.setPixelColor(x, y, Qt::white);
    const auto square = resizeAndCrop(marked, QSizeF(100, 100));
    ASSERT_TRUE(square);
    EXPECT_EQ(square->size(), QSize(100, 100));
    // Column 1 comes from source columns 102 and 103, inside the white band. Squeezing the full
    // width instead would take columns 4 to 7, which are black.
    EXPECT_EQ(square->pixelColor(1, 50), QColor(Qt::white));
    EXPECT_EQ(square->pixelColor(98, 50), QColor(Qt::white));
}

TEST(ImageOperations, InvertTintRoundSquare)
{
    const QImage img = filled(50, 100, Qt::white);
    EXPECT_EQ(invertImage(img, false, img.size()).cacheKey(), img.cacheKey());
    const QImage inverted = invertImage(img, true, QSize(25, 50));
    EXPECT_EQ(inverted.size(), QSize(25, 50));
    EXPECT_EQ(inverted.pixelColor(5, 5), QColor(Qt::black));

    QImage shape = filled(10, 10, Qt::transparent);
    shape.setPixelColor(3, 3, Qt::black);
    const QImage tinted = tintedImageFromImage(shape, Qt::red);
    // The source pixel is black, so multiplying colours would leave it black; red shows that the
    // colour is replaced while the alpha is kept.
    EXPECT_EQ(tinted.pixelColor(3, 3), QColor(Qt::red));
    EXPECT_EQ(tinted.pixelColor(0, 0).alpha(), 0);

    const QImage rounded = imgWithRoundedCorners(filled(40, 40, Qt::blue), 10);
    EXPECT_EQ(rounded.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(rounded.pixelColor(20, 20), QColor(Qt::blue));

    const QImage squared = squareImageFromPortraitImage(img);
    EXPECT_EQ(squared.size(), QSize(100, 100));
    // The 50-wide picture is centred in 100, leaving (100 - 50) / 2 = 25 clear columns on each
    // side, so it covers columns 25 to 74.
    EXPECT_EQ(squared.pixelColor(24, 50).alpha(), 0);
    EXPECT_EQ(squared.pixelColor(25, 50), QColor(Qt::white));
    EXPECT_EQ(squared.pixelColor(74, 50), QColor(Qt::white));
    EXPECT_EQ(squared.pixelColor(75, 50).alpha(), 0);
}

TEST(ImageOperations, ColourStrip)
{
    EXPECT_FALSE(makeColourStripImage({}, true, true, 12));
    const QList<QColor> six{Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan, Qt::magenta};
    const auto strip = makeColourStripImage(six, true, true, 12);
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->size(), QSize(50, 12));
    // Cells are 12 apart from x = 1, so the fourth starts at 37 and is probed at 43. A width of 50
    // leaves no room for the last two colours.
    EXPECT_EQ(strip->pixelColor(1 + 3 * 12 + 6, 6), QColor(Qt::yellow)); // the fourth cell
    EXPECT_EQ(strip->pixelColor(6, 0).alpha(), 0);                       // 2 clear rows above the cells
}
