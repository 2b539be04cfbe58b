#pragma once

#include "model/neighbourhook.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace zunds {

// What other subsystems ask of the font and icon system. Each call's default body is the
// stand-in, used until the font and icon system installs its implementation; a
// stand-in's comment says what it does meanwhile.
class FontHooks
{
public:
    virtual ~FontHooks() = default;

    // The fonts the class editor's font chooser offers, each {title, value}; a value
    // "family:weight" also sets the weight. Stand-in: none.
    virtual QVariantList fontSelectorChoices() const { return {}; }
};

inline FontHooks &fontHooks() { return NeighbourHook<FontHooks>::get(); }

} // namespace zunds
