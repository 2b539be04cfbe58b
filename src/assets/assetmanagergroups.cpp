// Asset groups in the manager: adding, renaming, duplicating, removing and
// reordering them, and tiles dropped on a group.
#include "assets/assetmanagermodel.h"

#include "assets/assetrecords.h"
#include "model/cache/projectsnapshot.h"
#include "model/project/projectstate.h"

namespace zunds {

using archive::Value;

// Keeps two lists of groups in step: m_groups, which the group list shows and a search may narrow,
// and the project's own list, fetched with projectGroups() and written back with
// setProjectGroups(). A row number fits both only while m_groupFilter is empty, so code that edits
// both clears the filter, refuses to run, or looks the record up instead. Assets name their groups
// in a space-separated "groups" text, which duplicating and removing rewrite. m_groups and
// m_groupRow are updated before the signals that announce them.
int AssetManagerModel::processAddingNewGroup(int position, const QString &name, bool activate)
{
    // The given position counts rows of the narrowed list and means nothing once the filter is
    // gone, so the new group goes to the end.
    if (!m_groupFilter.isEmpty()) {
        filterAssetGroupsWithSearch(QString());
        position = int(m_groups.size());
    }
    // The "All" group stays first.
    position = std::clamp(position, 1, int(m_groups.size()));
    // With no filter set, position now indexes both lists alike; a value equal to the group count
    // appends.
    Value groups = projectGroups();
    const QString attr = newGroupAttr(groups);
    const Value record = makeGroupRecord(name, attr);
    m_groups.insert(position, record);
    insertListItem(groups, position, record);
    setProjectGroups(groups);
    m_groupRow = position;
    Q_EMIT groupInserted(position);
    Q_EMIT groupsReloaded();
    Q_EMIT groupRowSelected(position);
    filterAssetGroup(attr);
    if (!activate)
        Q_EMIT editGroupName(position);
    unsaved();
    return position;
}

int AssetManagerModel::addNewAssetGroup()
{
    // With row 2 of five selected the new group goes to 3; with none selected (-1) the result is
    // 0, which the clamp raises to 1.
    return processAddingNewGroup(std::min(m_groupRow + 1, int(m_groups.size())), tr("New Asset Group"), false);
}

// Changes the group at m_groupRow. A string list replaces its id array and key is then ignored;
// other values are stored as text under key.
void AssetManagerModel::updateAssetGroupData(const QString &key, const QVariant &value)
{
    if (m_groupRow < 0 || m_groupRow >= m_groups.size())
        return;
    const Value before = m_groups.at(m_groupRow);
    Value after = value.typeId() == QMetaType::QStringList ? withGroupIDArray(before, value.toStringList())
                                                           : withAssetField(before, key, value.toString());
    m_groups[m_groupRow] = after;
    Value groups = projectGroups();
    // The old record, not the row, locates the entry, since a filter can make the row numbers
    // differ.
    const int index = indexOfRecord(groups, before);
    if (index >= 0) {
        replaceListItem(groups, index, after);
        setProjectGroups(groups);
    }
}

// Adds a group with the same name and id array, then makes the original's members join it as well;
// the assets themselves are not doubled.
void AssetManagerModel::processDuplicateIconGroup(int row)
{
    if (row < 0 || row >= m_groups.size())
        return;
    const Value original = m_groups.at(row);
    const QString originalAttr = groupAttr(original);
    // The returned row may differ from row + 1. The call also leaves m_groupRow on the copy, which
    // is the group updateAssetGroupData edits below.
    const int at = processAddingNewGroup(row + 1, groupName(original), false);
    const QString copyAttr = groupAttr(m_groups.at(at));
    const QStringList order = groupIDArray(original);
    if (!order.isEmpty())
        updateAssetGroupData(QStringLiteral("id-array"), order);
    Value assets = projectAssets();
    for (int i = 0; i < assetCount(assets); ++i) {
        const Value record = assets.at(i).deref();
        if (!assetInGroup(record, originalAttr))
            continue;
        // An asset in "g1 g7" copied to "g9" becomes "g1 g7 g9". Both texts go into one arg()
        // call, so a "%2" inside the first is not taken for a place marker.
        const Value copy = withAssetField(
            record, QStringLiteral("groups"),
            QStringLiteral("%1 %2").arg(assetText(record, QStringLiteral("groups")), copyAttr));
        replaceListItem(assets, i, copy);
    }
    setProjectAssets(assets);
    unsaved();
    // The filtering done while adding ran before these assets carried copyAttr, so the view has to
    // be built again.
    filterAssetGroup(copyAttr);
}

// Returns false, with nothing changed, for a bad row, the "All" group, a host without
// callBackAlert or a declined question.
bool AssetManagerModel::processRemoveAssetGroup(int row)
{
    if (row < 0 || row >= m_groups.size() || groupAttr(m_groups.at(row)) == kAllAssetGroup)
        return false;
    const QString attr = groupAttr(m_groups.at(row));
    // The question says how many assets go with the group (those in no other group).
    int onlyMembers = 0;
    const Value before = projectAssets();
    for (const Value &record : before.items())
        if (assetInGroup(record, attr) && groupsWithout(assetText(record, QStringLiteral("groups")), attr).trimmed().isEmpty())
            ++onlyMembers;
    QString message = tr("Are you sure you would like to delete this asset group?");
    if (onlyMembers == 1)
        message += QLatin1Char(' ') + tr("1 asset that belongs only to this group will be deleted from the project.");
    else if (onlyMembers > 1)
        message += QLatin1Char(' ') + tr("%1 assets that belong only to this group will be deleted from the project.")
                                          .arg(onlyMembers);
    const auto &host = m_doc.host();
    if (!host.callBackAlert || !host.callBackAlert(message, QStringLiteral("Zunds"), tr("Delete"), tr("Cancel")))
        return false;
    Value groups = projectGroups();
    // Must come before m_groups is rebuilt, while row still finds the group.
    removeListItem(groups, indexOfRecord(groups, m_groups.at(row)));
    setProjectGroups(groups);
    m_groupFilter.clear();
    m_groups = QList<Value>(groups.items().begin(), groups.items().end());
    m_groupRow = 0;
    Q_EMIT groupsReloaded();
    unsaved();
    bool changed = false;
    // Walks the list fetched before the question, because deleting records changes the project's
    // list along the way.
    for (const Value &record : before.items()) {
        if (!assetInGroup(record, attr))
            continue;
        changed = true;
        const QString rest = groupsWithout(assetText(record, QStringLiteral("groups")), attr);
        if (rest.trimmed().isEmpty()) {
            m_filtered.removeAll(record);
            deleteAssetRecord(record);
        } else {
            replaceRecord(record, withAssetField(record, QStringLiteral("groups"), rest));
        }
    }
    Q_EMIT groupRowSelected(0);
    filterAssetGroup(kAllAssetGroup);
    if (changed) {
        refreshSearchFieldPlaceholder();
        unsaved();
    }
    return true;
}

// Searches the shown rows only; a group hidden by the filter is not found and the selection stays.
void AssetManagerModel::selectAssetGroupWithID(const QString &attr)
{
    for (int i = 0; i < m_groups.size(); ++i)
        if (groupAttr(m_groups.at(i)) == attr) {
            m_groupRow = i;
            Q_EMIT groupRowSelected(i);
            filterAssetGroup(attr);
            return;
        }
}

// A filter blocks dragging because moveGroup applies the same row numbers to the project's list.
bool AssetManagerModel::canDragGroupRow(int row) const
{
    return row > 0 && row < m_groups.size() && m_groupFilter.isEmpty();
}

// A row equal to the group count is allowed and means below the last one.
bool AssetManagerModel::canDropGroupAt(int proposedRow) const
{
    return proposedRow >= 1 && proposedRow <= m_groups.size() && m_groupFilter.isEmpty();
}

void AssetManagerModel::moveGroup(int from, int dropRow)
{
    if (!canDragGroupRow(from) || !canDropGroupAt(dropRow))
        return;
    // Taking the row out moves later ones up: dragging 1 to 4 ends at 3, 3 to 1 ends at 1, and 2
    // to 3 ends at 2, so nothing happens.
    const int to = from < dropRow ? dropRow - 1 : dropRow;
    if (to == from || to < 1)
        return;
    Value groups = projectGroups();
    moveListItem(groups, from, to);
    setProjectGroups(groups);
    m_groups.move(from, to);
    if (m_groupRow == from)
        m_groupRow = to;
    Q_EMIT groupsReloaded();
    Q_EMIT groupRowSelected(m_groupRow);
    unsaved();
}

bool AssetManagerModel::addSelectionToGroupRow(int row)
{
    if (row < 0 || row >= m_groups.size() || groupAttr(m_groups.at(row)) == kAllAssetGroup || m_selection.isEmpty())
        return false;
    updateSelectedItemData(QStringLiteral("groups"), groupAttr(m_groups.at(row)));
    unsaved();
    return true;
}

} // namespace zunds
