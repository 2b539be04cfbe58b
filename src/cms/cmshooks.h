#pragma once

#include "model/neighbourhook.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace zunds {

// What other subsystems ask of CMS output. Each call's default body is the
// stand-in, used until CMS output installs its implementation; a
// stand-in's comment says what it does meanwhile.
class CmsHooks
{
public:
    virtual ~CmsHooks() = default;
};

inline CmsHooks &cmsHooks() { return NeighbourHook<CmsHooks>::get(); }

} // namespace zunds
