#pragma once

#include <QRectF>
#include <QString>

namespace zunds {

// The four widths the canvas shows a page at. Breakpoint 1 (desktop) takes
// the width of the canvas's container, but at least 1100; the others are fixed.
struct BreakpointInfo
{
    int number = 1;
    QString name;       // "desktop", "tablet", "mobile", "small mobile"
    QString label;      // "LG (1200px → 992px)" ...
    QString icon;       // template image name of the breakpoint selector
    int fixedWidth = 0; // 0 for the desktop breakpoint
};

// 1 to 4; any other number is shown and sized as breakpoint 1.
int normalizedBreakpoint(int breakpoint);
const BreakpointInfo &breakpointInfo(int breakpoint);

// The short name used by menus and the component API ("lg" ... "xs").
QString breakpointKeyword(int breakpoint);

// Extra width of a canvas whose page shows an always-visible scroll bar.
constexpr int kForcedScrollBarWidth = 16;
// Smallest width of the desktop canvas.
constexpr int kMinimumDesktopWidth = 1100;

// The canvas width for a breakpoint in a container `superviewWidth` wide
// (truncated; 0 when the canvas has none): 768, 576 or 320, else the container
// width when it is 1101 or more, else 1100; plus 4 when the zoom is not 1.0.
int desktopWebViewWidth(int breakpoint, double superviewWidth, double zoomScale);

// The frame a canvas is sized to: the breakpoint width (plus the scroll bar
// room), centred in the visible part of its container at the given zoom, its
// y kept, as tall as the visible part. `boundsX` is the container coordinate
// shown at its left edge. At zoom 1.0 with boundsX 0 the centre is simply
// half the container width less half the canvas width.
QRectF webViewFrameForWidth(int width, bool scrollBarsForced, double superviewWidth, double superviewHeight,
                            double currentY, double zoomScale, double boundsX = 0.0);

// The label of the first breakpoint range holding `width` (both bounds
// included): LG 992–1200, MD 768–991, SM 576–767, XS 0–575; "LG" otherwise.
QString breakpointLabelForWidth(double width);

} // namespace zunds
