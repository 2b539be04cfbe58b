#pragma once

#include <QSizeF>
#include <optional>

namespace zunds {

// The limits of a three-pane split view (left sidebar, middle, right
// sidebar), set by its host.
struct SplitLayoutConfig
{
    double sidebarWidth = 0;
    double sidebarMaxWidth = 0;
    double leftMinWidth = 0;
    double rightMinWidth = 0;
    // Missing counts as 0, except in the window's minimum width (300).
    std::optional<double> mainMinWidth;
    bool allowResizeWindow = false;
    // Width a divider takes between two shown panes (0 for a drawn line).
    double dividerThickness = 0;

    double mainMin() const { return mainMinWidth.value_or(0.0); }
};

// The panes as they are when the layout is fitted.
struct SplitLayoutState
{
    double splitWidth = 0; // the split view's width, dividers excluded
    double leftWidth = 0;  // current pane widths (0 while collapsed)
    double mainWidth = 0;
    double rightWidth = 0;
    bool showLeft = false;
    bool showRight = false;
    double storedLeftWidth = 0; // last non-zero widths
    double storedRightWidth = 0;
    double windowWidth = 0;
};

struct SplitLayoutResult
{
    double leftWidth = 0; // 0 for a hidden pane
    double mainWidth = 0;
    double rightWidth = 0;
    double storedLeftWidth = 0;
    double storedRightWidth = 0;
    std::optional<double> windowWidth;       // set when the window is widened
    std::optional<QSizeF> windowMinimumSize; // set when the view may size its window
};

// The window part of fitting: the width the window must grow to so both
// (or one) sidebars and the middle pane's minimum fit, and its minimum size.
struct SplitWindowSize
{
    std::optional<double> windowWidth;
    std::optional<QSizeF> minimumSize;
};
SplitWindowSize splitWindowSize(const SplitLayoutConfig &config, double windowWidth, bool showLeft,
                                bool showRight);

// Fits the panes: the stored widths follow the visible panes, the window
// may be widened, and when the middle pane is narrower than its minimum only
// the left pane gives way (never below its minimum while shown); the middle
// pane takes what is left. A hidden pane is 0 wide and never negative.
SplitLayoutResult fitSplitLayout(const SplitLayoutConfig &config, const SplitLayoutState &state);

// Start-up widths: the sidebar width, or the stored one raised to the
// pane's minimum.
struct SplitStartWidths
{
    double left = 0, right = 0;
};
SplitStartWidths splitStartWidths(const SplitLayoutConfig &config, std::optional<double> storedLeft,
                                  std::optional<double> storedRight);

// The stored width a sidebar comes back with when shown: its last width, or
// the sidebar width when the middle pane would drop below its minimum.
double storedWidthForShowing(const SplitLayoutConfig &config, double mainWidth, double storedWidth);

// Where a divider may be dragged: divider 0 between left and middle,
// divider 1 between middle and right. `middleLeft` is the middle pane's left
// edge, `rightLeft` the right pane's left edge.
struct DividerLimits
{
    double minimum = 0, maximum = 0;
};
std::optional<DividerLimits> splitDividerLimits(const SplitLayoutConfig &config, int divider,
                                                double splitWidth, double middleLeft, double rightLeft,
                                                bool rightShown);
double constrainDivider(const DividerLimits &limits, double proposed);

// After the panes were resized: a shown right pane wider than the sidebar
// maximum snaps back to it, and then the host's resize action is skipped.
struct SplitResizeOutcome
{
    double rightWidth = 0;
    bool snapped = false;
};
SplitResizeOutcome afterSplitResize(const SplitLayoutConfig &config, double rightWidth, bool rightShown);

} // namespace zunds
