#pragma once

#include "model/neighbourhook.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace zunds {

// What other subsystems ask of asset management. Each call's default body is the
// stand-in, used until asset management installs its implementation; a
// stand-in's comment says what it does meanwhile.
class AssetHooks
{
public:
    virtual ~AssetHooks() = default;
    // The temporary copy of an embedded asset's file, else the path itself.
    // Stand-in: the path as given.
    virtual QString checkIfPathHasATempPath(const QString &path) { return path; }
};

inline AssetHooks &assetHooks() { return NeighbourHook<AssetHooks>::get(); }

} // namespace zunds
