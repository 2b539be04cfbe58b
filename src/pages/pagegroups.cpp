/*
 * Reads and edits the page order and the page groups, which the project state keeps as archive
 * values rather than typed lists. Readers accept loosely shaped data and skip what they cannot
 * use. Editors find a group by its id, rebuild the array with the changed record and store it back
 * in the state, returning false when no group has that id.
 */
#include "pages/pagegroups.h"

#include <functional>

namespace zunds {

namespace {

using archive::Value;

const QString kMutableArray = QStringLiteral("NSMutableArray");
const QString kMutableDictionary = QStringLiteral("NSMutableDictionary");

// Ids may be stored as numbers or as strings and both come out as text: 3 and "7" give "3" and
// "7". Items of other kinds are dropped, and anything but an array gives an empty list.
QStringList stringsOf(const Value &array)
{
    QStringList out;
    if (!array.deref().isArray())
        return out;
    for (const Value &item : array.deref().items()) {
        const Value &v = item.deref();
        if (v.isString())
            out.append(v.toString());
        else if (v.isNumber())
            out.append(QString::number(v.toInteger()));
    }
    return out;
}

Value stringArray(const QStringList &strings)
{
    Value array = Value::array(kMutableArray);
    for (const QString &s : strings)
        array.append(Value::string(s));
    return array;
}

QString textOf(const Value &dictionary, const QString &key)
{
    const Value v = dictionary.value(key).deref();
    if (v.isNumber())
        return QString::number(v.toInteger());
    return v.toString();
}

// The reference is to the state's own field, so assigning through it replaces the stored groups.
Value &groupsArray(ProjectState &state)
{
    if (!state.pageGroups.isArray())
        state.pageGroups = Value::array(kMutableArray);
    return state.pageGroups;
}

} // namespace

QStringList readPageOrder(const ProjectState &state)
{
    return stringsOf(state.pageOrder);
}

void writePageOrder(ProjectState &state, const QStringList &ids)
{
    // An order stored as numbers equals the same ids as text and is left untouched. The array test
    // matters for an empty list: an unset order also reads as empty, yet an empty array must still
    // be written.
    if (readPageOrder(state) == ids && state.pageOrder.isArray())
        return;
    state.pageOrder = stringArray(ids);
}

// Records that are not dictionaries are skipped, so a position in this list may differ from
// pageGroupIndex, which counts every stored item.
QList<PageGroup> readPageGroups(const ProjectState &state)
{
    QList<PageGroup> groups;
    if (!state.pageGroups.deref().isArray())
        return groups;
    for (const Value &item : state.pageGroups.deref().items()) {
        const Value &record = item.deref();
        if (!record.isDictionary())
            continue;
        groups.append({textOf(record, QStringLiteral("name")), textOf(record, QStringLiteral("id")),
                       stringsOf(record.value(QStringLiteral("children")))});
    }
    return groups;
}

// The index is into the stored array and fits erasing or replacing there. An empty id finds
// nothing, and of several equal ids the first wins.
int pageGroupIndex(const ProjectState &state, const QString &groupID)
{
    const Value &groups = state.pageGroups.deref();
    if (!groups.isArray() || groupID.isEmpty())
        return -1;
    for (int i = 0; i < groups.size(); ++i) {
        const Value &record = groups.at(i).deref();
        if (record.isDictionary() && textOf(record, QStringLiteral("id")) == groupID)
            return i;
    }
    return -1;
}

bool hasPageGroup(const ProjectState &state, const QString &groupID)
{
    return pageGroupIndex(state, groupID) >= 0;
}

// Does not look for an existing group with this id; the caller must pass a new one, since lookups
// reach only the first.
void appendPageGroup(ProjectState &state, const PageGroup &group)
{
    Value record = Value::dictionary(kMutableDictionary);
    record.appendEntry(QStringLiteral("name"), Value::string(group.name));
    record.appendEntry(QStringLiteral("id"), Value::string(group.id));
    record.appendEntry(QStringLiteral("children"), stringArray(group.children));
    groupsArray(state).append(record);
}

static bool editGroup(ProjectState &state, const QString &groupID, const std::function<void(Value &)> &edit)
{
    const int index = pageGroupIndex(state, groupID);
    if (index < 0)
        return false;
    // Rebuilt item by item: the array's own items are shared, read-only handles.
    Value &groups = groupsArray(state);
    std::vector<Value> items = groups.deref().items();
    Value record = items[size_t(index)].deref();
    edit(record);
    // The slot now holds the record itself, even if it held a reference before.
    items[size_t(index)] = record;
    // The array keeps its stored class name; only a nameless one gets the default.
    groups =
        Value::array(std::move(items), groups.className().isEmpty() ? kMutableArray : groups.className());
    return true;
}

// Stores the value as a string, so the children list must go through setPageGroupChildren; a
// string there would read back as no children.
bool setPageGroupValue(ProjectState &state, const QString &groupID, const QString &key, const QString &value)
{
    return editGroup(state, groupID, [&](Value &record) { record.insert(key, Value::string(value)); });
}

bool setPageGroupChildren(ProjectState &state, const QString &groupID, const QStringList &children)
{
    return editGroup(state, groupID, [&](Value &record) {
        record.insert(QStringLiteral("children"), stringArray(children));
    });
}

// Removes only the group's record; the page order and the pages listed as its children stay as
// they are.
bool removePageGroup(ProjectState &state, const QString &groupID)
{
    const int index = pageGroupIndex(state, groupID);
    if (index < 0)
        return false;
    Value &groups = groupsArray(state);
    std::vector<Value> items = groups.deref().items();
    items.erase(items.begin() + index);
    groups =
        Value::array(std::move(items), groups.className().isEmpty() ? kMutableArray : groups.className());
    return true;
}

} // namespace zunds
