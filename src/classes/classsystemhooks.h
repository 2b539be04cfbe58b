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
    // Whether an image well of the class editor waits for an asset. Stand-in: no.
    virtual bool requestedAssetManager() { return false; }
    // The asset the user picked for the waiting image well. Stand-in: nothing.
    virtual void assetPathForRequestedWell(const QString &path) { Q_UNUSED(path) }
    // The asset manager no longer serves a waiting image well. Stand-in: nothing.
    virtual void clearAssetManagerRequestStatus() {}
    // Hosted or web fonts changed: the class editor's font chooser reloads. Stand-in: nothing.
    virtual void refreshFontSelectorItems() {}
    // The class the class editor edits, without its dot ("" without one). Stand-in: none.
    virtual QString activeEditorClassName() const { return {}; }
    // A quick style on the selected element's automatic class (value with its unit). Stand-in: nothing.
    virtual void applyQuickStyle(const QString &property, const QString &value)
    {
        Q_UNUSED(property);
        Q_UNUSED(value);
    }
};

inline ClassSystemHooks &classSystemHooks() { return NeighbourHook<ClassSystemHooks>::get(); }

} // namespace zunds
