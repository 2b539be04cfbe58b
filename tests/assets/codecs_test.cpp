// The bounded image decoder, recompression and WebP copies.
#include "assets/codecs/bandedpng.h"
#include "assets/codecs/imagedecoder.h"
#include "assets/codecs/recompress.h"
#include "assets/codecs/webpencoder.h"
#include "assettestsupport.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zunds;
using zunds::test::decompressionBomb;

namespace {

// A photo-like picture: smooth gradients with noise, so JPEG has work to do.
QImage photo(int w, int h, bool alpha = false)
{
    QImage image(w, h, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // The fixed seed gives the same pixels on each run, so comparisons of encoded sizes are
    // repeatable.
    QRandomGenerator rng(7);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int noise = int(rng.bounded(40));
            // Noise of 0 to 39 is added to each gradient and wraps at 256, so 254 + 39 becomes 37.
            // With alpha on, the picture goes from fully transparent at the left to nearly opaque
            // at the right.
            image.setPixel(x, y,
                           qRgba((x * 255 / w + noise) % 256, (y * 255 / h + noise) % 256, (x + y + noise) % 256,
                                 alpha ? (x * 255 / w) : 255));
        }
    return image;
}

} // namespace

TEST(ImageDecoder, RefusesBombsAndTruncatedFilesWithAClearMessage)
{
    const QByteArray bomb = decompressionBomb();
    // The file itself is small, so a refusal has to come from the dimensions it announces and not
    // from its length.
    ASSERT_LT(bomb.size(), 2000);
    QString error;
    EXPECT_FALSE(decodeImageData(bomb, QStringLiteral("bomb.png"), &error));
    EXPECT_EQ(error, QStringLiteral("The image (bomb.png) is too large to open."));

    const QByteArray good = encodedImage(photo(64, 64), "png");
    // Cleared so that the next message cannot be the one left by the bomb.
    error.clear();
    // Half the file still has a good header with a modest size, so this reaches the other message:
    // unreadable, not too large.
    EXPECT_FALSE(decodeImageData(good.left(good.size() / 2), QStringLiteral("cut.png"), &error));
    EXPECT_EQ(error, QStringLiteral("The image (cut.png) could not be read."));
    EXPECT_FALSE(decodeImageData("not an image", QStringLiteral("x.png"), &error));

    const auto decoded = decodeImageData(good, QStringLiteral("good.png"), &error);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->image.size(), QSize(64, 64));
    EXPECT_EQ(decoded->format, QByteArray("png"));
}

TEST(Recompression, ScalesTheLongSideToTheLimit)
{
    // The long side comes down to 1500 and the other follows, cut to a whole number: 1000 * 1500 /
    // 1501 = 999.3 gives 999. A side already at the limit is left as it is.
    const QList<std::pair<QSize, QSize>> cases = {
        {QSize(3000, 1000), QSize(1500, 500)},
        {QSize(1000, 3000), QSize(500, 1500)},
        {QSize(1500, 1500), QSize(1500, 1500)},
        {QSize(1501, 1000), QSize(1500, 999)},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(compressedImageSize(in, 1500), out) << in.width() << "x" << in.height();

    // Saved at top quality, so there is room to shrink by both scaling and stronger compression.
    const QByteArray jpeg = encodedImage(photo(3000, 1000), "jpeg", 100);
    const QByteArray smaller = autoCompressImgData(jpeg, QStringLiteral("jpg"), 1500);
    EXPECT_LT(smaller.size(), jpeg.size());
    // 1048576 bytes is one mebibyte.
    EXPECT_LE(smaller.size(), 1048576);
    EXPECT_EQ(QImage::fromData(smaller).size(), QSize(1500, 500));

    // A PNG comes back as PNG, and only when it got smaller.
    const QByteArray png = encodedImage(photo(2000, 200), "png");
    const QByteArray again = autoCompressImgData(png, QStringLiteral("png"), 1500);
    EXPECT_TRUE(again == png || again.startsWith("\x89PNG"));
    // Data that does not decode comes back as it was.
    EXPECT_EQ(autoCompressImgData("garbage", QStringLiteral("png"), 1500), QByteArray("garbage"));
    // Empty input gives empty output.
    EXPECT_TRUE(compressImgData({}).isEmpty());
    // Unlike the call above, this one turns a PNG into a JPEG, as the start marker shows.
    EXPECT_TRUE(compressImgData(png).startsWith("\xff\xd8"));
}

TEST(WebpCopies, QualityRuleByProjectSettingAndFileSize)
{
    const qint64 mb = 1048576;
    struct Case
    {
        qint64 setting, bytes;
        float quality;
    };
    // A setting of 70 or 100 is simply divided by a hundred at the sizes tried. A setting of 90
    // falls as the file grows: 0.9 at half a megabyte, 0.8 at 2 and still at 3, then 0.5 at 4.
    // Zero with 6 megabytes gives 0.3, not a quality of zero.
    const QList<Case> cases = {
        {70, 4 * mb, 0.7f}, {70, mb / 2, 0.7f}, {90, 4 * mb, 0.5f},     {90, mb / 2, 0.9f},
        {0, 6 * mb, 0.3f},  {90, 2 * mb, 0.8f}, {90, 3 * mb, 0.8f},     {100, 10 * mb, 1.0f},
    };
    for (const Case &c : cases)
        EXPECT_FLOAT_EQ(webpQualityFor(c.setting, c.bytes), c.quality) << c.setting << " " << c.bytes;
}

TEST(WebpCopies, WritesOnlyForJpegAndPngWithinTheSizeLimit)
{
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("photo.png"));
    photo(120, 80, true).save(png);
    const QString target = dir.filePath(QStringLiteral("out/photo.png"));
    // The output folder is made before the copy is started, since the copy is written into it.
    QDir().mkpath(dir.filePath(QStringLiteral("out")));
    QFuture<bool> handle = generateWebpAsset(png, target, 70);
    // The copy is made through a future, so the file is looked at only after it has finished.
    handle.waitForFinished();
    EXPECT_TRUE(handle.result());
    QFile webp(dir.filePath(QStringLiteral("out/photo.webp")));
    ASSERT_TRUE(webp.open(QIODevice::ReadOnly));
    const QByteArray head = webp.read(16);
    // A WebP file starts with RIFF, then four bytes of length, then WEBP at offset 8.
    EXPECT_TRUE(head.startsWith("RIFF") && head.mid(8, 4) == "WEBP");

    // 16384 pixels wide is past what WebP can hold: no file.
    const QString wide = dir.filePath(QStringLiteral("wide.png"));
    QImage(16384, 2, QImage::Format_RGB32).save(wide);
    EXPECT_FALSE(writeWebpAsset(wide, dir.filePath(QStringLiteral("out/wide.png")), 70));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("out/wide.webp"))));
    // One pixel narrower is exactly the format's limit and must still encode.
    EXPECT_TRUE(encodedWebpDataWithImage(QImage(16383, 2, QImage::Format_RGB32), 0.7f).has_value());

    // GIF and WebP sources are left alone.
    for (const char *name : {"anim.gif", "pic.webp"}) {
        const QString source = dir.filePath(QLatin1String(name));
        // Creates an empty file, so the source exists but holds no picture.
        QFile(source).open(QIODevice::WriteOnly);
        QFuture<bool> none = generateWebpAsset(source, dir.filePath(QStringLiteral("out/") + QLatin1String(name)), 70);
        // Already finished without a wait: the refusal is made on the spot.
        EXPECT_TRUE(none.isFinished());
        EXPECT_FALSE(none.result());
    }
    // Only the last extension is replaced; the earlier dot belongs to the name.
    EXPECT_EQ(webpOutputPath(QStringLiteral("/x/img/a.b.png")), QStringLiteral("/x/img/a.b.webp"));
}

