#pragma once

#include "model/neighbourhook.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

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
    // An undo or redo of a code-page step: the code-page view shows the step's
    // "old-live" source and "htmlDocOld" tree, its "selection" and scroll
    // position ("scrollY", "scrollX"), and the outside editor hears of it.
    // Stand-in: there is no code-page view yet.
    virtual void loadPageUndoState(const QString &pageID, const QVariantMap &step)
    {
        Q_UNUSED(pageID);
        Q_UNUSED(step);
    }
    // Delete, duplicate and nudges while a code page is active: the script
    // ("deleteSelectedElements();", ...) runs in the code-page view.
    // Stand-in: there is no code-page view yet.
    virtual void executeCodePageJS(const QString &script) { Q_UNUSED(script); }
};

inline CodePageHooks &codePageHooks() { return NeighbourHook<CodePageHooks>::get(); }

} // namespace zunds
