// Changing assets in the manager: fields of the selected ones, renames,
// removing from a group, duplicating, deleting, replacing an embedded
// file, recompressing, and the manual order.
#include "assets/assetmanagermodel.h"

#include "assets/assetrecords.h"
#include "assets/codecs/recompress.h"
#include "model/cache/projectsnapshot.h"
#include "model/freenames.h"
#include "model/html/storagetidy.h"
#include "model/identifiers.h"
#include "model/project/projectstate.h"
#include "model/text/escaping.h"
#include "model/text/jsliteral.h"
#include "model/text/resourcenames.h"
#include "platform/preferences.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QSaveFile>
#include <QtConcurrent/QtConcurrentRun>

namespace zunds {

using archive::Value;

namespace {

// Changes the assets the manager shows and keeps several copies of each record in step. A record
// sits in the shown list, in the active group's list and in the project's own list, and
// replaceRecord() swaps it in all three. An embedded asset also has a second record with its
// bytes, found by path, and may have a working copy on disk, so renaming, replacing and deleting
// have to reach those as well. Changes to the project run inside withState(); signals, canvas
// scripts and the unsaved mark follow once it has returned. Loops that delete rows go from the
// highest down, so the rows still to come keep their indexes.
QString ruled(const QString &key, const QString &old, const QString &value)
{
    return key == QLatin1String("groups") ? groupsWith(old, value) : value;
}

// One clean file name from a typed one: its last component, without
// control characters; "" when nothing usable is left.
QString cleanTypedName(const QString &text)
{
    // Both kinds of separator are cut, so "a/b\c.png" gives "c.png" on every platform.
    QString last = text.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
    QString kept;
    for (const QChar c : std::as_const(last))
        if (c.category() != QChar::Other_Control)
            kept.append(c);
    kept = kept.trimmed();
    if (kept == QLatin1String(".") || kept == QLatin1String(".."))
        return QString();
    return kept;
}

// Cuts at the last dot, so "a.tar.gz" gives "a.tar". A dot in first place does not count:
// ".hidden" stays whole, and extension() gives "" for it.
QString baseName(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot <= 0 ? name : name.left(dot);
}

QString extension(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot <= 0 ? QString() : name.mid(dot + 1);
}

} // namespace

// Swaps a picture on the open canvas: heldCopy is the path the page has now, shownCopy the one it
// should load. Both are the same when only the bytes changed.
void AssetManagerModel::refreshCopyOnCanvas(const QString &shownCopy, const QString &heldCopy)
{
    const auto &host = m_doc.host();
    if (!host.executeJS || !host.activeProjectID)
        return;
    // The cache-busting suffix makes the address a new one, so the page loads the file again
    // instead of showing the old picture. All three values go into one arg() call, which fills the
    // markers in a single pass; with chained calls, an escape such as "%2C" in a path could be
    // taken for a marker.
    host.executeJS(host.activeProjectID(), QStringLiteral("ROIS(%1,%2,%3);")
                                               .arg(jsLiteral(safeEscapeString(shownCopy) + cacheBustAssetPath(QString())),
                                                    jsLiteral(heldCopy), jsLiteral(safeEscapeString(heldCopy))));
}

// Finds the record by its old value in each list and skips a list that lacks it. Callers must pass
// their own copy as before: a reference into m_filtered could turn into the new record after the
// first assignment, and the later lookups would miss.
void AssetManagerModel::replaceRecord(const Value &before, const Value &after)
{
    const int shown = m_filtered.indexOf(before);
    if (shown >= 0) {
        m_filtered[shown] = after;
        Q_EMIT tilesChanged({shown});
    }
    const int inGroup = m_groupAssets.indexOf(before);
    if (inGroup >= 0)
        m_groupAssets[inGroup] = after;
    Value assets = projectAssets();
    const int index = indexOfRecord(assets, before);
    if (index >= 0) {
        replaceListItem(assets, index, after);
        setProjectAssets(assets);
    }
}

// Sets one field on every valid selected row. For the key "groups" the value is combined with the
// text the record already has, while other keys are overwritten.
void AssetManagerModel::updateSelectedItemData(const QString &key, const QString &value)
{
    QList<int> changed;
    QList<int> ordered = m_selection;
    std::sort(ordered.begin(), ordered.end(), std::greater<int>());
    for (int index : std::as_const(ordered)) {
        if (index < 0 || index >= m_filtered.size())
            continue;
        const Value record = m_filtered.at(index);
        replaceRecord(record, withAssetField(record, key, ruled(key, assetText(record, key), value)));
        changed << index;
    }
    // Only a change with several rows selected is reported here; with one row selected, reporting
    // the project as changed is left to the caller.
    if (m_selection.size() > 1 && !changed.isEmpty())
        unsaved();
}

// Changes a single row without calling unsaved(), so the caller decides when the project is
// marked.
void AssetManagerModel::updateSelectedItemDataAtIndex(int index, const QString &key, const QString &value)
{
    if (index < 0 || index >= m_filtered.size())
        return;
    const Value record = m_filtered.at(index);
    replaceRecord(record, withAssetField(record, key, ruled(key, assetText(record, key), value)));
}

// Tests the name the asset would really get, not the typed one. The comparison with the embedded
// names is case-sensitive, and the asset's own current name counts as free.
bool AssetManagerModel::assetNameFree(const QString &name) const
{
    const auto record = selectedRecord();
    const QString current = record ? assetFileName(*record) : QString();
    const QString clean = cleanTypedName(name);
    if (clean.isEmpty())
        return false;
    const QString ext = extension(current);
    // The asset keeps its extension: with "old.png" selected, typing "new.jpg" tests "new.png".
    const QString candidate = ext.isEmpty() ? baseName(clean) : baseName(clean) + QLatin1Char('.') + ext;
    bool taken = false;
    withState([&](ProjectState &state, SessionContainers &) {
        for (const Value &embedded : state.projectEmbeddedAssetArray.items())
            if (assetText(embedded, QStringLiteral("name")) == candidate)
                taken = true;
    });
    return !(taken && candidate != current);
}

// Renames an embedded asset in its embedded record, its working copy and its asset record. Returns
// false for an unusable or taken name, for a linked asset and when no embedded record has the
// path.
bool AssetManagerModel::processRenameAsset(const QString &typed, std::optional<Value> given)
{
    const QString clean = cleanTypedName(typed);
    const QString newBase = baseName(clean);
    if (newBase.isEmpty() || !assetNameFree(typed)) {
        // Redrawing the selected tiles brings back the stored name in place of the refused one.
        Q_EMIT tilesChanged(m_selection);
        return false;
    }
    const auto chosen = given ? given : selectedRecord();
    if (!chosen || !assetEmbeddedFlag(*chosen))
        return false;
    const Value record = *chosen;
    const QString source = assetPath(record);
    // Only the base of the typed name is used: "img/old.png" with "new.jpg" typed becomes
    // "img/new.png". What follows the last typed dot is dropped, so "photo.v2" becomes
    // "photo.png".
    const QString ext = extension(source.section(QLatin1Char('/'), -1));
    const QString fileName = ext.isEmpty() ? newBase : newBase + QLatin1Char('.') + ext;
    const QString folder = source.left(source.lastIndexOf(QLatin1Char('/')));
    const QString renamed = folder + QLatin1Char('/') + fileName;
    bool found = false;
    QString copy, movedCopy;
    withState([&](ProjectState &state, SessionContainers &session) {
        const int embedded = indexOfEmbeddedRecord(state.projectEmbeddedAssetArray, source);
        if (embedded < 0)
            return;
        found = true;
        // Name and path change together, because embedded records are looked up by path and
        // assetNameFree() compares names.
        Value changed = withAssetField(state.projectEmbeddedAssetArray.at(embedded), QStringLiteral("name"), fileName);
        changed = withAssetField(changed, QStringLiteral("path"), renamed);
        replaceListItem(state.projectEmbeddedAssetArray, embedded, changed);
        WorkingCopies copies = WorkingCopies::fromSession(session, m_doc.supportFolder());
        copy = copies.getEmbeddedAssetPath(source);
        if (copy != source && QFileInfo::exists(copy)) {
            const QString target = QFileInfo(copy).path() + QLatin1Char('/') + fileName;
            // A taken name is never overwritten; the move is simply left out.
            if (QFile::rename(copy, target))
                movedCopy = target;
        }
        // movedCopy is empty when the file was not moved, yet the entry is still renamed. The
        // change is made on a local WorkingCopies object, so storeInto() has to follow for the
        // session to get it.
        copies.renameEntry(source, renamed, movedCopy);
        copies.storeInto(session);
    });
    if (!found)
        return false;
    // The asset record must get the same new path as the embedded one, as the path is what joins
    // the two.
    replaceRecord(record, withAssetField(record, QStringLiteral("path"), renamed));
    if (!movedCopy.isEmpty())
        refreshCopyOnCanvas(movedCopy, copy);
    noteReplaced(renamed);
    unsaved();
    populateDetails();
    return true;
}

// Sends the description to the page's own script, which gets the working copy's path both plain
// and escaped. An empty description is ignored, so this cannot clear existing texts.
void AssetManagerModel::setDescriptionGlobally(const QString &description)
{
    const auto record = selectedRecord();
    if (!record || description.isEmpty())
        return;
    const QString path = m_doc.workingCopies().getEmbeddedAssetPath(assetPath(*record));
    if (m_doc.host().executeJS && m_doc.host().activeProjectID)
        m_doc.host().executeJS(m_doc.host().activeProjectID(),
                               QStringLiteral("setImageAltTagGlobally(%1,%2,%3);")
                                   .arg(jsLiteral(cleanAltValue(description)), jsLiteral(path),
                                        jsLiteral(safeEscapeString(path))));
}

// Only changes the record and leaves m_filtered at its length, so indexes stay valid for a caller
// that handles several rows. Refiltering and marking the project are the caller's part.
bool AssetManagerModel::processRemovingAssetFromGroup(int index, const QString &group)
{
    if (index < 0 || index >= m_filtered.size())
        return false;
    const Value record = m_filtered.at(index);
    const QString groups = assetText(record, QStringLiteral("groups"));
    if (!groupsContain(groups, group))
        return false;
    replaceRecord(record, withAssetField(record, QStringLiteral("groups"), groupsWithout(groups, group)));
    return true;
}

void AssetManagerModel::removeAssetFromGroup(const QString &id)
{
    for (int i = 0; i < m_filtered.size(); ++i) {
        if (assetID(m_filtered.at(i)) != id)
            continue;
        if (processRemovingAssetFromGroup(i, m_activeGroup)) {
            filterAssetGroup(m_activeGroup);
            unsaved();
        }
        // The loop must end here, because filterAssetGroup() has just rebuilt the list it runs
        // over.
        return;
    }
}

// Copies the working files of the selected embedded assets and adds each copy as a new asset.
// Linked assets, and embedded ones without a working file, are passed over.
void AssetManagerModel::duplicateAsset()
{
    QStringList copies;
    QList<int> ordered = m_selection;
    std::sort(ordered.begin(), ordered.end(), std::greater<int>());
    const QString embeddedFolder = m_doc.workingCopies().embeddedFolder();
    const QString imports = QDir(m_doc.supportFolder()).filePath(QStringLiteral("importedAssets"));
    for (int index : std::as_const(ordered)) {
        if (index < 0 || index >= m_filtered.size() || !assetEmbeddedFlag(m_filtered.at(index)))
            continue;
        QString name;
        withState([&](ProjectState &state, SessionContainers &) {
            const int embedded = indexOfEmbeddedRecord(state.projectEmbeddedAssetArray, assetPath(m_filtered.at(index)));
            if (embedded >= 0)
                name = assetText(state.projectEmbeddedAssetArray.at(embedded), QStringLiteral("name"));
        });
        const QString working = embeddedFolder + QLatin1Char('/') + name;
        if (name.isEmpty() || !QFileInfo::exists(working))
            continue;
        // The name is chosen to be free among the working copies, where the original lies. The
        // copy itself goes into a folder with a fresh UUID, so it cannot meet a file left by an
        // earlier import.
        const QString freeName = getNextAvailableFileName(working).section(QLatin1Char('/'), -1);
        const QString folder = QDir(imports).filePath(generateUUIDString());
        QDir().mkpath(folder);
        const QString target = QDir(folder).filePath(freeName);
        if (QFile::copy(working, target))
            copies << target;
    }
    // Adding waits until every selected row has been read, so the indexes are used on an unchanged
    // list.
    for (const QString &copy : std::as_const(copies))
        processAddingNewAsset(copy, false);
    filterAssetGroup(m_activeGroup);
    unsaved();
}

// Removes the record from the project, its working-copy entry and, if embedded, the record with
// its bytes. A record the project doesn't have changes nothing and sends no signal.
void AssetManagerModel::deleteAssetRecord(const Value &record)
{
    QString path;
    bool removed = false;
    const QString embeddedFolder = m_doc.workingCopies().embeddedFolder();
    withState([&](ProjectState &state, SessionContainers &session) {
        const int index = indexOfRecord(state.projectAssetArray, record);
        if (index < 0)
            return;
        removed = true;
        path = assetPath(record);
        const QString name = path.section(QLatin1Char('/'), -1);
        removeListItem(state.projectAssetArray, index);
        WorkingCopies copies = WorkingCopies::fromSession(session, m_doc.supportFolder());
        copies.removeUnusedTempAsset(path);
        copies.storeInto(session);
        if (assetEmbeddedFlag(record)) {
            removeListItem(state.projectEmbeddedAssetArray, indexOfEmbeddedRecord(state.projectEmbeddedAssetArray, path));
            // From here on path names the file in the embedded folder, and that is what
            // deleteAsset() and the signal get for an embedded asset.
            path = embeddedFolder + QLatin1Char('/') + name;
        }
    });
    if (!removed)
        return;
    // Without this, the next search would bring the deleted asset back, since searches start from
    // m_groupAssets.
    m_groupAssets.removeAll(record);
    m_doc.deleteAsset(safeEscapeString(path));
    Q_EMIT m_doc.mediaAssetsChanged(path);
}

// Takes the row out of the grid first, then out of the project. The other selected indexes are not
// shifted, so several rows must be deleted from the highest down.
void AssetManagerModel::processDeleteAsset(int index, bool updateGrid)
{
    if (index < 0 || index >= m_filtered.size())
        return;
    const Value record = m_filtered.takeAt(index);
    m_selection.removeAll(index);
    if (updateGrid) {
        Q_EMIT gridReloaded();
        refreshSearchFieldPlaceholder();
    }
    deleteAssetRecord(record);
}

// Needs the host's confirmation: without an alert hook nothing is deleted. True means the user
// agreed, not that a record was removed.
bool AssetManagerModel::deleteSelectedAssets()
{
    if (m_selection.isEmpty())
        return false;
    const auto &host = m_doc.host();
    if (!host.callBackAlert ||
        !host.callBackAlert(m_selection.size() == 1
                                ? tr("Are you sure you would like to delete this asset from your project?")
                                : tr("Are you sure you would like to delete these %1 assets from your project?")
                                      .arg(m_selection.size()),
                            QStringLiteral("Zunds"), tr("Delete"), tr("Cancel")))
        return false;
    const int before = assetCount(projectAssets());
    // Works on a sorted copy, because processDeleteAsset() changes m_selection during the loop.
    // With rows 2 and 5, deleting 5 first leaves 2 in place; the other way round, row 5 would have
    // become row 4.
    QList<int> ordered = m_selection;
    std::sort(ordered.begin(), ordered.end(), std::greater<int>());
    for (int index : std::as_const(ordered))
        processDeleteAsset(index, true);
    m_selection.clear();
    if (assetCount(projectAssets()) != before) {
        unsaved();
        populateDetails();
    }
    return true;
}

// Puts new bytes into the embedded record of path and then into its working copy. dateOf names a
// file whose modification date the record takes over; empty or missing, the old date stays.
bool AssetManagerModel::storeEmbeddedBytes(const QString &path, const QByteArray &bytes, const QString &dateOf)
{
    QString copy;
    withState([&](ProjectState &state, SessionContainers &session) {
        const int embedded = indexOfEmbeddedRecord(state.projectEmbeddedAssetArray, path);
        if (embedded < 0)
            return;
        Value changed = state.projectEmbeddedAssetArray.at(embedded).deref();
        changed.insert(QStringLiteral("data"), Value::data(bytes));
        if (!dateOf.isEmpty() && QFileInfo::exists(dateOf))
            changed.insert(QStringLiteral("modDate"), fileModificationDate(dateOf));
        replaceListItem(state.projectEmbeddedAssetArray, embedded, changed);
        copy = WorkingCopies::fromSession(session, m_doc.supportFolder()).getEmbeddedAssetPath(path);
    });
    // copy is filled only once the record has been found and changed, so an empty one also tells
    // that there was nothing to store into.
    if (copy.isEmpty())
        return false;
    // The working copy takes the new bytes too, and the canvas reloads it.
    if (copy != path) {
        // QSaveFile replaces the old file only on commit(), so a failed write leaves the previous
        // copy whole. The method still returns true then, as the project already holds the new
        // bytes.
        QSaveFile out(copy);
        if (out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit())
            refreshCopyOnCanvas(copy, copy);
    }
    Q_EMIT tilesChanged(m_selection);
    populateDetails();
    unsaved();
    return true;
}

// Gives the selected embedded asset the content and date of the dropped file. The path stays, and
// with it the asset's extension, whatever kind of file was dropped.
bool AssetManagerModel::replaceEmbeddedFile(const QString &droppedPath)
{
    QFile file(droppedPath);
    const auto record = selectedRecord();
    if (!record || !assetEmbeddedFlag(*record) || !file.open(QIODevice::ReadOnly))
        return false;
    const QString path = assetPath(*record);
    if (!storeEmbeddedBytes(path, file.readAll(), droppedPath))
        return false;
    noteReplaced(path);
    return true;
}

// Recompresses the selected embedded picture on a worker thread and stores the result when it
// comes back. The asset is remembered by path, so if it is renamed or deleted meanwhile, the
// lookup fails and nothing is stored.
void AssetManagerModel::compressSelectedAsset()
{
    const auto record = selectedRecord();
    if (!record || !assetEmbeddedFlag(*record))
        return;
    const QString path = assetPath(*record);
    QByteArray data;
    withState([&](ProjectState &state, SessionContainers &) {
        const int embedded = indexOfEmbeddedRecord(state.projectEmbeddedAssetArray, path);
        if (embedded >= 0)
            data = assetHasKey(state.projectEmbeddedAssetArray.at(embedded), QStringLiteral("data"))
                       ? state.projectEmbeddedAssetArray.at(embedded).deref().value(QStringLiteral("data")).toData()
                       : QByteArray();
    });
    if (data.isEmpty())
        return;
    const QString ext = QFileInfo(path).suffix().toLower();
    const Preferences prefs;
    // Without a stored preference the limit is 1500.
    const int maxSide = prefs.contains(QStringLiteral("compressMaxImgSize"))
                            ? int(prefs.integerValue(QStringLiteral("compressMaxImgSize")))
                            : 1500;
    // The watcher belongs to this object, and the result is handled in this object's thread. It is
    // connected before setFuture(), so that a job finishing at once is not missed.
    auto *watcher = new QFutureWatcher<QByteArray>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, data, path] {
        const QByteArray smaller = watcher->result();
        watcher->deleteLater();
        // A result of the same size or larger is thrown away, and the asset keeps its bytes.
        if (smaller.size() >= data.size()) {
            if (m_doc.host().errorAlert)
                m_doc.host().errorAlert(tr("Sorry, Zunds was not able to reduce the file size of this image any further."));
            return;
        }
        storeEmbeddedBytes(path, smaller, QString());
    });
    // The worker gets copies of all it needs and never touches the model or the project.
    watcher->setFuture(QtConcurrent::run([data, ext, maxSide] { return autoCompressImgData(data, ext, maxSide); }));
}

