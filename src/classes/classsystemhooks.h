#pragma once

#include "model/neighbourhook.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace zunds {

// What other subsystems ask of the class system. Each call's default body is the
// headless default, which the export tool and the tests without a document
// window use; the document window installs the implementation. A default's
// comment says what it does.
class ClassSystemHooks
{
public:
    virtual ~ClassSystemHooks() = default;

    // The active project's class names, without dots. Default: none.
    virtual QStringList classNames() const { return {}; }
    // Classes with rules but no name-list entry (state-only classes), without
    // dots. Default: none.
    virtual QStringList unlistedClassNames() const { return {}; }
    // Deletes one class everywhere, without an undo step or canvas push. Default: nothing.
    virtual void bulkDeleteClass(const QString &name) { Q_UNUSED(name); }
    // Pushes every breakpoint and refreshes the class views after a batch. Default: nothing.
    virtual void refreshUIAfterBulkClassEdit() {}
    // A property value edit from the inspector or the site options (unit may
    // end in "!important"); pushed to the canvas. Default: nothing.
    virtual void classValueChangedFromUI(const QString &name, const QString &property, const QString &value,
                                         const QString &unit)
    {
        Q_UNUSED(name);
        Q_UNUSED(property);
        Q_UNUSED(value);
        Q_UNUSED(unit);
    }
    // Adds a class to the project and targets it. Default: nothing.
    virtual void addNewClassToProject(const QString &name) { Q_UNUSED(name); }
    // Shows the class editor on a class. Default: nothing.
    virtual void openClassEditor(const QString &name) { Q_UNUSED(name); }
    // An open project's class records as {name, rules, breakpoint}. Default: none.
    virtual QVariantList getProjectClasses(const QString &projectID)
    {
        Q_UNUSED(projectID);
        return {};
    }
    // A project was just read from its file: its records are built from the
    // stored class CSS. Default: nothing.
    virtual void projectLoaded(const QString &projectID) { Q_UNUSED(projectID); }
    // The project's content is going into its canvas: the class zones are
    // filled first, without marking the project edited. Default: nothing.
    virtual void pushClassesForLoad(const QString &projectID) { Q_UNUSED(projectID); }
    // The active project's class records, all breakpoints, each {"name", "breakpoint", "rules"}.
    // Default: no records (so the missing-font scan finds nothing).
    virtual QVariantList classCoreDataArray() { return {}; }
    // Replaces record `index` of classCoreDataArray(); false when there is no such record.
    // Default: changes nothing.
    virtual bool replaceClassRecord(int index, const QVariantMap &record)
    {
        Q_UNUSED(index);
        Q_UNUSED(record);
        return false;
    }
    // Pushes the compiled classes to the canvas (all breakpoints, or the active one) and marks
    // the project unsaved. Default: does nothing.
    virtual void refreshClassDataInDoc(bool allBreakpoints) { Q_UNUSED(allBreakpoints); }
    // The class editor reloads its font-family choices after the font lists changed.
    // Default: does nothing.
    virtual void refreshFontSelectorItems() {}
    // The canvas now shows breakpoint 1 to 4: the breakpoint selector shows its
    // label and icon and selects its row. Default: nothing shows it.
    virtual void showActiveBreakpoint(int breakpoint) { Q_UNUSED(breakpoint); }
    // The class editor shows the rules of the new breakpoint. Default: nothing.
    virtual void refreshActiveClassData() {}
    // Shows the active class in the class editor again. Default: nothing.
    virtual void populateActiveClassData() {}
    // Whether a CSS image well of the class editor waits for an asset. Default: none does.
    virtual bool requestedAssetManager() { return false; }
    // Hands a chosen asset path to the waiting image well. Default: nothing.
    virtual void assetPathForRequestedWell(const QString &path) { Q_UNUSED(path) }
    // Forgets the class editor's pending request for an asset. Default: nothing.
    virtual void clearAssetManagerRequestStatus() {}
    // Adds the class of a class-library record (a magic link's payload) to the
    // open project, announces it with the message and sound and, when asked,
    // opens the class manager. False when nothing could take it.
    // Default: logs the class name and answers false.
    virtual bool addNewLibraryClassToDocument(const QVariantMap &record, const QString &message, bool openManager,
                                              const QString &soundName);
    // The class manager recounts how often each class is used; default: nothing.
    virtual void calculateAllClassUsage() {}
    // The class the class editor edits, without its dot ("" without one). Default: none.
    virtual QString activeEditorClassName() const { return {}; }
    // A quick style on the selected element's automatic class (value with its unit). Default: nothing.
    virtual void applyQuickStyle(const QString &property, const QString &value)
    {
        Q_UNUSED(property);
        Q_UNUSED(value);
    }
    // A class typed into the inspector's token field goes onto the selected
    // element. Default: nothing reaches the element.
    virtual void addNewClassToElement(const QString &name) { Q_UNUSED(name) }
    // Classes removed from the inspector's token field leave the selected
    // element. Default: nothing.
    virtual void removeClassFromObj(const QStringList &names) { Q_UNUSED(names) }
    // Classes pasted into the token field ("/**,**/"-joined). Default: nothing.
    virtual void classTokenFieldPasteAddClass(const QString &joinedNames) { Q_UNUSED(joinedNames) }
    // The freehand (automatic) class chosen in the inspector; "None" removes
    // it. Default: nothing.
    virtual void setFreeHandClass(const QString &title) { Q_UNUSED(title) }
    // The active project's locked class names. Default: none.
    virtual QStringList lockedClasses() const { return {}; }
    // The active project's class descriptions, each {"name", "description"}.
    // Default: none.
    virtual QVariantList classDescriptions() const { return {}; }
    // An undo or redo put these class texts (desktop, tablet, mobile, small
    // mobile) into the canvas: the class records are built again from them.
    // Default: nothing.
    virtual void generateClassDataArray(const QStringList &texts) { Q_UNUSED(texts) }
    // The class manager shows the records again. Default: nothing.
    virtual void refreshClassManagerTable() {}
    // Merges the class texts of breakpoints 1 to 4 (a section's or template's)
    // into the project: classes the project has keep their rules; every zone
    // is pushed. Default: nothing is merged.
    virtual void injectTemplateClasses(const QStringList &texts) { Q_UNUSED(texts) }
    // Class entries pasted from another project ({name, data}); answers the
    // renames [{old, new}] of base names. Default: nothing added, no renames.
    virtual QVariantList insertPastedClasses(const QVariantList &entries)
    {
        Q_UNUSED(entries)
        return {};
    }
};

inline ClassSystemHooks &classSystemHooks() { return NeighbourHook<ClassSystemHooks>::get(); }

} // namespace zunds
