/*
 * Edits rule lists and interaction lists by building a new list and returning it with the rows to
 * select and a flag telling whether anything changed. Rule lists hold shared pointers: rows that
 * stay keep their record object, while added rows get a new one. A condition is two records, "if"
 * and "endif", tied by one rule-id and found through getRulePairIndex, and the operations use that
 * link to treat them as a pair. Interaction lists are archive arrays instead, so those functions
 * copy the items out, change them and build an array of the same class.
 */
#include "interactions/rulelist.h"

#include "interactions/interactioncatalogue.h"

#include <algorithm>

namespace zunds {

namespace {

const QString kType = QStringLiteral("type");
const QString kRuleID = QStringLiteral("rule-id");
const QString kPair = QStringLiteral("pair");

// Makes a separate record object for each call. Lists compare rules by pointer, so two holders of
// equal content still count as different rules.
RulePtr holder(const archive::Value &record)
{
    return std::make_shared<archive::Value>(record.deref());
}

// Puts the id on the new holder, not on the record passed in, so the source rule keeps its own id.
RulePtr withID(const archive::Value &record, const QString &id)
{
    RulePtr rule = holder(record);
    rule->insert(kRuleID, archive::Value::string(id));
    return rule;
}

// A condition and its End If share an id and so take up one entry in the set.
QSet<QString> idsOf(const RuleList &rules)
{
    QSet<QString> ids;
    for (const RulePtr &rule : rules)
        ids.insert(ruleID(rule));
    return ids;
}

// Sorting comes first because std::unique drops only neighbouring duplicates. With size 5, {4, 1,
// 4, -1, 9} becomes {1, 4}. Callers rely on the order when they use first() and last() as the top
// and bottom row.
QList<int> sortedUnique(QList<int> rows, int size)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.erase(std::remove_if(rows.begin(), rows.end(), [size](int r) { return r < 0 || r >= size; }), rows.end());
    return rows;
}

// Gives a default value for a bad row or a list that is no array, which is why
// duplicateInteraction checks for a dictionary before it goes on.
archive::Value interactionAt(const archive::Value &interactions, int row)
{
    const archive::Value &list = interactions.deref();
    return list.isArray() && row >= 0 && row < list.size() ? list.at(row).deref() : archive::Value();
}

// Anything that is not an array counts as an empty list, so a first interaction can be added where
// no list exists yet.
archive::Value arrayWith(const archive::Value &interactions)
{
    const archive::Value &list = interactions.deref();
    return list.isArray() ? list : archive::Value::array(QStringLiteral("NSMutableArray"));
}

} // namespace

// Converting the same array twice gives two lists with no pointer in common, so a snapshot has to
// be copied from the working list, not rebuilt from the array.
RuleList ruleListOf(const archive::Value &rules)
{
    RuleList out;
    if (rules.deref().isArray())
        for (const archive::Value &item : rules.deref().items())
            out.append(holder(item));
    return out;
}

archive::Value ruleArrayOf(const RuleList &rules)
{
    archive::Value out = archive::Value::array(QStringLiteral("NSMutableArray"));
    for (const RulePtr &rule : rules)
        out.append(*rule);
    return out;
}

QString ruleType(const RulePtr &rule)
{
    return rule ? recordText(*rule, kType) : QString();
}

QString ruleID(const RulePtr &rule)
{
    return rule ? recordText(*rule, kRuleID) : QString();
}

// The type has to match as well as the id, since both halves of a pair carry the same id. For an
// "if" with pair "endif" and id 7, the search passes over the "if" itself and stops at the "endif"
// with id 7.
int getRulePairIndex(const RuleList &rules, const archive::Value &rule)
{
    const QString pair = recordText(rule, kPair);
    if (pair.isEmpty())
        return -1;
    const QString id = recordText(rule, kRuleID);
    for (int i = 0; i < rules.size(); ++i)
        if (ruleType(rules.at(i)) == pair && ruleID(rules.at(i)) == id)
            return i;
    return -1;
}

RuleListEdit insertRule(const RuleList &rules, int selectedRow, const archive::Value &rule, const IDSource &ids)
{
    RuleListEdit edit;
    edit.rules = rules;
    const QString id = drawRuleID(idsOf(rules), ids);
    // Without a new id nothing is inserted, and changed stays false.
    if (id.isEmpty())
        return edit;
    // In a list of 5, selected row 1 gives position 2 and row 4 gives 5, while -1 or 5 falls back
    // to the end, also 5.
    const int at = selectedRow >= 0 && selectedRow < rules.size() ? selectedRow + 1 : int(rules.size());
    edit.rules.insert(at, withID(rule, id));
    // The End If takes the id just drawn, which is what lets getRulePairIndex join the two.
    if (recordText(rule, kType) == QLatin1String("if"))
        edit.rules.insert(at + 1, holder(endIfRecord(id)));
    edit.selection = {at};
    edit.changed = true;
    return edit;
}