// Dragging needs the full list in its manual order. With a sort the rows do not show the stored
// order, and with a search finishReorder() would save an order that lacks the hidden assets.
bool AssetManagerModel::canReorder() const
{
    return m_ordering == 0 && m_search.isEmpty() && m_selection.size() == 1;
}

// Moves one row during a drag. In the all-assets view the project's list follows at once; in a
// group only the grid changes until finishReorder() saves the order.
void AssetManagerModel::moveItem(int from, int to)
{
    if (from == to || from < 0 || to < 0 || from >= m_filtered.size() || to >= m_filtered.size())
        return;
    const Value record = m_filtered.at(from);
    m_filtered.move(from, to);
    if (m_activeGroup == kAllAssetGroup) {
        Value assets = projectAssets();
        const int at = indexOfRecord(assets, record);
        if (at >= 0) {
            // The grid row serves as the index in the project's list, which holds only while both
            // have the same order, as canReorder() demands.
            moveListItem(assets, at, to);
            setProjectAssets(assets);
        }
    }
    m_selection = {to};
    Q_EMIT gridReloaded();
    Q_EMIT selectionRequested(m_selection);
}

// Ends a drag: a group stores the ids in grid order, while the all-assets view has had its order
// saved by moveItem() already.
void AssetManagerModel::finishReorder()
{
    if (m_activeGroup != kAllAssetGroup) {
        QStringList ids;
        for (const Value &record : std::as_const(m_filtered))
            ids << assetID(record);
        for (int row = 0; row < m_groups.size(); ++row) {
            if (groupAttr(m_groups.at(row)) != m_activeGroup)
                continue;
            // The group to update is picked through m_groupRow, so the row is set for the call and
            // put back afterwards.
            const int selected = m_groupRow;
            m_groupRow = row;
            updateAssetGroupData(QStringLiteral("id-array"), ids);
            m_groupRow = selected;
        }
    }
    // The next search starts from m_groupAssets, so it has to take the new order too.
    m_groupAssets = m_filtered;
    unsaved();
}

} // namespace zunds
