#pragma once

#include <QString>

namespace zunds {

// Canvas state that many subsystems read: the breakpoint shown, whether the
// page shows an always-visible scroll bar, whether fitting the zoom is
// latched, and the swatch the page last reported. One per program (one
// document window); main thread only.
struct CanvasViewState
{
    int activeBreakpoint = 1;
    bool scrollBarsForced = false;
    // Raised whenever a fit set the zoom from the container width; while up,
    // every later fit computes the level afresh even when the canvas fits.
    bool fitZoomLatched = false;
    QString activeSwatch; // empty: none
    // The image path of the last image context menu (Edit Original opens it).
    QString contextImagePath;

    // The global reset of the open project.
    void reset()
    {
        activeBreakpoint = 1;
        fitZoomLatched = false;
        activeSwatch.clear();
    }
};

CanvasViewState &canvasViewState();

} // namespace zunds
