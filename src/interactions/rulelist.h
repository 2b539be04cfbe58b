#pragma once

#include "interactions/interactionrecords.h"
#include "model/archive/archivevalue.h"

#include <QList>

#include <memory>

namespace zunds {

// The rules of the interaction open in the builder: the same record objects
// however the list is reordered, so a snapshot (a list of the same records)
// brings back membership and order while later edits to a rule stay.
using RulePtr = std::shared_ptr<archive::Value>;
using RuleList = QList<RulePtr>;

// A working list holding the records of a `rules` array.
RuleList ruleListOf(const archive::Value &rules);
// The records as a `rules` array.
archive::Value ruleArrayOf(const RuleList &rules);

QString ruleType(const RulePtr &rule);
QString ruleID(const RulePtr &rule);

// The index of the rule's partner: the first rule whose type is the rule's
// `pair` and whose `rule-id` is the rule's own; -1 when there is none or the
// rule has no `pair`.
int getRulePairIndex(const RuleList &rules, const archive::Value &rule);

// The outcome of a rule operation: the new list and the rows to select.
struct RuleListEdit
{
    RuleList rules;
    QList<int> selection;
    bool changed = false;
};

// Inserts a copy of `rule` after `selectedRow` (at the end for -1) with a
// new `rule-id`; a condition comes with its End If right after it.
RuleListEdit insertRule(const RuleList &rules, int selectedRow, const archive::Value &rule, const IDSource &ids);
// Removes the rules of `rows`, bottom row first; a condition or End If goes
// with its partner, and one without a partner stays.
RuleListEdit removeRules(const RuleList &rules, QList<int> rows);
// Duplicates the rules of `rows` (one row, or several with their partners
// kept together), each copy with a new `rule-id`.
RuleListEdit duplicateRules(const RuleList &rules, QList<int> rows, const IDSource &ids);
// Puts the rows from the first to the last selected one inside a new condition.
RuleListEdit wrapInIfStatement(const RuleList &rules, QList<int> rows, const IDSource &ids);
// A multi-row drag completed with the partners of its rules.
QList<int> withPartners(const RuleList &rules, QList<int> rows);

// Interaction list operations over `customInteractionArray`.
struct InteractionListEdit
{
    archive::Value interactions;
    int selected = -1;
    bool changed = false;
};
// Inserts `record` after `selectedRow` (at the end for -1) with a new
// `interaction-id` no interaction of the list has.
InteractionListEdit addInteraction(const archive::Value &interactions, int selectedRow, const archive::Value &record,
                                   const IDSource &ids);
InteractionListEdit removeInteraction(const archive::Value &interactions, int row);
// A copy named "<name> Copy" whose rules keep their ids, right below.
InteractionListEdit duplicateInteraction(const archive::Value &interactions, int row, const IDSource &ids);
// Every call rule of every interaction naming `oldName` names `newName`.
archive::Value renameInteractionCalls(const archive::Value &interactions, const QString &oldName,
                                      const QString &newName);
// Moves a list entry from `from` to the slot before `to` (drops between rows).
archive::Value moveInteraction(const archive::Value &interactions, int from, int to);

} // namespace zunds
