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
    // The swatch variables for the selected code page's preview (the text of
    // #zundsapp-proj-css-swatches). Stand-in: no code-page preview exists.
    virtual void updateProjectSwatchCSS(const QString &css) { Q_UNUSED(css); }
};

inline CodePageHooks &codePageHooks() { return NeighbourHook<CodePageHooks>::get(); }

} // namespace zunds
