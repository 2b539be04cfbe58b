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

    // Reloads the code page shown from its own source, so its asset paths are
    // mapped again. Stand-in: nothing.
    virtual void reloadCodePageAssets() {}
};

inline CodePageHooks &codePageHooks() { return NeighbourHook<CodePageHooks>::get(); }

} // namespace zunds
