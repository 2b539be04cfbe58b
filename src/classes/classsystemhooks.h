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

    // The active project's class names, without dots. Stand-in: none.
    virtual QStringList classNames() const { return {}; }
    // Classes with rules but no name-list entry (state-only classes), without
    // dots. Stand-in: none.
    virtual QStringList unlistedClassNames() const { return {}; }
    // Deletes one class everywhere, without an undo step or canvas push. Stand-in: nothing.
    virtual void bulkDeleteClass(const QString &name) { Q_UNUSED(name); }
    // Pushes every breakpoint and refreshes the class views after a batch. Stand-in: nothing.
    virtual void refreshUIAfterBulkClassEdit() {}
    // A property value edit from the inspector or the site options (unit may
    // end in "!important"); pushed to the canvas. Stand-in: nothing.
    virtual void classValueChangedFromUI(const QString &name, const QString &property, const QString &value,
                                         const QString &unit)
    {
        Q_UNUSED(name);
        Q_UNUSED(property);
        Q_UNUSED(value);
        Q_UNUSED(unit);
    }
    // Adds a class to the project and targets it. Stand-in: nothing.
    virtual void addNewClassToProject(const QString &name) { Q_UNUSED(name); }
    // Shows the class editor on a class. Stand-in: nothing.
    virtual void openClassEditor(const QString &name) { Q_UNUSED(name); }
    // An open project's class records as {name, rules, breakpoint}. Stand-in: none.
    virtual QVariantList getProjectClasses(const QString &projectID)
    {
        Q_UNUSED(projectID);
        return {};
    }
    // A project was just read from its file: its records are built from the
    // stored class CSS. Stand-in: nothing.
    virtual void projectLoaded(const QString &projectID) { Q_UNUSED(projectID); }
    // The project's content is going into its canvas: the class zones are
    // filled first, without marking the project edited. Stand-in: nothing.
    virtual void pushClassesForLoad(const QString &projectID) { Q_UNUSED(projectID); }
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
    // The canvas now shows breakpoint 1 to 4: the breakpoint selector shows its
    // label and icon and selects its row. Stand-in: nothing shows it.
    virtual void showActiveBreakpoint(int breakpoint) { Q_UNUSED(breakpoint); }
    // The class editor shows the rules of the new breakpoint. Stand-in: nothing.
    virtual void refreshActiveClassData() {}
    // Shows the active class in the class editor again. Stand-in: nothing.
    virtual void populateActiveClassData() {}
    // Whether a CSS image well of the class editor waits for an asset. Stand-in: none does.
    virtual bool requestedAssetManager() { return false; }
    // Hands a chosen asset path to the waiting image well. Stand-in: nothing.
    virtual void assetPathForRequestedWell(const QString &path) { Q_UNUSED(path) }
    // Forgets the class editor's pending request for an asset. Stand-in: nothing.
    virtual void clearAssetManagerRequestStatus() {}
    // Adds the class of a class-library record (a magic link's payload) to the
    // open project, announces it with the message and sound and, when asked,
    // opens the class manager. False when nothing could take it.
    // Stand-in: logs the class name and answers false.
    virtual bool addNewLibraryClassToDocument(const QVariantMap &record, const QString &message, bool openManager,
                                              const QString &soundName);
    // The class manager recounts how often each class is used; stand-in: nothing.
    virtual void calculateAllClassUsage() {}
    // The class the class editor edits, without its dot ("" without one). Stand-in: none.
    virtual QString activeEditorClassName() const { return {}; }
    // A quick style on the selected element's automatic class (value with its unit). Stand-in: nothing.
    virtual void applyQuickStyle(const QString &property, const QString &value)
    {
        Q_UNUSED(property);
        Q_UNUSED(value);
    }
    // A class typed into the inspector's token field goes onto the selected
    // element. Stand-in: nothing reaches the element.
    virtual void addNewClassToElement(const QString &name) { Q_UNUSED(name) }
    // Classes removed from the inspector's token field leave the selected
    // element. Stand-in: nothing.
    virtual void removeClassFromObj(const QStringList &names) { Q_UNUSED(names) }
    // Classes pasted into the token field ("/**,**/"-joined). Stand-in: nothing.
    virtual void classTokenFieldPasteAddClass(const QString &joinedNames) { Q_UNUSED(joinedNames) }
    // The freehand (automatic) class chosen in the inspector; "None" removes
    // it. Stand-in: nothing.
    virtual void setFreeHandClass(const QString &title) { Q_UNUSED(title) }
    // The active project's locked class names. Stand-in: none.
    virtual QStringList lockedClasses() const { return {}; }
    // The active project's class descriptions, each {"name", "description"}.
    // Stand-in: none.
    virtual QVariantList classDescriptions() const { return {}; }
    // An undo or redo put these class texts (desktop, tablet, mobile, small
    // mobile) into the canvas: the class records are built again from them.
    // Stand-in: nothing.
    virtual void generateClassDataArray(const QStringList &texts) { Q_UNUSED(texts) }
    // The class manager shows the records again. Stand-in: there is no class manager yet.
    virtual void refreshClassManagerTable() {}
    // Merges the class texts of breakpoints 1 to 4 (a section's or template's)
    // into the project: classes the project has keep their rules; every zone
    // is pushed. Stand-in: nothing is merged.
    virtual void injectTemplateClasses(const QStringList &texts) { Q_UNUSED(texts) }
    // Class entries pasted from another project ({name, data}); answers the
    // renames [{old, new}] of base names. Stand-in: nothing added, no renames.
    virtual QVariantList insertPastedClasses(const QVariantList &entries)
    {
        Q_UNUSED(entries)
        return {};
    }
};

inline ClassSystemHooks &classSystemHooks() { return NeighbourHook<ClassSystemHooks>::get(); }

} // namespace zunds
