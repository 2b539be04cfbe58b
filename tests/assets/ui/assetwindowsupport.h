#pragma once

// Shared pieces of the asset tests that run the real window: scripted file
// panels, pictures and project files written on the spot.
#include "../../canvas/ui/canvastestsupport.h"

#include "assets/assetmanagermodel.h"
#include "assets/assetrecords.h"
#include "model/project/projectload.h"
#include "model/project/projectwriter.h"
#include "platform/workspace.h"
#include "support/testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

namespace zunds::test {

// Answers open and save panels from lists.
struct ScriptedPanels : FilePanels
{
    QList<QStringList> answers;
    QStringList saveAnswers;
    QStringList choose(const FilePanelRequest &) override { return answers.isEmpty() ? QStringList() : answers.takeFirst(); }
    QString chooseSaveLocation(const FilePanelRequest &request) override
    {
        proposed << request.proposedName;
        return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
    }
    QStringList proposed;
};

// The grid row that shows the asset at `path`, or -1.
inline int assetGridRowOf(const AssetManagerModel &manager, const QString &path)
{
    for (int i = 0; i < manager.filteredAssetArray().size(); ++i)
        if (assetPath(manager.filteredAssetArray().at(i)) == path)
            return i;
    return -1;
}


// A project file with one page of the given markup and the given asset paths.
inline QString writeProject(const QString &path, const QString &markup, const QStringList &assets, bool embeds = false)
{
    ProjectState state;
    prepareNewProjectAssets(state);
    state.embedAssetsByDefault = embeds;
    state.pageData = {pageObj::create()};
    for (const QString &asset : assets)
        state.projectAssetArray.append(makeAssetRecord(asset, {}, {}, newAssetID(state.projectAssetArray)));
    CanvasSaveParts parts = canvasPartsFromState(state);
    parts.zundData = QStringLiteral("<div class=\"page\" id=\"pc-1\" data-page-id=\"1\"><div class=\"zund\">%1</div></div>")
                         .arg(markup);
    parts.mobAutoLayout = QStringLiteral("false");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(writeProjectArchive(state, parts));
    return path;
}

inline ProjectState readBack(const QString &path)
{
    ProjectState state;
    QString error;
    loadProjectFile(path, state, ProjectReadOptions{}, &error);
    return state;
}

} // namespace zunds::test
