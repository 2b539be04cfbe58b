/*
 * Reads and builds asset and group records, edits the lists that hold them, and prepares a
 * project's asset containers. Most readers go through assetText, which hides the difference
 * between a missing key and an empty text; assetHasKey is there for code that needs it. A change
 * usually takes three steps: find the index, make a changed copy, and put it back with
 * replaceListItem. The list editors build a new array and assign it to the caller's list, so
 * references into the old items must not be used afterwards. updateAssetArrays applies all this to
 * a loaded project.
 */
#include "assets/assetrecords.h"

#include "model/identifiers.h"
#include "model/project/projectstate.h"
#include "platform/preferences.h"

#include <QFileInfo>

namespace zunds {

using archive::Value;

QString assetText(const Value &record, const QString &key)
{
    const Value *v = record.deref().find(key);
    // A value that is not text, such as a number, also reads as "", although its key is there.
    return v && v->deref().isString() ? v->deref().toString() : QString(QLatin1String(""));
}

bool assetHasKey(const Value &record, const QString &key)
{
    const Value *v = record.deref().find(key);
    // A key holding null counts as absent, while a key holding an empty text counts as present.
    return v && !v->isNull();
}

QString assetPath(const Value &record)
{
    return assetText(record, QStringLiteral("path"));
}

QString assetID(const Value &record)
{
    return assetText(record, QStringLiteral("id"));
}

bool assetEmbeddedFlag(const Value &record)
{
    const Value *v = record.deref().find(QStringLiteral("embedded"));
    if (!v)
        return false;
    const Value &d = v->deref();
    // Text is read by the same rule as a preference flag, and a number by its truth value. Any
    // other kind of value means false.
    if (d.isString())
        return prefFlagValue(d.toString());
    return d.isNumber() && d.toBool();
}

bool assetAlwaysExport(const Value &record)
{
    // A stored number 1 does not count, because assetText gives "" for numbers.
    return assetText(record, QStringLiteral("always-export")) == QLatin1String("1");
}

QString assetFileName(const Value &record)
{
    return assetPath(record).section(QLatin1Char('/'), -1);
}

bool isHostedPath(const QString &path)
{
    return path.startsWith(QLatin1String("http"));
}

bool isExternalVolumePath(const QString &path)
{
    const QStringList parts = path.split(QLatin1Char('/'));
    // "/Volumes/Disk/a.png" splits into an empty part, "Volumes", "Disk" and "a.png", which is why
    // the name is looked for at index 1.
    return parts.size() > 1 && parts.at(1) == QLatin1String("Volumes");
}

bool isLegacyResourcePath(const QString &path)
{
    // The slash is required here: "img.png" does not match, though checkImagePath would try it as
    // a built-in name.
    return path.startsWith(QLatin1String("img/"));
}

Value makeAssetRecord(const QString &path, const QString &groups, const QString &keywords, const QString &id)
{
    Value record = Value::dictionary(QStringLiteral("NSMutableDictionary"));
    // The entries are stored in the order of these calls, so moving a line changes the record that
    // is written.
    record.appendEntry(QStringLiteral("path"), Value::string(path));
    record.appendEntry(QStringLiteral("groups"), Value::string(groups));
    record.appendEntry(QStringLiteral("bgcolor"), Value::string(QStringLiteral("dark")));
    record.appendEntry(QStringLiteral("id"), Value::string(id));
    record.appendEntry(QStringLiteral("keywords"), Value::string(keywords));
    return record;
}

Value withAssetField(const Value &record, const QString &key, const QString &value)
{
    // Copying the dereferenced record leaves the caller's one untouched. The change reaches a list
    // only when the caller puts the copy there.
    Value copy = record.deref();
    copy.insert(key, Value::string(value));
    return copy;
}

Value withoutAssetField(const Value &record, const QString &key)
{
    Value copy = record.deref();
    copy.remove(key);
    return copy;
}

bool groupsContain(const QString &groups, const QString &attr)
{
    // Splitting gives empty words for an empty text or a leading space, so without this check an
    // empty attribute would be found in " a".
    if (attr.isEmpty())
        return false;
    const QStringList words = groups.split(QLatin1Char(' '));
    return words.contains(attr);
}

QString groupsWith(const QString &groups, const QString &attr)
{
    if (groupsContain(groups, attr))
        return groups;
    return QStringLiteral("%1 %2").arg(groups, attr);
}

QString groupsWithout(const QString &groups, const QString &attr)
{
    QStringList words = groups.split(QLatin1Char(' '));
    // Empty words survive the split and the join: " a b" without "a" gives " b", and " a" gives
    // "", which undoes groupsWith on an empty text.
    words.removeAll(attr);
    return words.join(QLatin1Char(' '));
}

bool assetInGroup(const Value &record, const QString &attr)
{
    return groupsContain(assetText(record, QStringLiteral("groups")), attr);
}

Value makeGroupRecord(const QString &name, const QString &attr)
{
    Value group = Value::dictionary(QStringLiteral("NSMutableDictionary"));
    group.appendEntry(QStringLiteral("name"), Value::string(name));
    group.appendEntry(QStringLiteral("attr"), Value::string(attr));
    return group;
}

Value allGroupRecord()
{
    return makeGroupRecord(QStringLiteral("All"), kAllAssetGroup);
}

QString groupAttr(const Value &group)
{
    return assetText(group, QStringLiteral("attr"));
}

QString groupName(const Value &group)
{
    return assetText(group, QStringLiteral("name"));
}

QStringList groupIDArray(const Value &group)
{
    QStringList ids;
    const Value *list = group.deref().find(QStringLiteral("id-array"));
    if (!list || !list->deref().isArray())
        return ids;
    for (const Value &item : list->deref().items()) {
        const Value &d = item.deref();
        // Numeric ids become text. An item of any other kind adds an empty string instead of being
        // skipped, so positions match the stored array.
        ids << (d.isString() ? d.toString() : d.isNumber() ? QString::number(d.toInteger()) : QString());
    }
    return ids;
}

Value withGroupIDArray(const Value &group, const QStringList &ids)
{
    std::vector<Value> items;
    items.reserve(size_t(ids.size()));
    for (const QString &id : ids)
        items.push_back(Value::string(id));
    Value copy = group.deref();
    copy.insert(QStringLiteral("id-array"), Value::array(std::move(items), QStringLiteral("NSMutableArray")));
    return copy;
}

QString newGroupAttr(const Value &groupArray)
{
    static const QString prefix = QStringLiteral("asset-group-");
    QStringList numbers;
    for (const Value &group : groupArray.items()) {
        const QString attr = groupAttr(group);
        // Only attributes with the prefix could clash with the new one. "asset-group-12" adds "12"
        // to the numbers in use, and "asset-group-all" adds "all".
        if (attr.startsWith(prefix))
            numbers << attr.mid(prefix.size());
    }
    return prefix + generateUniqueID(numbers);
}

Value emptyAssetList()
{
    return Value::array(QStringLiteral("NSMutableArray"));
}

int assetCount(const Value &list)
{
    // Anything but an array counts as empty, so the range checks in the remove, replace and move
    // functions reject every index for it.
    return list.isArray() ? list.size() : 0;
}

namespace {

int indexOfText(const Value &list, const QString &key, const QString &text)
{
    const auto &items = list.items();
    for (size_t i = 0; i < items.size(); ++i)
        if (assetHasKey(items[i], key) && assetText(items[i], key) == text)
            return int(i);
    return -1;
}

} // namespace

int indexOfAssetPath(const Value &list, const QString &path)
{
    return indexOfText(list, QStringLiteral("path"), path);
}

int indexOfAssetID(const Value &list, const QString &id)
{
    return indexOfText(list, QStringLiteral("id"), id);
}

int indexOfRecord(const Value &list, const Value &record)
{
    const auto &items = list.items();
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].deref() == record.deref())
            return int(i);
    return -1;
}

