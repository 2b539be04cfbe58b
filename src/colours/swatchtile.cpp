/*
 * Works out what a swatch tile looks like and offers, without drawing anything: measures from its
 * width, colours from its swatch, and menu items from the swatch and the active set. The three
 * functions share no state and can be called in any order.
 */
#include "colours/swatchtile.h"

#include "colours/colourtext.h"
#include "colours/swatchcss.h"

#include <QCoreApplication>

namespace zunds {

SwatchTileLayout swatchTileLayout(double width, double areaWidth, bool selected, bool inAllSet)
{
    SwatchTileLayout layout;
    // Selected tiles get a border of 1 below width 50 and 2 from there on.
    layout.borderWidth = !selected ? 0 : (width < 50 ? 1 : 2);
    if (width >= 60) {
        layout.tileRadius = 15;
        layout.areaRadius = 10;
        layout.showName = true;
    } else {
        // Small tiles scale their corners: width 50 with area width 40 gives radii 10 and 7.2.
        layout.tileRadius = 0.2 * width;
        layout.areaRadius = 0.18 * areaWidth;
    }
    layout.showHex = width >= 90;
    if (width >= 90) {
        layout.stripHeight = 40;
        layout.nameRise = 17;
        layout.nameFontSize = 11;
    } else {
        layout.stripHeight = 20;
        layout.nameRise = 0;
        // At width 80 the name is 10 high; from 90 the size is fixed at 11.
        layout.nameFontSize = 0.125 * width;
    }
    layout.showRemoveButton = !inAllSet && width >= 50;
    return layout;
}

SwatchTileLook swatchTileLook(const swatchObject &swatch, const Colour &colour)
{
    SwatchTileLook look;
    // The default swatch stands for no colour, so it returns before `colour` is read and its other
    // fields keep their initial values.
    if (swatch.swatchID() == kDefaultSwatchID) {
        look.isDefault = true;
        look.fill = Qt::white;
        return look;
    }
    // The brightness comes back as text, and "1" is the dark case that needs light lettering.
    const bool dark = getColorBrightness(colour) == QLatin1String("1");
    look.fill = colour.toQColor();
    look.name = swatch.swatchName();
    look.hex = swatch.hexValue();
    if (dark) {
        look.nameColour = Qt::white;
        look.hexColour = QColor(255, 255, 255, 128);
        look.removeBackground = QColor(255, 255, 255, 102);
    } else {
        look.nameColour = Qt::black;
        look.hexColour = QColor(0, 0, 0, 77);
        look.removeBackground = QColor(0, 0, 0, 51);
    }
    look.darkStrip = dark;
    // The strip appears only for clearly see-through colours: alpha 0.5 shows it, 1.0 does not.
    // darkStrip is set either way.
    look.showStrip = colour.alpha() <= 0.8;
    return look;
}

QList<SwatchTileMenuItem> swatchTileMenu(const swatchObject &swatch, const QString &activeSetID)
{
    if (swatch.swatchID() == kDefaultSwatchID)
        return {};
    auto tr = [](const char *text) { return QCoreApplication::translate("colourGridItem", text); };
    // Only labels are translated; the second text is the action's fixed key. The last item has
    // neither, so users of the list must expect an empty action.
    QList<SwatchTileMenuItem> items = {
        {tr("Edit Swatch"), QStringLiteral("editColour")},
        {tr("Duplicate Swatch"), QStringLiteral("duplicateColour")},
        {tr("Add Dark Variant"), QStringLiteral("addDarkVariant")},
        {tr("Add Light Variant"), QStringLiteral("addLightVariant")},
        {QStringLiteral("%1 (%2)").arg(tr("Copy Hex Value"), swatch.hexValue()),
         QStringLiteral("copyHexValue")},
        {QString(), QString()},
    };
    // The set of all colours is no palette to remove from, so the item is left out there.
    if (activeSetID != kColourSetAll)
        items.append({tr("Remove From Palette"), QStringLiteral("removeColorFromSet")});
    items.append({tr("Delete"), QStringLiteral("deleteColor")});
    items.append({tr("Delete All Unused"), QStringLiteral("deleteAllUnusedColors")});
    return items;
}

} // namespace zunds
