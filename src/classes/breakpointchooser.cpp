/*
 * Holds the fixed list of four breakpoint rows and derives a row number, an icon position, a text
 * inset and a segment width from plain values. The row lookup compares the whole title, while icon
 * and inset search for a size code inside the text, so they also give a result for text that names
 * no row.
 */
#include "classes/breakpointchooser.h"

#include <cmath>

namespace zunds {

const QList<BreakpointOption> &breakpointOptions()
{
    static const QList<BreakpointOption> options = {
        {QStringLiteral("LG (1200px \u2192 992px)"), QStringLiteral("Ctrl+1"), QStringLiteral("visibility-desktop-hvr")},
        {QStringLiteral("MD (991px \u2192 768px)"), QStringLiteral("Ctrl+2"), QStringLiteral("visibility-tablet-hvr")},
        {QStringLiteral("SM (767px \u2192 576px)"), QStringLiteral("Ctrl+3"), QStringLiteral("visibility-mob-land-hvr")},
        {QStringLiteral("XS (575px \u2192 0px)"), QStringLiteral("Ctrl+4"), QStringLiteral("visibility-mob-hvr")}};
    return options;
}

int breakpointRowForTitle(const QString &title)
{
    const QList<BreakpointOption> &options = breakpointOptions();
    for (int i = 0; i < options.size(); ++i)
        if (options[i].title == title)
            return i;
    return -1;
}

int breakpointIconX(const QString &title)
{
    if (title.contains(QLatin1String("MD")) || title.contains(QLatin1String("SM")))
        return 18;
    if (title.contains(QLatin1String("XS")))
        return 24;
    return 14;
}

int breakpointLabelInset(const QString &title)
{
    if (title.contains(QLatin1String("MD")))
        return 20;
    if (title.contains(QLatin1String("SM")))
        return 18;
    if (title.contains(QLatin1String("XS")))
        return 14;
    return 22;
}

int breakpointSegmentWidth(double controlWidth, int segments, bool newerSystem)
{
    if (segments <= 0)
        return 0;
    // Rounds the width first, then drops the remainder: 301.6 over 4 segments becomes 302 / 4 =
    // 75, giving 76 on a newer system and 74 otherwise.
    const int share = int(std::lround(controlWidth)) / segments;
    return share + (newerSystem ? 1 : -1);
}

} // namespace zunds
