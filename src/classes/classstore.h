#pragma once

#include "classes/classcontainers.h"
#include "classes/classcsstext.h"
#include "classes/classrecord.h"
#include "model/pageobj.h"
#include "model/project/projectstate.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QVariantMap>

#include <array>
#include <optional>

namespace zunds {

// What the class store needs of the document it serves: the active project's
// containers, its canvas and the few window services the class operations use.
// The document implements it; tests use a recording fake.
class ClassStoreHost
{
public:
    virtual ~ClassStoreHost() = default;

    virtual QString activeProjectID() const = 0;
    // The active project's records (its session container) and file containers;
    // null while no project is open.
    virtual ClassRecordList *classRecords() = 0;
    virtual ProjectState *projectState() = 0;
    virtual QVariantMap *renderedProjCSS() = 0;
    // Another open project's records, nothing when no such project is open.
    virtual std::optional<ClassRecordList> projectClassRecords(const QString &projectID) = 0;

    virtual void executeJS(const QString &script) = 0;
    virtual void executeJS(const QString &script, const QVariantMap &values) = 0;
    virtual void executeCodePageJS(const QString &script) = 0;
    virtual void setProjectStateUnsaved() = 0;
    virtual int activeBreakpoint() const = 0;
    virtual bool activePageIsCodePage() const = 0;
    virtual QString selectedPageID() const = 0;
    // The classes of the selected element, in its order.
    virtual QStringList selectionClassNames() const = 0;
    // Two-button question; true for the first button.
    virtual bool callBackAlert(const QString &message, const QString &title, const QString &first,
                               const QString &second) = 0;
    // Where embedded and external-drive assets have their working copies.
    virtual AssetPathSwap assetPathSwap() const { return {}; }
    // A project asset path as a readable local file, "" when it is not one of
    // the project's files (mask previews read nothing else).
    virtual QString projectAssetFile(const QString &address) const { Q_UNUSED(address); return {}; }
    virtual bool classEditorWindowVisible() const { return false; }
};

// A value edit: class name, property, value and unit ("px", "%", may end in "!important").
struct ClassValueEdit
{
    QString name, property, value, unit;
};

// The reply of a rename.
struct ClassRenameReply
{
    bool success = false;
    bool error = false;
    QString message;
};

// The open project's classes: one record per selector and breakpoint, the
// name, description and lock lists, the compile into the canvas zones and the
// operations that change them. One per document; it always works on the
// active project's containers, which the tabs swap on a project switch.
class ClassStore : public QObject
{
    Q_OBJECT
public:
    explicit ClassStore(ClassStoreHost &host, QObject *parent = nullptr);

    ClassStoreHost &host() { return m_host; }

    // --- queries ---
    ClassRecordList records() const;
    // The records of one breakpoint in list order (opaque pieces left out).
    ClassRecordList recordsAt(int breakpoint) const;
    // Index of the record with this name at this breakpoint, -1 when none.
    qsizetype indexOf(const QString &name, int breakpoint) const;
    QStringList classNames() const;
    // Classes that have rules of their own (often only states, like
    // ".x:hover") but no name-list entry, without dots, in record order.
    QStringList unlistedClassNames() const;
    QStringList lockedClasses() const;
    bool isLocked(const QString &bareName) const;
    QList<ClassDescription> descriptions() const;
    QString descriptionOf(const QString &dottedName) const;
    void setDescription(const QString &dottedName, const QString &description);
    ClassRecordList getProjectClasses(const QString &projectID);
    QString selectedClassName() const { return m_selectedClassName; }
    void setSelectedClassName(const QString &name) { m_selectedClassName = name; }

    // --- adding ---
    void addNewClassToProject(const QString &name);
    void addClassToCoreDataArray(const QString &name);
    // {name, rules, breakpoint} as JSON text; false (nothing added) for text that
    // is not such an object or names no valid selector and breakpoint.
    bool addSingleProjectClass(const QString &json, QString *error = nullptr);
    void refreshClassNameArray();

    // --- rebuild and merge ---
    void setUpDefaultClassCoreDataArray();
    // Replaces every record from the four stored texts (breakpoint 1 first).
    QStringList generateClassDataArray(const QStringList &texts);
    // Adds the records of four texts; existing classes keep their rules.
    QStringList injectTemplateClasses(const QStringList &texts);
    QStringList captureClassData(const QString &text, int breakpoint);

    // --- pushing to the canvas ---
    void refreshClassDataInDoc(bool allBreakpoints);
    // The load's push: all four zones, nothing marked unsaved.
    void pushClassesForLoad();
    void publishClassReorder(int breakpoint);
    void injectNewClassesIntoZone(int breakpoint);
    void updateStoredRenderedProjCSS(const QString &css, int breakpoint, bool refreshCodePage);
    void getAllStoredProjCSS();
    void setInitialRenderedCSS();
    // Mask images of local project files pushed inline into the breakpoint's
    // preview zone; the files are read off the main thread.
    void processBase64PreviewClasses(const ClassRecordList &records, int breakpoint);

