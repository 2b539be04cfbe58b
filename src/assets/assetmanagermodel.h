#pragma once

#include "assets/assetdocument.h"
#include "assets/assethooks.h"
#include "model/archive/archivevalue.h"
#include "platform/datapasteboard.h"

#include <QHash>
#include <QList>
#include <QSize>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>

namespace zunds {

// One row of the asset manager's details table.
struct AssetDetailRow
{
    QString type;  // the label ("Kind", "Size", ...)
    QString value; // the text shown
    // Only on the "Size" row:
    qint64 bytes = 0;
    QString ext;
    bool hosted = false;
    bool isSize() const { return type == QLatin1String("Size"); }
};

// How the details table shows a "Size" row.
struct SizeWarning
{
    enum Level
    {
        None,
        Orange,
        Red
    } level = None;
    QString tooltip;
    enum Button
    {
        NoButton,
        Compress, // "Reduce asset size."
        Guide     // "Read Guidance"
    } button = NoButton;
};
SizeWarning sizeRowWarning(const AssetDetailRow &row, bool embedAssetsByDefault);
// The help pages the asset manager opens: its own, and the guide on large
// embedded files behind a size row's "Read Guidance". The preferences
// "assetManagerHelpURL" and "embeddedAssetsGuideURL" replace them when set.
QString assetManagerHelpAddress();
QString embeddedAssetsGuideAddress();
// "%.2f MB", or "%llu Bytes" below 0.1 MB.
QString assetSizeText(qint64 bytes);

// The asset manager's state and rules without its widgets: which assets and
// groups show, in which order, what selecting one does, and every change the
// manager makes to the active project's asset containers. The window shows
// what it says and hands it the user's actions.
class AssetManagerModel : public QObject
{
    Q_OBJECT
public:
    explicit AssetManagerModel(AssetDocument &document, QObject *parent = nullptr);

    AssetDocument &document() { return m_doc; }

    // --- what the window shows ---
    const QList<archive::Value> &filteredAssetArray() const { return m_filtered; }
    const QList<archive::Value> &groupAssetArray() const { return m_groupAssets; }
    const QList<archive::Value> &filteredGroupArray() const { return m_groups; }
    QString activeAssetGroupID() const { return m_activeGroup; }
    QString activeIconID() const { return m_activeIconID; }
    QString searchPlaceholder() const { return m_placeholder; }
    bool showsNoAssetsWarning() const;
    QString searchText() const { return m_search; }
    QString groupFilterText() const { return m_groupFilter; }
    int selectedGroupRow() const { return m_groupRow; }
    QList<int> selection() const { return m_selection; }
    bool editMode() const { return m_editMode; }
    bool dragMode() const { return m_dragMode; }
    void setDragMode(bool on) { m_dragMode = on; }
    // The open project whose tiles were last dragged out of the grid: a
    // canvas of another project takes them across, then clears it.
    QString assetSourceProjectID() const { return m_assetSourceProjectID; }
    void setAssetSourceProjectID(const QString &projectID) { m_assetSourceProjectID = projectID; }
    // A drag left the grid: its tiles are the active project's.
    void collectionViewDragExit() { m_assetSourceProjectID = m_doc.activeProjectID(); }
    int assetOrderingMode() const { return m_ordering; }
    bool embedAssetsByDefault() const;
    QStringList supportedAssetExtensions() const;
    // The working copy an embedded record shows, or its path.
    QString displayPath(const archive::Value &record) const;

    // --- showing (assetmanagerfilter.cpp) ---
    void refreshLibrary(const QString &groupAttr);
    void resetAssetGroupArray();
    void filterAssetGroup(const QString &groupAttr);
    void reloadAssetGroup();
    void filterAssetsWithSearch(const QString &text);
    void filterAssetGroupsWithSearch(const QString &text);
    void refreshSearchFieldPlaceholder();
    void setSelectedGroupRow(int row); // shows that group
    // --- ordering ---
    void setAssetOrdering(int tag);
    void processAssetOrdering();
    void restoreAssetOrdering();
    static void sortAssetArray(QList<archive::Value> &list, bool ascending, int filterType);

    // --- selection ---
    void setSelection(const QList<int> &indexes); // the grid's selection changed
    void setActiveAsset(const QString &id);
    void selectActiveObjAsset(const QString &path);
    void toggleManageMode(bool on);
    // Applies the one selected asset to what waits for an image (selection mode).
    bool processAssetSelection();
    std::optional<archive::Value> selectedRecord() const;

    // --- groups (assetmanagergroups.cpp) ---
    int processAddingNewGroup(int position, const QString &name, bool activate);
    int addNewAssetGroup();
    void updateAssetGroupData(const QString &key, const QVariant &value);
    void processDuplicateIconGroup(int row);
    bool processRemoveAssetGroup(int row);
    void selectAssetGroupWithID(const QString &attr);
    bool canDragGroupRow(int row) const;
    bool canDropGroupAt(int proposedRow) const; // between rows, above `proposedRow`
    void moveGroup(int from, int dropRow);
    // Tiles dropped on a group row: the group joins each selected asset.
    bool addSelectionToGroupRow(int row);

