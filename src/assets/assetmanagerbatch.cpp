// The asset manager's side of batch processing: the chosen records and the
// embedded bytes a run reads and replaces.
#include "assets/assetmanagermodel.h"

#include "assets/assetrecords.h"
#include "model/cache/projectsnapshot.h"
#include "model/project/projectstate.h"

#include <QFileInfo>

namespace zunds {

using archive::Value;

// Gathers the selected records for a batch run, hands out an asset's embedded bytes and takes the
// results back, either under an existing path or as a new record. Only names ending in jpg, jpeg
// or png enter the batch, whatever their case. Rows are read from the highest down, so the batch
// runs from the bottom of the grid to the top.
void AssetManagerModel::populateBatchEditArray()
{
    m_batch.clear();
    QList<int> rows = m_selection;
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int row : std::as_const(rows)) {
        if (row < 0 || row >= m_filtered.size())
            continue;
        const QString ext = QFileInfo(assetFileName(m_filtered.at(row))).suffix().toLower();
        if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg") || ext == QLatin1String("png"))
            m_batch << m_filtered.at(row);
    }
}

// Gives nullopt when no project is reachable, the path has no embedded record or that record has
// no "data" key; an empty array means the key is there but holds no bytes.
std::optional<QByteArray> AssetManagerModel::embeddedData(const QString &path) const
{
    std::optional<QByteArray> data;
    withState([&](ProjectState &state, SessionContainers &) {
        const int index = indexOfEmbeddedRecord(state.projectEmbeddedAssetArray, path);
        if (index >= 0 && assetHasKey(state.projectEmbeddedAssetArray.at(index), QStringLiteral("data")))
            data = state.projectEmbeddedAssetArray.at(index).deref().value(QStringLiteral("data")).toData();
    });
    return data;
}

bool AssetManagerModel::replaceEmbeddedBytes(const QString &path, const QByteArray &bytes)
{
    if (!storeEmbeddedBytes(path, bytes, QString()))
        return false;
    // The noted path makes processAssetSelection() add a fresh timestamp when this asset is next
    // placed.
    noteReplaced(path);
    return true;
}

bool AssetManagerModel::addProcessedAsset(const Value &record, const QByteArray &bytes)
{
    Value list = projectAssets();
    const QString path = assetPath(record);
    if (indexOfAssetPath(list, path) >= 0)
        return false; // one record per path
    // New records go to the front, so results added one after another end up last one first.
    insertListItem(list, 0, record);
    setProjectAssets(list);
    m_doc.embedBytes(path, bytes);
    unsaved();
    return true;
}

} // namespace zunds
