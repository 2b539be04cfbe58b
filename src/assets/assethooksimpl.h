/*
 * Gives other subsystems one object to call for asset work, so they depend on the AssetHooks
 * interface and not on the document or the manager. The object is built from references to a
 * document and a manager that already exist and keeps only guarded pointers to them, so it owns
 * neither. Showing the window is left to a callback passed at construction. Work that cannot
 * answer at once, such as the batch of files, reports through callbacks instead of a return value.
 */
#pragma once

#include "assets/assethooks.h"

#include <QPointer>

namespace zunds {

class AssetDocument;
class AssetManagerModel;

// Asset management's answers to the other subsystems, over the document's
// asset operations and the manager; `activateManager` shows the window.
class AssetHooksImpl : public AssetHooks
{
public:
    AssetHooksImpl(AssetDocument &document, AssetManagerModel &manager, std::function<void()> activateManager);

    void activateAssetManager() override;
    void addedNewAsset(const QString &path) override;
    QString addItemToProjAsset(const QString &path, const QString &groups, bool append) override;
    void reloadAssetGroup() override;
    void selectActiveObjAsset(const QString &path) override;
    void refreshLibrary(const QString &groupAttr) override;
    void processUpdateMissingAssetPath(const QVariantMap &record) override;
    void setImageInDoc(const QString &targetImage, const QString &timestamp, bool pattern) override;
    void addAssetWithWithMCP(const QVariantMap &request, std::function<void(QVariantMap)> reply) override;
    bool isEmbeddedAsset(const QString &path) override;
    QString checkIfPathHasATempPath(const QString &path) override;
    QStringList externalDrivePaths() override;
    bool chosenAssetIsPattern(const QString &path) override;
    void refreshImage(const QString &path) override;
    QVariantList insertPastedAssets(const QVariantList &assets, const QVariantList &tempAssets,
                                    const QString &projectID) override;
    QVariantList getProjectAssets(const QString &projectID) override;
    QStringList projectAssetPaths() override;
    QString getTempAssetOriginalPath(const QString &path) override;
    bool embedsAssetsByDefault() override;
    void addFolderAsGroup(const QString &folder) override;
    void markProjectUnsaved() override;
    void largeImageEditInAppPrompt(const QString &path) override;
    QVariantList getProjectAssetData(const QString &projectID, const QStringList &assetIDs) override;
    bool processAddingNewAsset(const QString &path, bool refresh) override;
    void addNewAssetsInBatch(const QStringList &paths, std::function<bool(int done, int total)> progress,
                             std::function<void(const AssetBatchOutcome &)> done) override;
    QString assetSourceProjectID() override;
    void setAssetSourceProjectID(const QString &projectID) override;

private:
    // QPointer becomes null by itself when the object it points to is destroyed, so the hooks may
    // outlive the document and the manager; test these for null before use.
    QPointer<AssetDocument> m_doc;
    QPointer<AssetManagerModel> m_manager;
    std::function<void()> m_activate;
};

} // namespace zunds