    // --- edits (classoperations.cpp) ---
    void classValueChangedFromUI(const ClassValueEdit &edit);
    bool classValueChangedFromCanvas(const QString &json, QString *error = nullptr);
    // Writes one declaration; true when the rules mention a mask before or after.
    bool updateClassCoreDataValue(const ClassValueEdit &edit);
    ClassRenameReply changeClassName(const QString &originalName, const QString &newName, bool hasSpaces);
    void updateClassesInCodePages(const QString &oldName, const QString &newName);
    void deleteClassFromProject(const QString &name);
    bool bulkDeleteClass(const QString &name);
    // Deletes several classes in one pass over the records (no canvas push;
    // refreshUIAfterBulkClassEdit follows). Answers how many were deleted.
    int bulkDeleteClasses(const QStringList &names);
    void refreshUIAfterBulkClassEdit();
    // Every custom class removed (File > Purge), after the user agreed.
    int removeAllCustomClasses();
    void removeClassDescriptionItem(const QString &dottedName);
    void duplicateClass();
    void duplicateClassSpecial(const QString &type);
    void checkForLockedClass(const QString &bareName);
    void setLocked(const QString &bareName, bool locked);
    void addNewClassToElement(const QString &name);
    void removeClassFromObj(const QStringList &names);
    void classTokenFieldPasteAddClass(const QString &joinedNames);
    void removeClasses();
    void setFreeHandClass(const QString &title);
    void getUnusedClasses();
    void getGridClassValues();
    void resetGridValue(const QString &className);
    // Writes a class's rules at a breakpoint (the class editor's push), adding
    // the record when missing; pushes that breakpoint.
    void writeClassRules(const QString &dottedName, int breakpoint, const QString &rules);

Q_SIGNALS:
    // The class list changed (the class manager refreshes its table).
    void classNamesChanged();
    // Records were pushed; `breakpoint` 0 means all.
    void classesPushed(int breakpoint);
    // A class was added or targeted and the editor should show it.
    void classTargeted(const QString &name);
    // A value edit from outside the editor reached a class.
    void classValueEdited(const QString &name, const QString &property, const QString &shownValue, bool important);
    // A class was renamed (bare names).
    void classRenamed(const QString &oldName, const QString &newName);
    void classDeleted(const QString &bareName);
    void lockChanged(const QString &bareName);
    void unusedClassesFound(const QStringList &names);
    // Page actions changed what the page holds: the class manager recounts usage.
    void usageRecountRequested();
    // The class CSS was replaced wholesale (an undo step): the class manager reloads its table.
    void classManagerRefreshRequested();

private:
    // The name list again from the records; listed classes in `ruledBefore`
    // that have no rules now leave it.
    void rebuildClassNames(const QSet<QString> &ruledBefore);
    void setClassNames(const QStringList &names);
    void setLockedClasses(const QStringList &names);
    void setDescriptions(const QList<ClassDescription> &descriptions);
    void processDuplicateClass(bool special, const QString &type);
    bool removeClassEverywhere(const QString &name);
    // Whether a class has any record of its own (base or state) at some
    // breakpoint: a class with only state rules has no name-list entry.
    bool hasClassRecords(const QString &bareName) const;
    // Those of the names that have such records.
    QSet<QString> namesWithRecords(const QSet<QString> &bareNames) const;
    QStringList capture(const QString &text, int breakpoint, ClassRecordList &into);

    ClassStoreHost &m_host;
    QString m_selectedClassName;
    bool m_unlockQuestionShown = false;
    int m_previewGeneration[5] = {0, 0, 0, 0, 0};
    // Whether a breakpoint of a project has mask rules (-1: not known yet), so
    // a value edit that touches none needs no scan of the whole text.
    QHash<QString, std::array<int, 5>> m_maskRules;
    // Set by a value edit for the push that follows it: whether the edited
    // rules, before or after, mention a mask.
    std::optional<bool> m_editTouchesMask;
};

// The class-list name (no dot) of a record's selector when the record is a
// class's own rule; nothing for grouped or element selectors and states.
std::optional<QString> classNameOfRecord(const QString &selector);
// The rule text with one declaration set (value may end in "!important").
QString updateClassRulesValue(const QString &rules, const QString &property, const QString &value);
// Renames a class token in the class attributes of page code; everything else
// stays byte for byte. `changed` tells whether anything was renamed.
QString renameClassInPageCode(const QString &oldName, const QString &newName, const QString &code,
                              bool *changed);

} // namespace zunds
