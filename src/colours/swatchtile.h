#pragma once

#include "colours/colour.h"
#include "model/swatchobject.h"

#include <QColor>
#include <QList>
#include <QString>

namespace zunds {

// How a swatch tile of the colour manager is laid out and coloured, apart
// from its widgets: the layout follows the tile's width, the colours follow
// the swatch.

struct SwatchTileLayout
{
    double borderWidth = 0; // the accent border of a selected tile
    double tileRadius = 0;
    double areaRadius = 0; // the colour area's corner radius
    bool showName = false;
    bool showHex = false;
    double stripHeight = 20; // the label strip at the tile's bottom
    double nameRise = 0;     // how far the name sits above the strip's bottom
    double nameFontSize = 11;
    bool showRemoveButton = false;
};
// `width` of the tile, the colour area `areaWidth` wide; `inAllSet`: the
// pseudo-set "All" is shown (its tiles never offer removal).
SwatchTileLayout swatchTileLayout(double width, double areaWidth, bool selected, bool inAllSet);

struct SwatchTileLook
{
    bool isDefault = false; // the no-colour swatch: white, no texts
    QColor fill;
    QString name;
    QString hex;
    QColor nameColour;
    QColor hexColour;
    QColor removeBackground;
    bool darkStrip = false; // the strip's dark look (dark colours)
    bool showStrip = false; // only behind colours of alpha 0.8 and less
};
// `colour`: the swatch's parsed colour.
SwatchTileLook swatchTileLook(const swatchObject &swatch, const Colour &colour);

// The tile's context menu, in order; empty for the no-colour swatch.
struct SwatchTileMenuItem
{
    QString title;  // empty: a separator
    QString action; // editColour, duplicateColour, addDarkVariant, addLightVariant,
                    // copyHexValue, removeColorFromSet, deleteColor, deleteAllUnusedColors
};
QList<SwatchTileMenuItem> swatchTileMenu(const swatchObject &swatch, const QString &activeSetID);

} // namespace zunds