TEST(WebpCopies, QualityChangesTheOutput)
{
    const QImage image = photo(200, 150);
    const auto low = encodedWebpDataWithImage(image, 0.7f);
    const auto high = encodedWebpDataWithImage(image, 0.9f);
    ASSERT_TRUE(low && high);
    // The picture is the same both times, so the difference in size comes from the quality alone.
    EXPECT_LT(low->size(), high->size());
}

namespace {

// Every pixel different from its neighbours in a way no filter predicts fully.
QImage bandedTestPicture(int w, int h, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(w, h, QImage::Format_RGB32);
    // The channels mix a sum, a product and an exclusive or: at x = 40, y = 10 they are 290 - 256
    // = 34, 400 - 256 = 144 and 34.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb((x * 7 + y) % 256, (x * y) % 256, (x ^ y) % 256));
    return image.convertToFormat(format);
}

} // namespace

TEST(BandedPNG, DecodesToTheSamePixelsAtEveryShape)
{
    // One row, one column, fewer rows than a band, and several bands with a short last one.
    for (const QSize size : {QSize(1, 1), QSize(7, 3), QSize(1, 300), QSize(1000, 33), QSize(333, 1025)}) {
        const QImage picture = bandedTestPicture(size.width(), size.height());
        const BandedPNG png = encodeBandedPNG(picture);
        // Both flags are checked first, since the bytes are left empty when either is set.
        ASSERT_FALSE(png.unsupported);
        ASSERT_FALSE(png.tooLarge);
        QImage back;
        ASSERT_TRUE(back.loadFromData(png.bytes, "PNG")) << size.width() << "x" << size.height();
        // Comparing images also compares their formats, and the reader may choose another one, so
        // the result is brought back to RGB32 first.
        EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), picture) << size.width() << "x" << size.height();
    }
    // Other opaque formats are converted first.
    const QImage rgb = bandedTestPicture(64, 40, QImage::Format_RGB888);
    QImage back;
    ASSERT_TRUE(back.loadFromData(encodeBandedPNG(rgb).bytes, "PNG"));
    EXPECT_EQ(back.convertToFormat(QImage::Format_RGB888), rgb);
}

TEST(BandedPNG, StopsAtTheLimitAndLeavesAlphaToTheFullEncoder)
{
    const QImage noise = photo(800, 600);
    const BandedPNG whole = encodeBandedPNG(noise);
    ASSERT_FALSE(whole.bytes.isEmpty());
    // One byte below the full size must stop the encoder, and nothing partial is returned.
    const BandedPNG capped = encodeBandedPNG(noise, whole.bytes.size() - 1);
    EXPECT_TRUE(capped.tooLarge);
    EXPECT_TRUE(capped.bytes.isEmpty());
    // A limit equal to the size is still allowed, and a second run gives identical bytes.
    EXPECT_EQ(encodeBandedPNG(noise, whole.bytes.size()).bytes, whole.bytes);
    // No larger than the usual single-threaded encoder's file, give or take the band joins.
    QByteArray usual;
    QBuffer buffer(&usual);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(noise.save(&buffer, "PNG"));
    // Allows two percent over: if the usual file is 1,000,000 bytes, this one must stay below
    // 1,020,000.
    EXPECT_LT(whole.bytes.size(), usual.size() * 102 / 100);

    const BandedPNG alpha = encodeBandedPNG(photo(40, 30, true));
    // A picture with alpha is reported as unsupported with no bytes, so the caller can turn to
    // another encoder.
    EXPECT_TRUE(alpha.unsupported);
    EXPECT_TRUE(alpha.bytes.isEmpty());
}
