#pragma once

#include "model/neighbourhook.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace zunds {

// What other subsystems ask of the interaction system. Each call's default body is the
// stand-in, used until the interaction system installs its implementation; a
// stand-in's comment says what it does meanwhile.
class InteractionHooks
{
public:
    virtual ~InteractionHooks() = default;

    // The interaction builder rebuilds its page menu; stand-in: nothing.
    virtual void populateMasterPageMenu() {}
};

inline InteractionHooks &interactionHooks() { return NeighbourHook<InteractionHooks>::get(); }

} // namespace zunds
