/*
 * Works out sidebar choices, menu titles and positions from the arguments alone. interfaceHidden
 * is the single test behind both the Interface title and the toggle's target, which keeps the two
 * in agreement.
 */
#include "app/shell/windowlayout.h"

#include <cmath>

namespace zunds {

SidebarPane sidebarPaneForTag(int tag)
{
    return tag == 1 ? SidebarPane::Right : SidebarPane::Left;
}

InterfaceMenuTitles interfaceMenuTitles(bool leftShown, bool rightShown)
{
    InterfaceMenuTitles titles;
    titles.layerTree = leftShown ? QStringLiteral("Hide Layer Tree") : QStringLiteral("Show Layer Tree");
    titles.inspector = rightShown ? QStringLiteral("Hide Inspector") : QStringLiteral("Show Inspector");
    titles.interface = interfaceHidden(leftShown, rightShown) ? QStringLiteral("Show Interface")
                                                              : QStringLiteral("Hide Interface");
    return titles;
}

bool interfaceHidden(bool leftShown, bool rightShown)
{
    return !leftShown && !rightShown;
}

PaneVisibility hideInterfaceTarget(bool leftShown, bool rightShown)
{
    const bool show = interfaceHidden(leftShown, rightShown);
    return {show, show};
}

bool sidebarWidthNeedsReset(int paneWidth, double sidebarWidth)
{
    // The stored width is rounded before comparing: 240.4 matches a pane 240 wide, while 240.5
    // becomes 241 and needs a reset.
    return std::lround(sidebarWidth) != paneWidth;
}

int projectSelectionButtonX(bool fullScreen)
{
    return fullScreen ? 20 : 86;
}

QRect centredWindowFrame(const QRect &screen, int width, int height)
{
    // On a screen that starts at x 1920 and is 1920 wide, a window 1000 wide begins at 1920 + 460
    // = 2380.
    return QRect(screen.x() + (screen.width() - width) / 2, screen.y() + (screen.height() - height) / 2,
                 width, height);
}

} // namespace zunds
