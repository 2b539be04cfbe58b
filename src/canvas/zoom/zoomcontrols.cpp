/*
 * Supplies the zoom list, the workspace menu's items, the toolbar group's position, a window size
 * check and the scroll script as plain values, leaving widgets and actions to the callers.
 */
#include "canvas/zoom/zoomcontrols.h"

#include "canvas/zoom/zoommath.h"

namespace zunds {

const QList<ZoomOption> &zoomOptions()
{
    // Built on first use and kept, so the returned reference stays valid. The order matters:
    // zoomControlsVC addresses the options by row number.
    static const QList<ZoomOption> options = {
        {QStringLiteral("Zoom In"), QStringLiteral("zoomIn"), ZoomCommand::ZoomIn},
        {QStringLiteral("Zoom Out"), QStringLiteral("zoomOut"), ZoomCommand::ZoomOut},
        {QStringLiteral("Zoom to Fit"), QString(), ZoomCommand::ZoomToFit},
        {QStringLiteral("Zoom 100%"), QStringLiteral("zoom100"), ZoomCommand::Zoom100},
        {QStringLiteral("Zoom Out Max"), QStringLiteral("zoomOutMax"), ZoomCommand::ZoomOutMax},
    };
    return options;
}

QList<WorkspaceMenuItem> workspaceMenuItems(bool leftPaneHidden, bool rightPaneHidden)
{
    QString layerTree = QStringLiteral("Hide Layer Tree");
    QString inspector = QStringLiteral("Hide Inspector");
    // The changed title is still a localisation key, because canvasBG passes it to tr(); both the
    // "Hide" and "Show" forms need translations.
    if (leftPaneHidden)
        layerTree.replace(QLatin1String("Hide"), QLatin1String("Show"));
    if (rightPaneHidden)
        inspector.replace(QLatin1String("Hide"), QLatin1String("Show"));
    return {
        {QStringLiteral("Center Canvas"), WorkspaceAction::CenterCanvas, 0,
         QStringLiteral("align.horizontal.center.fill"), QStringLiteral("Center Canvas"), false},
        {QStringLiteral("Fit Workspace"), WorkspaceAction::FitWorkspace, 0,
         QStringLiteral("plus.magnifyingglass"), QStringLiteral("Fit Workspace"), false},
        {layerTree, WorkspaceAction::HideSideBar, 0, QStringLiteral("sidebar.left"),
         QStringLiteral("Hide Sidebar"), true},
        {inspector, WorkspaceAction::HideSideBar, 1, QStringLiteral("sidebar.right"),
         QStringLiteral("Hide Sidebar"), false},
    };
}

ToolbarGroupPosition zoomControlPosition(double mainViewWidth, bool wordpressButtonVisible,
                                         double wordpressButtonWidth)
{
    ToolbarGroupPosition position;
    // In a view 1200 wide the group is 332 wide at x 860; with a visible button of 100 it is 444
    // wide at x 748.
    position.width = wordpressButtonVisible ? wordpressButtonWidth + 12 + 332 : 332;
    position.x = mainViewWidth - position.width - 8;
    return position;
}

bool windowExceedsScreen(const QSize &window, const QSize &screen)
{
    // One larger side is enough; an equal size does not count.
    return window.width() > screen.width() || window.height() > screen.height();
}

QString scrollCanvasScript(bool down)
{
    // The first arg() call fills both %1 places and %2 together; the next two fill %3 and %4 in
    // turn.
    return QStringLiteral("$('%1').animate({scrollTop: $('%1').scrollTop() %2 %3}, %4);")
        .arg(QStringLiteral("html"), down ? QStringLiteral("+") : QStringLiteral("-"))
        .arg(zoom::scrollButtonStep)
        .arg(zoom::scrollButtonMs);
}

} // namespace zunds
