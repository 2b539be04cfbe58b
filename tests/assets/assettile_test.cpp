// How an asset tile lays itself out and what its menu offers.
#include "assets/assettile.h"

#include <gtest/gtest.h>

using namespace zunds;

TEST(AssetTile, LayoutByKindSizeAndPicture)
{
    AssetTileInput narrow{90, 90, QStringLiteral("png"), QSizeF(10, 20), false, false};
    EXPECT_TRUE(assetTileLayout(narrow).labelHidden);
    AssetTileInput wide = narrow;
    wide.width = 100;
    EXPECT_FALSE(assetTileLayout(wide).labelHidden);

    // An mp4 tile 200 high has a thumbnail 100 high, centred.
    AssetTileInput video{150, 200, QStringLiteral("mp4"), QSizeF(), false, false};
    EXPECT_EQ(assetTileLayout(video).thumbnail, QRectF(0, 50, 150, 100));
    // A square JPEG fills the tile with the name on a token; a square PNG
    // with see-through corners stays inset with a plain name.
    AssetTileInput photo{150, 150, QStringLiteral("jpg"), QSizeF(40, 40), false, false};
    EXPECT_EQ(assetTileLayout(photo).thumbnail, QRectF(0, 0, 150, 150));
    EXPECT_TRUE(assetTileLayout(photo).labelToken);
    AssetTileInput cutout = photo;
    cutout.ext = QStringLiteral("png");
    cutout.transparent = true;
    EXPECT_EQ(assetTileLayout(cutout).thumbnail, QRectF(0, 30, 150, 90));
    EXPECT_FALSE(assetTileLayout(cutout).labelToken);
    EXPECT_DOUBLE_EQ(assetTileLayout(photo).labelFontSize, 12.0);
    AssetTileInput row{400, 50, QStringLiteral("png"), QSizeF(), false, true};
    EXPECT_EQ(assetTileLayout(row).thumbnail, QRectF(10, 10, 40, 30));
    EXPECT_EQ(assetTileLayout(row).label, QRectF(60, 17, 360, 16));

    EXPECT_NEAR(assetTileScaleFactor(250), 1.0305, 1e-9);
    EXPECT_NEAR(assetTileScaleFactor(800), 1.001, 1e-9);
}

TEST(AssetTile, MenuEntriesFollowTheAsset)
{
    auto actions = [](const AssetTileFacts &facts) {
        QStringList list;
        for (const AssetTileMenuEntry &e : assetTileMenu(facts))
            if (!e.action.isEmpty())
                list << e.title;
        return list;
    };
    AssetTileFacts hostedVideo;
    hostedVideo.ext = QStringLiteral("mp4");
    hostedVideo.hosted = true;
    EXPECT_TRUE(actions(hostedVideo).contains(QStringLiteral("Open In Browser")));
    EXPECT_FALSE(actions(hostedVideo).contains(QStringLiteral("Preview")));

    AssetTileFacts embeddedPng;
    embeddedPng.ext = QStringLiteral("png");
    embeddedPng.embedded = true;
    const QStringList embedded = actions(embeddedPng);
    EXPECT_TRUE(embedded.contains(QStringLiteral("Rename")) && embedded.contains(QStringLiteral("Duplicate")));
    EXPECT_FALSE(embedded.contains(QStringLiteral("Show In Finder")) || embedded.contains(QStringLiteral("Embed")));

    AssetTileFacts bundled;
    bundled.ext = QStringLiteral("png");
    bundled.bundleImage = true;
    bundled.canEditImages = true;
    EXPECT_FALSE(actions(bundled).contains(QStringLiteral("Edit Asset")));

    // The background entry stores the other look, named for what the tile will show.
    AssetTileFacts light;
    light.ext = QStringLiteral("jpg");
    light.lightBackground = true;
    for (bool dark : {false, true}) {
        light.darkInterface = dark;
        const AssetTileMenuEntry last = assetTileMenu(light).last();
        EXPECT_EQ(last.identifier, QStringLiteral("dark"));
        EXPECT_EQ(last.title, dark ? QStringLiteral("Dark Tile Background") : QStringLiteral("Light Tile Background"));
    }
}
