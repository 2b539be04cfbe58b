// The unused-asset window's rows show what is to be deleted: the picture of
// an image file, the symbol of a zip, mp4, mp3 or pdf file (extensions as
// written in lower case), nothing for other files.
#include "../assettestsupport.h"

#include "assets/ui/missingassetwindow.h"

#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

TEST(UnusedAssetWindow, RowsShowThePictureOrTheKindOfEachAsset)
{
    AssetHarness h;
    const QString picture = writeImage(h.file(QStringLiteral("sky.png")), QSize(40, 20));
    const QString guide = writeBytes(h.file(QStringLiteral("guide.pdf")), "%PDF-1.4\n%%EOF\n");
    const QString clip = writeBytes(h.file(QStringLiteral("CLIP.MP4")), "not a picture");
    unusedAssetWindow window(*h.doc);
    window.setUnusedAssetArray({picture, guide, clip});
    window.resize(500, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QListWidget *table = window.assetTable();
    ASSERT_EQ(table->count(), 3);
    auto image = [&](int row) {
        auto *label = table->itemWidget(table->item(row))->findChild<QLabel *>(QStringLiteral("unusedAssetImage"));
        return label ? label->pixmap() : QPixmap();
    };
    EXPECT_FALSE(image(0).isNull()) << "an image file shows its picture";
    EXPECT_FALSE(image(1).isNull()) << "a pdf shows its symbol";
    EXPECT_TRUE(image(2).isNull()) << "an upper-case extension gets no symbol";
}
