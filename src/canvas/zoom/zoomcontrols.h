#pragma once

#include <QList>
#include <QSize>
#include <QString>

namespace zunds {

// The five rows of the zoom button's list: title (a localisation key), the
// main menu command whose key the row shows, and the zoom command it runs.
enum class ZoomCommand
{
    ZoomIn,
    ZoomOut,
    ZoomToFit,
    Zoom100,
    ZoomOutMax,
};
struct ZoomOption
{
    QString title;
    QString menuCommand; // "" when the main menu has no item for it
    ZoomCommand command;
};
const QList<ZoomOption> &zoomOptions();

// The workspace's context menu, built anew each time: "Center Canvas", "Fit
// Workspace", a separator, then the two sidebar items, whose "Hide" becomes
// "Show" while that sidebar is hidden.
enum class WorkspaceAction
{
    CenterCanvas,
    FitWorkspace,
    HideSideBar,
};
struct WorkspaceMenuItem
{
    QString title; // localisation key
    WorkspaceAction action;
    int tag = 0;
    QString icon;
    QString accessibility;
    bool separatorBefore = false;
};
QList<WorkspaceMenuItem> workspaceMenuItems(bool leftPaneHidden, bool rightPaneHidden);

// The toolbar group holding the zoom button: 332 wide (plus the WordPress
// data button and 12 when that shows), ending 8 before the window's right edge.
struct ToolbarGroupPosition
{
    double x = 0;
    double width = 0;
};
ToolbarGroupPosition zoomControlPosition(double mainViewWidth, bool wordpressButtonVisible,
                                         double wordpressButtonWidth);

// The document window is larger than the screen it opens on (whole numbers).
bool windowExceedsScreen(const QSize &window, const QSize &screen);

// The on-screen scroll buttons' script: the page's scroller moves 400 pixels
// up ("-") or down ("+") in 200 ms. The editor page scrolls at its root.
QString scrollCanvasScript(bool down);

} // namespace zunds
