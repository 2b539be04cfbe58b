#pragma once

#include "model/neighbourhook.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace zunds {

// What other subsystems ask of the component system. Each call's default body is the
// stand-in, used until the component system installs its implementation; a
// stand-in's comment says what it does meanwhile.
class ComponentHooks
{
public:
    virtual ~ComponentHooks() = default;
};

inline ComponentHooks &componentHooks() { return NeighbourHook<ComponentHooks>::get(); }

} // namespace zunds
