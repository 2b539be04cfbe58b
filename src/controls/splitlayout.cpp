/*
 * Works out pane widths, window growth and divider limits for the three-pane split view as plain
 * arithmetic. fitSplitLayout first asks splitWindowSize whether the window must grow, adds that
 * growth to the middle pane, and only then shrinks the left pane if the middle is still too
 * narrow. The divider functions serve dragging: limits are computed, a proposed position is
 * constrained to them, and afterSplitResize caps the right pane afterwards. Nothing is stored
 * here, so the caller has to carry the returned stored widths into the next state.
 */
#include "controls/splitlayout.h"

#include <algorithm>

namespace zunds {

SplitWindowSize splitWindowSize(const SplitLayoutConfig &config, double windowWidth, bool showLeft,
                                bool showRight)
{
    SplitWindowSize out;
    if (!config.allowResizeWindow)
        return out;
    // Each shown sidebar needs its width and its divider.
    const double s = config.sidebarWidth + config.dividerThickness;
    const double m = config.mainMin();
    // With sidebars of 200, no divider width and a middle minimum of 400, both sidebars need 800
    // and one needs 600. A window of 700 therefore grows to 800 for both, but stays as it is for
    // one.
    if (windowWidth < 2 * s + m) {
        if (showLeft && showRight)
            out.windowWidth = 2 * s + m;
        else if ((showLeft || showRight) && windowWidth < s + m)
            out.windowWidth = s + m;
    }
    // When no growth is needed, the minimum width is the middle pane's alone, without the shown
    // sidebars.
    const double minWidth = out.windowWidth ? *out.windowWidth : config.mainMinWidth.value_or(300.0);
    out.minimumSize = QSizeF(minWidth, 250);
    return out;
}

SplitLayoutResult fitSplitLayout(const SplitLayoutConfig &config, const SplitLayoutState &state)
{
    SplitLayoutResult out;
    // A collapsed pane reports 0, so its last real width is kept for when it is shown again.
    out.storedLeftWidth = state.leftWidth > 0 ? state.leftWidth : state.storedLeftWidth;
    out.storedRightWidth = state.rightWidth > 0 ? state.rightWidth : state.storedRightWidth;

    double left = state.showLeft ? out.storedLeftWidth : 0;
    double right = state.showRight ? out.storedRightWidth : 0;

    const SplitWindowSize window =
        splitWindowSize(config, state.windowWidth, state.showLeft, state.showRight);
    out.windowWidth = window.windowWidth;
    out.windowMinimumSize = window.minimumSize;
    // A wider window widens the split view; only the middle pane follows.
    const double grown = window.windowWidth ? *window.windowWidth - state.windowWidth : 0;
    const double sw = state.splitWidth + grown;
    const double mainNow = state.mainWidth + grown;

    const double mainMin = config.mainMin();
    // For a split width of 800, left 300, right 200, middle 300 and a middle minimum of 400, the
    // left pane alone would pass (800 - 300 = 500), but with the right pane shown it is cut to 800
    // - 400 - 200 = 200, and the middle gets 400.
    if (mainNow < mainMin) {
        if (state.showLeft) {
            if (sw - left < mainMin)
                left = sw - mainMin;
            if (state.showRight)
                left = std::min(left, sw - mainMin - right);
            // The left minimum is applied after the cuts, so it wins over the middle pane's
            // minimum in a narrow view.
            if (left < config.leftMinWidth)
                left = config.leftMinWidth;
        }
        if (state.showRight && right < config.rightMinWidth)
            right = config.rightMinWidth;
        left = std::min(left, config.sidebarMaxWidth);
    }
    // A hidden pane takes no room, and no pane is ever given a negative width.
    out.leftWidth = std::max(0.0, left);
    out.rightWidth = std::max(0.0, right);
    // Derived from the clamped widths, so the three panes add up to the split width.
    out.mainWidth = sw - (out.leftWidth + out.rightWidth);
    return out;
}

SplitStartWidths splitStartWidths(const SplitLayoutConfig &config, std::optional<double> storedLeft,
                                  std::optional<double> storedRight)
{
    SplitStartWidths w{config.sidebarWidth, config.sidebarWidth};
    if (storedLeft)
        w.left = std::max(*storedLeft, config.leftMinWidth);
    if (storedRight)
        w.right = std::max(*storedRight, config.rightMinWidth);
    return w;
}

double storedWidthForShowing(const SplitLayoutConfig &config, double mainWidth, double storedWidth)
{
    // Tests the middle pane as it would be once the sidebar has taken its stored width.
    if (mainWidth - storedWidth < config.mainMin())
        return config.sidebarWidth;
    return storedWidth;
}

std::optional<DividerLimits> splitDividerLimits(const SplitLayoutConfig &config, int divider,
                                                double splitWidth, double middleLeft, double rightLeft,
                                                bool rightShown)
{
    const double mainMin = config.mainMin();
    // The left pane ends at its own maximum or where the middle pane reaches its minimum,
    // whichever comes first.
    if (divider == 0) {
        // With the right pane hidden the middle pane ends at the view's edge.
        const double t = rightShown ? rightLeft - mainMin : splitWidth - mainMin;
        return DividerLimits{config.leftMinWidth, std::min(config.sidebarMaxWidth, t)};
    }
    // The sidebar maximum is not part of this range; afterSplitResize applies it to the right pane
    // once the resize is done.
    if (divider == 1)
        return DividerLimits{middleLeft + mainMin, splitWidth - config.rightMinWidth};
    return std::nullopt;
}

double constrainDivider(const DividerLimits &limits, double proposed)
{
    // The minimum wins where the limits cross (a window too narrow for both).
    return std::max(limits.minimum, std::min(proposed, limits.maximum));
}

SplitResizeOutcome afterSplitResize(const SplitLayoutConfig &config, double rightWidth, bool rightShown)
{
    if (rightShown && rightWidth > config.sidebarMaxWidth)
        return {config.sidebarMaxWidth, true};
    return {rightWidth, false};
}

} // namespace zunds
