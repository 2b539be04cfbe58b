/*
 * Works out when tool windows dim and how fast, purely from the arguments, with no stored state.
 * The timer check and the file drag check take "dimming on" as an input rather than reading the
 * setting themselves. The timer check also requires enough overlap with the document window.
 */
#include "app/shell/tooldimming.h"

namespace zunds {

bool dimmingEnabled(long long windowDimming, bool fullScreenActive)
{
    return windowDimming == 1 || (windowDimming == 2 && fullScreenActive);
}

double overlapPercent(const QRectF &toolWindow, const QRectF &documentWindow)
{
    const double own = toolWindow.width() * toolWindow.height();
    if (own <= 0)
        return 0;
    const QRectF shared = toolWindow.intersected(documentWindow);
    return shared.width() * shared.height() / own * 100.0;
}

// Exactly half is not enough: a 400 by 300 tool window with 200 by 300 of it over the document
// gives 60000 / 120000, or 50 per cent, and the answer is false.
bool windowOverlapsMain(const QRectF &toolWindow, const QRectF &documentWindow)
{
    return overlapPercent(toolWindow, documentWindow) > 50.0;
}

bool startsDimTimer(const DimTimerInputs &inputs)
{
    return inputs.dimmingOn && !inputs.fontMenuOpen && !inputs.preventDimming &&
           windowOverlapsMain(inputs.toolWindow, inputs.documentWindow);
}

DimTimings dimTimings(ToolWindowKind kind)
{
    DimTimings t;
    switch (kind) {
    case ToolWindowKind::Panel:
        t.blurSeconds = 0.5;
        t.unblurSeconds = 0.3;
        break;
    case ToolWindowKind::SubWindow:
        t.blurSeconds = 0.3;
        t.unblurSeconds = 0.5;
        break;
    // Keeps the struct's defaults, so both blur times stay 0.
    case ToolWindowKind::Assistant:
        break;
    }
    return t;
}

bool hidesOnDeactivate(bool subWindowsVisibleWhenNotActive)
{
    return !subWindowsVisibleWhenNotActive;
}

bool fileDragUndimsToolWindows(bool dragHasUrls, bool previewModeActive, bool dimmingOn)
{
    return dragHasUrls && !previewModeActive && dimmingOn;
}

} // namespace zunds
