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

    // The hosted fonts changed ("google-fonts" or "adobe-fonts" and the
    // service's address): a code page's preview takes them again from the
    // font cache. Stand-in: nothing.
    virtual void updateHostedFont(const QString &kind, const QString &url)
    {
        Q_UNUSED(kind);
        Q_UNUSED(url);
    }
    // The swatch variables for the selected code page's preview (the text of
    // #zundsapp-proj-css-swatches). Stand-in: nothing.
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
    // An embedded attachment record ({Name, Data, …}) of a page, or of the
    // project when `pageID` is empty, opened for editing as text: in the
    // chosen outside editor, else in the built-in code editor. Answers
    // whether the built-in editor took it (the caller's sheet then gives
    // way). Stand-in: false, nothing is opened.
    virtual bool editEmbeddedAttachment(const QVariantMap &record, const QString &projectID, const QString &pageID)
    {
        (void)record, (void)projectID, (void)pageID;
        return false;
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
    // Opens a code zone of the project or the active page (its key) in the
    // code editor; stand-in: false (the page settings' Code tab edits it).
    virtual bool openCodeEditorZone(const QString &key)
    {
        (void)key;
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
    // Stand-in: nothing.
    virtual void loadPageUndoState(const QString &pageID, const QVariantMap &step)
    {
        Q_UNUSED(pageID);
        Q_UNUSED(step);
    }
    // One style element of a code page's preview: the class CSS of a
    // breakpoint ("1" to "4") or the additional CSS ("additional"), of the
    // project with that id. Stand-in: nothing.
    virtual void updateProjectCSS(const QString &key, const QString &projectID)
    {
        Q_UNUSED(key)
        Q_UNUSED(projectID)
    }
    // The framework of the active code page: the project's ("bootstrap4",
    // "bootstrap5") when its code uses "{zunds-base-css}", else "none". What
    // sections and components are offered for it. Stand-in: "none".
    virtual QString codePageFramework() { return QStringLiteral("none"); }
    // The inner HTML of one element of the active code page (its node id),
    // as the element HTML panel writes it. Stand-in: nothing.
    virtual void setCodePageElementHTML(const QString &html, const QString &nodeID)
    {
        Q_UNUSED(html)
        Q_UNUSED(nodeID)
    }
    // Code widget snippet records pasted from another project. Stand-in: nothing.
    virtual void insertPastedCodeWidget(const QVariantList &records) { Q_UNUSED(records) }
    // The project resources a code page's code refers to, for a copy of
    // the page: lists under "assets", "classes" and "interactions" in the
    // form of the canvas's copy payload. Stand-in: nothing is found and the
    // canvas's payload stands.
    virtual QVariantMap collectPageCodeResources(const QString &pageID, const QString &code)
    {
        Q_UNUSED(pageID);
        Q_UNUSED(code);
        return {};
    }
    // The code editor (the window that edits code zones and code widgets), as
    // the assistant writes into it. Whether it has been opened; stand-in:
    // false, there is none yet.
    virtual bool codeEditorOpen() { return false; }
    // The code it shows; stand-in: none.
    virtual QString codeEditorText() { return QString(); }
    // Adds the text at the end of the edited code, or puts it in the code's
    // place. Stand-in: nothing.
    virtual void appendContent(const QString &text) { Q_UNUSED(text) }
    virtual void replaceContent(const QString &text) { Q_UNUSED(text) }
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