    // --- adding (assetmanageradd.cpp) ---
    // Files and folders (absolute paths); true when anything was handed over.
    bool addNewAssets(const QStringList &paths);
    // One local file; false when nothing was added.
    bool processAddingNewAsset(const QString &path, bool refresh);
    // Many local files in one go, read off the main thread (AssetHooks).
    void addNewAssetsInBatch(const QStringList &paths, std::function<bool(int done, int total)> progress,
                             std::function<void(const AssetBatchOutcome &)> done);
    // A file the image editor saved.
    void AddNewAssetFromImageEditor(const QString &path);
    // Asks the on-device classifier for keywords of an image just added
    // without any; they reach the record with that id when they come.
    void tagNewImage(const QString &path, const QString &id);
    void processAddingAssetDir(const QString &folder);
    bool processAddHostedAsset(const QString &address, bool refresh);
    void processImportMultipleHostedAssets(const QStringList &addresses);
    // Whether a file of this size is "large" for the project (the size gate).
    static bool isLargeImage(const QString &lowerExt, qint64 bytes, bool embeds);

    // --- editing (assetmanageredit.cpp) ---
    void updateSelectedItemData(const QString &key, const QString &value);
    void updateSelectedItemDataAtIndex(int index, const QString &key, const QString &value);
    bool assetNameFree(const QString &name) const;
    bool processRenameAsset(const QString &name, std::optional<archive::Value> record = std::nullopt);
    // Sends the description to every image of the selected asset.
    void setDescriptionGlobally(const QString &description);
    bool processRemovingAssetFromGroup(int index, const QString &group);
    void removeAssetFromGroup(const QString &id);
    void duplicateAsset();
    bool deleteSelectedAssets();
    void processDeleteAsset(int index, bool updateGrid);
    // Replaces the selected embedded asset's bytes by a dropped file.
    bool replaceEmbeddedFile(const QString &droppedPath);
    void compressSelectedAsset();

    // --- batch processing (assetmanagerbatch.cpp) ---
    // The selected JPEG and PNG records, from the highest grid index down.
    void populateBatchEditArray();
    const QList<archive::Value> &assetBatchArray() const { return m_batch; }
    archive::Value projectAssetArray() const { return projectAssets(); }
    // The embedded bytes of an asset; nothing for linked and hosted ones.
    std::optional<QByteArray> embeddedData(const QString &path) const;
    // New bytes for an embedded asset (its working copy and the canvas follow).
    bool replaceEmbeddedBytes(const QString &path, const QByteArray &bytes);
    // A new embedded asset of these bytes, first in the list.
    // Adds a batch run's new asset; false (nothing added) when the project
    // already has an asset at its path.
    bool addProcessedAsset(const archive::Value &record, const QByteArray &bytes);

    // --- copy and paste between projects (assetmanagerclipboard.cpp) ---
    enum class PasteOutcome
    {
        Nothing,       // nothing usable on the clipboard
        Added,         // assets were taken in
        SameProject,   // the assets came from this project: only a sound
        ImageHandedOn, // a picture went to the canvas's pasted-image handling
    };
    // The selected assets (embedded bytes included) as a payload.
    QByteArray copyPayload() const;
    bool copySelectedAssets();
    PasteOutcome paste();
    PasteOutcome pasteContents(const DataPasteboard::Contents &contents);

    // --- reordering by dragging ---
    bool canReorder() const;
    void moveItem(int from, int to);
    void finishReorder();

    // --- details (assetdetails.cpp) ---
    QList<AssetDetailRow> extractMetadataFromAsset(const QString &path, bool embedded) const;
    QList<AssetDetailRow> detailRows() const { return m_details; }
    void populateDetails();
    void setHostedSize(const QString &address, std::optional<qint64> length);
    // The pixel size of a hosted image whose thumbnail the grid loaded;
    // its details show a "Dimensions" row from then on.
    void noteHostedImageSize(const QString &address, const QSize &size);

Q_SIGNALS:
    void gridReloaded();
    void tilesChanged(const QList<int> &indexes);
    void groupsReloaded();
    void groupRowSelected(int row);
    // A new group's name wants editing (after adding it).
    void editGroupName(int row);
    // A group was made here (by the user or a folder import): the group list should show.
    void groupInserted(int row);
    void selectionRequested(const QList<int> &indexes);
    void scrollToItem(int index);
    void placeholderChanged(const QString &text);
    void detailsChanged();
    void overlayMessage(const QString &text);
    void editModeChanged(bool on);
    // The project's asset list changed here (the document marks it unsaved).
    void projectChanged();

private:
    friend class AssetManagerEdits;
    bool withState(const std::function<void(ProjectState &, SessionContainers &)> &fn) const;
    archive::Value projectAssets() const;
    archive::Value projectGroups() const;
    void setProjectAssets(const archive::Value &list);
    void setProjectGroups(const archive::Value &list);
    void replaceRecord(const archive::Value &before, const archive::Value &after);
    // Removes a record from the project and clears every reference to it.
    void deleteAssetRecord(const archive::Value &record);
    void unsaved();
    QString groupTitle() const;
    void noteReplaced(const QString &path);
    // The canvas loads a working copy again (its file was rewritten or moved).
    void refreshCopyOnCanvas(const QString &shownCopy, const QString &heldCopy);
    // New bytes for an embedded asset (its date from `dateOf` when given),
    // written to its working copy as well; false when it has no record.
    bool storeEmbeddedBytes(const QString &path, const QByteArray &bytes, const QString &dateOf);

    AssetDocument &m_doc;
    QList<archive::Value> m_filtered, m_groupAssets, m_groups;
    QString m_activeGroup = QStringLiteral("asset-group-all");
    QString m_activeIconID;
    QString m_placeholder;
    QString m_search, m_groupFilter;
    int m_groupRow = -1;
    QList<int> m_selection;
    bool m_editMode = false;
    bool m_dragMode = false;
    QString m_assetSourceProjectID;
    int m_ordering = 0;
    QList<AssetDetailRow> m_details;
    QList<archive::Value> m_batch;
    QString m_detailsFor;
    QHash<QString, QSize> m_hostedImageSizes;
};

} // namespace zunds
