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
    // The canvas now shows breakpoint 1 to 4: the breakpoint selector shows its
    // label and icon and selects its row. Stand-in: nothing shows it.
    virtual void showActiveBreakpoint(int breakpoint) { Q_UNUSED(breakpoint); }
    // The class editor shows the rules of the new breakpoint. Stand-in: nothing.
    virtual void refreshActiveClassData() {}
};

inline ClassSystemHooks &classSystemHooks() { return NeighbourHook<ClassSystemHooks>::get(); }

} // namespace zunds