RuleListEdit removeRules(const RuleList &rules, QList<int> rows)
{
    RuleListEdit edit;
    edit.rules = rules;
    rows = sortedUnique(rows, int(rules.size()));
    if (rows.isEmpty())
        return edit;
    // The rules themselves: a partner removed before its turn is passed over.
    RuleList chosen;
    for (int row : rows)
        chosen.append(rules.at(row));
    // Rows shift with each removal, so every chosen rule is looked up again by pointer. With if,
    // wait, endif at rows 0 to 2 all chosen, the endif takes the if along, wait is then found at
    // row 0, and the if is no longer found and is skipped.
    for (auto it = chosen.crbegin(); it != chosen.crend(); ++it) {
        const int index = int(edit.rules.indexOf(*it));
        if (index < 0)
            continue;
        const QString type = ruleType(*it);
        if (type == QLatin1String("if") || type == QLatin1String("endif")) {
            const int partner = getRulePairIndex(edit.rules, **it);
            if (partner < 0)
                continue;
            // The higher index goes first, since removing the lower one would shift the other.
            edit.rules.removeAt(std::max(index, partner));
            edit.rules.removeAt(std::min(index, partner));
        } else {
            edit.rules.removeAt(index);
        }
        edit.changed = true;
    }
    // Selects the row that moved up into the gap, or the last one: removing rows 2 and 3 of 4
    // selects row 1. An emptied list gets no selection.
    if (!edit.rules.isEmpty())
        edit.selection = {std::min(rows.first(), int(edit.rules.size()) - 1)};
    return edit;
}

RuleListEdit duplicateRules(const RuleList &rules, QList<int> rows, const IDSource &ids)
{
    rows = sortedUnique(rows, int(rules.size()));
    RuleListEdit edit;
    edit.rules = rules;
    if (rows.isEmpty())
        return edit;
    // A single row goes through insertRule, so a copied condition comes with an empty body
    // directly below the original: if, a, endif copied at row 0 becomes if, if, endif, a, endif. A
    // lone End If yields a new template condition instead.
    if (rows.size() == 1) {
        const int row = rows.first();
        const RulePtr &rule = rules.at(row);
        if (ruleType(rule) == QLatin1String("endif"))
            return insertRule(rules, row, ruleTemplateRecord(ruleTemplateIndex(QStringLiteral("if"))), ids);
        return insertRule(rules, row, *rule, ids);
    }
    QSet<QString> taken = idsOf(rules);
    // Adds each drawn id to the taken set, because the copies are not in the list yet and a later
    // draw would not know about them.
    auto fresh = [&taken, &ids] {
        const QString id = drawRuleID(taken, ids);
        taken.insert(id);
        return id;
    };
    RuleList chosen;
    for (int row : rows)
        chosen.append(rules.at(row));
    RuleList added;
    QHash<QString, QString> conditionIDs; // old id of a selected condition -> its copy's id
    for (const RulePtr &rule : chosen) {
        const QString type = ruleType(rule);
        // Rows run from top to bottom, so a condition is copied before its End If and leaves its
        // new id in conditionIDs. If the End If was not chosen, one is added at once to complete
        // the pair.
        if (type == QLatin1String("if")) {
            const int partner = getRulePairIndex(rules, *rule);
            const bool endIfChosen = partner >= 0 && chosen.contains(rules.at(partner));
            const QString id = fresh();
            added.append(withID(*rule, id));
            if (endIfChosen)
                conditionIDs.insert(ruleID(rule), id);
            else
                added.append(holder(endIfRecord(id)));
        } else if (type == QLatin1String("endif")) {
            const int partner = getRulePairIndex(rules, *rule);
            const bool conditionChosen =
                partner >= 0 && chosen.contains(rules.at(partner)) && conditionIDs.contains(ruleID(rule));
            if (conditionChosen) {
                added.append(withID(*rule, conditionIDs.value(ruleID(rule))));
            } else {
                // The End If was chosen without its condition, so a template condition goes in
                // front of its copy and both share one new id.
                const QString id = fresh();
                added.append(withID(ruleTemplateRecord(ruleTemplateIndex(QStringLiteral("if"))), id));
                added.append(withID(*rule, id));
            }
        } else {
            added.append(withID(*rule, fresh()));
        }
    }
    // The copies form one block below the last chosen row, even when the choice has gaps: rows 0
    // and 2 put the first copy at row 3.
    const int at = rows.last() + 1;
    for (int i = 0; i < added.size(); ++i) {
        edit.rules.insert(at + i, added.at(i));
        edit.selection.append(at + i);
    }
    edit.changed = true;
    return edit;
}

RuleListEdit wrapInIfStatement(const RuleList &rules, QList<int> rows, const IDSource &ids)
{
    rows = sortedUnique(rows, int(rules.size()));
    RuleListEdit edit;
    edit.rules = rules;
    if (rows.isEmpty())
        return edit;
    const QString id = drawRuleID(idsOf(rules), ids);
    if (id.isEmpty())
        return edit;
    // The End If goes in first so that the top row's index is still right for the condition.
    // Wrapping rows 1 and 3 puts the condition at 1, old rows 1 to 3 at 2 to 4 and the End If at
    // 5, so the unselected row 2 is enclosed too.
    edit.rules.insert(rows.last() + 1, holder(endIfRecord(id)));
    edit.rules.insert(rows.first(), withID(ruleTemplateRecord(ruleTemplateIndex(QStringLiteral("if"))), id));
    edit.selection = {rows.first()};
    edit.changed = true;
    return edit;
}

