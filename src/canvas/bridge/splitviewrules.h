#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>

namespace zunds {

// The rules of the canvas split view: two to four equal panes whose dividers
// stay where equal widths put them.

inline constexpr int kMaximumSplitPanes = 4;

// Divider positions (x of each divider's left edge) that make `panes` panes
// of a view `width` wide equal: divider i at (i + 1) × width / panes. Empty
// for fewer than two panes.
QList<double> equalDividerPositions(int panes, double width);

// Where divider `index` is pinned: (index + 1) × width / panes with two or
// more panes; with fewer the proposed position stands.
double pinnedDividerPosition(int index, int panes, double width, double proposed);

// The rectangle of divider `index` after pane `index` (whose frame is given)
// in a side-by-side (vertical) split view `bounds` large, dividers
// `thickness` wide; the zero rectangle for an index outside 0 … panes − 2.
QRectF dividerRect(int index, const QList<QRectF> &paneFrames, double thickness, const QRectF &bounds,
                   bool vertical = true);
bool pointIsOnDivider(const QPointF &point, const QList<QRectF> &paneFrames, double thickness,
                      const QRectF &bounds, bool vertical = true);

// What fitting the panes to `canvasCount` canvases does.
struct SplitPaneFit
{
    bool leaveSplitView = false; // one canvas or none left
    bool stop = false;           // more canvases than panes can show
    int panesToRemove = 0;       // from the end
};
SplitPaneFit recalculateSplitScreenPanes(int canvasCount, int paneCount);

// Tab order: `paneOfCanvas[i]` is the pane index holding the i-th canvas in
// tab order, or -1 when that canvas has no pane here. The new pane order,
// or nothing when not every pane was found exactly once.
QList<int> reorderedPanes(const QList<int> &paneOfCanvas, int paneCount);

} // namespace zunds
