/*
 * Holds the state behind the list of interactions and the editor for one interaction's rules. List
 * edits read the interactions through the host's callbacks, let free functions work out a changed
 * list and write the whole list back. While an interaction is open, its rules are shared records
 * in m_rules, and storeRules() puts them into the record at m_current after a change. Adding,
 * removing, wrapping and reordering rules go through applyRuleEdit() and can be undone; the
 * setters for a single rule's settings store directly and add no undo step.
 */
#include "interactions/builder/interactionbuilder.h"

#include "interactions/builder/rulesettings.h"
#include "interactions/interactioncatalogue.h"
#include "interactions/interactionexchange.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QMimeData>

namespace zunds {

Q_LOGGING_CATEGORY(lcInteractionBuilder, "zunds.interactions.builder")

namespace {

QString builderTr(const char *text)
{
    return QCoreApplication::translate("interactionBuilder", text);
}

} // namespace

// One change of the working rule list: the lists before and after hold the
// same rule records, so undoing brings back which rules there are and their
// order while edits to a rule's settings stay.
class RuleListCommand : public QUndoCommand
{
public:
    RuleListCommand(InteractionBuilderModel &model, RuleList before, QList<int> beforeSelection, RuleList after,
                    QList<int> afterSelection, const QString &name)
        : m_model(model), m_before(std::move(before)), m_after(std::move(after)),
          m_beforeSelection(std::move(beforeSelection)), m_afterSelection(std::move(afterSelection))
    {
        setText(name);
    }

