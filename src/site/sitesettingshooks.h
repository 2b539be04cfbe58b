#pragma once

#include "model/neighbourhook.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace zunds {

// What other subsystems ask of site settings and themes. Each call's default body is the
// stand-in, used until site settings and themes installs its implementation; a
// stand-in's comment says what it does meanwhile.
class SiteSettingsHooks
{
public:
    virtual ~SiteSettingsHooks() = default;
};

inline SiteSettingsHooks &siteSettingsHooks() { return NeighbourHook<SiteSettingsHooks>::get(); }

} // namespace zunds
