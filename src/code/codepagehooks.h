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
    // Runs a script in the active code page's view (the inspector's edits on a
    // code page). Stand-in: the call is dropped.
    virtual void executeCodePageJS(const QString &script) { Q_UNUSED(script) }
};

inline CodePageHooks &codePageHooks() { return NeighbourHook<CodePageHooks>::get(); }

} // namespace zunds
