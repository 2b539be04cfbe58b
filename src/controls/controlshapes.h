#pragma once

#include <QPainterPath>
#include <QRectF>
#include <QSizeF>
#include <optional>

namespace zunds {

// Shapes and text areas of the translucent panels and the button cells,
// apart from their widgets so they can be checked without a screen. All in
// top-down coordinates with the origin at the view's top-left corner.

// The rounded panel's mask: the rounded rectangle (2, 2, w − 4, h − 4) with
// `cornerRadius` (taken as a 32-bit float), 12 when unset.
QPainterPath roundedEffectMask(const QSizeF &bounds, std::optional<double> cornerRadius);
// The small panel's mask: the whole bounds with corners of radius 3.
QPainterPath smallRoundedEffectMask(const QSizeF &bounds);
// The right-hand panel's mask: right corners rounded with radius 15, left
// corners square.
QPainterPath rightRoundedEffectMask(const QSizeF &bounds);

// Text areas of button cells, from the area the platform would use.
// A pop-up button's title leaves 20 points for its arrows (never below 0).
QRectF popOverTitleRect(const QRectF &platformTitleRect);
// The theme selector's title leaves 34 points for its chevron (never below 0).
QRectF themeSelectorTitleRect(const QRectF &platformTitleRect);
// The zoom button draws its content 3 points further right and 10 narrower.
QRectF zoomDrawingRect(const QRectF &platformDrawingRect);

} // namespace zunds