QList<int> withPartners(const RuleList &rules, QList<int> rows)
{
    rows = sortedUnique(rows, int(rules.size()));
    // A single row is returned alone, even when it has a partner.
    if (rows.size() < 2)
        return rows;
    QList<int> out = rows;
    for (int row : rows) {
        const int partner = getRulePairIndex(rules, *rules.at(row));
        if (partner >= 0 && !out.contains(partner))
            out.append(partner);
    }
    // Partners were appended at the end, so the rows are put back in list order.
    std::sort(out.begin(), out.end());
    return out;
}

InteractionListEdit addInteraction(const archive::Value &interactions, int selectedRow, const archive::Value &record,
                                   const IDSource &ids)
{
    InteractionListEdit edit;
    edit.interactions = arrayWith(interactions);
    const QString id = drawInteractionID(interactionIDs(edit.interactions), ids);
    if (id.isEmpty())
        return edit;
    archive::Value added = record.deref();
    // Set after copying the record, so a duplicated interaction does not keep the id of its
    // source.
    added.insert(QStringLiteral("interaction-id"), archive::Value::string(id));
    std::vector<archive::Value> items = edit.interactions.items();
    const int at = selectedRow >= 0 && selectedRow < int(items.size()) ? selectedRow + 1 : int(items.size());
    items.insert(items.begin() + at, added);
    edit.interactions = archive::Value::array(std::move(items), edit.interactions.className());
    edit.selected = at;
    edit.changed = true;
    return edit;
}

InteractionListEdit removeInteraction(const archive::Value &interactions, int row)
{
    InteractionListEdit edit;
    edit.interactions = arrayWith(interactions);
    std::vector<archive::Value> items = edit.interactions.items();
    if (row < 0 || row >= int(items.size()))
        return edit;
    items.erase(items.begin() + row);
    edit.interactions = archive::Value::array(std::move(items), edit.interactions.className());
    // Removing the last of 3 entries selects row 1, removing the first selects row 0, and removing
    // the only one gives -1.
    edit.selected = edit.interactions.size() == 0 ? -1 : std::min(row, edit.interactions.size() - 1);
    edit.changed = true;
    return edit;
}

InteractionListEdit duplicateInteraction(const archive::Value &interactions, int row, const IDSource &ids)
{
    archive::Value copy = interactionAt(interactions, row);
    if (!copy.isDictionary())
        return {arrayWith(interactions), -1, false};
    // "Fade" becomes "Fade Copy", and copying that gives "Fade Copy Copy".
    copy.insert(QStringLiteral("name"), archive::Value::string(recordText(copy, QStringLiteral("name")) +
                                                               QStringLiteral(" Copy")));
    return addInteraction(interactions, row, copy, ids);
}

archive::Value renameInteractionCalls(const archive::Value &interactions, const QString &oldName,
                                      const QString &newName)
{
    archive::Value list = arrayWith(interactions);
    std::vector<archive::Value> items = list.items();
    for (archive::Value &item : items) {
        archive::Value record = item.deref();
        const archive::Value *rules = record.isDictionary() ? record.find(QStringLiteral("rules")) : nullptr;
        if (!rules || !rules->deref().isArray())
            continue;
        bool touched = false;
        std::vector<archive::Value> ruleItems = rules->deref().items();
        for (archive::Value &entry : ruleItems) {
            // Calls refer to an interaction by name, compared exactly and with case. The
            // interaction's own name field is not changed here, so that stays with the caller.
            if (recordText(entry, kType) != QLatin1String("custom-interaction") ||
                recordText(entry, QStringLiteral("value")) != oldName)
                continue;
            archive::Value rule = entry.deref();
            rule.insert(QStringLiteral("value"), archive::Value::string(newName));
            entry = rule;
            touched = true;
        }
        if (touched) {
            // The rules pointer looks into record, so the class name is read as an argument before
            // insert replaces that entry.
            record.insert(QStringLiteral("rules"), archive::Value::array(std::move(ruleItems), rules->deref().className()));
            item = record;
        }
    }
    return archive::Value::array(std::move(items), list.className());
}

archive::Value moveInteraction(const archive::Value &interactions, int from, int to)
{
    archive::Value list = arrayWith(interactions);
    std::vector<archive::Value> items = list.items();
    if (from < 0 || from >= int(items.size()) || to < 0 || to > int(items.size()))
        return list;
    // The target is a gap counted before the entry is taken out, so a move downwards loses one: in
    // A, B, C, D, moving 0 to 3 inserts at 2 and gives B, C, A, D. Moving to from or from + 1
    // keeps the order.
    const int destination = to > from ? to - 1 : to;
    archive::Value moved = items.at(from);
    items.erase(items.begin() + from);
    items.insert(items.begin() + destination, moved);
    return archive::Value::array(std::move(items), list.className());
}

} // namespace zunds
