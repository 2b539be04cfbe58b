#pragma once

#include "model/archive/archivevalue.h"
#include "model/swatchobject.h"
#include "model/text/csstidy.h"

#include <QString>

#include <functional>

namespace zunds {

// The operations of other subsystems that reading and writing a project
// file apply to its texts. Each is a function so callers (and tests) can
// supply their own; defaultStorageHooks() wires the owning subsystems'.
struct ProjectStorageHooks
{
    // Reading.
    std::function<QString(const QString &markup)> checkProjHTMLBeforeStart;
    std::function<QString(const QString &css)> fixCustomClassErrors;
    std::function<QString(const QString &css, int breakpoint)> addClassMediaQuery;
    std::function<QString(const QString &assetPath, const QString &projectFilePath)> connectMissingProjAsset;
    // The older JSON form's swatch markup into swatches.
    std::function<QList<swatchObjectPtr>(const QString &swatchText)> convertOldSwatchData;
    // Writing.
    std::function<QString(const QString &markup)> tidyZundDataForStorage;
    std::function<QString(const QString &css)> tidyZundCSSForStorage;
    std::function<QString(const QString &path, const archive::Value &projectEmbeddedAssetArray)>
        checkForEmbededStorageString;
};

// The tree's own operations; `tempPaths` are the session's temporary asset
// paths that storage turns back into the stored ones.
ProjectStorageHooks defaultStorageHooks(const TempAssetPaths &tempPaths = {});

// The placeholder in stored markup replaced by the component folder.
QString restoreFeskRootPath(const QString &markup, const QString &feskRootPath);

} // namespace zunds
