#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace zunds {

// How an asset tile lays itself out and what its context menu offers, as
// plain rules the tile widget follows. Rectangles use the widget's own
// coordinates (origin top left).

struct AssetTileInput
{
    qreal width = 0, height = 0;
    QString ext;            // lower-case extension of the record's path
    QSizeF imageSize;       // the thumbnail picture's size (empty when none)
    bool transparent = false; // the picture has see-through corners
    bool listLayout = false;
};

struct AssetTileLayout
{
    QRectF thumbnail;
    QRectF label;
    qreal labelFontSize = 12;
    bool labelToken = false;      // the name sits on a rounded token
    bool labelHidden = false;     // too narrow: the name becomes the thumbnail's tooltip
    bool labelLeftAligned = false;
};

AssetTileLayout assetTileLayout(const AssetTileInput &input);
// The hover zoom of a tile `width` wide: 1.06 for the smallest, 1.001 from 500 up.
qreal assetTileScaleFactor(qreal width);

// Facts about the tile's asset that decide its menu.
struct AssetTileFacts
{
    QString ext;
    bool hosted = false;
    bool embedded = false;
    bool bundleImage = false; // path begins "img/"
    bool lightBackground = false; // bgcolor "light"
    bool darkInterface = false;
    bool canEditImages = false;   // an image editor is available
    bool canShare = false;
    bool canCaptureColours = false;
    bool imageGeneratorAvailable = false;
    int selectedCount = 0; // tiles selected in the grid
};

struct AssetTileMenuEntry
{
    QString title;
    QString action;     // "previewAsset", "openInFinder", ... ; "" for a separator
    QString identifier; // the background entry's value ("dark" or "light")
};

QList<AssetTileMenuEntry> assetTileMenu(const AssetTileFacts &facts);

} // namespace zunds
