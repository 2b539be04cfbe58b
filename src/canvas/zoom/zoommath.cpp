/*
 * Does the arithmetic for zooming, fitting, centring and panning a canvas and for the percent
 * label, keeping no canvas state between calls. Frames and bounds origins are in the container's
 * zoomed coordinates; displayRect() turns them into widget pixels by subtracting the origin and
 * multiplying by the scale. CanvasFrames feeds panPosition() and the label functions from its own
 * records and applies what they return.
 */
#include "canvas/zoom/zoommath.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace zunds {

double clampZoom(double scale)
{
    return std::max(std::min(scale, zoom::maximum), zoom::minimum);
}

ZoomFrames zoomFrames(double oldScale, double newScale, const QSizeF &containerSize,
                      const QPointF &boundsOrigin, const QRectF &frame, int desktopWidth)
{
    const double from = oldScale > 0 ? oldScale : 1.0;
    const double oldBoundsHeight = containerSize.height() / from;
    const double hw = containerSize.width() / from * 0.5;
    const double hh = oldBoundsHeight * 0.5;
    // Keeps the container's horizontal centre on the same canvas point. For a 1000 by 800
    // container going from 1 to 2 with frame and origin at 0, k is 0.5: the origin's y becomes 200
    // and the frame starts at (-250, 200), 400 high. On screen that is x -500, y 0 and height 800.
    // The new scale must be above zero, as it divides here.
    const double r = newScale / from;
    const double k = 1.0 - 1.0 / r;
    const double newBoundsHeight = containerSize.height() / newScale;

    ZoomFrames out;
    out.boundsOrigin = QPointF(boundsOrigin.x(), boundsOrigin.y() + hh * k);
    out.frame = QRectF(frame.x() - hw * k, frame.y() - (newBoundsHeight - oldBoundsHeight) * 0.5,
                       double(desktopWidth), newBoundsHeight);
    return out;
}

QRect displayRect(const QRectF &frame, const QPointF &boundsOrigin, double scale)
{
    const double s = scale > 0 ? scale : 1.0;
    const double x = (frame.x() - boundsOrigin.x()) * s;
    const double y = (frame.y() - boundsOrigin.y()) * s;
    const int left = int(std::lround(x));
    const int top = int(std::lround(y));
    // Rounding the edges (not the size) keeps neighbouring values steady.
    const int right = int(std::lround(x + frame.width() * s));
    const int bottom = int(std::lround(y + frame.height() * s));
    // An x of 0.4 and a width of 10.3 at scale 1 give edges 0 and 11, so 11 pixels. A negative
    // size becomes 0.
    return QRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

FitResult fitWorkspaceZoomLevel(double zoomScale, double frameWidth, double containerWidth, bool latched)
{
    FitResult result;
    result.zoom = zoomScale == 0 ? 1.0 : zoomScale;
    result.latched = latched;
    if (frameWidth <= 0)
        return result;
    // Once latched, the canvas follows the container both ways: a frame of 1200 gets 0.75 in 900,
    // then 1.25 in 1500. Comparing as float keeps tiny rounding differences from counting as
    // overflow. The result is not clamped here.
    if (float(frameWidth * result.zoom) > float(containerWidth) || latched) {
        result.zoom = containerWidth / frameWidth;
        result.latched = true;
    }
    return result;
}

double pinchZoom(double magnification, double scale)
{
    // A magnification of 0.5 at scale 0.8 gives 1.2. Values near 1 snap to exactly 1; clamping is
    // left to the caller.
    const double x = (magnification + 1.0) * scale;
    return std::abs(x - 1.0) < zoom::pinchSnap ? 1.0 : x;
}

int zoomPercent(double scale)
{
    return int(std::round(clampZoom(scale) * 100.0));
}

QString zoomLabelText(int percent, bool counting)
{
    // "75%" while counting, "75 %" at rest. percentInLabel() reads both.
    return counting ? QStringLiteral("%1%").arg(percent) : QStringLiteral("%1 %").arg(percent);
}

int percentInLabel(const QString &label)
{
    static const QRegularExpression number(QStringLiteral("-?\\d+"));
    QString text = label;
    text.remove(QLatin1Char('%'));
    const QRegularExpressionMatch match = number.match(text);
    // -1 means no number was found; setZoomBtnLabel() then sets the label without counting.
    return match.hasMatch() ? match.captured().toInt() : -1;
}

QList<int> labelCountValues(int from, int to)
{
    QList<int> values;
    const int direction = to > from ? 1 : -1;
    // Leaves out the start and includes the end: 98 to 101 gives 99, 100, 101. Equal values give
    // an empty list.
    for (int v = from; v != to;) {
        v += direction;
        values.append(v);
    }
    return values;
}

double autoCenterDisplayX(double containerWidth, double canvasWidth, bool desktopBreakpoint,
                          const SidebarOverlap &sidebars)
{
    const double x0 = double(float(containerWidth * 0.5 - canvasWidth * 0.5));
    if (!desktopBreakpoint)
        return x0;
    const double h = canvasWidth * 0.5;
    const double l = sidebars.left;
    const double r = sidebars.right;
    // Centres in the space the one sidebar leaves: a canvas of 1000 in 1400 with 200 covered at
    // the left starts at 300, or at 100 when the right is covered.
    if (sidebars.leftVisible && !sidebars.rightVisible)
        return (containerWidth + l) * 0.5 - h;
    if (!sidebars.leftVisible && sidebars.rightVisible)
        return (containerWidth - r) * 0.5 - h;
    return l > r ? x0 + (l - r) * 0.5 : x0;
}

double centerCanvasBoundsX(double scale, double containerWidth)
{
    const double s = scale > 0 ? scale : 1.0;
    // At scale 1 the offset is 0. At 1.5 and width 1001, the half is 500, the points are 250 and
    // the result is about 166.7.
    const double c = double(int(std::trunc(containerWidth)) / 2);
    // In window points, then in the container's own (zoomed) coordinates.
    const double points = std::trunc(s * 100.0) * c / 100.0 - c;
    return points / s;
}

PanResult panPosition(const PanInput &in)
{
    const double z = in.scale > 0 ? in.scale : 1.0;
    const double scaledWidth = in.frameWidth * z;
    // The divided delta is cut towards zero, so a very small turn may move nothing.
    double p = std::trunc(in.delta / zoom::panDivisor) + in.frameX;
    PanResult result;
    if (scaledWidth > in.containerWidth) {
        // These are the positions where the canvas's left edge meets the left sidebar and its
        // right edge the right one. The snaps below act only on the side where a small gap would
        // open, so panning further into the canvas stays free.
        const double left = in.sidebars.left / z + in.boundsX;
        const double right = (in.containerWidth - in.sidebars.right - scaledWidth) / z + in.boundsX;
        if (left < p && p < left + zoom::panSnap)
            p = left;
        if (right - zoom::panSnap < p && p < right)
            p = right;
    } else {
        const double centre = (in.containerWidth - scaledWidth) * 0.5 / z + in.boundsX;
        const double distance = std::abs(p - centre);
        // A canvas already centred is left out, and the haptic needs a jump larger than the band,
        // so resting at the centre does not repeat it.
        if (distance > 0 && distance < zoom::panSnap) {
            result.haptic = distance > zoom::panHapticBand;
            p = centre;
        }
    }
    result.x = p;
    return result;
}

} // namespace zunds
