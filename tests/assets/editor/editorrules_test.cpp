// The image editor's pure rules: crop geometry, the percentage fields, the
// size estimate, the dimension fields, save names and the filter order.
#include "assets/editor/cropgeometry.h"
#include "assets/editor/editorrender.h"
#include "assets/editor/editorrules.h"
#include "assets/editor/imageadjustments.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace zunds;

namespace {

// Looks a catalogue entry up by its exact title and builds a fresh adjustment from it, so a test
// can change its copy freely. The lookup uses the catalogue's title, "Contrast", while the
// adjustment it yields is titled "Contrast:" with a colon.
ImageAdjustment adjustment(const QString &title)
{
    for (const AdjustmentCatalogueItem &item : adjustmentCatalogue())
        if (item.title == title)
            return makeAdjustment(item);
    // ADD_FAILURE marks the test failed but lets it run on. The fatal macros return void and would
    // not compile in a function with a result, so a default adjustment is returned instead.
    ADD_FAILURE() << title.toStdString();
    return {};
}

} // namespace

// Rectangles are in view points with y growing upwards, so a QRectF's y() is its visually lower
// edge. Only the pixel rectangles further down count rows from the top.
TEST(CropGeometry, HandleDragsRatiosAndTurns)
{
    // Spans x 100 to 500 and y 50 to 350; the clamped results follow from these edges, e.g. 500 -
    // 150 = 350 for the right handle and 350 - 100 = 250 for the top one.
    const QRectF frame(100, 50, 400, 300); // y up
    // Half a handle lies between the pointer and the edge it drags: in the first locked case the
    // pointer at 356 puts the right edge at 356 - 6 = 350.
    const QSizeF handle(12, 12);
    struct Case
    {
        const char *what;
        CropHandle handle;
        QRectF crop;
        QPointF pointer;
        // Where inside the crop it was grabbed; the new origin is pointer minus press. Only the
        // Centre cases set it: 113 - 10 = 103 snaps to the frame's left edge at 100.
        QPointF press;
        // Keeps the crop's proportions: widening 100 x 50 to 200 makes it 100 tall, still centred
        // on y 125, hence y 75. The 100 x 200 crop would become 400 tall in a 300 tall frame, so
        // that drag is dropped whole instead of being clamped.
        bool locked;
        QRectF expected;
    };
    // The opposite edge stays put when a side handle is pulled across it, and 10 points remain:
    // right edge 350 gives x 340, top edge 200 gives y 190.
    const Case cases[] = {
        {"right handle past the right edge stops there", CropHandle::Right, QRectF(150, 100, 200, 100),
         QPointF(900, 150), {}, false, QRectF(150, 100, 350, 100)},
        {"left handle far right leaves 10 points, right edge fixed", CropHandle::Left, QRectF(150, 100, 200, 100),
         QPointF(900, 150), {}, false, QRectF(340, 100, 10, 100)},
        {"left handle past the left edge stops there, right edge fixed", CropHandle::Left,
         QRectF(150, 100, 200, 100), QPointF(0, 150), {}, false, QRectF(100, 100, 250, 100)},
        {"top handle past the top stops there", CropHandle::Top, QRectF(150, 100, 200, 100), QPointF(200, 999), {},
         false, QRectF(150, 100, 200, 250)},
        {"bottom handle can not pass the top edge", CropHandle::Bottom, QRectF(150, 100, 200, 100),
         QPointF(200, 999), {}, false, QRectF(150, 190, 200, 10)},
        {"moved to 3 points from the left edge: against it", CropHandle::Centre, QRectF(200, 100, 100, 100),
         QPointF(113, 150), QPointF(10, 50), false, QRectF(100, 100, 100, 100)},
        {"moved to 3 points from the centre: centred", CropHandle::Centre, QRectF(120, 60, 100, 100),
         QPointF(263, 110), QPointF(10, 10), false, QRectF(250, 100, 100, 100)},
        {"right handle with the ratio locked keeps proportions about the centre", CropHandle::Right,
         QRectF(150, 100, 100, 50), QPointF(356, 125), {}, true, QRectF(150, 75, 200, 100)},
        {"a locked drag that would leave the frame goes back", CropHandle::Right, QRectF(150, 100, 100, 200),
         QPointF(356, 125), {}, true, QRectF(150, 100, 100, 200)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(dragCropHandle(c.handle, c.crop, frame, c.pointer, c.press, handle, c.locked), c.expected) << c.what;

    const QRectF square(0, 0, 400, 400);
    // The largest 2:1 rectangle is centred in the frame: 400 wide, 200 tall, 100 left over above
    // and below.
    EXPECT_EQ(cropForRatio(2, QStringLiteral("2:1"), square, square), QRectF(0, 100, 400, 200));
    EXPECT_EQ(cropForRatio(2, QStringLiteral("1:2"), square, square), QRectF(100, 0, 200, 400));
    // Mode 1 takes the whole frame whatever the current crop was, and mode 0 leaves the crop
    // alone.
    EXPECT_EQ(cropForRatio(1, QString(), QRectF(1, 2, 3, 4), square), square);
    EXPECT_EQ(cropForRatio(0, QString(), QRectF(1, 2, 3, 4), square), QRectF(1, 2, 3, 4));
    // A zero in the ratio has no usable proportion, so the current crop is kept.
    EXPECT_EQ(cropForRatio(2, QStringLiteral("0:1"), QRectF(1, 2, 3, 4), square), QRectF(1, 2, 3, 4));

    // A quarter turn and back brings the left half back.
    const QRectF wide(0, 75, 400, 300), tall(87, 0, 225, 300);
    const QRectF leftHalf(0, 75, 200, 300);
    // The two frames differ in size and origin, so the crop is carried over as fractions: half of
    // the tall frame's 300 is 150, starting at y 150 because the top is the high end.
    const QRectF turned = rotateCropRect(leftHalf, wide, tall, true);
    EXPECT_EQ(turned, QRectF(87, 150, 225, 150)); // the left half turned clockwise lies on top (y up)
    EXPECT_EQ(rotateCropRect(turned, tall, wide, false), leftHalf);
    EXPECT_EQ(mirrorCropRect(leftHalf, wide, true), QRectF(200, 75, 200, 300));
    // The origin is taken relative to the old frame before doubling, so y 75 becomes 0 and not
    // 150.
    EXPECT_EQ(scaleCropRect(leftHalf, wide, QRectF(0, 0, 800, 600)), QRectF(0, 0, 400, 600));

    // Working-image pixels: the left half of a 4000 x 3000 picture; y from the top.
    EXPECT_EQ(cropPixelRect(leftHalf, wide, QSize(4000, 3000), 1.0), QRect(0, 0, 2000, 3000));
    // The lower half in view points becomes rows 1500 to 3000, as pixel rows count from the top at
    // 10 pixels a point.
    EXPECT_EQ(cropPixelRect(QRectF(0, 75, 400, 150), wide, QSize(4000, 3000), 1.0), QRect(0, 1500, 4000, 1500));
    // The same crop as above, but the fields shown to the user keep y upwards, so the lower half
    // starts at 0.
    EXPECT_EQ(cropFieldValues(QRectF(0, 75, 400, 150), wide, QSizeF(4000, 3000), 1.0), QRect(0, 0, 4000, 1500));
    // A whole-picture crop of a frame whose sides were rounded up keeps every pixel.
    EXPECT_EQ(cropPixelRect(QRectF(131, 0, 338, 450), QRectF(131, 0, 338, 450), QSize(3000, 4000), 1.0),
              QRect(0, 0, 3000, 4000));
    // A width field of 0 (a picture that did not decode) is never divided by.
    EXPECT_EQ(cropScaleFactor(4000, wide, wide, 0), 1.0);
    // Working pixels across the crop divided by the width field: 4000 / 2000 = 2, and
    // croppedOutputSize divides by that factor again.
    EXPECT_EQ(cropScaleFactor(4000, wide, wide, 2000), 2.0);
    EXPECT_EQ(croppedOutputSize(QRect(0, 0, 2000, 3000), 2.0), QSize(1000, 1500));
    EXPECT_EQ(imageFrameInBounds(QSizeF(600, 450), QSizeF(4000, 3000)), QRectF(0, 0, 600, 450));
    // A picture smaller than the bounds is centred but not enlarged: (600 - 100) / 2 = 250 and
    // (450 - 50) / 2 = 200.
    EXPECT_EQ(imageFrameInBounds(QSizeF(600, 450), QSizeF(100, 50)), QRectF(250, 200, 100, 50));
}

TEST(ImageAdjustments, PercentageFieldsMapOntoTheRanges)
{
    struct Case
    {
        const char *title;
        // Raw field text. Characters that are not part of a number are dropped, so "a5b0" reads as
        // 50, and an empty field counts as 0 yet stays empty.
        const char *typed;
        double value;
        // The text written back to the field, which differs from the typed one after clamping:
        // "150" returns as "100".
        const char *shown;
    };
    // A percentage is scaled to each filter's own range: Contrast 100 is 1.1, Brightness -50 is
    // half of 0.3 below zero. Posterize takes the number itself as its value, held between 2 and
    // 50.
    const Case cases[] = {
        {"Contrast", "150", 1.1, "100"},     {"Contrast", "-100", 0.9, "-100"},
        {"Saturation", "50", 1.05, "50"},    {"Brightness", "-50", -0.15, "-50"},
        {"Brightness", "100", 0.3, "100"},   {"Vibrance", "-40", -0.4, "-40"},
        {"Posterize", "80", 50, "50"},       {"Posterize", "1", 2, "2"},
        {"Box Blur", "10", 5, "10"},         {"Sharpness", "a5b0", 2.5, "50"},
        {"Gaussian Blur", "", 0, ""},
    };
    for (const Case &c : cases) {
        const AdjustmentPercentage result =
            adjustmentValueFromPercentage(adjustment(QLatin1String(c.title)), QLatin1String(c.typed));
        EXPECT_NEAR(result.value, c.value, 1e-9) << c.title << " " << c.typed;
        EXPECT_EQ(result.fieldText, QLatin1String(c.shown)) << c.title << " " << c.typed;
    }
    // The order and size of the catalogue matter to callers that add a filter by index.
    EXPECT_EQ(adjustmentCatalogue().size(), 12);
    EXPECT_FALSE(adjustment(QStringLiteral("Black and White")).hasSlider());
    EXPECT_FALSE(adjustment(QStringLiteral("Noir")).hasSlider());
    EXPECT_EQ(adjustment(QStringLiteral("Contrast")).title, QStringLiteral("Contrast:"));
}

TEST(ImageAdjustments, AppliedInOrderAtTheSameSize)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 200));
    ImageAdjustment grey = adjustment(QStringLiteral("Black and White"));
    ImageAdjustment sepia = adjustment(QStringLiteral("Sepia Tone"));
    sepia.value = 1;
    // The picture is one flat colour, so a single pixel is enough to judge it.
    auto isGrey = [](const QImage &i) {
        const QRgb p = i.pixel(5, 5);
        return qRed(p) == qGreen(p) && qGreen(p) == qBlue(p);
    };
    // Sepia tints the grey result, while grey applied last removes the tint; swapped order would
    // flip both expectations.
    const QImage sepiaLast = applyImgFilters(image, {grey, sepia});
    const QImage greyLast = applyImgFilters(image, {sepia, grey});
    EXPECT_FALSE(isGrey(sepiaLast));
    EXPECT_TRUE(isGrey(greyLast));
    EXPECT_EQ(sepiaLast.size(), image.size());
    // Hidden entries and the master switch.
    grey.on = false;
    EXPECT_EQ(applyImgFilters(image, {grey}), image);
    // The entry itself is still on here; the false argument alone bypasses the list.
    EXPECT_EQ(applyImgFilters(image, {sepia}, false), image);
    EXPECT_TRUE(isGrey(applyImgFilters(image, {adjustment(QStringLiteral("Noir"))})));
    // Every filter keeps the size, at its extreme values too.
    for (const AdjustmentCatalogueItem &item : adjustmentCatalogue()) {
        ImageAdjustment entry = makeAdjustment(item);
        entry.value = entry.maximum();
        EXPECT_EQ(applyImgFilters(image, {entry}).size(), image.size()) << item.title.toStdString();
    }
}

