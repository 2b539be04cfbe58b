#pragma once

#include "interactions/interactionrecords.h"
#include "interactions/rulelist.h"

#include <QObject>
#include <QUndoStack>

#include <functional>

class QMimeData;

namespace zunds {

// The interaction builder without widgets: the list of the active project's
// interactions, the interaction open in the rule editor with its working
// rule list, the rule operations and their 50-step undo, renames and the
// settings the rule rows write. The window shows it and hands it the user's
// choices.
class InteractionBuilderModel : public QObject
{
    Q_OBJECT
public:
    struct Host
    {
        // The active project's `customInteractionArray`, and writing it back
        // (which marks the project unsaved).
        std::function<archive::Value()> interactions;
        std::function<void(const archive::Value &)> setInteractions;
        std::function<QString()> projectID;
        // The interaction menus outside the builder follow (a name, an
        // interaction added or removed).
        std::function<void()> interactionsChanged;
        std::function<void(const QString &)> playSound;
        std::function<void(const QString &)> errorAlert;
        // The rule editor closed: the script is made again for the log.
        std::function<void()> editorClosed;
        IDSource ids;
    };

    explicit InteractionBuilderModel(Host host, QObject *parent = nullptr);

    // List mode.
    int count() const;
    archive::Value interactionAt(int row) const;
    QString nameAt(int row) const;
    int ruleCountAt(int row) const;
    QString interactionIDAt(int row) const;
    // The row a selection made the current interaction; -1 for none.
    int currentRow() const { return m_current; }
    void setCurrentRow(int row);
    // Back to list mode with an empty history (also after a project loads).
    void populateData();

    int addNewInteraction(int selectedRow);
    // Nothing without a row; answers the row to select after.
    int removeInteraction(int row);
    // "Funk" without a row; answers the copy's row.
    int duplicateInteraction(int row);
    // A row of the list dragged to the slot before `to`, undoable.
    void moveInteraction(int from, int to);

    enum class RenameResult
    {
        Unchanged,
        Empty,
        Taken,
        Renamed,
    };
    RenameResult rename(int row, const QString &name);

    // Rule-edit mode.
    bool editing() const { return m_editing; }
    bool openInteraction(int row);
    void closeEditor();
    // Escape in the editor: it only goes away.
    void hideEditor();
    const RuleList &rules() const { return m_rules; }
    QString editedName() const;

    void addRule(int templateIndex, const QList<int> &selectedRows);
    void removeRules(const QList<int> &rows);
    void duplicateRules(const QList<int> &rows);
    void wrapInIfStatement(const QList<int> &rows);
    bool ruleDropAllowed(const QList<int> &dragged, int dropRow) const;
    void dropRules(const QList<int> &dragged, int dropRow);

    // What the rule rows write: the first rule of the id, the key named by
    // the control. Texts lose their line breaks; check boxes store 0 or 1.
    void setRuleText(const QString &ruleID, const QString &key, const QString &text);
    void setRuleFlag(const QString &ruleID, const QString &key, bool on);
    // A drop-down's choice; a new condition subject resets `variable` and
    // `option`, a copy rule's new source empties its text.
    void setRuleChoice(const QString &ruleID, const QString &key, const QString &value, bool conditionTarget);
    void setRuleTimeRange(const QString &ruleID, const QString &start, const QString &end);
    RulePtr ruleWithID(const QString &ruleID) const;

    // Copy and paste of interactions.
    bool copyInteraction(int row, QMimeData &mime);
    // Adds the pasted interactions after `selectedRow`, each with a new id;
    // answers the last one's row, -1 when the data held none.
    int pasteInteractions(const QMimeData &mime, int selectedRow, QStringList *refused);

    QUndoStack &undoStack() { return m_undo; }

signals:
    // The list changed; the row to select (-1 for none).
    void listChanged(int selectRow);
    // One row of the list shows new values.
    void rowChanged(int row);
    // The working rule list changed; the rows to select.
    void rulesChanged(const QList<int> &selection);
    // A rule's settings changed so that its row looks different (a check
    // box, a drop-down): the table is laid out again keeping its selection.
    void ruleRowsRefreshed();
    void editingChanged(bool editing);

private:
    friend class RuleListCommand;
    void storeRules();
    void applyRuleEdit(const RuleListEdit &edit, const QString &actionName);
    // A changed list stored and shown, its selected row made current; -1 when unchanged.
    int applyListEdit(const InteractionListEdit &edit);
    // The rows an edit works on, kept as the selection; none: the error sound.
    bool takeRuleRows(const QList<int> &rows);
    void setWorkingRules(const RuleList &rules, const QList<int> &selection);
    void writeList(const archive::Value &list);

    Host m_host;
    int m_current = -1;
    bool m_editing = false;
    RuleList m_rules;
    QList<int> m_lastSelection;
    QUndoStack m_undo;
};

} // namespace zunds
