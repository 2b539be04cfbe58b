#pragma once

#include "model/neighbourhook.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace zunds {

// What other subsystems ask of the section library. Each call's default body is the
// stand-in, used until the section library installs its implementation; a
// stand-in's comment says what it does meanwhile.
class SectionHooks
{
public:
    virtual ~SectionHooks() = default;
};

inline SectionHooks &sectionHooks() { return NeighbourHook<SectionHooks>::get(); }

} // namespace zunds
