#pragma once

#include <QList>
#include <QString>

namespace zunds {

// The breakpoint chooser's rules without widgets.
struct BreakpointOption
{
    QString title, shortcut, icon;
};
// The four rows of the chooser's list, LG first; row + 1 is the breakpoint.
const QList<BreakpointOption> &breakpointOptions();
// The row whose title the chooser shows, -1 for a text that names none.
int breakpointRowForTitle(const QString &title);
// Where the chooser's icon sits for its text (x 14, 18 for MD and SM, 24 for XS).
int breakpointIconX(const QString &title);
// How far the chooser's text starts from its left edge, after the icon (22,
// 20 for MD, 18 for SM, 14 for XS).
int breakpointLabelInset(const QString &title);
// Segment width of a breakpoint segmented control: the width shared equally,
// one point wider on newer desktops, one narrower on older ones.
int breakpointSegmentWidth(double controlWidth, int segments, bool newerSystem);

} // namespace zunds
