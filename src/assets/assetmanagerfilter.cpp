// Which assets and groups the asset manager shows, in which order, and what
// selecting an asset does.
#include "assets/assetmanagermodel.h"

#include "assets/assetrecords.h"
#include "classes/classsystemhooks.h"
#include "model/cache/projectsnapshot.h"
#include "model/project/projectstate.h"
#include "model/text/escaping.h"
#include "model/text/resourcenames.h"

#include <QRegularExpression>
#include <QFileInfo>

namespace zunds {

using archive::Value;

namespace {

// The ranking of search matches: sorted by `sortKey`, then every record
// whose name contains the text goes to the top (so they end in reverse sort
// order), exact names (ignoring case) above those, the rest below in order.
QList<Value> rankMatches(QList<Value> found, const std::function<QString(const Value &)> &sortKey,
                         const std::function<QString(const Value &)> &name, const QString &text)
{
    // For assets the sort key is the keywords while the names compared below are file names, so
    // the two may order records differently.
    std::stable_sort(found.begin(), found.end(),
                     [&](const Value &a, const Value &b) { return QString::compare(sortKey(a), sortKey(b)) < 0; });
    const QString lower = text.toLower();
    QList<Value> ranked, exact;
    // With "cat" as the text and the sorted names "cat", "cat1", "cat2", "dog", the first is set
    // aside, "cat1" and then "cat2" go to the front and "dog" to the end: "cat2", "cat1", "dog".
    // The exact "cat" is put on top last. A record found twice is kept once.
    for (const Value &record : std::as_const(found)) {
        if (ranked.contains(record))
            continue;
        const QString n = name(record).toLower();
        if (n == lower)
            exact << record;
        else if (n.contains(lower))
            ranked.prepend(record);
        else
            ranked.append(record);
    }
    for (const Value &record : std::as_const(exact))
        if (!ranked.contains(record))
            ranked.prepend(record);
    return ranked;
}

// Case-blind comparison in which runs of digits compare by their value
// ("img2" before "img10"), with the rest compared in the user's locale.
int naturalCompare(const QString &a, const QString &b)
{
    // Walks both names in step, one run of digits or of other characters at a time, and the first
    // run that differs decides.
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a.at(i).isDigit() && b.at(j).isDigit()) {
            qsizetype ei = i, ej = j;
            while (ei < a.size() && a.at(ei).isDigit())
                ++ei;
            while (ej < b.size() && b.at(ej).isDigit())
                ++ej;
            const QString na = a.mid(i, ei - i), nb = b.mid(j, ej - j);
            // Leading zeros are cut from longer runs, so "007" and "7" are equal here and the
            // comparison goes on behind them.
            const QString ta = na.size() > 1 ? na.mid(na.indexOf(QRegularExpression(QStringLiteral("[^0]")))) : na;
            const QString tb = nb.size() > 1 ? nb.mid(nb.indexOf(QRegularExpression(QStringLiteral("[^0]")))) : nb;
            // Without leading zeros the longer run is the larger number, and runs of equal length
            // compare digit by digit. Nothing is converted to an integer, so long digit runs
            // cannot overflow.
            if (ta.size() != tb.size())
                return ta.size() < tb.size() ? -1 : 1;
            if (const int c = QString::compare(ta, tb))
                return c < 0 ? -1 : 1;
            i = ei;
            j = ej;
            continue;
        }
        qsizetype ei = i, ej = j;
        while (ei < a.size() && !a.at(ei).isDigit())
            ++ei;
        while (ej < b.size() && !b.at(ej).isDigit())
            ++ej;
        // When a digit meets another character, one of the two runs is empty. The other still
        // moves forward, so the loop always comes to an end.
        const int c = QString::localeAwareCompare(a.mid(i, ei - i).toCaseFolded(), b.mid(j, ej - j).toCaseFolded());
        if (c != 0)
            return c < 0 ? -1 : 1;
        i = ei;
        j = ej;
    }
    // All runs so far were equal, so the name with text left over comes later: "a1b" after "a1".
    if (i < a.size())
        return 1;
    return j < b.size() ? -1 : 0;
}

} // namespace

// Every assetsChanged signal of the document rebuilds the groups and the grid, keeping the active
// group if it still exists.
AssetManagerModel::AssetManagerModel(AssetDocument &document, QObject *parent) : QObject(parent), m_doc(document)
{
    connect(&m_doc, &AssetDocument::assetsChanged, this, &AssetManagerModel::reloadAssetGroup);
}

