#pragma once

#include "app/tabs/multiview.h"
#include "canvas/zoom/ui/canvasbg.h"

#include <QSplitter>
#include <functional>

namespace zunds {

// The split view of multi-view mode: one plain pane per open project's
// canvas, side by side, all equally wide; the dividers stay where equal
// widths put them and cannot be dragged. A pane keeps the views it holds
// where the placement says (a canvas at its breakpoint width), others
// filling it, stacked in the order they were added (the canvas over its
// code-page view).
class appCanvasSplitView : public QSplitter
{
    Q_OBJECT
public:
    explicit appCanvasSplitView(QWidget *parent = nullptr);

    // Adds plain panes or removes the last ones until there are `count`.
    // Views still inside a removed pane are handed back unparented, hidden.
    void setPaneCount(int count);
    int paneCount() const { return count(); }
    QWidget *pane(int index) const { return widget(index); }
    // Puts the dividers at i × width / panes: every pane equally wide.
    void equalizePanes();
    // Where each pane places its canvases (every pane, also later ones).
    void setPlacement(CanvasPlacement placement);
    // The rectangle of divider `index` (the zero rectangle outside 0 … panes − 2).
    QRect dividerRectAtIndex(int index) const;
    bool pointIsOnDivider(const QPoint &point) const;
    // Puts the panes into the given order (pane indexes, each once); a list
    // that does not name every pane exactly once changes nothing.
    bool reorderSplitViewPanes(const QList<int> &order);

protected:
    QSplitterHandle *createHandle() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    CanvasPlacement m_placement;
};

// Puts each canvas and its code-page view where the placements say: into
// pane i of the split view, or (pane -1) through `putInSingleContainer`,
// which the window implements for its single-canvas container. Then shows or
// hides each view. `canvases`, `codePages` and `placements` run in parallel
// (a missing code-page view is null).
void applyMultiViewPlacements(
    const QList<MultiViewPlacement> &placements, const QList<QWidget *> &canvases,
    const QList<QWidget *> &codePages, appCanvasSplitView *splitView,
    const std::function<void(QWidget *canvas, QWidget *codePage)> &putInSingleContainer);

} // namespace zunds
