#pragma once

#include "model/neighbourhook.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>

namespace zunds {

// What taking in a batch of files as assets gave.
struct AssetBatchOutcome
{
    QStringList added;    // the files now assets of the active project
    QStringList notAdded; // "name: why" for each file left out
    bool cancelled = false;
};

// What other subsystems ask of asset management. The document window installs
// the implementation; the default bodies answer for a program without one
// (tools and tests), as each comment says.
class AssetHooks
{
public:
    virtual ~AssetHooks() = default;

    // Brings the asset manager to the front (a control wants an asset). Without one: nothing.
    virtual void activateAssetManager() {}
    // Takes in an asset another subsystem put into the project's asset list. Without one: nothing.
    virtual void addedNewAsset(const QString &path) { Q_UNUSED(path) }
    // Makes an asset record for a path (first, or at the end); its id. Without one: none ("").
    virtual QString addItemToProjAsset(const QString &path, const QString &groups, bool append)
    {
        Q_UNUSED(path) Q_UNUSED(groups) Q_UNUSED(append) return QString();
    }
    // The asset manager shows the active group again. Without one: nothing.
    virtual void reloadAssetGroup() {}
    // Selects the asset the selected element uses (a path, or "" for none). Without one: nothing.
    virtual void selectActiveObjAsset(const QString &path) { Q_UNUSED(path) }
    // Shows the project's groups again and the group of that identifier. Without one: nothing.
    virtual void refreshLibrary(const QString &groupAttr) { Q_UNUSED(groupAttr) }
    // Points every use of an old path at a new one ({newPath, oldPath, oldType, oldPage}). Without one: nothing.
    virtual void processUpdateMissingAssetPath(const QVariantMap &record) { Q_UNUSED(record) }
    // Hands a chosen image (escaped path, "?timestamp=" suffix or "", pattern) to
    // what waits for it. Without one: nothing.
    virtual void setImageInDoc(const QString &targetImage, const QString &timestamp, bool pattern)
    {
        Q_UNUSED(targetImage) Q_UNUSED(timestamp) Q_UNUSED(pattern)
    }
    // The automation bridge's asset request; `reply` gets {added, failed, error}.
    // Without one: answers that assets cannot be added.
    virtual void addAssetWithWithMCP(const QVariantMap &request, std::function<void(QVariantMap)> reply)
    {
        Q_UNUSED(request)
        reply({{QStringLiteral("added"), QStringList()},
               {QStringLiteral("failed"), QVariantList()},
               {QStringLiteral("error"), QStringLiteral("Assets can't be added.")}});
    }
    // Whether the active project embeds this path. Without one: no.
    virtual bool isEmbeddedAsset(const QString &path) { Q_UNUSED(path) return false; }
    // The working copy the canvas loads for a stored path. Without one: the path itself.
    virtual QString checkIfPathHasATempPath(const QString &path) { return path; }
    // The stored paths of the active project's files that live on another
    // drive and are loaded from a working copy. Without one: none.
    virtual QStringList externalDrivePaths() { return {}; }
    // Whether `path` is the image chosen in the asset manager and that image
    // is one of its patterns. Without a manager: no.
    virtual bool chosenAssetIsPattern(const QString & /*path*/) { return false; }
    // Reloads an image on the canvas whose file changed. Without one: nothing.
    virtual void refreshImage(const QString &path) { Q_UNUSED(path) }
    // Gives the assets of content pasted from another open project a place in
    // the active one (`assets`: asset or embedded-asset records of the source;
    // `tempAssets`: {original, temp} pairs); the path replacements to apply
    // to the pasted content, {old, oldEscaped, oldCSS, oldCSSEscaped, new}.
    // Without one: nothing added, no replacements.
    virtual QVariantList insertPastedAssets(const QVariantList &assets, const QVariantList &tempAssets,
                                            const QString &projectID)
    {
        Q_UNUSED(assets) Q_UNUSED(tempAssets) Q_UNUSED(projectID) return {};
    }
    // An open project's asset records as the bridge lists them. Without one: none.
    virtual QVariantList getProjectAssets(const QString &projectID) { Q_UNUSED(projectID) return {}; }
    // The paths of the active project's asset records. Without one: none.
    virtual QStringList projectAssetPaths() { return {}; }
    // The stored path of a working copy; other texts unchanged. Without one: the path itself.
    virtual QString getTempAssetOriginalPath(const QString &path) { return path; }
    // Whether the active project embeds new assets. Without one: no.
    virtual bool embedsAssetsByDefault() { return false; }
    // Marks the active project as having unsaved changes. Without one: nothing.
    virtual void markProjectUnsaved() {}
    // A dropped folder becomes an asset group with its files. Without one: nothing.
    virtual void addFolderAsGroup(const QString &folder) { Q_UNUSED(folder) }
    // A refused large image: the offer to edit it in the image editor. Without one: nothing.
    virtual void largeImageEditInAppPrompt(const QString &path) { Q_UNUSED(path) }
    // Chosen image assets as Base64 PNG or JPEG of at most 2048 pixels a side. Without one: none.
    virtual QVariantList getProjectAssetData(const QString &projectID, const QStringList &assetIDs)
    {
        Q_UNUSED(projectID) Q_UNUSED(assetIDs) return {};
    }
    // The asset manager takes in a file as a new asset (and shows it when
    // asked). Without one: nothing, false.
    virtual bool processAddingNewAsset(const QString &path, bool refresh)
    {
        Q_UNUSED(path) Q_UNUSED(refresh) return false;
    }
    // Takes in many local files as new assets in one go (a web import): the
    // files are read off the main thread, then the project gets every record
    // at once. `progress` (files read, files in all) answering false stops
    // the batch before anything is added; `done` runs once. A file whose name
    // an asset already has is left out, never asked about one by one.
    // Without one: nothing added.
    virtual void addNewAssetsInBatch(const QStringList &paths, std::function<bool(int done, int total)> progress,
                                     std::function<void(const AssetBatchOutcome &)> done)
    {
        Q_UNUSED(paths) Q_UNUSED(progress)
        done(AssetBatchOutcome{});
    }
    // The open project whose assets were last dragged out of the asset
    // manager, and clearing it once a drop took them across. Without one: none.
    virtual QString assetSourceProjectID() { return {}; }
    virtual void setAssetSourceProjectID(const QString &projectID) { Q_UNUSED(projectID) }
};

inline AssetHooks &assetHooks() { return NeighbourHook<AssetHooks>::get(); }

} // namespace zunds
