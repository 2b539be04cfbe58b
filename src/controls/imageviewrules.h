#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

namespace zunds {

// Drawing rules of the program's image views and step dots, apart from
// their widgets so they can be checked without a screen.

// The step dots of a view `frame` big: `dotCount` taken as a whole number
// (none below 1), 6 × 6 each, 10 apart, centred on whole points:
// y = h/2 − 3 and x₀ = ⌊w/2⌋ − 5n, cut towards zero.
QList<QRectF> progressDotRects(double dotCount, const QSizeF &frame);
// An empty dot is black (light) or white (dark) at 0.2; a filled one #0190F6
// (light) or white (dark).
QColor progressDotColour(bool filled, bool dark);

// A corner ornament for `edge` from the program's one top-left graphic:
// "bottom-left" flipped vertically, "top-right" horizontally,
// "bottom-right" both; any other edge keeps the graphic.
QImage cornerImageForEdge(const QImage &topLeft, const QString &edge);
// The ornament's tint: black or white at 0.2.
QColor cornerImageTint(bool dark);
// The tint of the themed icon view: black or white at 0.5.
QColor appIconTint(bool dark);
// The rounded backdrop of a symbol laid over a text field: black or white
// at 0.2.
QColor overlaySymbolBackground(bool dark);
// The border of a page thumbnail: black at 0.1 (light), clear (dark).
QColor pageThumbBorder(bool dark);

} // namespace zunds
