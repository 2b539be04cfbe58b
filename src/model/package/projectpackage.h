#pragma once

#include "model/archive/archivevalue.h"
#include "model/pageobj.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zunds {

class Prompter;
struct ProjectState;

// What a project package is made from: the saved project file, the asset,
// attachment and page containers of the open project, and the asset paths the
// canvas found on the pages.
struct PackageRequest
{
    QString documentPath;
    bool hasUnsavedChanges = false;
    archive::Value projectAssetArray;      // asset records: path, embedded, ...
    archive::Value projectAttachmentArray; // attachment records: Path, Data, ...
    QList<pageObjPtr> pageData;            // each page's pageAttachments
    QStringList assetPaths;                // as the canvas reported them
    QString destination;                   // the folder the user named; "" when the panel was cancelled

    static PackageRequest fromState(const ProjectState &state, const QString &documentPath,
                                    bool hasUnsavedChanges, const QStringList &assetPaths,
                                    const QString &destination);
};

// What packaging did. Every copy that failed and every file name that two
// different files wanted is listed, and the closing message says so.
struct PackageReport
{
    enum class Outcome
    {
        Written,   // the package exists (possibly with failed copies)
        Refused,   // unsaved changes, no project file, or an unusable place
        Cancelled, // the panel or a question was cancelled: nothing changed
        Failed,    // the package folder could not be made
    };
    Outcome outcome = Outcome::Cancelled;
    QString message; // the closing alert's text ("" when none was shown)
    QString packagePath;
    QString projectCopyPath;
    int copiedFiles = 0;        // files copied, the project file included
    QStringList failedCopies;   // sources that could not be copied
    QStringList collisions;     // "<folder>/<name>": the last of several sources with that name won
    QStringList outsideFiles;   // sources outside the project's folder
    QStringList unlistedAssets; // canvas paths the library lacks, handed to the rewrite of the copy
    bool projectCopyRewritten = false;
};

// Texts of the package command.
QString packageUnsavedMessage();
QString packageSuccessMessage();

// Writes the package: D/<project file>, D/assets/, D/project-attachments/,
// D/page-attachments/. Asks through `prompter` before copying files that lie
// outside the project's folder, and before replacing a non-empty folder that
// is not an earlier package of this project; refuses a place that holds the
// project or its files. Shows its closing message through `prompter`.
PackageReport processGenerateProjectPackage(const PackageRequest &request, Prompter &prompter);

// Rewrites the package's copy of the project file so every copied asset
// counts as missing ("broken-" before its path) and asset paths the library
// lacks are listed as missing records in the group "project-assets". False,
// with `error`, when the copy cannot be read or written.
bool dirtyAllAssetsInPackageFile(const QString &packageFile, const QStringList &missingAssets,
                                 QString *error = nullptr);

// Whether an asset record is held inside the project.
bool assetRecordIsEmbedded(const archive::Value &record);

} // namespace zunds
