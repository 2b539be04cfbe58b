// The unused-asset window's rows show what is to be deleted: the picture of
// an image file, the symbol of a zip, mp4, mp3 or pdf file (extensions as
// written in lower case), nothing for other files.
#include "../assettestsupport.h"

#include "assets/ui/missingassetwindow.h"

#include <QCheckBox>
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

// The "All" box is one choice for the whole run: a window opened later, for
// any project, starts its rows and its box the way the last one was left.
TEST(UnusedAssetWindow, TheAllChoiceHoldsForWindowsOpenedLater)
{
    AssetHarness h;
    const QString one = writeBytes(h.file(QStringLiteral("one.pdf")), "%PDF-1.4\n%%EOF\n");
    const QString two = writeBytes(h.file(QStringLiteral("two.pdf")), "%PDF-1.4\n%%EOF\n");
    auto ticks = [](unusedAssetWindow &window) {
        QList<bool> out;
        for (int row = 0; row < window.assetTable()->count(); ++row)
            out.append(window.assetTable()->itemWidget(window.assetTable()->item(row))->findChild<QCheckBox *>()->isChecked());
        return out;
    };
    for (const bool on : {false, true}) {
        {
            unusedAssetWindow first(*h.doc);
            first.setUnusedAssetArray({one, two});
            first.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&first));
            auto *all = first.findChild<QCheckBox *>(QStringLiteral("allCheckbox"));
            ASSERT_NE(all, nullptr);
            if (all->isChecked() != on)
                QTest::mouseClick(all, Qt::LeftButton, {}, QPoint(8, all->height() / 2));
            EXPECT_EQ(ticks(first), (QList<bool>{on, on}));
        }
        unusedAssetWindow later(*h.doc);
        later.setUnusedAssetArray({one, two});
        EXPECT_EQ(later.findChild<QCheckBox *>(QStringLiteral("allCheckbox"))->isChecked(), on);
        EXPECT_EQ(ticks(later), (QList<bool>{on, on}));
    }
}