// The one way this class gets at the project's data. Without the host's hooks it returns false and
// fn never runs, so callers give their results a default beforehand.
bool AssetManagerModel::withState(const std::function<void(ProjectState &, SessionContainers &)> &fn) const
{
    const AssetDocument::Host &host = const_cast<AssetDocument &>(m_doc).host();
    if (!host.withProject || !host.activeProjectID)
        return false;
    return host.withProject(host.activeProjectID(), fn);
}

// Falls back to an empty list when there is no project or its field is not an array, so callers
// can go through the result unchecked. Changes to the returned list count only once
// setProjectAssets() stores it.
Value AssetManagerModel::projectAssets() const
{
    Value list = emptyAssetList();
    withState([&](ProjectState &state, SessionContainers &) {
        if (state.projectAssetArray.isArray())
            list = state.projectAssetArray;
    });
    return list;
}

Value AssetManagerModel::projectGroups() const
{
    Value list = emptyAssetList();
    withState([&](ProjectState &state, SessionContainers &) {
        if (state.assetGroupArray.isArray())
            list = state.assetGroupArray;
    });
    return list;
}

void AssetManagerModel::setProjectAssets(const Value &list)
{
    withState([&](ProjectState &state, SessionContainers &) { state.projectAssetArray = list; });
}

void AssetManagerModel::setProjectGroups(const Value &list)
{
    withState([&](ProjectState &state, SessionContainers &) { state.assetGroupArray = list; });
}

bool AssetManagerModel::embedAssetsByDefault() const
{
    bool flag = false;
    withState([&](ProjectState &state, SessionContainers &) { flag = state.embedAssetsByDefault; });
    return flag;
}

// Lower case and without dots, so a suffix has to be lowered before it is looked up here.
QStringList AssetManagerModel::supportedAssetExtensions() const
{
    return {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"), QStringLiteral("gif"),
            QStringLiteral("webp"), QStringLiteral("svg"), QStringLiteral("mp3"), QStringLiteral("mp4"),
            QStringLiteral("pdf"), QStringLiteral("zip"), QStringLiteral("ico"), QStringLiteral("avi"),
            QStringLiteral("mov")};
}

// Embedded assets are shown from their working copy, linked and hosted ones from the stored path.
QString AssetManagerModel::displayPath(const Value &record) const
{
    const QString path = assetPath(record);
    if (!assetEmbeddedFlag(record))
        return path;
    return m_doc.workingCopies().getEmbeddedAssetPath(path);
}

bool AssetManagerModel::showsNoAssetsWarning() const
{
    return assetCount(projectAssets()) == 0;
}

// Listeners of the model always hear of the change; the project itself is marked only if the host
// has both hooks.
void AssetManagerModel::unsaved()
{
    Q_EMIT projectChanged();
    if (m_doc.host().setProjectStateUnsaved && m_doc.host().activeProjectID)
        m_doc.host().setProjectStateUnsaved(m_doc.host().activeProjectID());
}

QString AssetManagerModel::groupTitle() const
{
    if (m_groupRow < 0 || m_groupRow >= m_groups.size() || groupAttr(m_groups.at(m_groupRow)) == kAllAssetGroup ||
        groupAttr(m_groups.at(m_groupRow)) == QLatin1String("all"))
        return tr("All Assets");
    return tr("%1 Group").arg(groupName(m_groups.at(m_groupRow)));
}

// Starts the manager afresh: the search and the group filter are dropped, and the given group is
// chosen. A group that is not found leaves all assets active with the first row selected.
void AssetManagerModel::refreshLibrary(const QString &groupAttrText)
{
    m_search.clear();
    m_groupFilter.clear();
    m_activeGroup = kAllAssetGroup;
    const Value groups = projectGroups();
    m_groups = QList<Value>(groups.items().begin(), groups.items().end());
    m_groupRow = m_groups.isEmpty() ? -1 : 0;
    for (int i = 0; i < m_groups.size(); ++i)
        if (groupAttr(m_groups.at(i)) == groupAttrText) {
            m_activeGroup = groupAttrText;
            m_groupRow = i;
        }
    Q_EMIT groupsReloaded();
    Q_EMIT groupRowSelected(m_groupRow);
    // Must come after m_groupRow is set, as the filtering reads the group's saved order and title
    // from that row.
    filterAssetGroup(m_activeGroup);
}

// Only refreshes the group list; the chosen row, the active group and the grid stay as they are.
void AssetManagerModel::resetAssetGroupArray()
{
    const Value groups = projectGroups();
    m_groups = QList<Value>(groups.items().begin(), groups.items().end());
    Q_EMIT groupsReloaded();
}

