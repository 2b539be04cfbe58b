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

    // The active project's class records, all breakpoints, each {"name", "breakpoint", "rules"}.
    // Stand-in: no records (so the missing-font scan finds nothing).
    virtual QVariantList classCoreDataArray() { return {}; }
    // Replaces record `index` of classCoreDataArray(); false when there is no such record.
    // Stand-in: changes nothing.
    virtual bool replaceClassRecord(int index, const QVariantMap &record)
    {
        Q_UNUSED(index);
        Q_UNUSED(record);
        return false;
    }
    // Pushes the compiled classes to the canvas (all breakpoints, or the active one) and marks
    // the project unsaved. Stand-in: does nothing.
    virtual void refreshClassDataInDoc(bool allBreakpoints) { Q_UNUSED(allBreakpoints); }
    // The class editor reloads its font-family choices after the font lists changed.
    // Stand-in: does nothing.
    virtual void refreshFontSelectorItems() {}
};

inline ClassSystemHooks &classSystemHooks() { return NeighbourHook<ClassSystemHooks>::get(); }

} // namespace zunds
