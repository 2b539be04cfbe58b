/*
 * Computes the geometry and size-tooltip data for resizing a preview, either by a focus handle
 * that keeps it centred or by the edges of an overlay. A focus drag turns pointer travel into a
 * proposed width, passes it through the snapper and builds the frame from the result. The
 * snapper's last width is the only state carried between calls, so one snapper has to serve a
 * whole drag.
 */
#include "canvas/preview-overlays/previewoverlayrules.h"

#include "canvas/bridge/breakpoints.h"

#include <cmath>

namespace zunds {

QString previewSizeLabel(double width, double height)
{
    return QStringLiteral("%1 %2 x %3")
        .arg(breakpointLabelForWidth(width))
        .arg(qlonglong(std::trunc(width)))
        .arg(qlonglong(std::trunc(height)));
}

QVariantMap sizeToolTipDetails(const QString &value, const QPointF &windowPoint)
{
    return {{QStringLiteral("value"), value},
            {QStringLiteral("x"), windowPoint.x()},
            {QStringLiteral("y"), windowPoint.y()},
            {QStringLiteral("hidden"), 0}};
}

QVariantMap hiddenSizeToolTipDetails()
{
    return {{QStringLiteral("hidden"), 1},
            {QStringLiteral("value"), QString()},
            {QStringLiteral("x"), 0},
            {QStringLiteral("y"), 0}};
}

const QList<BreakpointSnapRow> &breakpointSnapTable()
{
    static const QList<BreakpointSnapRow> rows = {{992, QStringLiteral("tone1")},
                                                  {768, QStringLiteral("tone2")},
                                                  {576, QStringLiteral("tone3")},
                                                  {320, QStringLiteral("tone4")}};
    return rows;
}

BreakpointSnapper::Result BreakpointSnapper::snapToBreakpoint(double proposed)
{
    Result result;
    for (const BreakpointSnapRow &row : breakpointSnapTable()) {
        // The bands do not overlap (952 to 1032, then 728 to 808, and so on), so at most one row
        // matches: 1032 snaps to 992, 1033 stays as it is.
        if (std::abs(proposed - row.width) > kSnapDistance)
            continue;
        // Moving straight from one band into another also gives feedback, because the remembered
        // width differs.
        if (row.width != m_lastSnappedWidth) {
            result.feedback = true;
            result.sound = row.sound;
            m_lastSnappedWidth = row.width;
        }
        result.width = row.width;
        return result;
    }
    // No row is 0 wide, so the next band entered counts as new, even the one just left.
    m_lastSnappedWidth = 0;
    result.width = proposed;
    return result;
}

QRectF focusHandleFrame(const QRectF &target)
{
    const double height = target.height() >= 200 ? 200.0 : double(float(target.height() * 0.5));
    const double x = double(float(target.x() + target.width() - 30));
    const double y = double(float(target.y() + (target.height() - height) * 0.5));
    return QRectF(x, y, 15, height);
}

FocusHandleDrag focusHandleDrag(const QRectF &start, double startX, double pointerX,
                                BreakpointSnapper &snapper, BreakpointSnapper::Result *snap)
{
    FocusHandleDrag drag;
    const double d = startX - pointerX;
    // The width changes by twice the pointer's travel because both sides move.
    drag.proposedWidth = start.width() - 2 * d;
    const BreakpointSnapper::Result snapped = snapper.snapToBreakpoint(drag.proposedWidth);
    if (snap)
        *snap = snapped;
    const double s = snapped.width;
    // With start x 100, width 1000 and d 10, the proposed 980 snaps to 992; g becomes 4, not 10,
    // and the frame runs from 104 to 1096, still centred on 600.
    const double g = s == drag.proposedWidth ? d : (start.width() - s) / 2;
    drag.frame = QRectF(start.x() + g, start.y(), s, start.height());
    drag.apply = start.height() > kSmallestPreviewSide && s > kSmallestPreviewSide;
    return drag;
}

QRectF overlayHandleFrame(OverlayEdge edge, double w, double h)
{
    switch (edge) {
    case OverlayEdge::Top:
        // Each handle is 15 thick and straddles its edge, 6.5 outside and 8.5 inside.
        return QRectF(0, -6.5, w, 15);
    case OverlayEdge::Bottom:
        return QRectF(0, h - 8.5, w, 15);
    case OverlayEdge::Left:
        return QRectF(-6.5, 0, 15, h);
    case OverlayEdge::Right:
        return QRectF(w - 8.5, 0, 15, h);
    }
    return {};
}

QRectF overlayTrashButtonFrame(double w)
{
    return QRectF(w - 34, 8, 26, 26);
}

QRectF overlayLockButtonFrame(double w)
{
    return QRectF(w - 34, 40, 26, 26);
}

int correctIntForZoomRatio(int value, double workspaceZoom)
{
    // A zero or negative zoom counts as 1, which avoids dividing by zero.
    const double zoom = workspaceZoom > 0 ? workspaceZoom : 1.0;
    return int(std::trunc(value / zoom));
}

OverlayResize overlayResize(OverlayEdge edge, const QRectF &initial, const QPointF &p)
{
    OverlayResize resize;
    QRectF f = initial;
    switch (edge) {
    case OverlayEdge::Top: // the top edge follows the pointer, the bottom stays
        f.setTop(p.y());
        f.setBottom(initial.bottom());
        break;
    case OverlayEdge::Bottom:
        f.setHeight(p.y() - initial.y());
        break;
    case OverlayEdge::Left:
        // With the left at 100, the right at 400 and the pointer at 150, the frame becomes 250
        // wide and its right stays at 400.
        f.setLeft(p.x());
        f.setRight(initial.right());
        resize.horizontalCursor = true;
        break;
    case OverlayEdge::Right:
        f.setWidth(p.x() - initial.x());
        resize.horizontalCursor = true;
        break;
    }
    resize.frame = f;
    // Dragging past the opposite edge makes a side negative, which also fails this test; the frame
    // is still returned, so callers must check `apply`.
    resize.apply = f.width() > kSmallestPreviewSide && f.height() > kSmallestPreviewSide;
    return resize;
}

} // namespace zunds
