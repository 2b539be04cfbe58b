/*
 * Maps breakpoint numbers to their names, widths and labels, and works out the size and place of
 * the canvas from them. Lookups by number go through normalizedBreakpoint, so an unknown number
 * acts as desktop. The functions keep no state beyond constant tables.
 */
#include "canvas/bridge/breakpoints.h"

#include <QList>
#include <cmath>

namespace zunds {

namespace {

const QList<BreakpointInfo> &table()
{
    // Rows must stay in number order, since breakpointInfo uses number less one as the index. A
    // fixed width of 0 marks the row sized from its container.
    static const QList<BreakpointInfo> rows = {
        {1, QStringLiteral("desktop"), QStringLiteral("LG (1200px → 992px)"),
         QStringLiteral("visibility-desktop-hvr"), 0},
        {2, QStringLiteral("tablet"), QStringLiteral("MD (991px → 768px)"),
         QStringLiteral("visibility-tablet-hvr"), 768},
        {3, QStringLiteral("mobile"), QStringLiteral("SM (767px → 576px)"),
         QStringLiteral("visibility-mob-land-hvr"), 576},
        {4, QStringLiteral("small mobile"), QStringLiteral("XS (575px → 0px)"),
         QStringLiteral("visibility-mob-hvr"), 320},
    };
    return rows;
}

} // namespace

int normalizedBreakpoint(int breakpoint)
{
    return breakpoint >= 1 && breakpoint <= 4 ? breakpoint : 1;
}

const BreakpointInfo &breakpointInfo(int breakpoint)
{
    return table().at(normalizedBreakpoint(breakpoint) - 1);
}

QString breakpointKeyword(int breakpoint)
{
    static const char *const keywords[] = {"lg", "md", "sm", "xs"};
    return QString::fromLatin1(keywords[normalizedBreakpoint(breakpoint) - 1]);
}

int desktopWebViewWidth(int breakpoint, double superviewWidth, double zoomScale)
{
    const BreakpointInfo &info = breakpointInfo(breakpoint);
    int width = info.fixedWidth;
    // A container of 1400.9 gives 1400, and one of 1000 gives 1100.
    if (width == 0) {
        const int container = superviewWidth > 0 ? int(std::trunc(superviewWidth)) : 0;
        width = container > kMinimumDesktopWidth ? container : kMinimumDesktopWidth;
    }
    // Added to fixed widths too: tablet at zoom 0.5 is 772.
    if (zoomScale != 1.0)
        width += 4;
    return width;
}

QRectF webViewFrameForWidth(int width, bool scrollBarsForced, double superviewWidth, double superviewHeight,
                            double currentY, double zoomScale, double boundsX)
{
    // A zoom of zero or less counts as 1.0, which keeps the divisions below valid.
    const double scale = zoomScale > 0 ? zoomScale : 1.0;
    // Width 1100 in a container of 1400 at zoom 1 gives x = 700 - 550 = 150. At zoom 2 only 700 is
    // visible, so x = 350 - 550 = -200.
    const float w = float(width) + (scrollBarsForced ? float(kForcedScrollBarWidth) : 0.0f);
    // The visible part of the container is superviewWidth / scale wide in
    // its own coordinates.
    const float x = float(boundsX + superviewWidth / scale * 0.5 - double(w) * 0.5);
    return QRectF(double(x), currentY, double(w), superviewHeight / scale);
}

QString breakpointLabelForWidth(double width)
{
    struct Range
    {
        const char *label;
        double from;
        double to;
    };
    static const Range ranges[] = {{"LG", 992, 1200}, {"MD", 768, 991}, {"SM", 576, 767}, {"XS", 0, 575}};
    // A fractional width between two ranges, such as 991.5, matches none and gets "LG".
    for (const Range &range : ranges)
        if (width >= range.from && width <= range.to)
            return QString::fromLatin1(range.label);
    return QStringLiteral("LG");
}

} // namespace zunds
