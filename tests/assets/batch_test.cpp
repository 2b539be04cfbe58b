// Batch processing: the resize and sharpen rules, the name pattern, and runs
// over the asset manager's chosen assets in place and as new assets.
#include "assettestsupport.h"

#include "assets/assetmanagermodel.h"
#include "assets/batch/batchprocessing.h"
#include "assets/codecs/imagedecoder.h"

#include <QBuffer>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;
using archive::Value;

namespace {

QSize sizeOf(const QByteArray &bytes)
{
    // Undecodable bytes give an invalid size instead of a crash, so the comparison in the test
    // fails with a readable message.
    const auto decoded = decodeImageData(bytes, QStringLiteral("x"));
    return decoded ? decoded->image.size() : QSize();
}

// Three 40 x 30 pictures, embedded through the model as a user's additions would be, and listed
// without a group filter so that selection indexes 0 to 2 reach each of them.
struct BatchHarness : AssetHarness
{
    AssetManagerModel model{*doc};

    BatchHarness()
    {
        // Has to be set before the pictures are added: the batch runs below work on embedded
        // bytes, and the base harness starts with embedding off.
        state.embedAssetsByDefault = true;
        for (const char *name : {"one.png", "two.jpg", "three.png"})
            model.processAddingNewAsset(writeImage(file(QLatin1String(name)), QSize(40, 30)), false);
        model.filterAssetGroup(kAllAssetGroup);
    }
    // Finds the first record with this file name in the project's list, then asks the model for
    // the bytes stored under its path. No such record gives nullopt, which is how a test sees that
    // a rename did or did not happen.
    std::optional<QByteArray> bytesOf(const QString &fileName)
    {
        for (const Value &record : state.projectAssetArray.items())
            if (assetFileName(record) == fileName)
                return model.embeddedData(assetPath(record));
        return std::nullopt;
    }
};

} // namespace

TEST(BatchProcessing, CoverResizeSharpenNamesAndTheSharpenField)
{
    // A 4000 x 3000 picture at a tenth: red edges 30 pixels wide, which a
    // cover to a square cuts off evenly.
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(Qt::green);
    for (int y = 0; y < 300; ++y) {
        // RGB32 keeps one QRgb per pixel, so the row can be filled directly: columns 0 to 29 and
        // 370 to 399 turn red.
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        std::fill(line, line + 30, qRgb(255, 0, 0));
        std::fill(line + 370, line + 400, qRgb(255, 0, 0));
    }
    const QByteArray png = encodedImage(picture, "png");
    struct Case
    {
        int w, h;
        QSize expected;
    };
    // A zero side follows from the other: 80 wide gives 300 * 80 / 400 = 60 high, and 10 high
    // gives 13.33, cut to 13 wide. Both sides given are met exactly, and two zeros keep the size
    // while still sharpening.
    for (const Case &c : {Case{80, 0, QSize(80, 60)}, Case{0, 10, QSize(13, 10)}, Case{50, 50, QSize(50, 50)},
                          Case{0, 0, QSize(400, 300)}})
        EXPECT_EQ(sizeOf(*resizeAndSharpenImageData(png, QStringLiteral("png"), c.w, c.h, 0.5)), c.expected)
            << c.w << "x" << c.h;
    // Covering a square from 400 x 300 keeps the middle 300 columns, 50 to 349. That drops 50 on
    // each side, more than the 30 red ones.
    const QByteArray square = *resizeAndSharpenImageData(png, QStringLiteral("png"), 50, 50, 0);
    const QImage cut = decodeImageData(square, QStringLiteral("x"))->image;
    EXPECT_EQ(QColor(cut.pixel(0, 25)).green(), 255); // the red edges are cut off
    EXPECT_EQ(QColor(cut.pixel(49, 25)).green(), 255);
    // With no size and no sharpening the very same bytes come back, so an untouched picture is not
    // encoded again and loses nothing.
    EXPECT_EQ(*resizeAndSharpenImageData(png, QStringLiteral("png"), 0, 0, 0), png); // nothing to do
    // The extension argument decides the output format, not the source: PNG bytes go in and a JPEG
    // start marker comes out.
    EXPECT_TRUE(resizeAndSharpenImageData(png, QStringLiteral("jpg"), 80, 60, 0)->startsWith("\xff\xd8"));
    EXPECT_FALSE(resizeAndSharpenImageData(QByteArray("nonsense"), QStringLiteral("png"), 10, 10, 0).has_value());
    EXPECT_FALSE(resizeAndSharpenImageData(decompressionBomb(), QStringLiteral("png"), 10, 10, 0).has_value());

    // Accents are stripped, letters lowered, the space becomes a hyphen and the exclamation mark
    // goes; numbering starts at 1.
    EXPECT_EQ(batchAssetNames(QStringLiteral("Été Photo!"), 3),
              (QStringList{QStringLiteral("ete-photo-1"), QStringLiteral("ete-photo-2"), QStringLiteral("ete-photo-3")}));
    // Values above one are capped at 1.0.
    EXPECT_EQ(cleanSharpenFieldText(QStringLiteral("2")), QStringLiteral("1.0"));
    // Extra decimals are cut, not rounded, or this would give 0.4.
    EXPECT_EQ(cleanSharpenFieldText(QStringLiteral("0.35")), QStringLiteral("0.3"));
    EXPECT_EQ(cleanSharpenFieldText(QStringLiteral("0.5")), QStringLiteral("0.5"));
    EXPECT_EQ(cleanSharpenFieldText(QStringLiteral("0..4x")), QStringLiteral("1.0")); // "04"
    // The letter is dropped, leaving .7, and the leading zero is put back.
    EXPECT_EQ(cleanSharpenFieldText(QStringLiteral(".a7")), QStringLiteral("0.7"));
}