void AssetManagerModel::setSelectedGroupRow(int row)
{
    if (row < 0 || row >= m_groups.size())
        return;
    m_groupRow = row;
    filterAssetGroup(groupAttr(m_groups.at(row)));
}

// Rebuilds the grid in a fixed order: the group's records, its saved order, the chosen sort, then
// the search. At the end it selects the last active asset again, since the old row numbers no
// longer mean the same records.
void AssetManagerModel::filterAssetGroup(const QString &givenAttr)
{
    // An older project's "all" group stands for every asset too.
    const QString attr = givenAttr == QLatin1String("all") ? kAllAssetGroup : givenAttr;
    m_activeGroup = attr;
    withState([&](ProjectState &state, SessionContainers &) { state.activeAssetGroup = attr; });
    m_filtered.clear();
    m_groupAssets.clear();
    const Value assets = projectAssets();
    if (attr == kAllAssetGroup) {
        m_filtered = QList<Value>(assets.items().begin(), assets.items().end());
    } else {
        for (const Value &record : assets.items())
            if (assetInGroup(record, attr))
                m_filtered << record;
        // A group's saved ids decide the order. Ids without a record are passed over, and records
        // without an id in the list follow in project order: ids c, a with records a, b, c give c,
        // a, b.
        if (m_groupRow >= 0 && m_groupRow < m_groups.size()) {
            const QStringList order = groupIDArray(m_groups.at(m_groupRow));
            if (!order.isEmpty()) {
                QList<Value> sorted;
                for (const QString &id : order)
                    for (const Value &record : std::as_const(m_filtered))
                        if (assetID(record) == id && !sorted.contains(record)) {
                            sorted << record;
                            break;
                        }
                for (const Value &record : std::as_const(m_filtered))
                    if (!sorted.contains(record))
                        sorted << record;
                m_filtered = sorted;
            }
        }
    }
    restoreAssetOrdering();
    // Kept before the search narrows the grid, so that each new search text starts from the whole
    // group.
    m_groupAssets = m_filtered;
    Q_EMIT gridReloaded();
    m_placeholder = tr("Search %1 - %2").arg(groupTitle()).arg(m_filtered.size());
    Q_EMIT placeholderChanged(m_placeholder);
    // The two methods call each other but cannot loop: this call needs a search text, while
    // filterAssetsWithSearch() calls back only when it has none.
    if (!m_search.isEmpty())
        filterAssetsWithSearch(m_search);
    if (!m_activeIconID.isEmpty())
        setActiveAsset(m_activeIconID);
    else
        populateDetails();
}

void AssetManagerModel::reloadAssetGroup()
{
    // The group list may have been replaced meanwhile (a project switch).
    const Value groups = projectGroups();
    m_groups = QList<Value>(groups.items().begin(), groups.items().end());
    // Filtering the groups announces the new list itself, so the signal is sent here only without
    // a filter.
    if (!m_groupFilter.isEmpty())
        filterAssetGroupsWithSearch(m_groupFilter);
    else
        Q_EMIT groupsReloaded();
    m_groupRow = -1;
    for (int i = 0; i < m_groups.size(); ++i)
        if (groupAttr(m_groups.at(i)) == m_activeGroup)
            m_groupRow = i;
    // The active group can be missing because it was deleted or because the group filter hides it;
    // the grid then goes back to all assets, and the first row is selected if there is one.
    if (m_groupRow < 0 && m_activeGroup != kAllAssetGroup)
        m_activeGroup = kAllAssetGroup;
    if (m_groupRow < 0 && !m_groups.isEmpty())
        m_groupRow = 0;
    Q_EMIT groupRowSelected(m_groupRow);
    filterAssetGroup(m_activeGroup);
}

// Collects keyword hits and then file-name hits from the active group. A record may be found both
// ways, and rankMatches() drops the second one.
void AssetManagerModel::filterAssetsWithSearch(const QString &text)
{
    m_search = text;
    if (text.isEmpty()) {
        filterAssetGroup(m_activeGroup);
        return;
    }
    QList<Value> found;
    for (const Value &record : std::as_const(m_groupAssets))
        if (assetText(record, QStringLiteral("keywords")).contains(text, Qt::CaseInsensitive))
            found << record;
    for (const Value &record : std::as_const(m_groupAssets))
        if (assetFileName(record).contains(text, Qt::CaseInsensitive))
            found << record;
    m_filtered = rankMatches(found, [](const Value &r) { return assetText(r, QStringLiteral("keywords")); },
                             assetFileName, text);
    // A chosen sort replaces the ranking; in manual order, tag 0, the ranking stays.
    restoreAssetOrdering();
    Q_EMIT gridReloaded();
    if (!m_activeIconID.isEmpty())
        setActiveAsset(m_activeIconID);
}

