/*
 * Passes the requests of other subsystems on to the two objects that do the work: the document for
 * stored assets and working copies, the manager for selection, groups and taking in files. Before
 * a call is passed on, its target is checked, and without one the answer is the same as the base
 * class gives. Questions about the active project go through host callbacks that may be unset; the
 * state is read inside the callback and carried out in a local variable.
 */
#include "assets/assethooksimpl.h"

#include "assets/assetdocument.h"
#include "assets/assetmanagermodel.h"
#include "assets/assetrecords.h"
#include "model/cache/projectsnapshot.h"
#include "model/project/projectstate.h"

#include <QFileInfo>

namespace zunds {

// The document and the manager come in by reference and so can't be null here. The activation
// callback may be empty, in which case bringing the manager to the front does nothing.
AssetHooksImpl::AssetHooksImpl(AssetDocument &document, AssetManagerModel &manager, std::function<void()> activateManager)
    : m_doc(&document), m_manager(&manager), m_activate(std::move(activateManager))
{
}

void AssetHooksImpl::activateAssetManager()
{
    if (m_activate)
        m_activate();
}

void AssetHooksImpl::addedNewAsset(const QString &path)
{
    if (m_doc)
        m_doc->addedNewAsset(path);
}

QString AssetHooksImpl::addItemToProjAsset(const QString &path, const QString &groups, bool append)
{
    return m_doc ? m_doc->addItemToProjAsset(path, groups, append) : QString();
}

void AssetHooksImpl::reloadAssetGroup()
{
    if (m_manager)
        m_manager->reloadAssetGroup();
}

void AssetHooksImpl::selectActiveObjAsset(const QString &path)
{
    if (m_manager)
        m_manager->selectActiveObjAsset(path);
}

void AssetHooksImpl::refreshLibrary(const QString &groupAttr)
{
    if (m_manager)
        m_manager->refreshLibrary(groupAttr);
}

void AssetHooksImpl::processUpdateMissingAssetPath(const QVariantMap &record)
{
    // Callers hand over a plain map and need not know the typed record; the conversion happens at
    // this border.
    if (m_doc)
        m_doc->processUpdateMissingAssetPath(AssetReconnection::fromMap(record));
}

void AssetHooksImpl::setImageInDoc(const QString &targetImage, const QString &timestamp, bool pattern)
{
    if (m_doc)
        m_doc->setImageInDoc({targetImage, timestamp, pattern});
}

void AssetHooksImpl::addAssetWithWithMCP(const QVariantMap &request, std::function<void(QVariantMap)> reply)
{
    // The base class still answers with an error, so a caller waiting for `reply` isn't left
    // without one. Only one branch runs, so `reply` is moved once.
    if (m_doc)
        m_doc->addAssetWithWithMCP(request, std::move(reply));
    else
        AssetHooks::addAssetWithWithMCP(request, std::move(reply));
}

bool AssetHooksImpl::isEmbeddedAsset(const QString &path)
{
    // Stays false if a host callback is unset or the project callback isn't run.
    bool embedded = false;
    if (m_doc && m_doc->host().withProject && m_doc->host().activeProjectID)
        m_doc->host().withProject(m_doc->host().activeProjectID(), [&](ProjectState &state, SessionContainers &) {
            // The namespace has to be spelled out: inside this class the plain name finds the
            // member with one parameter, which hides the free function.
            embedded = zunds::isEmbeddedAsset(state, path);
        });
    return embedded;
}

QString AssetHooksImpl::checkIfPathHasATempPath(const QString &path)
{
    return m_doc ? m_doc->workingCopies().checkIfPathHasATempPath(path) : path;
}

QStringList AssetHooksImpl::externalDrivePaths()
{
    QStringList sources;
    // Lists the source paths, not the copies, since these are the paths the asset records hold.
    if (m_doc)
        for (const WorkingCopies::Entry &entry : m_doc->workingCopies().entries())
            sources << entry.source;
    return sources;
}

bool AssetHooksImpl::chosenAssetIsPattern(const QString &path)
{
    // The empty path must be refused first: canonicalFilePath gives an empty string for a file
    // that doesn't exist, so an empty path would match a missing file below.
    if (!m_manager || path.isEmpty())
        return false;
    // Only the record selected at the moment of the call counts; with no selection, or one outside
    // the patterns group, the answer is no.
    const std::optional<archive::Value> record = m_manager->selectedRecord();
    if (!record || !assetInGroup(*record, QStringLiteral("patterns")))
        return false;
    // The manager drags a hosted asset by its address, any other by the file it shows.
    // The drop names a local file by its canonical path.
    return path == assetPath(*record) || path == QFileInfo(m_manager->displayPath(*record)).canonicalFilePath();
}

void AssetHooksImpl::refreshImage(const QString &path)
{
    if (m_doc)
        m_doc->refreshImage(path);
}

QVariantList AssetHooksImpl::insertPastedAssets(const QVariantList &assets, const QVariantList &tempAssets,
                                               const QString &projectID)
{
    return m_doc ? m_doc->insertPastedAssets(assets, tempAssets, projectID) : QVariantList();
}

bool AssetHooksImpl::processAddingNewAsset(const QString &path, bool refresh)
{
    // Without a manager the right side isn't evaluated and the answer is false.
    return m_manager && m_manager->processAddingNewAsset(path, refresh);
}

void AssetHooksImpl::addNewAssetsInBatch(const QStringList &paths, std::function<bool(int done, int total)> progress,
                                         std::function<void(const AssetBatchOutcome &)> done)
{
    // The fallback matters because the base class still runs `done`, with an empty outcome; simply
    // returning would leave the caller waiting.
    if (m_manager)
        m_manager->addNewAssetsInBatch(paths, std::move(progress), std::move(done));
    else
        AssetHooks::addNewAssetsInBatch(paths, std::move(progress), std::move(done));
}

QString AssetHooksImpl::assetSourceProjectID()
{
    return m_manager ? m_manager->assetSourceProjectID() : QString();
}

void AssetHooksImpl::setAssetSourceProjectID(const QString &projectID)
{
    if (m_manager)
        m_manager->setAssetSourceProjectID(projectID);
}

QVariantList AssetHooksImpl::getProjectAssets(const QString &projectID)
{
    return m_doc ? m_doc->getProjectAssets(projectID) : QVariantList();
}

QVariantList AssetHooksImpl::getProjectAssetData(const QString &projectID, const QStringList &assetIDs)
{
    return m_doc ? m_doc->getProjectAssetData(projectID, assetIDs) : QVariantList();
}

QStringList AssetHooksImpl::projectAssetPaths()
{
    QStringList paths;
    if (!m_doc || !m_doc->host().activeProjectID)
        return paths;
    // One entry for each record, in the same order; a record without a path adds an empty string
    // instead of being left out.
    for (const QVariant &record : m_doc->getProjectAssets(m_doc->host().activeProjectID()))
        paths << record.toMap().value(QStringLiteral("path")).toString();
    return paths;
}

QString AssetHooksImpl::getTempAssetOriginalPath(const QString &path)
{
    return m_doc ? m_doc->workingCopies().getTempAssetOriginalPath(path) : path;
}

bool AssetHooksImpl::embedsAssetsByDefault()
{
    // The answer when there is no document, no host callback or no project to read.
    bool embeds = false;
    if (m_doc && m_doc->host().withProject && m_doc->host().activeProjectID)
        m_doc->host().withProject(m_doc->host().activeProjectID(),
                                  [&](ProjectState &state, SessionContainers &) { embeds = state.embedAssetsByDefault; });
    return embeds;
}

void AssetHooksImpl::addFolderAsGroup(const QString &folder)
{
    // Passed as a list of one, the form addNewAssets takes; no grouping is done here.
    if (m_manager)
        m_manager->addNewAssets({folder});
}

void AssetHooksImpl::largeImageEditInAppPrompt(const QString &path)
{
    if (m_doc)
        m_doc->largeImageEditInAppPrompt(path);
}

void AssetHooksImpl::markProjectUnsaved()
{
    // Both callbacks are checked because both are called: one names the active project, the other
    // marks it.
    if (m_doc && m_doc->host().setProjectStateUnsaved && m_doc->host().activeProjectID)
        m_doc->host().setProjectStateUnsaved(m_doc->host().activeProjectID());
}

} // namespace zunds
