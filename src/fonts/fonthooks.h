#pragma once

#include "model/neighbourhook.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace zunds {

// What other subsystems ask of the font and icon system. Each call's default body is the
// stand-in, used until the font and icon system installs its implementation; a
// stand-in's comment says what it does meanwhile.
class FontHooks
{
public:
    virtual ~FontHooks() = default;
    // Loads the project's icon fonts into the canvas. Stand-in: nothing loads.
    virtual void generateIconSets() {}
};

inline FontHooks &fontHooks() { return NeighbourHook<FontHooks>::get(); }

} // namespace zunds
