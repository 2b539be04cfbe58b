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

    // The class manager recounts how often each class is used; stand-in: nothing.
    virtual void calculateAllClassUsage() {}
};

inline ClassSystemHooks &classSystemHooks() { return NeighbourHook<ClassSystemHooks>::get(); }

} // namespace zunds
