#pragma once

#include "model/neighbourhook.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace zunds {

// What other subsystems ask of the class system. Each call's default body is the
// stand-in, used until the class system installs its implementation; a
// stand-in's comment says what it does meanwhile.
class ClassSystemHooks
{
public:
    virtual ~ClassSystemHooks() = default;

    // Rebuilds the class CSS and sends it to the canvas. Stand-in: nothing.
    virtual void refreshClassDataInDoc(bool refresh) { Q_UNUSED(refresh) }
    // Shows the active class in the class editor again. Stand-in: nothing.
    virtual void populateActiveClassData() {}
    // Whether a CSS image well of the class editor waits for an asset. Stand-in: none does.
    virtual bool requestedAssetManager() { return false; }
    // Hands a chosen asset path to the waiting image well. Stand-in: nothing.
    virtual void assetPathForRequestedWell(const QString &path) { Q_UNUSED(path) }
    // Forgets the class editor's pending request for an asset. Stand-in: nothing.
    virtual void clearAssetManagerRequestStatus() {}
};

inline ClassSystemHooks &classSystemHooks() { return NeighbourHook<ClassSystemHooks>::get(); }

} // namespace zunds
