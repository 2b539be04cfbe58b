#pragma once

#include <QRect>
#include <QSize>
#include <QString>

namespace zunds {

// Decisions behind the document window's layout: which sidebar a control
// means, the Interface menu's titles, the hide-interface mode and the
// positions that depend on full screen. The widgets only apply them.

enum class SidebarPane
{
    Left,  // layer tree and page navigator
    Right, // inspector
};

// Tag 1 is the right sidebar; every other tag the left one.
SidebarPane sidebarPaneForTag(int tag);

// The three sidebar items of the Interface menu (English; localised by the menu).
struct InterfaceMenuTitles
{
    QString layerTree; // "Hide Layer Tree" / "Show Layer Tree"
    QString inspector; // "Hide Inspector" / "Show Inspector"
    QString interface; // "Hide Interface" / "Show Interface"
};
InterfaceMenuTitles interfaceMenuTitles(bool leftShown, bool rightShown);

// Hide-interface mode: with any sidebar shown both are hidden; with both
// hidden both come back, so the item always does what its title says.
struct PaneVisibility
{
    bool left = false;
    bool right = false;
};
PaneVisibility hideInterfaceTarget(bool leftShown, bool rightShown);
bool interfaceHidden(bool leftShown, bool rightShown);

// Resetting a sidebar's width does something only when it differs.
bool sidebarWidthNeedsReset(int paneWidth, double sidebarWidth);

// The project selection button moves left in full screen, where the window
// buttons are not drawn.
int projectSelectionButtonX(bool fullScreen);

// A window of the given size centred on a screen of the given size (the
// screen's own origin is added, so the window lands on that screen).
QRect centredWindowFrame(const QRect &screen, int width, int height);

} // namespace zunds
