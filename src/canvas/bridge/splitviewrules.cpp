/*
 * Works out split view geometry and pane bookkeeping without keeping any state; callers apply the
 * results. Divider positions come from equal shares of the width, while divider rectangles come
 * from the actual pane frames, and the hit test uses those rectangles.
 */
#include "canvas/bridge/splitviewrules.h"

#include <QSet>

namespace zunds {

QList<double> equalDividerPositions(int panes, double width)
{
    QList<double> positions;
    // Three panes in a width of 900 give 300 and 600; the last pane has no divider.
    for (int i = 0; i + 1 < panes; ++i)
        positions.append((i + 1) * width / panes);
    return positions;
}

double pinnedDividerPosition(int index, int panes, double width, double proposed)
{
    return panes >= 2 ? (index + 1) * width / panes : proposed;
}

QRectF dividerRect(int index, const QList<QRectF> &paneFrames, double thickness, const QRectF &bounds,
                   bool vertical)
{
    const int panes = int(paneFrames.size());
    if (index < 0 || index >= panes - 1)
        return {};
    const QRectF f = paneFrames.at(index);
    if (vertical)
        return QRectF(f.x() + f.width(), 0, thickness, bounds.height());
    return QRectF(0, f.y() + f.height(), bounds.width(), thickness);
}

bool pointIsOnDivider(const QPointF &point, const QList<QRectF> &paneFrames, double thickness,
                      const QRectF &bounds, bool vertical)
{
    // QRectF::contains counts the edges as inside.
    for (int i = 0; i + 1 < paneFrames.size(); ++i)
        if (dividerRect(i, paneFrames, thickness, bounds, vertical).contains(point))
            return true;
    return false;
}

SplitPaneFit recalculateSplitScreenPanes(int canvasCount, int paneCount)
{
    SplitPaneFit fit;
    if (canvasCount <= 1) {
        fit.leaveSplitView = true;
        return fit;
    }
    if (canvasCount > kMaximumSplitPanes) {
        fit.stop = true;
        return fit;
    }
    // Four panes for three canvases remove one; too few panes give 0.
    fit.panesToRemove = paneCount > canvasCount ? paneCount - canvasCount : 0;
    return fit;
}

QList<int> reorderedPanes(const QList<int> &paneOfCanvas, int paneCount)
{
    QList<int> order;
    QSet<int> seen;
    for (int pane : paneOfCanvas) {
        if (pane < 0 || pane >= paneCount || seen.contains(pane))
            continue;
        seen.insert(pane);
        order.append(pane);
    }
    // With two panes, {1, -1, 0} gives {1, 0}, but {1, 1} finds only one pane and gives nothing.
    if (order.size() != paneCount)
        return {};
    return order;
}

} // namespace zunds