// Filters of a list run together in as few passes as they can; the pixels
// are those of running each filter by itself in list order.
TEST(ImageAdjustments, RunTogetherEqualsOneByOne)
{
    // Neighbouring pixels differ and alpha runs from 128 to 255, so a filter run in the wrong
    // order or on the wrong rows changes the result.
    QImage image(131, 150, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgba((x * 37 + y * 11) & 0xff, (x * x + y * 3) & 0xff, (x ^ (y * 5)) & 0xff,
                                       128 + ((x + y) & 0x7f)));
    auto with = [](const char *title, double value) {
        ImageAdjustment entry = adjustment(QLatin1String(title));
        entry.value = value;
        return entry;
    };
    // Filters that read one pixel alternate with sharpening and blurring, which read neighbours,
    // so runs of both kinds and the borders between them are exercised.
    const QList<ImageAdjustment> list = {with("Contrast", 1.1),   with("Sharpness", 2),   with("Saturation", 0.9),
                                         with("Vibrance", 0.5),   with("Sharpness", 1),   with("Posterize", 20),
                                         with("Gaussian Blur", 2), with("Sepia Tone", 0.5), with("Brightness", 0.1),
                                         with("Sharpness", 0.5)};
    QImage expected = image;
    // The arguments are saturation, brightness and contrast, with 1, 0, 1 as the neutral setting;
    // each slider therefore changes one of them.
    imagefilters::colorControls(expected, 1, 0, 1.1);
    imagefilters::sharpenLuminance(expected, 2);
    imagefilters::colorControls(expected, 0.9, 0, 1);
    imagefilters::vibrance(expected, 0.5);
    imagefilters::sharpenLuminance(expected, 1);
    imagefilters::posterize(expected, 20);
    imagefilters::gaussianBlur(expected, 2);
    imagefilters::sepiaTone(expected, 0.5);
    imagefilters::colorControls(expected, 1, 0.1, 1);
    imagefilters::sharpenLuminance(expected, 0.5);
    const QImage together = applyImgFilters(image, list);
    // QImage's comparison is false for differing formats, so the format is asserted first to tell
    // that apart from differing pixels.
    ASSERT_EQ(together.format(), expected.format());
    EXPECT_TRUE(together == expected);
    // Guards against both sides agreeing merely because nothing was applied.
    EXPECT_FALSE(together == image);
}

