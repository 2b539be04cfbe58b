/*
 * Works out where the parts of an asset tile go, how far it zooms on hover and what its context
 * menu offers. The functions keep no state and call no widget: the caller fills a plain input
 * struct and applies the values it gets back. Menu entries carry an action name instead of a
 * callback, so the caller has to map each name to its handler. The extension tests are exact, so
 * extensions must arrive in lower case.
 */
#include "assets/assettile.h"

#include <QCoreApplication>

#include <algorithm>

namespace zunds {

namespace {

bool isKind(const QString &ext)
{
    return ext == QLatin1String("mp4") || ext == QLatin1String("mp3") || ext == QLatin1String("pdf") ||
           ext == QLatin1String("zip");
}

QString tileText(const char *text)
{
    return QCoreApplication::translate("assets", text);
}

} // namespace

qreal assetTileScaleFactor(qreal width)
{
    // Falls in a straight line with the width and stops at 500: a width of 250 gives 1.06 - 0.0295
    // = 1.0305, and 800 gives 1.001 just as 500 does.
    return 1.06 - 0.059 * std::min(width / 500.0, 1.0);
}

AssetTileLayout assetTileLayout(const AssetTileInput &in)
{
    AssetTileLayout out;
    const qreal W = in.width, H = in.height;
    if (in.listLayout) {
        // With H = 100 the thumbnail is 80 by 80 at (10, 10), and the label starts at x = 100, is
        // 16 high and has 12.8 text. The label height never falls below 16; at H = 200 it is 32.
        out.thumbnail = QRectF(10, 10, H * 0.8, H - 20);
        const qreal L = 0.16 * H < 17 ? 16 : 0.16 * H;
        out.label = QRectF(H * 0.8 + 20, H / 2 - L / 2, W - H * 0.8, L);
        out.labelFontSize = L * 0.8;
        out.labelLeftAligned = true;
        return out;
    }
    // With H = 200 a media or zip tile gets a thumbnail 100 high, any other tile 140, each centred
    // vertically.
    qreal h = isKind(in.ext) ? H * 0.5 : H - 60;
    qreal y = (H - h) / 2;
    // An empty size means that no picture is known, so such a tile is not taken as square.
    const bool square = !in.imageSize.isEmpty() && std::abs(in.imageSize.width() - in.imageSize.height()) < 0.01;
    if (square) {
        // These three count as photos whatever the transparent flag says; png and webp fill the
        // whole tile only when it is off.
        const bool photo = in.ext == QLatin1String("jpg") || in.ext == QLatin1String("jpeg") || in.ext == QLatin1String("gif");
        const bool opaqueGraphic = (in.ext == QLatin1String("png") || in.ext == QLatin1String("webp")) && !in.transparent;
        if (photo || opaqueGraphic) {
            y = 0;
            h = H;
            out.labelToken = true;
        }
    }
    // Comes after the square rule and overrides its height, so a narrow tile is sized by its
    // extension alone: at H = 80 an svg gets 60, a media or zip tile 40, the rest 80.
    if (W < 100) {
        if (in.ext == QLatin1String("svg"))
            h = H - 20;
        else if (isKind(in.ext))
            h = H - 40;
        else
            h = H;
        y = (H - h) / 2;
    }
    // The rules measure from the bottom; widgets from the top.
    out.thumbnail = QRectF(0, H - y - h, W, h);
    out.label = QRectF(7, H - 10 - 16, W - 14, 16);
    // Grows with the width until it reaches 12: a tile 114 wide gets 9, and from about 148 on the
    // cap applies.
    out.labelFontSize = std::min((W - 14) * 0.09, 12.0);
    out.labelHidden = W < 100;
    return out;
}

// Entries are appended in display order, and an empty entry stands for a separator. The background
// entry's identifier is always the opposite of the current value, while its title also depends on
// darkInterface: a light tile offers "dark" under either title.
QList<AssetTileMenuEntry> assetTileMenu(const AssetTileFacts &f)
{
    QList<AssetTileMenuEntry> menu;
    const QString &ext = f.ext;
    // The three groups decide most picture and media entries. An extension in none of them, such
    // as webp or zip, gets only the entries that do not test ext.
    const bool editable = ext == QLatin1String("jpg") || ext == QLatin1String("jpeg") || ext == QLatin1String("png");
    const bool picture = editable || ext == QLatin1String("gif") || ext == QLatin1String("svg") || ext == QLatin1String("ico");
    const bool media = ext == QLatin1String("mp4") || ext == QLatin1String("mp3") || ext == QLatin1String("pdf");
    if (media && !f.hosted)
        menu << AssetTileMenuEntry{tileText("Preview"), QStringLiteral("previewAsset"), {}} << AssetTileMenuEntry{};
    if (!f.embedded)
        menu << AssetTileMenuEntry{f.hosted ? tileText("Open In Browser") : tileText("Show In Finder"), QStringLiteral("openInFinder"), {}}
             << AssetTileMenuEntry{};
    if (editable && !f.bundleImage && f.canEditImages)
        menu << AssetTileMenuEntry{tileText("Edit Asset"), QStringLiteral("openAssetInImageEditor"), {}};
    if (editable && !f.bundleImage && f.selectedCount > 1)
        menu << AssetTileMenuEntry{tileText("Batch Edit"), QStringLiteral("openBatchEditControls"), {}};
    menu << AssetTileMenuEntry{tileText("Edit Details"), QStringLiteral("editAssetDetails"), {}};
    if (f.embedded)
        menu << AssetTileMenuEntry{tileText("Rename"), QStringLiteral("renameAsset"), {}}
             << AssetTileMenuEntry{tileText("Duplicate"), QStringLiteral("duplicateAsset"), {}};
    if (picture)
        menu << AssetTileMenuEntry{tileText("Refresh"), QStringLiteral("refreshAsset"), {}};
    if (f.canShare)
        menu << AssetTileMenuEntry{tileText("Share"), QStringLiteral("shareAsset"), {}};
    if (!f.embedded)
        menu << AssetTileMenuEntry{tileText("Embed"), QStringLiteral("embedAssetInProject"), {}};
    if (f.imageGeneratorAvailable && editable)
        menu << AssetTileMenuEntry{tileText("Adapt with Playground"), QStringLiteral("adaptImageWithAI"), {}};
    if (picture && f.canCaptureColours)
        menu << AssetTileMenuEntry{tileText("Capture Colours"), QStringLiteral("getColoursFromAsset"), {}};
    menu << AssetTileMenuEntry{tileText("Delete"), QStringLiteral("deleteAsset"), {}}
         << AssetTileMenuEntry{tileText("Delete All Unused"), QStringLiteral("deleteAllUnusedAssets"), {}}
         << AssetTileMenuEntry{};
    // The entry names the look the tile will have after the choice.
    if (f.lightBackground)
        menu << AssetTileMenuEntry{f.darkInterface ? tileText("Dark Tile Background") : tileText("Light Tile Background"),
                                   QStringLiteral("setBackgroundColour"), QStringLiteral("dark")};
    else
        menu << AssetTileMenuEntry{f.darkInterface ? tileText("Light Tile Background") : tileText("Dark Tile Background"),
                                   QStringLiteral("setBackgroundColour"), QStringLiteral("light")};
    return menu;
}

} // namespace zunds
