#pragma once

#include <QRectF>

namespace zunds {

// When floating tool windows fade to let the document window show through.

// `windowDimming`: 1 always, 2 only in full screen, anything else never.
bool dimmingEnabled(long long windowDimming, bool fullScreenActive);

// The share of the tool window's own area that lies over the document
// window, in per cent (0 for an empty tool window).
double overlapPercent(const QRectF &toolWindow, const QRectF &documentWindow);
// More than half of the tool window covers the document window.
bool windowOverlapsMain(const QRectF &toolWindow, const QRectF &documentWindow);

// Whether the pointer leaving a tool window starts its dim timer.
struct DimTimerInputs
{
    bool dimmingOn = false;
    bool fontMenuOpen = false;   // the web-font picker is open
    bool preventDimming = false; // the window's own sheet, popover or drag
    QRectF toolWindow;
    QRectF documentWindow;
};
bool startsDimTimer(const DimTimerInputs &inputs);

enum class ToolWindowKind
{
    Panel,     // floating panel with a documentation button
    SubWindow, // tool window without the panel's title-bar button
    Assistant, // never dims
};

// Dimmed look and its timings.
struct DimTimings
{
    double timerSeconds = 0.5;   // pointer out → dim
    double fadeOutSeconds = 1.0; // to dimmedOpacity
    double fadeInSeconds = 0.5;  // back to 1
    double blurSeconds = 0;      // blur radius 1.5 in
    double unblurSeconds = 0;    // blur radius 0 in
};
inline constexpr double dimmedOpacity = 0.5;
inline constexpr double dimmedBlurRadius = 1.5;
DimTimings dimTimings(ToolWindowKind kind);

// Tool windows hide while another program is active unless the user keeps
// them visible.
bool hidesOnDeactivate(bool subWindowsVisibleWhenNotActive);

// A file drag over the document window undims the tool windows only outside
// preview mode, with dimming on, and when it carries addresses.
bool fileDragUndimsToolWindows(bool dragHasUrls, bool previewModeActive, bool dimmingOn);

} // namespace zunds
