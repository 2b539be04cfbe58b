#pragma once

#include <QList>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace zunds {

// The numbers of canvas zoom and pan, and the geometry behind them as pure
// functions. A canvas has a frame in its container's own coordinates and a
// zoom scale; the container shows `containerSize / scale` of those
// coordinates from `boundsOrigin` on. On screen the canvas is therefore
// (frame − boundsOrigin) × scale, and its page is zoomed by the same scale,
// so the page keeps seeing the frame's width.
namespace zoom {
// The web engine draws nothing below a quarter, so the range starts there.
inline constexpr double minimum = 0.25;
inline constexpr double maximum = 2.0;
inline constexpr double step = 1.2;
inline constexpr int animationMs = 200;
inline constexpr double pinchSnap = 0.02;
inline constexpr int labelStepMs = 10;
inline constexpr double panDivisor = 1.5;
inline constexpr double panSnap = 30.0;
inline constexpr double panHapticBand = 25.0;
inline constexpr int scrollButtonStep = 400;
inline constexpr int scrollButtonMs = 200;
} // namespace zoom

// At most 2.0 first, then at least the minimum.
double clampZoom(double scale);

// Where a zoom change from `oldScale` to `newScale` puts the container's
// bounds origin and the canvas frame, so that the point at the centre of the
// visible area stays there. The new frame is `desktopWidth` wide and as tall
// as the visible area.
struct ZoomFrames
{
    QPointF boundsOrigin;
    QRectF frame;
};
ZoomFrames zoomFrames(double oldScale, double newScale, const QSizeF &containerSize,
                      const QPointF &boundsOrigin, const QRectF &frame, int desktopWidth);

// The rectangle the canvas covers on screen, in its container's pixels.
QRect displayRect(const QRectF &frame, const QPointF &boundsOrigin, double scale);

// Fitting the canvas to the workspace: the current level (1.0 for 0), or the
// container width over the frame width when the canvas is wider than the
// container or the fit is latched; the fit latches whenever it computes.
struct FitResult
{
    double zoom = 1.0;
    bool latched = false;
};
FitResult fitWorkspaceZoomLevel(double zoomScale, double frameWidth, double containerWidth, bool latched);

// The zoom after a pinch of `magnification` (the event's increment): snaps
// to 1.0 within 0.02.
double pinchZoom(double magnification, double scale);

// The zoom button's percentage: the clamped scale × 100, halves away from zero.
int zoomPercent(double scale);
// "100 %" when set at once, "100%" while counting.
QString zoomLabelText(int percent, bool counting);
// The whole number in a label ("85 %", "120%"); nullopt-like -1 when none.
int percentInLabel(const QString &label);
// The titles a count shows from `from` to `to` in steps of one, ending on `to`.
QList<int> labelCountValues(int from, int to);

// How much of the container the sidebars cover on each side (0 where a
// sidebar sits beside the container rather than over it).
struct SidebarOverlap
{
    double left = 0;
    double right = 0;
    bool leftVisible = false;
    bool rightVisible = false;
};

// The on-screen x that centres a canvas `canvasWidth` points wide (on screen)
// in a container `containerWidth` wide; at the desktop breakpoint the space
// the sidebars leave decides.
double autoCenterDisplayX(double containerWidth, double canvasWidth, bool desktopBreakpoint,
                          const SidebarOverlap &sidebars);

// The container's bounds origin x that keeps the canvas centred at `scale`
// (0 at 1.0).
double centerCanvasBoundsX(double scale, double containerWidth);

// Panning sideways by a scroll delta: the new frame x and whether the snap to
// the centre jumped far enough to give feedback.
struct PanInput
{
    double delta = 0;      // horizontal scroll delta in points
    double frameX = 0;     // the canvas frame's x
    double frameWidth = 0; // the canvas frame's width
    double scale = 1.0;    // its zoom
    double containerWidth = 0;
    double boundsX = 0;      // container coordinate at its left edge
    SidebarOverlap sidebars; // widths that hide part of the container
};
struct PanResult
{
    double x = 0;
    bool haptic = false;
};
PanResult panPosition(const PanInput &input);

} // namespace zunds
