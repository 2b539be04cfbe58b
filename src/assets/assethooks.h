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

    // Opens the asset manager; a pick there reaches the requesting image well
    // through ClassSystemHooks::assetPathForRequestedWell. Stand-in: nothing.
    virtual void activateAssetManager() {}
};

inline AssetHooks &assetHooks() { return NeighbourHook<AssetHooks>::get(); }

} // namespace zunds