QStringList assetIDs(const Value &list)
{
    QStringList ids;
    for (const Value &item : list.items())
        if (assetHasKey(item, QStringLiteral("id")))
            ids << assetID(item);
    return ids;
}

QStringList assetPaths(const Value &list)
{
    QStringList paths;
    for (const Value &item : list.items())
        paths << assetPath(item);
    return paths;
}

namespace {

void rebuild(Value &list, std::vector<Value> items)
{
    // The array's class name is carried over so that an edit does not change the stored type. A
    // value that was no array becomes an NSMutableArray.
    const QString className = list.isArray() ? list.className() : QStringLiteral("NSMutableArray");
    list = Value::array(std::move(items), className);
}

} // namespace

void insertListItem(Value &list, int index, const Value &item)
{
    std::vector<Value> items = list.isArray() ? list.items() : std::vector<Value>();
    // Out-of-range positions are pulled in, not refused: -1 inserts at the front, and anything
    // past the end appends.
    index = std::clamp(index, 0, int(items.size()));
    items.insert(items.begin() + index, item);
    rebuild(list, std::move(items));
}

void removeListItem(Value &list, int index)
{
    if (index < 0 || index >= assetCount(list))
        return;
    std::vector<Value> items = list.items();
    items.erase(items.begin() + index);
    rebuild(list, std::move(items));
}

