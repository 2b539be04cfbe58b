// A thumbnail from a page capture: scaled to the width; a taller capture
// shows its top, a shorter one sits centred (or at the top) on grey 0.702.
#include "preview/pagethumb.h"

#include <QColor>
#include <QImage>
#include <gtest/gtest.h>

using namespace zunds;

namespace {

// A capture of the given size, red above its middle row and blue below.
QImage twoBands(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y, y < height / 2 ? QColor(255, 0, 0) : QColor(0, 0, 255));
    return image;
}

bool near(QColor a, QColor b)
{
    return qAbs(a.red() - b.red()) < 12 && qAbs(a.green() - b.green()) < 12 && qAbs(a.blue() - b.blue()) < 12;
}

} // namespace

TEST(PageThumb, ScaledToTheWidthTopKeptOrCentredOnGrey)
{
    const QColor red(255, 0, 0), blue(0, 0, 255), grey(179, 179, 179);
    struct Case
    {
        const char *name;
        QImage capture;
        bool align;
        // Expected colours at three heights of the 360 × 220 thumbnail.
        QColor top, middle, bottom;
    } cases[] = {
        // 720 × 1000 → 360 × 500: the top 220 rows, all in the red half.
        {"taller keeps its top", twoBands(720, 1000), true, red, red, red},
        // 720 × 200 → 360 × 100, centred: grey, the bands, grey.
        {"shorter is centred", twoBands(720, 200), true, grey, blue, grey},
        // Not centred: the capture from the top, grey below.
        {"shorter at the top", twoBands(720, 200), false, red, grey, grey},
        {"no capture is grey", QImage(), true, grey, grey, grey},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage thumb = createPageThumb(c.capture, 220, 360, c.align);
        ASSERT_EQ(thumb.size(), QSize(360, 220));
        EXPECT_TRUE(near(thumb.pixelColor(180, 5), c.top)) << thumb.pixelColor(180, 5).name().toStdString();
        EXPECT_TRUE(near(thumb.pixelColor(180, 130), c.middle)) << thumb.pixelColor(180, 130).name().toStdString();
        EXPECT_TRUE(near(thumb.pixelColor(180, 215), c.bottom)) << thumb.pixelColor(180, 215).name().toStdString();
    }
}
