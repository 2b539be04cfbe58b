// Opening a project: the library build, the version-2 migration and the
// check of attachments and project-setting images.
#include "assets/assetdocument.h"

#include "assets/assetnames.h"
#include "assets/assetrecords.h"
#include "assets/legacyresources.h"
#include "code/codepagehooks.h"
#include "model/cache/projectsnapshot.h"
#include "model/migration/versioncheck.h"
#include "model/project/projectstate.h"
#include "model/text/displaytexts.h"
#include "model/text/escaping.h"
#include "model/text/jsliteral.h"

#include <QDir>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcAssets)

namespace zunds {

using archive::Value;

namespace {

// Glues path lists into one string for the page. The lists run in parallel, so entry n of each
// belongs to the same fix and the separator must not occur inside a path.
const QString kFixSeparator = QStringLiteral("*0*IMAGE**URL*0*");

using PathFix = AssetPathFix;

// A hosted address counts as present without being requested, so being offline does not turn web
// images into missing ones.
bool fileExists(const QString &path)
{
    return isHostedPath(path) || (!path.isEmpty() && QFileInfo::exists(path));
}

QString folderOf(const QString &projectFile)
{
    return projectFile.isEmpty() ? QString() : QFileInfo(projectFile).path();
}

// Applies the fixes to the records: a relocated record whose new path,
// groups and background equal another record's is dropped instead.
void applyFixesToRecords(ProjectState &state, const QList<PathFix> &fixes)
{
    // Records are looked up by the paths they had before the first fix. Removals wait until after
    // the loop, so positions in this snapshot stay valid while paths are being replaced.
    const QStringList before = assetPaths(state.projectAssetArray);
    QList<int> removals;
    for (const PathFix &fix : fixes) {
        const int index = before.indexOf(fix.masterAssetPath);
        if (index < 0 || index >= assetCount(state.projectAssetArray))
            continue;
        const Value record = state.projectAssetArray.at(index).deref();
        bool duplicate = false;
        const auto &items = state.projectAssetArray.items();
        for (size_t j = 0; j < items.size(); ++j) {
            if (int(j) == index)
                continue;
            if (assetPath(items[j]) == fix.fixedPath &&
                assetText(items[j], QStringLiteral("groups")) == assetText(record, QStringLiteral("groups")) &&
                assetText(items[j], QStringLiteral("bgcolor")) == assetText(record, QStringLiteral("bgcolor"))) {
                duplicate = true;
                break;
            }
        }
        if (duplicate)
            removals << index;
        else
            replaceListItem(state.projectAssetArray, index, withAssetField(record, QStringLiteral("path"), fix.fixedPath));
    }
    // Removing from the highest position down keeps the lower ones valid: with 1 and 4 to remove,
    // taking 1 first would move the record at 4 to 3.
    std::sort(removals.begin(), removals.end());
    for (int i = int(removals.size()) - 1; i >= 0; --i)
        removeListItem(state.projectAssetArray, removals.at(i));
}

} // namespace

// Joins the fixes into three parallel strings, keeps them for assetPathFixed and hands them to the
// page's UFID function. updateRecords is false when the caller has already written records with
// the found paths, as updateLegacyAssetArray does.
void AssetDocument::applyPathFixes(const QString &projectID, const QList<PathFix> &fixes, bool updateRecords)
{
    if (fixes.isEmpty())
        return;
    QStringList fixed, orig, origEscaped;
    for (const PathFix &fix : fixes) {
        fixed << replaceNoneASCIIChars(fix.fixedPath);
        orig << fix.origPath;
        origEscaped << replaceNoneASCIIChars(fix.origPath);
    }
    m_pathFixes.fixedPaths = fixed.join(kFixSeparator);
    m_pathFixes.origPaths = orig.join(kFixSeparator);
    m_pathFixes.origPathsEscaped = origEscaped.join(kFixSeparator);
    // The arg overload with several strings fills its places in one pass, so a path that itself
    // contains %2 is not filled in again. Chained single calls would corrupt it.
    js(projectID, QStringLiteral("UFID(%1,%2,%3,%4);")
                      .arg(jsLiteral(m_pathFixes.fixedPaths), jsLiteral(m_pathFixes.origPaths),
                           jsLiteral(m_pathFixes.origPathsEscaped), m_opening ? QStringLiteral("true")
                                                                              : QStringLiteral("false")));
    if (updateRecords)
        m_host.withProject(projectID, [&](ProjectState &state, SessionContainers &) { applyFixesToRecords(state, fixes); });
}

// Sends the strings kept by the last applyPathFixes once more, without the opening flag, which the
// page's function then sees as undefined.
void AssetDocument::assetPathFixed()
{
    if (m_pathFixes.isEmpty())
        return;
    js(QStringLiteral("UFID(%1,%2,%3);")
           .arg(jsLiteral(m_pathFixes.fixedPaths), jsLiteral(m_pathFixes.origPaths),
                jsLiteral(m_pathFixes.origPathsEscaped)));
}

void AssetDocument::projectOpened(const QString &projectID, const QString &versionUsed, const QString &legacyText)
{
    // What opening rewrites on the page is not an edit of the project.
    const QScopedValueRollback opening(m_opening, true);
    const migration::VersionParts v = migration::parseVersion(versionUsed);
    // Version 2.4 with a text takes the migration; 2.5 or an empty text goes straight to the
    // library build.
    if (v.major == 2 && v.minor <= 4 && !legacyText.isEmpty())
        updateLegacyAssetArray(projectID, legacyText);
    // The migration has already searched for files, listed the missing ones and made the copies,
    // so the library build is skipped. The flag is cleared here so that the next project opened
    // gets its build.
    if (m_legacyMigrated)
        m_legacyMigrated = false;
    else
        generateAssetLibrary(projectID);
    if (v.major <= 5)
        m_host.withProject(projectID, [](ProjectState &state, SessionContainers &) { updateAssetArrays(state); });
    watchLinkedAssets(projectID);
    Q_EMIT assetsChanged();
}

// Sorts the project's records into three outcomes: a usable source is registered with the working
// copies, a file found near the project becomes a path fix, and the rest go to the missing list.
// Page and records change only after the loop, since applyPathFixes opens the project state
// itself.
void AssetDocument::generateAssetLibrary(const QString &projectID)
{
    qCInfo(lcAssets) << "Generate New Asset Library Data";
    m_missing.clear();
    const QString projectFolder = folderOf(m_host.projectFilePath ? m_host.projectFilePath(projectID) : QString());
    QList<PathFix> fixes;
    QStringList legacy;
    bool hasCopies = false;
    withProjectCopies(projectID, [&](ProjectState &state, SessionContainers &, WorkingCopies &copies) {
        for (const Value &record : state.projectAssetArray.items()) {
            const QString path = assetPath(record);
            if (path.isEmpty() || path.contains(QLatin1String("(null)")))
                continue;
            const bool embedded = assetEmbeddedFlag(record);
            // An embedded asset needs no file on disk, and a legacy resource path is dealt with
            // further down, so neither is searched for near the project.
            if (fileExists(path) || isLegacyResourcePath(path) || embedded) {
                copies.registerSource(path, embedded);
                if (isLegacyResourcePath(path)) {
                    const QFileInfo info(path);
                    // Cuts the suffix and its dot: /icons/arrow.png has a suffix of 3 characters,
                    // so 4 are dropped and /icons/arrow remains. A name without a suffix is kept
                    // whole.
                    const QString name = path.left(path.size() - (info.suffix().isEmpty() ? 0 : info.suffix().size() + 1));
                    if (!bundleResourcePath(m_host.resourceRoot, name, info.suffix()))
                        legacy << path;
                }
                continue;
            }
            // A path marked as broken gets its slash back, broken-/home/a.png becoming
            // /home/a.png. The fix carries both spellings: the record is found by the marked one,
            // and the page is given the other.
            QString unbroken = path;
            unbroken.replace(QLatin1String("broken-/"), QLatin1String("/"));
            QString found;
            if (!projectFolder.isEmpty()) {
                // The assets folder beside the project file is tried first, by file name alone: a
                // record for /pics/logo.png in a project under /work looks for
                // /work/assets/logo.png. The wider search runs only when that fails.
                const QString packaged =
                    QDir(projectFolder).filePath(QStringLiteral("assets/") + path.section(QLatin1Char('/'), -1));
                if (QFileInfo(packaged).isFile())
                    found = packaged;
                else if (const QString near = getFixedAssetPath(unbroken, projectFolder);
                         near != QLatin1String("no image found"))
                    found = near;
            }
            if (!found.isEmpty()) {
                fixes.append({path, found, unbroken});
                copies.registerSource(found, false);
            } else {
                addMissing({unbroken, getAssetType(unbroken), QStringLiteral("all")});
            }
        }
    });
    checkForMissingAttachments(projectID);

    if (!legacy.isEmpty()) {
        // With the legacy folder already in place the fixes join the others below. Otherwise the
        // download is offered, and applyLegacyFixes applies them once it succeeds.
        if (QFileInfo(legacyResourceFolder(m_host.supportFolder)).isDir()) {
            const QString folder = legacyResourceFolder(m_host.supportFolder);
            for (const QString &path : std::as_const(legacy)) {
                const QString file = QDir(folder).filePath(path.section(QLatin1Char('/'), -1));
                if (QFileInfo(file).isFile())
                    fixes.append({path, file, path});
            }
        } else {
            offerLegacyDownload(projectID, legacy);
        }
    }

    applyPathFixes(projectID, fixes, true);
    showOrCloseMissingWindow();
    withProjectCopies(projectID, [&](ProjectState &, SessionContainers &, WorkingCopies &copies) {
        hasCopies = !copies.isEmpty();
    });
    if (hasCopies)
        moveAssetsToLocalTempForUse(projectID);
}

void AssetDocument::offerLegacyDownload(const QString &projectID, const QStringList &legacyPaths)
{
    if (!m_host.callBackAlert ||
        !m_host.callBackAlert(tr("Your project contains legacy image resources from an older version of Zunds. "
                                 "These resources are no longer included with Zunds by default. Would you like "
                                 "to download them?"),
                              QStringLiteral("Zunds"), tr("Yes, Download"), tr("Cancel")))
        return;
    const QString address = legacyResourcesAddress();
    if (address.isEmpty()) {
        if (m_host.errorAlert)
            m_host.errorAlert(legacyResourcesNotSetUpMessage());
        return;
    }
    downloadLegacyResource(address, m_host.supportFolder, this,
                           [this, projectID, legacyPaths](bool ok, const QString &error) {
                               if (!ok) {
                                   qCWarning(lcAssets).noquote() << "Legacy resources not installed:" << error;
                                   return;
                               }
                               applyLegacyFixes(projectID, legacyPaths);
                           });
}

// Runs once the resources are installed and matches each path by its file name alone. Names that
// are not in the folder are passed over. It announces the change itself, whereas
// generateAssetLibrary leaves that to projectOpened.
void AssetDocument::applyLegacyFixes(const QString &projectID, const QStringList &legacyPaths)
{
    const QString folder = legacyResourceFolder(m_host.supportFolder);
    QList<PathFix> fixes;
    for (const QString &path : legacyPaths) {
        const QString file = QDir(folder).filePath(path.section(QLatin1Char('/'), -1));
        if (QFileInfo(file).isFile())
            fixes.append({path, file, path});
    }
    if (fixes.isEmpty())
        return;
    applyPathFixes(projectID, fixes, true);
    Q_EMIT assetsChanged();
}

// Turns the text list of an old project into asset records. Because found files are added here
// under their new paths, the fixes later go to the page alone.
void AssetDocument::updateLegacyAssetArray(const QString &projectID, const QString &legacyText)
{
    m_legacyMigrated = true;
    m_missing.clear();
    const QString projectFolder = folderOf(m_host.projectFilePath ? m_host.projectFilePath(projectID) : QString());
    QList<PathFix> fixes;
    // The slash belongs to the separator, so only the first entry keeps its own:
    // "/a/x.png,/b/y.png" gives /a/x.png and b/y.png, and the loop puts the slash back on the
    // second.
    const QStringList entries = legacyText.split(QStringLiteral(",/"));
    if (!entries.isEmpty() && !entries.first().isEmpty()) {
        for (int i = 0; i < entries.size(); ++i) {
            const QString entry = entries.at(i);
            if (entry.isEmpty())
                continue;
            const QString path =
                entry.startsWith(QLatin1Char('/')) || entry.startsWith(QLatin1String("http")) ? entry
                                                                                               : QLatin1Char('/') + entry;
            if (path.contains(QLatin1String("(null)")))
                continue;
            if (fileExists(path)) {
                addItemToProjAsset(path, kProjectAssetsTag, true);
                if (!m_host.withProject)
                    continue;
                withProjectCopies(projectID, [&](ProjectState &state, SessionContainers &, WorkingCopies &copies) {
                    if (!state.embedAssetsByDefault)
                        copies.registerSource(path, false);
                });
                continue;
            }
            // Near the project: the file name alone, then with its folders.
            QString found;
            if (!projectFolder.isEmpty()) {
                found = getFixedAssetPath(entry, projectFolder);
                if (found == QLatin1String("no image found"))
                    found.clear();
            }
            if (!found.isEmpty()) {
                fixes.append({path, found, path});
                addItemToProjAsset(found, kProjectAssetsTag, true);
                withProjectCopies(projectID, [&](ProjectState &state, SessionContainers &, WorkingCopies &copies) {
                    if (!state.embedAssetsByDefault)
                        copies.registerSource(found, false);
                });
            } else {
                addMissing({path, getAssetType(entry), QStringLiteral("all")});
            }
        }
    }
    checkForMissingAttachments(projectID);
    // false, since the records above were already added with their final paths.
    applyPathFixes(projectID, fixes, false);
    showOrCloseMissingWindow();
    bool hasCopies = false;
    withProjectCopies(projectID, [&](ProjectState &, SessionContainers &, WorkingCopies &copies) {
        hasCopies = !copies.isEmpty();
    });
    if (hasCopies)
        moveAssetsToLocalTempForUse(projectID);
}

// Makes the copies that are still missing and tells the page, through its ROIS function, which
// copy stands for which source. Entries still without a copy afterwards are skipped, so nothing is
// sent to the page for them.
void AssetDocument::moveAssetsToLocalTempForUse(const QString &projectID)
{
    // The calls are gathered first and run after the callback has returned, so no page script runs
    // while the project state and copies are held.
    QStringList scripts;
    withProjectCopies(projectID, [&](ProjectState &state, SessionContainers &, WorkingCopies &copies) {
        copies.makeMissingCopies(state);
        for (const WorkingCopies::Entry &entry : copies.entries()) {
            if (entry.copy.isEmpty())
                continue;
            scripts << QStringLiteral("ROIS(%1,%2,%3,%4);")
                           .arg(jsLiteral(entry.copy), jsLiteral(entry.source), jsLiteral(entry.escapedSource),
                                m_opening ? QStringLiteral("true") : QStringLiteral("false"));
        }
    });
    for (const QString &script : std::as_const(scripts))
        js(projectID, script);
    // A code page maps its asset paths again from its own source.
    if (m_host.activePageIsCodePage && m_host.activePageIsCodePage())
        codePageHooks().reloadCodePageAssets();
}

} // namespace zunds
