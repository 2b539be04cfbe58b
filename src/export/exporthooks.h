#pragma once

#include "model/neighbourhook.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace zunds {

// What other subsystems ask of the export. Each call's default body is the
// stand-in, used until the export installs its implementation; a
// stand-in's comment says what it does meanwhile.
class ExportHooks
{
public:
    virtual ~ExportHooks() = default;
};

inline ExportHooks &exportHooks() { return NeighbourHook<ExportHooks>::get(); }

} // namespace zunds
