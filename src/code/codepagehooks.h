#pragma once

#include "model/neighbourhook.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>

namespace zunds {

// What other subsystems ask of code pages. Each call's default body is the
// stand-in, used until code pages installs its implementation; a
// stand-in's comment says what it does meanwhile.
class CodePageHooks
{
public:
    virtual ~CodePageHooks() = default;

    // While the active page is a code page, its preview loads the hosted font style sheet
    // ("google-fonts" or "adobe-fonts"; an empty address removes it).
    // Stand-in: there are no code pages yet, so nothing is sent.
    virtual void updateHostedFont(const QString &kind, const QString &url)
    {
        Q_UNUSED(kind);
        Q_UNUSED(url);
    }
    // The swatch variables for the selected code page's preview (the text of
    // #zundsapp-proj-css-swatches). Stand-in: no code-page preview exists.
    virtual void updateProjectSwatchCSS(const QString &css) { Q_UNUSED(css); }
    // Reloads the code page shown from its own source, so its asset paths are
    // mapped again. Stand-in: nothing.
    virtual void reloadCodePageAssets() {}
    // Shows the code-page view for a code page, else the canvas; stand-in: the canvas's code placeholder.
    virtual void toggleActivePageType(const QString &pageID, bool isCode, bool reload)
    {
        (void)pageID, (void)isCode, (void)reload;
    }
    // Writes a code page's working file for outside editors and watches it; stand-in: nothing.
    virtual void createCodePageFile(const QString &pageID, const QString &name, const QString &suffix,
                                    const QString &code)
    {
        (void)pageID, (void)name, (void)suffix, (void)code;
    }
    // Reloads a page's code in a project's code-page view; stand-in: nothing.
    virtual void pushZundsMCPChangesToCodePage(const QString &projectID, const QString &pageID)
    {
        (void)projectID, (void)pageID;
    }
    // One code zone of a page changed from outside; stand-in: nothing (the field holds it).
    virtual void updateCodeZoneWithMCP(const QString &projectID, const QString &pageID, const QString &zone,
                                       const QString &value)
    {
        (void)projectID, (void)pageID, (void)zone, (void)value;
    }
    // A watched working file takes a new extension; stand-in: nothing.
    virtual void updateExtensionForID(const QString &fileID, const QString &projectID,
                                      const QString &extension)
    {
        (void)fileID, (void)projectID, (void)extension;
    }
    // Whether an outside editor has the working file open; stand-in: false.
    virtual bool isWatchingID(const QString &fileID, const QString &projectID)
    {
        (void)fileID, (void)projectID;
        return false;
    }
    // Opens a page's code in the code editor; stand-in: false (the page settings' Code tab edits it).
    virtual bool editCodePage(const QString &pageID)
    {
        (void)pageID;
        return false;
    }
    // The code editor's zone list starts again or follows the selected page; stand-in: nothing.
    virtual void resetCodeEditorFeed() {}
    virtual void refreshCodeEditorFeed() {}
    // The used-code button follows the selected page; stand-in: nothing.
    virtual void toggleUsedCodeBtn() {}
    // Runs a script in the active code page's view (the inspector's edits on a
    // code page). Stand-in: the call is dropped.
    virtual void executeCodePageJS(const QString &script) { Q_UNUSED(script) }
    // An undo or redo of a code-page step: the code-page view shows the step's
    // "old-live" source and "htmlDocOld" tree, its "selection" and scroll
    // position ("scrollY", "scrollX"), and the outside editor hears of it.
    // Stand-in: there is no code-page view yet.
    virtual void loadPageUndoState(const QString &pageID, const QVariantMap &step)
    {
        Q_UNUSED(pageID);
        Q_UNUSED(step);
    }
    // Code widget snippet records pasted from another project. Stand-in: nothing.
    virtual void insertPastedCodeWidget(const QVariantList &records) { Q_UNUSED(records) }
    // The project resources a code page's code refers to, for a copy of
    // the page: lists under "assets", "classes" and "interactions" in the
    // form of the canvas's copy payload. Stand-in: no code-page scan yet, so
    // nothing is found and the canvas's payload stands.
    virtual QVariantMap collectPageCodeResources(const QString &pageID, const QString &code)
    {
        Q_UNUSED(pageID);
        Q_UNUSED(code);
        return {};
    }
    // A picture of the code page for its thumbnail, from its own web view;
    // `done` always runs. Stand-in: no code-page view yet, so no picture
    // (the page keeps the thumbnail it has).
    virtual void captureCodePageThumb(const QString &pageID, std::function<void(const QImage &)> done)
    {
        Q_UNUSED(pageID);
        if (done)
            done(QImage());
    }
};

inline CodePageHooks &codePageHooks() { return NeighbourHook<CodePageHooks>::get(); }

} // namespace zunds