void replaceListItem(Value &list, int index, const Value &item)
{
    // An invalid index leaves the list as it is and reports nothing, so a caller may pass on the
    // -1 of a failed search.
    if (index < 0 || index >= assetCount(list))
        return;
    std::vector<Value> items = list.items();
    items[size_t(index)] = item;
    rebuild(list, std::move(items));
}

void moveListItem(Value &list, int from, int to)
{
    const int n = assetCount(list);
    if (from < 0 || from >= n || to < 0 || to >= n || from == to)
        return;
    std::vector<Value> items = list.items();
    Value item = items[size_t(from)];
    // `to` is the item's index in the finished list, since the item is taken out first. Moving 0
    // to 2 in a, b, c, d leaves b, c, d and then gives b, c, a, d.
    items.erase(items.begin() + from);
    items.insert(items.begin() + to, item);
    rebuild(list, std::move(items));
}

QString newAssetID(const Value &list)
{
    return generateUniqueID(assetIDs(list));
}

int indexOfEmbeddedRecord(const Value &embedded, const QString &path)
{
    return indexOfAssetPath(embedded, path);
}

Value fileModificationDate(const QString &path)
{
    constexpr double referenceDate = 978307200.0; // 2001-01-01 in Unix seconds
    Value modDate = Value::dictionary();
    const QFileInfo info(path);
    if (info.exists())
        modDate.appendEntry(QStringLiteral("NSFileModificationDate"),
                            Value::date(double(info.lastModified().toMSecsSinceEpoch()) / 1000.0 - referenceDate));
    return modDate;
}

bool isEmbeddedAsset(const ProjectState &state, const QString &path)
{
    return indexOfEmbeddedRecord(state.projectEmbeddedAssetArray, path) >= 0;
}

void setUpCoreAssetLibrary(ProjectState &state, bool embedAssetsByDefault)
{
    // The group list is not touched here; prepareNewProjectAssets resets it with a separate call.
    state.projectAssetArray = emptyAssetList();
    state.projectEmbeddedAssetArray = emptyAssetList();
    state.embedAssetsByDefault = embedAssetsByDefault;
    state.orderAlphabetcially = false;
}

void resetAssetGroupArray(ProjectState &state)
{
    state.assetGroupArray = Value::array({allGroupRecord()}, QStringLiteral("NSMutableArray"));
}

void prepareNewProjectAssets(ProjectState &state)
{
    setUpCoreAssetLibrary(state, Preferences().boolValue(QStringLiteral("embedAssetsByDefault")));
    resetAssetGroupArray(state);
}

void updateAssetArrays(ProjectState &state)
{
    // This must come before the loop, which reads the items of the group list.
    if (!state.assetGroupArray.isArray())
        state.assetGroupArray = emptyAssetList();
    int indexA = -1;
    int indexB = -1;
    // Use this reference only in the loop. The calls after it replace the array it was taken from.
    const auto &groups = state.assetGroupArray.items();
    for (size_t i = 0; i < groups.size(); ++i) {
        const QString attr = groupAttr(groups[i]);
        if (attr == kAllAssetGroup && indexA < 0)
            indexA = int(i);
        else if (attr == QLatin1String("all") && indexB < 0)
            indexB = int(i);
    }
    // With neither group present, a new "All" goes to the front. An old "all" alone is replaced
    // where it stands, so it keeps its position. With both, the old one is dropped, and with only
    // the current one nothing changes.
    if (indexA < 0 && indexB < 0)
        insertListItem(state.assetGroupArray, 0, allGroupRecord());
    else if (indexA < 0)
        replaceListItem(state.assetGroupArray, indexB, allGroupRecord());
    else if (indexB >= 0)
        removeListItem(state.assetGroupArray, indexB);

    if (!state.projectAssetArray.isArray())
        return;
    for (int i = assetCount(state.projectAssetArray) - 1; i >= 0; --i) {
        // Taken by value, because the list is rebuilt further down while this record is still
        // needed for comparison.
        const Value record = state.projectAssetArray.at(i).deref();
        Value copy = record;
        bool changed = false;
        if (!assetHasKey(record, QStringLiteral("id"))) {
            // The list is read again for each new id, so ids handed out earlier in this loop are
            // already among those to avoid.
            copy.insert(QStringLiteral("id"), Value::string(newAssetID(state.projectAssetArray)));
            changed = true;
        }
        if (!assetHasKey(record, QStringLiteral("keywords"))) {
            copy.insert(QStringLiteral("keywords"), Value::string(QString(QLatin1String(""))));
            changed = true;
        }
        if (changed) {
            const int at = indexOfRecord(state.projectAssetArray, record);
            replaceListItem(state.projectAssetArray, at >= 0 ? at : i, copy);
        }
    }
}

} // namespace zunds
