#pragma once

#include "colours/colour.h"
#include "model/swatchobject.h"

#include <QList>
#include <QString>
#include <optional>

namespace zunds {

// --- colour to text ---

// "#%02X%02X%02X" of the colour after the profile check, each channel the
// whole part of c × 255 (0.5 gives "7F").
QString convertNSColorToHexString(const Colour &colour);
// "rgba(%.0f,%.0f,%.0f,%.02f)", channels rounded, the alpha in single precision.
QString convertNSColorToRGBAString(const Colour &colour);
// Hex when the alpha is exactly 1, rgba when translucent, "transparent" when
// the alpha written with two decimals reads as 0.
QString convertNSColorToCSSValue(const Colour &colour);

// --- text to colour ---

// Hex number from the start of the text (every "#" removed, "0x" allowed),
// bits 16-23 red, 8-15 green, 0-7 blue; no 3- or 8-digit expansion. sRGB.
Colour hexToNSColor(const QString &text);
// "rgb(r,g,b)": exactly three parts, else nothing. Calibrated RGB, alpha 1.
std::optional<Colour> rgbaToNSColor(const QString &text);
// "rgba(r,g,b,a)": exactly four parts, else nothing. Calibrated RGB.
std::optional<Colour> rgbaToNSColorWithAlpha(const QString &text);
// The parse ladder: swatch variable (looked up in `swatches`), "#" hex,
// rgba(), rgb(), else the clear colour.
Colour allToNSColor(const QString &text, const QList<swatchObjectPtr> &swatches);
// The colour of swatch `swatchID` (its rgbaValue), white when unknown.
Colour getGlobalSwatch(const QString &swatchID, const QList<swatchObjectPtr> &swatches);

// Hex text typed or pasted by the user ("#fff", "fff", "#FFFFFF", "ffffff"):
// three digits are expanded; anything else gives nothing.
std::optional<Colour> colourFromPastedHex(const QString &text);

// printf-style formatting with the C library's rounding (ties to even), which
// QString::asprintf does not promise.
QString cFormat(const char *format, double value);

} // namespace zunds
