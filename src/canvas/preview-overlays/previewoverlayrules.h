#pragma once

#include <QList>
#include <QMarginsF>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVariantMap>

namespace zunds {

// Rules of the two preview workspace tools, without widgets: the focus-mode
// width handle (widen or narrow a preview symmetrically, snapping to the
// breakpoint widths) and the edit overlay (move and resize a preview).
// Coordinates have their origin at the top left.

// Neither tool applies a width or height of 120 or less.
inline constexpr double kSmallestPreviewSide = 120;

// "LG 1200 x 800": the breakpoint label of the width, then width and height
// as whole numbers (truncated).
QString previewSizeLabel(double width, double height);
// The size tooltip's details: {value, x, y, hidden 0}, or the hide request.
QVariantMap sizeToolTipDetails(const QString &value, const QPointF &windowPoint);
QVariantMap hiddenSizeToolTipDetails();

// --- focus-mode width handle ---

struct BreakpointSnapRow
{
    double width;
    QString sound;
};
const QList<BreakpointSnapRow> &breakpointSnapTable();
inline constexpr double kSnapDistance = 40;
inline constexpr double kSnapSoundVolume = 0.05;

// Snapping a proposed width to 992, 768, 576 or 320 within 40 (inclusive).
// Feedback (sound, haptic, pulse) comes once when a width enters a band, and
// again only after it has left every band.
class BreakpointSnapper
{
public:
    struct Result
    {
        double width = 0;
        bool feedback = false;
        QString sound; // the row's sound when feedback is due
    };
    Result snapToBreakpoint(double proposed);
    double lastSnappedWidth() const { return m_lastSnappedWidth; }
    void reset() { m_lastSnappedWidth = 0; }

private:
    double m_lastSnappedWidth = 0;
};

// The handle's frame for a target frame: 15 wide, 200 tall (half the target's
// height when it is less than 200 tall), 30 in from the target's right edge,
// centred vertically on it.
QRectF focusHandleFrame(const QRectF &targetFrame);

// A drag of the handle from `startX` to `pointerX` (the target's parent's
// coordinates): the new target frame, centred on its start centre, or the
// unsnapped move when no breakpoint is near. `apply` is false when the start
// height or the width is 120 or less.
struct FocusHandleDrag
{
    QRectF frame;
    double proposedWidth = 0;
    bool apply = false;
};
FocusHandleDrag focusHandleDrag(const QRectF &startFrame, double startX, double pointerX,
                                BreakpointSnapper &snapper, BreakpointSnapper::Result *snap = nullptr);

// --- edit overlay ---

enum class OverlayEdge
{
    Top,
    Bottom,
    Left,
    Right,
};
// Handle frames in the overlay's coordinates (bounds width w, height h).
QRectF overlayHandleFrame(OverlayEdge edge, double w, double h);
// The trash button (top right) and the lock button 32 below it, 26 × 26.
QRectF overlayTrashButtonFrame(double w);
QRectF overlayLockButtonFrame(double w);

// A window-point difference as a workspace distance: divided by the
// workspace zoom, truncated.
int correctIntForZoomRatio(int value, double workspaceZoom);

// Resizing from `initial` (the overlay's frame at the press) by the edge
// whose handle is dragged, to the pointer in the overlay's parent's
// coordinates. `apply` only when both sides stay over 120.
struct OverlayResize
{
    QRectF frame;
    bool apply = false;
    bool horizontalCursor = false; // left or right edge
};
OverlayResize overlayResize(OverlayEdge edge, const QRectF &initial, const QPointF &pointer);

} // namespace zunds