// Narrows the group list only and leaves the grid alone. It always starts from the project's
// groups, so shortening the text brings groups back.
void AssetManagerModel::filterAssetGroupsWithSearch(const QString &text)
{
    m_groupFilter = text;
    const Value all = projectGroups();
    m_groups.clear();
    if (text.isEmpty()) {
        m_groups = QList<Value>(all.items().begin(), all.items().end());
        Q_EMIT groupsReloaded();
        return;
    }
    QList<Value> matches;
    for (const Value &group : all.items())
        if (groupName(group).contains(text, Qt::CaseInsensitive))
            matches << group;
    m_groups = rankMatches(matches, groupName, groupName, text);
    Q_EMIT groupsReloaded();
}

void AssetManagerModel::refreshSearchFieldPlaceholder()
{
    m_placeholder = tr("Search %1 - %2").arg(groupTitle()).arg(m_filtered.size());
    Q_EMIT placeholderChanged(m_placeholder);
}

void AssetManagerModel::setAssetOrdering(int tag)
{
    m_ordering = tag;
    processAssetOrdering();
    Q_EMIT gridReloaded();
}

// Tag 0 is the manual order. Of the others, odd tags sort upwards and even ones downwards; 1 and 2
// go by file name, 3 and 4 by extension. Tag 4, for instance, is by extension downwards.
void AssetManagerModel::processAssetOrdering()
{
    switch (m_ordering) {
    case 0:
        if (m_activeGroup == kAllAssetGroup) {
            const Value assets = projectAssets();
            m_filtered = QList<Value>(assets.items().begin(), assets.items().end());
        } else {
            // filterAssetGroup() comes back through restoreAssetOrdering(), which does nothing for
            // tag 0, so this does not recurse.
            filterAssetGroup(m_activeGroup);
        }
        break;
    case 1:
    case 2:
    case 3:
    case 4:
        sortAssetArray(m_filtered, m_ordering % 2 == 1, m_ordering >= 3 ? 1 : 0);
        break;
    default:
        break;
    }
}

void AssetManagerModel::restoreAssetOrdering()
{
    if (m_ordering > 0)
        processAssetOrdering();
}

void AssetManagerModel::sortAssetArray(QList<Value> &list, bool ascending, int filterType)
{
    // For "img/Photo.PNG" the key is "png" by extension and "Photo.PNG" by name. Records without a
    // path get an empty key.
    auto key = [filterType](const Value &record) {
        if (!assetHasKey(record, QStringLiteral("path")))
            return QString();
        const QString path = assetPath(record);
        return filterType == 1 ? QFileInfo(path.section(QLatin1Char('/'), -1)).suffix().toLower()
                               : path.section(QLatin1Char('/'), -1);
    };
    std::stable_sort(list.begin(), list.end(), [&](const Value &x, const Value &y) {
        const QString a = key(x), b = key(y);
        int order = naturalCompare(a.left(std::min(a.size(), b.size())), b);
        if (order == 0)
            order = QString::compare(a, b);
        return ascending ? order < 0 : order > 0;
    });
}

// Drops rows outside the grid and repeated ones, and keeps the order given, which matters because
// selectedRecord() takes the first.
void AssetManagerModel::setSelection(const QList<int> &indexes)
{
    m_selection.clear();
    for (int i : indexes)
        if (i >= 0 && i < m_filtered.size() && !m_selection.contains(i))
            m_selection << i;
    // The id outlives the row number, so the asset can be found again after the grid is rebuilt.
    // With none or several selected, the earlier id stays.
    if (m_selection.size() == 1)
        m_activeIconID = assetID(m_filtered.at(m_selection.first()));
    populateDetails();
}

// Remembers the id even if the asset is not in the grid now; in that case the selection is left
// alone, and a later rebuild can still select it.
void AssetManagerModel::setActiveAsset(const QString &id)
{
    m_activeIconID = id;
    for (int i = 0; i < m_filtered.size(); ++i) {
        if (assetID(m_filtered.at(i)) != id)
            continue;
        m_selection = {i};
        Q_EMIT selectionRequested(m_selection);
        Q_EMIT scrollToItem(i);
        populateDetails();
        return;
    }
}