TEST(EditorRules, EstimateFieldsQualityAndSaveNames)
{
    EXPECT_EQ(imageSizeEstimate(2097152).badge, QStringLiteral("success"));
    // 2 * 1024 * 1024 bytes still counts as success; one byte more is a warning.
    EXPECT_EQ(imageSizeEstimate(2097153).badge, QStringLiteral("warning"));
    const SizeEstimate big = imageSizeEstimate(qint64(3.01 * 1024 * 1024));
    EXPECT_EQ(big.badge, QStringLiteral("danger"));
    EXPECT_TRUE(big.tooLarge);
    EXPECT_EQ(big.saveTitle, QStringLiteral("⚠️ Too Large to Save"));
    EXPECT_EQ(imageSizeEstimate(0).label, QStringLiteral("Estimated File Size: 0.00 MB"));

    EXPECT_EQ(dimensionFieldEdited(QStringLiteral("12345"), 4000, 3000).text, QStringLiteral("1234"));
    const DimensionEdit letters = dimensionFieldEdited(QStringLiteral("abc"), 4000, 3000);
    EXPECT_TRUE(letters.text.isEmpty());
    // Without a usable number there is no value for the other field, as opposed to a value of 0.
    EXPECT_FALSE(letters.otherText.has_value());
    // The other side follows the picture's proportions: 1000 * 3000 / 4000 = 750.
    EXPECT_EQ(dimensionFieldEdited(QStringLiteral("1000"), 4000, 3000).otherText, QStringLiteral("750"));
    EXPECT_EQ(dimensionFieldEdited(QStringLiteral("1500"), 3000, 4000).otherText, QStringLiteral("2000"));
    // The slider's percentage is rounded to tenths, so 73 gives 0.7.
    EXPECT_EQ(qualityFromSlider(73), 0.7);
    EXPECT_EQ(qualityText(qualityFromSlider(80)), QStringLiteral("0.8"));

    EXPECT_EQ(editedImageExtension(QStringLiteral("/a/Photo.JPG")), QStringLiteral("JPG"));
    // Formats the editor does not write fall back to jpg, while a supported suffix keeps its
    // spelling, capitals included.
    EXPECT_EQ(editedImageExtension(QStringLiteral("/a/anim.gif")), QStringLiteral("jpg"));
    EXPECT_EQ(editedImageExtension(QStringLiteral("/a/pic.webp")), QStringLiteral("jpg"));
    EXPECT_TRUE(editedImageHasQuality(QStringLiteral("/a/Photo.JPG")));
    EXPECT_FALSE(editedImageHasQuality(QStringLiteral("/a/p.png")));

    struct Case
    {
        const char *chosen;
        bool multiRes;
        const char *full, *half;
    };
    // With two copies the chosen name goes to the half-size file and the full one gets "@2x". Only
    // the suffix being written is recognised: ".png" stays part of the name and ".jpg" is
    // appended.
    const Case cases[] = {
        {"/out/photo.jpg", true, "/out/photo@2x.jpg", "/out/photo.jpg"},
        {"/out/photo.jpg", false, "/out/photo.jpg", ""},
        {"/out/banner.jpg", true, "/out/banner@2x.jpg", "/out/banner.jpg"},
        {"/out/banner", false, "/out/banner.jpg", ""},
        {"/out/banner.png", true, "/out/banner.png@2x.jpg", "/out/banner.png.jpg"},
    };
    for (const Case &c : cases) {
        const EditedImageTargets t =
            editedImageTargetsFromPanel(QLatin1String(c.chosen), QStringLiteral("jpg"), c.multiRes);
        EXPECT_EQ(t.full, QLatin1String(c.full)) << c.chosen;
        EXPECT_EQ(t.half, QLatin1String(c.half)) << c.chosen;
    }
    // Halving 375 gives 187.5, which rounds up to 188.
    EXPECT_EQ(savedImageSize(QSize(375, 1000), 1.0, true), QSize(188, 500));
    EXPECT_EQ(savedImageSize(QSize(2000, 1000), 2.0, false), QSize(1000, 500));
}

TEST(EditorRender, CropsBeforeItScalesAndEncodesTheFormat)
{
    QImage working(400, 300, QImage::Format_RGB32);
    working.fill(Qt::white);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 200; ++x)
            working.setPixel(x, y, qRgb(255, 0, 0)); // left half red
    EditorRenderParams params;
    // The crop is in working pixels and the output is the size after scaling, here half of the
    // crop.
    params.crop = QRect(0, 0, 200, 300);
    params.output = QSize(100, 150);
    const QImage out = renderEditedImage(working, params);
    ASSERT_EQ(out.size(), QSize(100, 150));
    // The last column lies next to the white half. Scaling before cropping would blend white into
    // it, so pure red shows the order.
    EXPECT_EQ(QColor(out.pixel(99, 75)), QColor(Qt::red));
    const QByteArray png = encodeEditedImage(out, true, 0.1);
    // Checks the signature bytes, since the flag and not a file name selects the format; JPEG data
    // starts with ff d8.
    EXPECT_TRUE(png.startsWith("\x89PNG"));
    EXPECT_TRUE(encodeEditedImage(out, false, 0.5).startsWith("\xff\xd8"));
    EXPECT_TRUE(renderEditedImage(QImage(), params).isNull());
}
