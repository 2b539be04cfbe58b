#pragma once

#include "classes/classstore.h"
#include "classes/cssvalidator.h"

#include <QObject>
#include <QPointer>

#include <optional>

namespace zunds {

// One property row of the class editor.
struct CSSPropertyRow
{
    QString property, title, section, keywords;
    QString value;
    bool important = false;
    int order = -1;
    // What a shorthand of the class says for this property, shown as a hint
    // while the row has no value of its own.
    QString hint;
};
using CSSPropertyRows = QList<CSSPropertyRow>;

// A change of one row: absent members leave the row's own as they are.
struct CSSRowChange
{
    QString property;
    QString value;
    std::optional<bool> important;
    std::optional<int> order;
};

// The class editor without its widgets: one class in one of ten states at the
// active breakpoint, its property rows, every edit written back to the
// project's class record, its own undo history and revert.
class ClassEditorModel : public QObject
{
    Q_OBJECT
public:
    explicit ClassEditorModel(ClassStore &store, QObject *parent = nullptr);

    ClassStore &store() { return *m_store; }
    QString activeClassName() const { return m_activeClassName; }
    QString activeState() const { return m_activeState; }
    bool hasClass() const { return !m_activeClassName.isEmpty(); }
    const CSSPropertyRows &rows() const { return m_rows; }
    const CSSPropertyRow *row(const QString &property) const;
    // Rows matching every word of the search in their keywords; all when empty.
    CSSPropertyRows search(const QString &text) const;
    // The rows with a value, in rule order.
    CSSPropertyRows orderedRows() const;
    bool locked() const;

    // --- loading ---
    void populateClassData(const QString &name);
    // The class that fits the selected element, or no class.
    void populateWithElementsFirstClass(const QStringList &classes, const QString &lastEdited = {},
                                        const QString &styleAuto = {});
    void processSetActiveState(const QString &state);
    // Rebuilds the rows from the project record (after a breakpoint change).
    void refreshActiveClassData();

    // --- edits ---
    static int ruleOrderCompare(const CSSPropertyRow &a, const CSSPropertyRow &b);
    int nextCSSRuleOrder() const;
    QString getClassStorageName() const;
    void registerUndoSnapshot();
    void updateValueInMasterArray(const CSSRowChange &change);
    void pushUpdateToProjectClass();
    // The three steps of every control edit.
    void editValue(const QString &property, const QString &value, std::optional<bool> important = std::nullopt);
    // One step of a run of changes to one property that ends in an
    // editValue of it (a colour slider dragged, then let go): the run is one
    // undo step, taken before its first change.
    void editValueStep(const QString &property, const QString &value);
    // An edge or corner item's four sides (value + unit, or "no_value").
    void editSides(const QString &property, const QStringList &fourSides);
    void updateEdgeValueWithSingleEdge(const QString &property, const QString &value, bool important);
    void toggleImportant(const QString &property);
    void resetValue(const QString &property);
    // A font chooser's value: "family:weight" also sets font-weight.
    void chooseFont(const QString &property, const QString &value);
    // An image well's path written as url("..."); "" clears the property.
    void chooseImage(const QString &property, const QString &path);
    // Order mode's drag: the set properties in their new order are numbered 0, 1, 2...
    void reorderRules(const QStringList &properties);

    // --- image wells waiting for the asset manager ---
    void requestAssetManager(const QString &property);
    bool requestedAssetManager() const { return !m_requestedWell.isEmpty(); }
    QString requestedWell() const { return m_requestedWell; }
    // A picked asset for the waiting well; false (request kept) for other file kinds.
    bool assetPathForRequestedWell(const QString &path);
    void clearAssetManagerRequestStatus() { m_requestedWell.clear(); }

    // --- history and revert ---
    bool canUndo() const { return !history().undo.isEmpty(); }
    bool canRedo() const { return !history().redo.isEmpty(); }
    bool undo();
    bool redo();
    bool revertAvailable() const { return history().revertAvailable; }
    void revertChanges();
    // The breakpoint the rows were read from, which their edits write to.
    int rowsBreakpoint() const { return m_rowsBreakpoint; }

    // --- code mode ---
    QString codeText() const;
    // Applies edited declaration text; false (rows unchanged) when the text
    // holds something but no declaration could be read from it. Waits for
    // the validator.
    bool applyCodeText(const QString &text);
    // The same with the validation off the main thread (a pause in typing):
    // the answer applies when it comes, unless another request, a discard,
    // or another class, state or breakpoint came first. codeTextApplied
    // tells the outcome.
    void requestCodeText(const QString &text);
    void discardPendingCodeText() { ++m_codeRequest; m_codePending = false; }
    bool codeTextPending() const { return m_codePending; }
    // True while typed code is being written into the rows (the code view
    // keeps its text).
    bool applyingCodeText() const { return m_applyingCode; }

    // --- class actions ---
    ClassRenameReply processRenameClass(const QString &newName);
    void duplicate();
    bool deleteClass();
    void toggleLock();
    QString description() const;
    void setDescription(const QString &text);
    // The preview rule of the active state on the canvas ("" for the states without one).
    QString statePreviewCSS() const;
    void populateStatePreviewCSS();

Q_SIGNALS:
    // The rows are about to be read again for another class, state or
    // breakpoint: an edit still waiting is applied now, to the rows it was made on.
    void aboutToReload();
    // The rows were rebuilt (class, state, breakpoint, undo, revert, code edit).
    void rowsReset();
    // One row changed in place.
    void rowChanged(const QString &property);
    void classChanged(const QString &name);
    void noClass();
    void historyChanged();
    void lockChanged(bool locked);
    void codeTextApplied(bool applied);

private:
    // What the editor remembers of one breakpoint of the class in its state:
    // its own undo history and the rows it opened with, for revert. Every
    // breakpoint keeps its own, so undo and revert never write one
    // breakpoint's rows into another.
    struct BreakpointHistory
    {
        QList<CSSPropertyRows> undo, redo;
        CSSPropertyRows revertBackup;
        bool hasBackup = false;
        bool revertAvailable = false;
    };
    BreakpointHistory &history() { return m_history[m_rowsBreakpoint]; }
    const BreakpointHistory &history() const;
    // A new class or state: every breakpoint's history starts again.
    void startHistory();
    void takeRevertBackup();
    bool applyValidatedCode(const QString &text, const std::optional<CSSValidation> &validation);
    ClassRecordList stateRecords(const QString &state) const;
    void buildRows();
    void restoreRows(const CSSPropertyRows &rows);
    int activeBreakpoint() const;

    QPointer<ClassStore> m_store;
    QString m_activeClassName;
    QString m_activeState = QStringLiteral("normal");
    CSSPropertyRows m_rows;
    int m_rowsBreakpoint = 1;
    QHash<int, BreakpointHistory> m_history;
    QString m_requestedWell;
    // The property whose run of steps has taken its undo snapshot.
    QString m_stepProperty;
    quint64 m_codeRequest = 0;
    bool m_codePending = false;
    bool m_applyingCode = false;
};

} // namespace zunds
