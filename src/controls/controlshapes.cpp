/*
 * Builds panel outlines as painter paths and narrows rectangles for button text, purely from the
 * sizes passed in. Nothing is stored between calls, so their order does not matter.
 */
#include "controls/controlshapes.h"

#include <algorithm>

namespace zunds {

QPainterPath roundedEffectMask(const QSizeF &bounds, std::optional<double> cornerRadius)
{
    const double radius = cornerRadius ? double(float(*cornerRadius)) : 12.0;
    QPainterPath path;
    path.addRoundedRect(QRectF(2, 2, bounds.width() - 4, bounds.height() - 4), radius, radius);
    return path;
}

QPainterPath smallRoundedEffectMask(const QSizeF &bounds)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(QPointF(0, 0), bounds), 3, 3);
    return path;
}

QPainterPath rightRoundedEffectMask(const QSizeF &bounds)
{
    const double radius = 15;
    const double w = bounds.width(), h = bounds.height();
    QPainterPath path;
    // arcTo first draws a straight line from the current point to the start of its arc, so the top
    // and right edges come without a lineTo of their own.
    path.moveTo(0, 0);
    // Top-right corner: from straight up round to straight right.
    path.arcTo(QRectF(w - 2 * radius, 0, 2 * radius, 2 * radius), 90, -90);
    // Bottom-right corner: from straight right round to straight down.
    path.arcTo(QRectF(w - 2 * radius, h - 2 * radius, 2 * radius, 2 * radius), 0, -90);
    path.lineTo(0, h);
    path.closeSubpath();
    return path;
}

QRectF popOverTitleRect(const QRectF &platformTitleRect)
{
    QRectF r = platformTitleRect;
    // The left edge stays put and only the right one moves in; a width of 15 would give -5, which
    // the clamp turns into 0.
    r.setWidth(std::max(0.0, r.width() - 20));
    return r;
}

QRectF themeSelectorTitleRect(const QRectF &platformTitleRect)
{
    QRectF r = platformTitleRect;
    r.setWidth(std::max(0.0, r.width() - 34));
    return r;
}

QRectF zoomDrawingRect(const QRectF &platformDrawingRect)
{
    return platformDrawingRect.adjusted(3, 0, -7, 0);
}

} // namespace zunds
