#pragma once

#include "classes/classrecord.h"
#include "model/archive/archivevalue.h"
#include "model/pageobj.h"
#include "model/project/projectstate.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

namespace zunds {

class ScriptView;

// The containers of an open project that live only for the session (they are
// not written to the project file, or are written under another shape).
struct SessionContainers
{
    QString projectName; // shown in the window title; empty until the project has a file
    QString sessionProjectName = QStringLiteral("Zunds - New Project");
    bool changesSaved = true;
    QString saveLocation;          // the project file, "" when it has none
    QList<pageObjPtr> pageObjects; // the document window's working page list
    archive::Value zundLayerArray, layerContainerArray, layerTreeDataArray, layerTreeExpandedItems,
        layerTreeExpandedItemsPageArray;
    archive::Value swatchCSSArray;
    ClassRecordList classCoreDataArray; // the class records, one per selector and breakpoint
    QVariantMap renderedProjCSS;
    QString activeClassName;
    archive::Value brokenAssetArray, replacedAssetSessionArray;
    archive::Value externalDrivePaths, externalDrivePathsEscaped, tempAssetStoragePaths;
    archive::Value missingCustomFeskArray, customFeskPageAttachmentsArray, customFeskTemplateAssets;
    archive::Value wpLiveSiteData, wpLivePostDataArray;
    QByteArray currentURLRequest; // the preview's request, archived
    QVariantList usedUndoManagerArray;
    QVariant undoManager;
    bool editedExternally = false;
    bool isCodePage = false;
};

// "Zunds - <file name without extension>", or "Zunds - New Project" while the
// project has no file: the name outside editors and code folders know it by.
QString projectSessionName(const QString &saveLocation);
inline void setProjectSessionName(SessionContainers &session)
{
    session.sessionProjectName = projectSessionName(session.saveLocation);
}

// The active project: the file containers plus the session ones.
struct LiveProject
{
    ProjectState state;
    SessionContainers session;
};

// One entry of the open-project cache: a project that is not (or was not,
// when it was stored) the active one, with its own canvas.
struct ProjectSnapshot
{
    QString project_ID;
    ScriptView *webview = nullptr;
    ProjectState state;
    SessionContainers session;
    // Changes made while the project was in the background, first-logged order,
    // no duplicates; replayed and dropped when the project is restored.
    QStringList projectChanges;
    // Asset paths added while in the background that still wait to be embedded.
    QStringList assetsToEmbed;
    bool hasAssetsToEmbed = false;
};

// The snapshot keys, in the order a snapshot is built.
const QStringList &projectSnapshotKeys();

} // namespace zunds
