#pragma once

#include "model/neighbourhook.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace zunds {

// What other subsystems ask of the colour system. Each call's default body is the
// stand-in, used until the colour system installs its implementation; a
// stand-in's comment says what it does meanwhile.
class ColourHooks
{
public:
    virtual ~ColourHooks() = default;
    // The page reported the swatch it works with. Stand-in: nothing marks it.
    virtual void setActiveSwatch(const QString &swatch) { Q_UNUSED(swatch); }
};

inline ColourHooks &colourHooks() { return NeighbourHook<ColourHooks>::get(); }

} // namespace zunds