// Selects the asset behind a picture chosen in the document. A path that matches no asset leaves
// the selection as it was.
void AssetManagerModel::selectActiveObjAsset(const QString &givenPath)
{
    QString path = givenPath;
    // An empty path or one of the program's own pictures belongs to no project asset, so nothing
    // stays selected.
    if (path.isEmpty() || path.contains(QLatin1String(".app/Contents/Resources/img/")) ||
        (!m_doc.resourceRoot().isEmpty() && path.startsWith(m_doc.resourceRoot() + QStringLiteral("/img/")))) {
        m_selection.clear();
        Q_EMIT selectionRequested(m_selection);
    } else {
        const QString embeddedFolder = m_doc.workingCopies().embeddedFolder();
        // The document refers to an embedded asset by its working copy, while the records hold the
        // stored path, so the path is turned back before the lookup.
        withState([&](ProjectState &state, SessionContainers &) {
            if (path.contains(embeddedFolder) || safeUnEscapeString(path).contains(embeddedFolder))
                path = WorkingCopies::checkForEmbededStorageString(safeUnEscapeString(path),
                                                                   state.projectEmbeddedAssetArray);
        });
        const Value assets = projectAssets();
        int index = indexOfAssetPath(assets, path);
        // The path may come escaped, so the unescaped form is tried when the first lookup fails.
        if (index < 0)
            index = indexOfAssetPath(assets, safeUnEscapeString(path));
        if (index >= 0)
            setActiveAsset(assetID(assets.at(index)));
    }
    // processAssetSelection() refuses to work in drag mode, so it is switched off here whether or
    // not an asset was found.
    m_dragMode = false;
    classSystemHooks().clearAssetManagerRequestStatus();
}

void AssetManagerModel::toggleManageMode(bool on)
{
    m_editMode = on;
    if (on) {
        Q_EMIT overlayMessage(tr("Manage Mode"));
    } else {
        // Leaving manage mode brings the selection back to one asset: the last active one if
        // known, otherwise the first selected.
        if (!m_activeIconID.isEmpty())
            setActiveAsset(m_activeIconID);
        else if (!m_selection.isEmpty()) {
            m_selection = {m_selection.first()};
            Q_EMIT selectionRequested(m_selection);
        }
        Q_EMIT overlayMessage(tr("Selection Mode"));
    }
    Q_EMIT editModeChanged(on);
}

// The first entry of the selection, not the topmost row. Gives nullopt without a selection or when
// the row no longer exists.
std::optional<Value> AssetManagerModel::selectedRecord() const
{
    if (m_selection.isEmpty())
        return std::nullopt;
    const int index = m_selection.first();
    if (index < 0 || index >= m_filtered.size())
        return std::nullopt;
    return m_filtered.at(index);
}

// Places the single selected asset in the document. Returns false for any other number of assets,
// in drag mode, or when the file is missing.
bool AssetManagerModel::processAssetSelection()
{
    if (m_selection.size() != 1 || m_dragMode)
        return false;
    const auto record = selectedRecord();
    if (!record)
        return false;
    const QString stored = assetPath(*record);
    const bool hosted = isHostedPath(stored);
    const QString path = assetEmbeddedFlag(*record) ? m_doc.workingCopies().getEmbeddedAssetPath(stored) : stored;
    // Only local files can be checked; a hosted address is taken as it is.
    if (!hosted && !QFileInfo::exists(path))
        return false;
    ChosenImage chosen;
    chosen.targetImage = safeEscapeString(path);
    chosen.pattern = assetInGroup(*record, QStringLiteral("patterns"));
    // An asset whose bytes changed in this session gets a timestamp, so the page does not show the
    // old picture from its cache. The stored path is compared, because that is what noteReplaced()
    // records.
    withState([&](ProjectState &, SessionContainers &session) {
        for (const Value &item : session.replacedAssetSessionArray.items())
            if (item.deref().toString() == stored)
                chosen.timestamp = cacheBustAssetPath(QString());
    });
    m_doc.setImageInDoc(chosen);
    return true;
}

// Remembers in the session, not in the project's own state, that an asset's file changed. Each
// path is listed once.
void AssetManagerModel::noteReplaced(const QString &path)
{
    withState([&](ProjectState &, SessionContainers &session) {
        if (!session.replacedAssetSessionArray.isArray())
            session.replacedAssetSessionArray = emptyAssetList();
        for (const Value &item : session.replacedAssetSessionArray.items())
            if (item.deref().toString() == path)
                return;
        session.replacedAssetSessionArray.append(Value::string(path));
    });
}

} // namespace zunds
