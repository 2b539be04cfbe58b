#pragma once

#include "app/tabs/multiview.h"

#include <QSplitter>
#include <functional>

namespace zunds {

// The split view of multi-view mode: one plain pane per open project's
// canvas, side by side. A pane keeps whatever views it holds filling it,
// stacked in the order they were added (the canvas over its code-page view).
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
    // Gives every pane the same width.
    void equalizePanes();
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
