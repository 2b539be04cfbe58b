#pragma once

#include <QList>
#include <QString>

namespace zunds {

// Multi-view mode shows the canvases of two to four open projects side by side,
// one per pane of the canvas split view. These are the decisions behind a
// toggle; the window moves the views and runs the zoom and fade steps.

// The "Multi View Mode" menu item is shown for 2 to 5 canvases (a fifth canvas
// still offers the item, which then only turns the mode off).
bool multiViewModeItemShown(int canvasCount);

// The mode after a toggle: the opposite of `current` for 2, 3 or 4 canvases,
// off for any other count.
bool toggledMultiViewMode(bool current, int canvasCount);

// One canvas web view as the toggle sees it.
struct MultiViewCanvas
{
    QString projectID;       // "" for a canvas not yet given to a project
    bool codeCanvas = false; // its code-page web view shows a page of type "code"
};

// Where one canvas goes and what of it is visible.
struct MultiViewPlacement
{
    int pane = -1; // index of its split-view pane; -1: the single-canvas container
    bool canvasVisible = false;
    bool codePageVisible = false;

    bool operator==(const MultiViewPlacement &) const = default;
};

// The whole outcome of one toggle.
struct MultiViewPlan
{
    bool multiViewMode = false; // the new mode
    // Zoom reset to 1.0 (no animation) before anything moves: every canvas
    // when the mode was on, only the active one when it was off.
    bool resetZoomOfEveryCanvas = false;
    int paneCount = 0;                    // panes the split view must have (0 outside the mode)
    QList<MultiViewPlacement> placements; // one per canvas, in the given order
};

// In multi-view mode canvas i goes into pane i; a code canvas shows its
// code-page view instead of itself. Outside it every canvas goes back into
// the single container and only the active project's canvas (or its code-page
// view) shows; a canvas without a project counts as the active one.
MultiViewPlan planMultiViewToggle(bool currentMode, const QList<MultiViewCanvas> &canvases,
                                  const QString &activeProjectID);

// The placements for a given mode, without toggling (re-laying out after a
// canvas was added or removed while the mode is on).
QList<MultiViewPlacement> multiViewPlacements(bool multiViewMode, const QList<MultiViewCanvas> &canvases,
                                              const QString &activeProjectID);

} // namespace zunds
