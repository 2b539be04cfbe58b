#pragma once

#include "model/neighbourhook.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace zunds {

// What other subsystems ask of the section library. The program installs the
// section library's implementation at start-up; each call's default body
// (what a program without it, such as a test, gets) is said as "Default:".
class SectionHooks
{
public:
    virtual ~SectionHooks() = default;

    // The section library's sections, each {name, keyword, description, path,
    // type, category, library}. Default: none.
    virtual QVariantList zundSectionList() { return {}; }
    // Inserts the section of that data file at the position of the active
    // page. Default: nothing is inserted (false).
    virtual bool processAddZundToPage(const QString &dataPath, qlonglong position)
    {
        Q_UNUSED(dataPath) Q_UNUSED(position) return false;
    }
    // Inserts the markup of structure section `index`. Default: false.
    virtual bool addEmptyZund(int index, qlonglong position) { Q_UNUSED(index) Q_UNUSED(position) return false; }
    // Opens the duplicate window for the selected section. Default: nothing.
    virtual void duplicateZundObject() {}
    // Opens the same window to move the selected section. Default: nothing.
    virtual void moveZundToAnotherPage() {}
    // Saves the selected section into the library, or exports it. Default: nothing.
    virtual void addZundToZundLibrary(bool exportPackage) { Q_UNUSED(exportPackage) }
    // --- the automation bridge's component listing ---
    // The component bar's components in library order, each {title, keyword,
    // description, feskID, type, catergory, action}. Default: none.
    virtual QVariantList feskComponentList() { return {}; }
};

inline SectionHooks &sectionHooks() { return NeighbourHook<SectionHooks>::get(); }

} // namespace zunds