TEST(BatchProcessing, InPlaceRenamesInListOrderAndResizesTheEmbeddedBytes)
{
    BatchHarness h;
    ASSERT_EQ(assetCount(h.state.projectEmbeddedAssetArray), 3);
    h.model.setSelection({0, 1, 2});
    // Reads the selection made just above, so the two calls must stay in this order.
    h.model.populateBatchEditArray();
    ASSERT_EQ(h.model.assetBatchArray().size(), 3);
    // one.png was added first yet sits at the highest index, so the manager lists the newest
    // first. Taking the highest index first numbers the pictures in the order they were added.
    const QString last = assetFileName(h.model.assetBatchArray().first()); // the highest index first
    BatchOptions options;
    options.rename = true;
    options.name = QStringLiteral("Été Photo!");
    options.resize = true;
    options.width = 8;
    // Zero lets the height follow the width: 30 * 8 / 40 = 6.
    options.height = 0;
    const BatchResult result = runBatchAssetProcessing(h.model, options);
    EXPECT_EQ(result.type, QStringLiteral("success"));
    EXPECT_EQ(result.text, QStringLiteral("Asset Processing Complete"));
    EXPECT_EQ(result.sound, QStringLiteral("Glass"));
    EXPECT_EQ(last, QStringLiteral("one.png"));
    ASSERT_TRUE(h.bytesOf(QStringLiteral("ete-photo-1.png")).has_value());
    // Each file keeps its own extension under the new name: one.png becomes number 1 and two.jpg
    // number 2.
    EXPECT_EQ(sizeOf(*h.bytesOf(QStringLiteral("ete-photo-1.png"))), QSize(8, 6));
    EXPECT_EQ(sizeOf(*h.bytesOf(QStringLiteral("ete-photo-2.jpg"))), QSize(8, 6));
    // Working in place replaces records and adds none.
    EXPECT_EQ(assetCount(h.state.projectAssetArray), 3);

    // Nothing asked for: the failure strip.
    options = BatchOptions{};
    options.resize = true; // with no size
    EXPECT_EQ(runBatchAssetProcessing(h.model, options).text, QStringLiteral("Asset Processing Failed"));
}

TEST(BatchProcessing, NewAssetsAreCopiesAndFailuresAreCounted)
{
    BatchHarness h;
    // One asset's stored bytes are not a picture.
    Value broken = h.state.projectEmbeddedAssetArray.at(0).deref();
    broken.insert(QStringLiteral("data"), Value::data(QByteArray("not a picture")));
    // Puts the altered record back at its index, leaving one of the three embedded assets
    // undecodable for the run.
    replaceListItem(h.state.projectEmbeddedAssetArray, 0, broken);
    h.model.setSelection({0, 1, 2});
    h.model.populateBatchEditArray();
    BatchOptions options;
    options.newFiles = true;
    options.rename = true;
    options.sharpen = true;
    options.amount = 0.6;
    options.name = QString();
    // A rename with an empty name is turned down before any work, so the batch list filled above
    // still serves the second run.
    EXPECT_FALSE(runBatchAssetProcessing(h.model, options).ran); // a name is needed
    options.name = QStringLiteral("copy");
    const BatchResult result = runBatchAssetProcessing(h.model, options);
    EXPECT_EQ(result.failed, 1);
    EXPECT_EQ(result.images, 3);
    EXPECT_EQ(result.type, QStringLiteral("warning"));
    EXPECT_TRUE(result.text.contains(QStringLiteral("1 of 3")));
    // Three originals and three new records: the asset that failed still gets its record, and the
    // failure shows only in the count and the warning.
    EXPECT_EQ(assetCount(h.state.projectAssetArray), 6);
    // removeDuplicates returns how many entries it removed, so zero means no two records share an
    // ID.
    EXPECT_EQ(assetIDs(h.state.projectAssetArray).removeDuplicates(), 0);
    for (const Value &record : h.state.projectAssetArray.items())
        EXPECT_FALSE(assetHasKey(record, QStringLiteral("original-path")));
    // two.jpg is the middle one of three, so it is number 2 whichever end the numbering starts
    // from.
    const auto copy = h.bytesOf(QStringLiteral("copy-2.jpg"));
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(sizeOf(*copy), QSize(40, 30)); // sharpening keeps the size
    EXPECT_TRUE(h.bytesOf(QStringLiteral("two.jpg")).has_value()); // the originals stay
}