    // Goes straight to setWorkingRules() and not through applyRuleEdit(), which would push another
    // step while one is being undone.
    void undo() override { m_model.setWorkingRules(m_before, m_beforeSelection); }
    void redo() override
    {
        // The change is made before the step is pushed.
        if (m_first) {
            m_first = false;
            return;
        }
        m_model.setWorkingRules(m_after, m_afterSelection);
    }

private:
    InteractionBuilderModel &m_model;
    RuleList m_before, m_after;
    QList<int> m_beforeSelection, m_afterSelection;
    // QUndoStack::push() calls redo() at once; this flag lets that first call pass so that the
    // change is not applied twice.
    bool m_first = true;
};

namespace {

// Undoes a move of one interaction by making the opposite move. Both numbers are kept as they were
// given to moveInteraction(): a row, and the gap it was dropped into, counted while the row was
// still in its old place.
class InteractionOrderCommand : public QUndoCommand
{
public:
    InteractionOrderCommand(std::function<void(int, int)> move, int from, int to)
        : m_move(std::move(move)), m_from(from), m_to(to)
    {
        setText(builderTr("Interaction Ordering"));
    }
    void undo() override
    {
        // Where the row went, back to where it was.
        const int landed = m_to > m_from ? m_to - 1 : m_to;
        // A move from 1 to gap 4 lands on row 3 and is undone by moving 3 to gap 1. A move from 3
        // to gap 1 lands on row 1; going back down needs gap 4, because taking the row out shifts
        // the gaps below it by one.
        m_move(landed, landed < m_from ? m_from + 1 : m_from);
    }
    void redo() override
    {
        if (m_first) {
            m_first = false;
            return;
        }
        m_move(m_from, m_to);
    }

private:
    std::function<void(int, int)> m_move;
    int m_from, m_to;
    bool m_first = true;
};

} // namespace

InteractionBuilderModel::InteractionBuilderModel(Host host, QObject *parent) : QObject(parent), m_host(std::move(host))
{
    // Beyond 50 steps the stack drops the oldest one.
    m_undo.setUndoLimit(50);
    if (!m_host.ids)
        m_host.ids = systemIDSource();
}

int InteractionBuilderModel::count() const
{
    const archive::Value list = m_host.interactions ? m_host.interactions() : archive::Value();
    return list.deref().isArray() ? list.deref().size() : 0;
}

// A row out of range or a list that is no array gives an empty value, so callers can test
// isDictionary() on the result instead of checking the row first.
archive::Value InteractionBuilderModel::interactionAt(int row) const
{
    const archive::Value list = m_host.interactions ? m_host.interactions() : archive::Value();
    if (!list.deref().isArray() || row < 0 || row >= list.deref().size())
        return {};
    return list.deref().at(row).deref();
}

QString InteractionBuilderModel::nameAt(int row) const
{
    return recordText(interactionAt(row), QStringLiteral("name"));
}

int InteractionBuilderModel::ruleCountAt(int row) const
{
    return visibleRuleCount(interactionAt(row));
}

QString InteractionBuilderModel::interactionIDAt(int row) const
{
    return recordText(interactionAt(row), QStringLiteral("interaction-id"));
}

// Ignored while the editor is open: storeRules() writes the working rules into the record at
// m_current, so another row there would overwrite a different interaction's rules.
void InteractionBuilderModel::setCurrentRow(int row)
{
    if (m_editing)
        return;
    m_current = row >= 0 && row < count() ? row : -1;
}

void InteractionBuilderModel::writeList(const archive::Value &list)
{
    if (m_host.setInteractions)
        m_host.setInteractions(list);
}

// Starts afresh from the host's list and ends editing without storing, since rule changes are
// stored as they are made. A current row past the end of the list becomes -1, and editingChanged
// is sent only if the editor was in fact open.
void InteractionBuilderModel::populateData()
{
    const bool was = m_editing;
    m_editing = false;
    m_rules.clear();
    m_undo.clear();
    if (m_current >= count())
        m_current = -1;
    emit listChanged(m_current);
    if (was)
        emit editingChanged(false);
}

int InteractionBuilderModel::applyListEdit(const InteractionListEdit &edit)
{
    if (!edit.changed)
        return -1;
    // The list is written first because populateData() counts the rows through the host and would
    // otherwise check the new selection against the old list.
    writeList(edit.interactions);
    m_current = edit.selected;
    populateData();
    emit listChanged(edit.selected);
    if (m_host.interactionsChanged)
        m_host.interactionsChanged();
    return edit.selected;
}

int InteractionBuilderModel::addNewInteraction(int selectedRow)
{
    const InteractionListEdit edit =
        addInteraction(m_host.interactions ? m_host.interactions() : archive::Value(), selectedRow,
                       newInteractionTemplate(), m_host.ids);
    return applyListEdit(edit);
}

int InteractionBuilderModel::removeInteraction(int row)
{
    // The qualified name is needed because the member function hides the free one of the same
    // name.
    const InteractionListEdit edit =
        zunds::removeInteraction(m_host.interactions ? m_host.interactions() : archive::Value(), row);
    return applyListEdit(edit);
}

int InteractionBuilderModel::duplicateInteraction(int row)
{
    if (row < 0 || row >= count()) {
        if (m_host.playSound)
            m_host.playSound(QStringLiteral("Funk"));
        return -1;
    }
    const InteractionListEdit edit =
        zunds::duplicateInteraction(m_host.interactions ? m_host.interactions() : archive::Value(), row, m_host.ids);
    return applyListEdit(edit);
}

void InteractionBuilderModel::moveInteraction(int from, int to)
{
    const int size = count();
    // The target is a gap between rows, so it may equal the size, which means the end. The gaps
    // just before and just after a row leave it where it is: row 1 dropped at 1 or 2 does not
    // move.
    if (from < 0 || from >= size || to < 0 || to > size || to == from || to == from + 1)
        return;
    // The command keeps a copy of this function for undo and redo, so it reads the host's list
    // anew at each call. A row that moves down lands one less than its gap, since its old place is
    // gone.
    auto move = [this](int a, int b) {
        writeList(zunds::moveInteraction(m_host.interactions(), a, b));
        const int landed = b > a ? b - 1 : b;
        m_current = landed;
        emit listChanged(landed);
    };
    move(from, to);
    m_undo.push(new InteractionOrderCommand(move, from, to));
}

// The order of the checks matters: an unchanged name ends early, so the interaction's own name is
// not taken for a duplicate, and an empty name on an unnamed one counts as unchanged. Only a name
// already in use raises the alert.
InteractionBuilderModel::RenameResult InteractionBuilderModel::rename(int row, const QString &name)
{
    const archive::Value record = interactionAt(row);
    if (!record.isDictionary())
        return RenameResult::Unchanged;
    const QString old = recordText(record, QStringLiteral("name"));
    if (name == old)
        return RenameResult::Unchanged;
    if (name.isEmpty())
        return RenameResult::Empty;
    const archive::Value list = m_host.interactions();
    if (interactionNames(list).contains(name)) {
        if (m_host.errorAlert)
            m_host.errorAlert(builderTr("A Custom Interaction already exists with this name."));
        return RenameResult::Taken;
    }
    // Calls name interactions by name: every one follows, this one's own too.
    archive::Value renamed = renameInteractionCalls(list, old, name);
    std::vector<archive::Value> items = renamed.items();
    archive::Value changed = items.at(row).deref();
    changed.insert(QStringLiteral("name"), archive::Value::string(name));
    items[row] = changed;
    // The array is made again with its former class name, so the stored list keeps its archive
    // type.
    renamed = archive::Value::array(std::move(items), renamed.className());
    writeList(renamed);
    // The open interaction's working rules may call the renamed one.
    if (m_editing) {
        // The next storeRules() writes these records over the list's rules, so a call left with
        // the old name here would undo the change made above.
        for (const RulePtr &rule : m_rules)
            if (ruleType(rule) == QLatin1String("custom-interaction") &&
                recordText(*rule, QStringLiteral("value")) == old)
                rule->insert(QStringLiteral("value"), archive::Value::string(name));
        storeRules();
    }
    emit rowChanged(row);
    if (m_editing)
        emit ruleRowsRefreshed();
    if (m_host.interactionsChanged)
        m_host.interactionsChanged();
    return RenameResult::Renamed;
}

// Refuses a row that holds no record. The undo steps are dropped because they hold another rule
// list, which would end up in this interaction. The state is complete before the signals go out,
// so a slot that asks for editedName() gets the right answer.
bool InteractionBuilderModel::openInteraction(int row)
{
    const archive::Value record = interactionAt(row);
    if (!record.isDictionary())
        return false;
    m_current = row;
    m_rules = ruleListOf(record.value(QStringLiteral("rules")));
    m_editing = true;
    m_undo.clear();
    emit editingChanged(true);
    emit rulesChanged({});
    return true;
}

void InteractionBuilderModel::closeEditor()
{
    if (!m_editing)
        return;
    m_editing = false;
    m_undo.clear();
    // Copied because setCurrentRow() works again once m_editing is false, and a slot of
    // editingChanged may move the current row before rowChanged is sent.
    const int row = m_current;
    m_rules.clear();
    emit editingChanged(false);
    if (row >= 0 && row < count())
        emit rowChanged(row);
    if (m_host.editorClosed)
        m_host.editorClosed();
}

// Leaves the editor more quietly than closeEditor(): no rowChanged is sent and the host is not
// told that the editor closed.
void InteractionBuilderModel::hideEditor()
{
    if (!m_editing)
        return;
    m_editing = false;
    m_rules.clear();
    emit editingChanged(false);
}

QString InteractionBuilderModel::editedName() const
{
    return m_editing ? nameAt(m_current) : QString();
}

// Takes the list from the host again and replaces only the rules of the current record, so names
// and other interactions changed in the meantime are kept. It does nothing when no valid row is
// current.
void InteractionBuilderModel::storeRules()
{
    if (m_current < 0 || m_current >= count())
        return;
    const archive::Value list = m_host.interactions();
    std::vector<archive::Value> items = list.deref().items();
    archive::Value record = items.at(m_current).deref();
    record.insert(QStringLiteral("rules"), ruleArrayOf(m_rules));
    items[m_current] = record;
    writeList(archive::Value::array(std::move(items), list.deref().className()));
}

// The common path of a new edit, its undo and its redo. The rules are stored before the signal
// goes out, so a slot that reads the host's list sees them.
void InteractionBuilderModel::setWorkingRules(const RuleList &rules, const QList<int> &selection)
{
    m_rules = rules;
    storeRules();
    emit rulesChanged(selection);
}

// Callers set m_lastSelection first, because it becomes the selection that undo brings back. The
// copy of the old list shares its rule records with the new one and must be taken before
// setWorkingRules() replaces m_rules.
void InteractionBuilderModel::applyRuleEdit(const RuleListEdit &edit, const QString &actionName)
{
    if (!edit.changed)
        return;
    const RuleList before = m_rules;
    const QList<int> beforeSelection = m_lastSelection;
    setWorkingRules(edit.rules, edit.selection);
    m_undo.push(new RuleListCommand(*this, before, beforeSelection, edit.rules, edit.selection, actionName));
}

void InteractionBuilderModel::addRule(int templateIndex, const QList<int> &selectedRows)
{
    if (!m_editing)
        return;
    m_lastSelection = selectedRows;
    const archive::Value rule = ruleTemplateRecord(templateIndex);
    if (!rule.isDictionary())
        return;
    // The new rule goes by the lowest selected row on screen: with rows 2 and 5 selected this is
    // 5, and with no selection it is -1.
    const int after = selectedRows.isEmpty() ? -1 : *std::max_element(selectedRows.cbegin(), selectedRows.cend());
    applyRuleEdit(insertRule(m_rules, after, rule, m_host.ids), builderTr("Add Rule"));
}

void InteractionBuilderModel::removeRules(const QList<int> &rows)
{
    if (!m_editing || rows.isEmpty())
        return;
    m_lastSelection = rows;
    applyRuleEdit(zunds::removeRules(m_rules, rows), builderTr("Remove Rule"));
}

// The gate in front of duplicating and wrapping. An empty selection is answered with a sound, a
// closed editor with silence; on success the rows are remembered as the selection for undo.
bool InteractionBuilderModel::takeRuleRows(const QList<int> &rows)
{
    if (!m_editing)
        return false;
    if (rows.isEmpty()) {
        if (m_host.playSound)
            m_host.playSound(QStringLiteral("Funk"));
        return false;
    }
    m_lastSelection = rows;
    return true;
}

void InteractionBuilderModel::duplicateRules(const QList<int> &rows)
{
    if (!takeRuleRows(rows))
        return;
    const RuleListEdit edit = zunds::duplicateRules(m_rules, rows, m_host.ids);
    if (rows.size() > 1) {
        QStringList ids;
        // The selection of an edit counts rows in the edited list, so the types and IDs are looked
        // up there and not in m_rules, which still holds the old one.
        for (int row : edit.selection)
            ids << ruleType(edit.rules.value(row)) + QLatin1Char(':') + ruleID(edit.rules.value(row));
        qCInfo(lcInteractionBuilder).noquote() << "duplicatedRuleArray" << ids.join(QLatin1Char(' '));
    }
    applyRuleEdit(edit, builderTr("Duplicate Rule"));
}

void InteractionBuilderModel::wrapInIfStatement(const QList<int> &rows)
{
    if (!takeRuleRows(rows))
        return;
    applyRuleEdit(zunds::wrapInIfStatement(m_rules, rows, m_host.ids), builderTr("Wrap in If Statement"));
}

bool InteractionBuilderModel::ruleDropAllowed(const QList<int> &dragged, int dropRow) const
{
    return m_editing && zunds::ruleDropAllowed(m_rules, dragged, dropRow);
}

void InteractionBuilderModel::dropRules(const QList<int> &dragged, int dropRow)
{
    // Checked again here, so a drop that reaches this function without being asked about
    // beforehand can't bring about a forbidden order.
    if (!ruleDropAllowed(dragged, dropRow))
        return;
    m_lastSelection = dragged;
    applyRuleEdit(moveRules(m_rules, dragged, dropRow), builderTr("Rule Ordering"));
}

// Rules are found by ID and not by row, because rows shift as rules are added or moved. The
// setters below do nothing when the ID is not in the working list, which is also the case once the
// editor is closed.
RulePtr InteractionBuilderModel::ruleWithID(const QString &ruleID) const
{
    for (const RulePtr &rule : m_rules)
        if (zunds::ruleID(rule) == ruleID)
            return rule;
    return nullptr;
}

void InteractionBuilderModel::setRuleText(const QString &ruleID, const QString &key, const QString &text)
{
    const RulePtr rule = ruleWithID(ruleID);
    if (!rule || key.isEmpty())
        return;
    QString value = text;
    // Line breaks are taken out without a replacement, so two lines "a" and "b" are stored as
    // "ab". Unlike the flag and choice setters, this one does not ask for the rows to be
    // refreshed.
    value.remove(QLatin1Char('\n'));
    rule->insert(key, archive::Value::string(value));
    storeRules();
}

void InteractionBuilderModel::setRuleFlag(const QString &ruleID, const QString &key, bool on)
{
    const RulePtr rule = ruleWithID(ruleID);
    if (!rule || key.isEmpty())
        return;
    // Stored as the integer 1 or 0, not as a boolean.
    rule->insert(key, archive::Value::integer(on ? 1 : 0));
    storeRules();
    emit ruleRowsRefreshed();
}

void InteractionBuilderModel::setRuleChoice(const QString &ruleID, const QString &key, const QString &value,
                                            bool conditionTarget)
{
    const RulePtr rule = ruleWithID(ruleID);
    if (!rule || key.isEmpty())
        return;
    rule->insert(key, archive::Value::string(value));
    // Another target resets the variable and option that were chosen for the old one. Otherwise, a
    // rule of type copy loses its value at any choice, so a value passed under the key "value"
    // would not last there.
    if (conditionTarget) {
        const ConditionReset reset = conditionReset(value);
        rule->insert(QStringLiteral("variable"), archive::Value::string(reset.variable));
        rule->insert(QStringLiteral("option"), archive::Value::string(reset.option));
    } else if (ruleType(rule) == QLatin1String("copy")) {
        rule->insert(QStringLiteral("value"), archive::Value::string(QString()));
    }
    storeRules();
    emit ruleRowsRefreshed();
}

void InteractionBuilderModel::setRuleTimeRange(const QString &ruleID, const QString &start, const QString &end)
{
    const RulePtr rule = ruleWithID(ruleID);
    if (!rule)
        return;
    // Both ends share one field, separated by a comma: 10 and 50 become "10,50".
    rule->insert(QStringLiteral("variable"), archive::Value::string(start + QLatin1Char(',') + end));
    storeRules();
}

bool InteractionBuilderModel::copyInteraction(int row, QMimeData &mime)
{
    if (row < 0 || row >= count()) {
        if (m_host.playSound)
            m_host.playSound(QStringLiteral("Funk"));
        return false;
    }
    const QList<archive::Value> items = interactionsToCopy(m_host.interactions(), row);
    writeInteractionMimeData(mime, interactionPasteboardData(m_host.projectID ? m_host.projectID() : QString(), items));
    return true;
}

// Data of another type, unreadable data or an empty list gives -1 and leaves the interactions and
// the open editor alone. Otherwise the result is the row of the last interaction added.
int InteractionBuilderModel::pasteInteractions(const QMimeData &mime, int selectedRow, QStringList *refused)
{
    const QString type = QString::fromLatin1(kInteractionPasteboardType);
    if (!mime.hasFormat(type))
        return -1;
    const std::optional<QList<archive::Value>> records = readInteractionPasteboardData(mime.data(type), refused);
    if (!records || records->isEmpty())
        return -1;
    archive::Value list = m_host.interactions();
    int row = selectedRow;
    for (const archive::Value &record : *records) {
        // Each record is added from the row where the one before it landed. The first one not
        // accepted ends the loop, and those added before it stay.
        const InteractionListEdit edit = addInteraction(list, row, record, m_host.ids);
        if (!edit.changed)
            break;
        list = edit.interactions;
        row = edit.selected;
    }
    // Written once after the loop, so the host receives the finished list and not one version for
    // each record.
    writeList(list);
    m_current = row;
    populateData();
    emit listChanged(row);
    if (m_host.interactionsChanged)
        m_host.interactionsChanged();
    return row;
}

} // namespace zunds
