/*
 * Works out what a multi-view toggle leads to, from plain values and without touching a view. The
 * plan flips the mode first, then derives the pane count and one placement per canvas from the new
 * mode. No state is kept between calls.
 */
#include "app/tabs/multiview.h"

namespace zunds {

bool multiViewModeItemShown(int canvasCount)
{
    return canvasCount >= 2 && canvasCount <= 5;
}

bool toggledMultiViewMode(bool current, int canvasCount)
{
    // Five canvases give false even when `current` is true, so a mode left on from four ends here.
    if (canvasCount < 2 || canvasCount > 4)
        return false;
    return !current;
}

QList<MultiViewPlacement> multiViewPlacements(bool multiViewMode, const QList<MultiViewCanvas> &canvases,
                                              const QString &activeProjectID)
{
    QList<MultiViewPlacement> out;
    out.reserve(canvases.size());
    for (int i = 0; i < canvases.size(); ++i) {
        const MultiViewCanvas &c = canvases.at(i);
        MultiViewPlacement p;
        if (multiViewMode) {
            p.pane = i;
            p.canvasVisible = !c.codeCanvas;
            p.codePageVisible = c.codeCanvas;
        } else {
            // p.pane keeps its default of -1 in this branch.
            const bool active = c.projectID.isEmpty() || c.projectID == activeProjectID;
            p.canvasVisible = active && !c.codeCanvas;
            p.codePageVisible = active && c.codeCanvas;
        }
        out.append(p);
    }
    return out;
}

MultiViewPlan planMultiViewToggle(bool currentMode, const QList<MultiViewCanvas> &canvases,
                                  const QString &activeProjectID)
{
    MultiViewPlan plan;
    // Taken from the old mode, before the next line works out the new one.
    plan.resetZoomOfEveryCanvas = currentMode;
    plan.multiViewMode = toggledMultiViewMode(currentMode, int(canvases.size()));
    plan.paneCount = plan.multiViewMode ? int(canvases.size()) : 0;
    plan.placements = multiViewPlacements(plan.multiViewMode, canvases, activeProjectID);
    return plan;
}

} // namespace zunds
