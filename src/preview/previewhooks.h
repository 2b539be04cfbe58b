#pragma once

#include "model/neighbourhook.h"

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

    // The snapshot window's page reloads the web fonts after the font lists changed (the
    // installed fonts text, the kit id and the local fonts come from FontHooks).
    // Stand-in: there is no snapshot window yet, so nothing happens.
    virtual void loadWebFonts() {}
};

inline PreviewHooks &previewHooks() { return NeighbourHook<PreviewHooks>::get(); }

} // namespace zunds
