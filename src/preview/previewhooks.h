#pragma once

#include "model/neighbourhook.h"

#include <functional>

#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace zunds {

// What other subsystems ask of preview and publishing. Each call's default body is the
// stand-in, used until preview and publishing installs its implementation; a
// stand-in's comment says what it does meanwhile.
class PreviewHooks
{
public:
    virtual ~PreviewHooks() = default;

    // The snapshot view's page reloads the web fonts after the font lists changed (the
    // installed fonts text, the kit id and the local fonts come from FontHooks).
    // Stand-in: nothing happens.
    virtual void loadWebFonts() {}
    // A picture of the project's home page as the site draws it, for a page
    // template, site template or CMS theme (a WordPress theme's screenshot);
    // `done` is called once, with a null image when none could be made.
    // Stand-in: no picture, `done` at once.
    virtual void startCreateTemplateThumbnail(std::function<void(const QImage &)> done)
    {
        if (done)
            done(QImage());
    }
    // A still image covers the canvas area while it re-lays out. Stand-in: nothing.
    virtual void generateNewTempScreenShot() {}
    // Removes that still image after the delay. Stand-in: nothing.
    virtual void hideTempScreenShotShot(bool animated, double delaySeconds)
    {
        Q_UNUSED(animated);
        Q_UNUSED(delaySeconds);
    }
    // Fades the still image out. Stand-in: nothing.
    virtual void fadeoutWorkingViewWithDelay(double delaySeconds, double durationSeconds)
    {
        Q_UNUSED(delaySeconds);
        Q_UNUSED(durationSeconds);
    }
    // Shows the preview at breakpoint 1 to 4. Stand-in: nothing.
    virtual void setPreviewModeBreakpoint(int breakpoint) { Q_UNUSED(breakpoint); }
    // Zooms the preview workspace one step in (true) or out. Stand-in: nothing.
    virtual void setCanvasZoom(bool zoomIn) { Q_UNUSED(zoomIn); }
    // Shows the workspace's size tooltip ({value, x, y, hidden}). Stand-in: nothing.
    virtual void setEditToolTipDetails(const QVariantMap &details) { Q_UNUSED(details); }
    // Focus mode: the breakpoint label follows the focused view. Stand-in: nothing.
    virtual void setBreakpointLabel() {}
    // Focus mode: the focused view goes back to its first width. Stand-in: nothing.
    virtual void resetFocusViewWidth() {}
    // Focus mode: the focused view takes breakpoint 1 to 4. Stand-in: nothing.
    virtual void setFocusModeBreakpoint(int breakpoint) { Q_UNUSED(breakpoint); }
    // The workspace takes the mouse again after a menu closed. Stand-in: nothing.
    virtual void fixFocusModeInteraction() {}
    // The workspace re-lays out after a view moved or resized. Stand-in: nothing.
    virtual void updateWorkspace() {}
    virtual void refreshWorkspaceMenu() {}
    virtual void zoomToFitWorkspace(bool animated) { Q_UNUSED(animated); }
    // A preview view (by its object name) leaves the workspace. Stand-in: nothing.
    virtual void removeWorkspaceWebView(const QString &viewName) { Q_UNUSED(viewName); }
    // The workspace canvas's zoom. Stand-in: 1.0.
    virtual double workspaceZoomScale() { return 1.0; }
    // Recaptures a page's thumbnail when it may have changed; stand-in: the stored thumbnail stays.
    virtual void refreshThumbJS(const QString &pageID) { (void)pageID; }
    // Reloads the preview of the selected page; stand-in: nothing.
    virtual void loadCurrentPreviewPage() {}
    // Every page thumbnail of the active project is drawn again. Stand-in: nothing.
    virtual void refreshAllThumbs() {}
    // The page snapshot view takes the project's site theme ("none" for
    // none). Stand-in: nothing.
    virtual void setSnapshotViewTheme(const QString &themeID) { Q_UNUSED(themeID); }

    // The SMTP server manager (forms' delivery menu). Opens it and answers
    // whether it exists. Stand-in: not available, answers false.
    virtual bool openMailServerManager() { return false; }
    // In the open manager: add a new server. Stand-in: nothing.
    virtual void addMailServer() {}
    // In the open manager: edit the server with this id. Stand-in: nothing.
    virtual void editMailServer(const QString &serverID) { Q_UNUSED(serverID); }

    // At the document window's set-up: the preview port (`previewPortNumber`)
    // is checked and moved to a free one when another program holds it.
    // Stand-in: nothing.
    virtual void checkPreviewServerPortIsFree() {}

    // Where preview and publishing exports end.
    // The preview folder is written; preview mode shows it. Stand-in: nothing.
    virtual void loadPreview(const QString &folder) { Q_UNUSED(folder); }
    // A browser preview is written; the outside browser opens its page. Stand-in: nothing.
    virtual void openWebBrowser(const QString &folder) { Q_UNUSED(folder); }
    // A publishing export is written into its private folder: uploads it, then
    // calls `done`, after which the folder is removed. Stand-in: nothing is
    // uploaded and `done` is called at once.
    virtual void uploadSiteToServer(const QString &folder, const std::function<void()> &done)
    {
        Q_UNUSED(folder);
        if (done)
            done();
    }
};

inline PreviewHooks &previewHooks() { return NeighbourHook<PreviewHooks>::get(); }

} // namespace zunds
