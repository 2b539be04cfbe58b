#pragma once

#include "model/neighbourhook.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace zunds {

// What other subsystems ask of pages and navigation. Each call's default body is the
// stand-in, used until pages and navigation installs its implementation; a
// stand-in's comment says what it does meanwhile.
class PageHooks
{
public:
    virtual ~PageHooks() = default;

    // Hands a chosen image to the open page settings sheet's social card.
    // Stand-in: nothing.
    virtual void processSocialPreviewImgChange(const QString &path) { Q_UNUSED(path) }
};

inline PageHooks &pageHooks() { return NeighbourHook<PageHooks>::get(); }

} // namespace zunds
