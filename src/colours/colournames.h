#pragma once

#include "colours/colour.h"
#include "model/swatchobject.h"

#include <QList>
#include <QString>

namespace zunds {

// The name of the nearest colour of the shipped name table (exact hex match
// first, then the smallest squared sRGB distance; the first name wins ties),
// or "Unknown" when the table cannot be read. `tablePath` empty: the shipped
// table of the program's resources.
QString nameForColor(const Colour &colour, const QString &tablePath = QString());
// "light sea green" -> "Light Sea Green".
QString capitalisedColourName(const QString &name);

// Swatch variables of swatches named after the four theme roles take the
// role names ("--swatch-var-primary-variant").
QString applyWPGlobalSwatchNames(const QString &text, const QList<swatchObjectPtr> &swatches);
// Swatch variables of named swatches take names made from the swatch names.
QString applyGlobalSwatchNames(const QString &text, const QList<swatchObjectPtr> &swatches);

} // namespace zunds
