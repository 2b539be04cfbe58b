// Unused assets and the linked files followed on disk.
#include "assets/assetdocument.h"

#include "assets/assetnames.h"
#include "assets/assetrecords.h"
#include "classes/cssvalueops.h"
#include "model/cache/projectsnapshot.h"
#include "model/project/projectstate.h"
#include "model/text/displaytexts.h"
#include "model/text/escaping.h"
#include "model/text/jsliteral.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QSet>

Q_DECLARE_LOGGING_CATEGORY(lcAssets)

namespace zunds {

using archive::Value;

namespace {

// Joins many paths into one script argument. The plain and the escaped list are joined alike and
// in the same order, so entries pair up by position.
const QString kUnusedSeparator = QStringLiteral("/**,**/");

// Texts the export copies assets for besides the pages' markup: code zones,
// extra CSS, code widgets, component templates and interactions.
QString codeTexts(const ProjectState &state)
{
    // These texts are only searched for paths as substrings, never parsed, so they can simply be
    // strung together.
    QStringList texts = {state.docAdditionalCSSCode,  state.docAdditionalJSCode,   state.headerExtraCodeGlobal,
                         state.footerExtraCodeGlobal, state.docStartExtraCodeGlobal, state.docEndExtraCodeGlobal,
                         state.customBackgroundStyles, state.customClassData,      state.customClassDataTablet,
                         state.customClassDataMobile, state.customClassDataMobileSmall};
    for (const pageObjPtr &page : state.pageData) {
        if (!page)
            continue;
        texts << page->headerExtraCode() << page->footerExtraCode() << page->docStartExtraCode()
              << page->docEndExtraCode() << page->pageCode();
    }
    // Structured lists are turned into compact JSON text, so that a path at any depth inside them
    // is found by the same plain search.
    const QVariant lists[] = {state.codeSnippetData.toVariant(), state.customFeskTemplateDataArray.toVariant(),
                              state.customInteractionArray.toVariant(), state.projectMediaAttachmentArray.toVariant()};
    for (const QVariant &list : lists)
        texts << QString::fromUtf8(QJsonDocument::fromVariant(list).toJson(QJsonDocument::Compact));
    // The line break keeps the end of one text and the start of the next from reading as one path.
    return texts.join(QLatin1Char('\n'));
}

} // namespace

// Narrows the project's assets to those that neither the settings, the class backgrounds nor the
// code texts mention, then hands them to the page script for the check against the canvas. True
// means that the script was started, not that the assets are unused; false means that no candidate
// was left.
bool AssetDocument::getUnusedAssets()
{
    QStringList candidates, escaped;
    withActive([&](ProjectState &state, SessionContainers &session, WorkingCopies &copies) {
        QSet<QString> used;
        // Both spellings are stored because a path may be written plain or escaped. Empty settings
        // are left out, so an unset logo adds nothing.
        auto use = [&used](const QString &path) {
            if (path.isEmpty())
                return;
            used.insert(path);
            used.insert(safeEscapeString(path));
        };
        use(state.favicon);
        use(state.preloader);
        use(state.projectLogo);
        use(assetText(state.globalSocialCardData, QStringLiteral("socialCardImgPath")));
        use(assetText(state.globalSocialCardData, QStringLiteral("facebookCardImgPath")));
        for (const pageObjPtr &page : std::as_const(state.pageData)) {
            if (!page)
                continue;
            use(page->socialCardImgPath());
            use(page->facebookCardImgPath());
        }
        // A background picture lives inside the class's rule text, so its value is extracted,
        // cleaned, trimmed and unescaped before it can be compared with a path.
        for (const ClassRecord &record : std::as_const(session.classCoreDataArray)) {
            const QString &rules = record.rules;
            if (rules.contains(QLatin1String("background-image:")))
                use(safeUnEscapeString(
                    cleanCSSBackgroundValue(getClassRuleValueFromClass(rules, QStringLiteral("background-image:")))
                        .trimmed()));
        }
        const QString code = codeTexts(state);
        for (const Value &record : state.projectAssetArray.items()) {
            // Assets the export copies whatever the pages use are never unused.
            if (assetAlwaysExport(record))
                continue;
            const QString path = assetPath(record);
            if (path.isEmpty())
                continue;
            const QString name = path.section(QLatin1Char('/'), -1);
            // The recorded path is looked for plain, escaped and as "img/" plus the file name:
            // "/work/cat.png" counts as used when the code holds "img/cat.png". As this is a
            // substring search, a longer name containing it also keeps the asset off the list.
            if (code.contains(path) || code.contains(safeEscapeString(path)) ||
                (!name.isEmpty() && code.contains(QStringLiteral("img/") + name)))
                continue;
            // From here on the asset goes by its working path, which is also what is sent to the
            // page. deleteUnusedAsset therefore has to cope with the path of a copy.
            const QString working = copies.checkIfPathHasATempPath(path);
            if (working.startsWith(QLatin1String("img/")))
                continue;
            if (used.contains(working) || used.contains(safeEscapeString(working)))
                continue;
            // Both lists grow together, so the same position means the same asset.
            candidates << working;
            escaped << safeEscapeString(working);
        }
    });
    if (candidates.isEmpty())
        return false;
    js(QStringLiteral("checkForAssetsNotInUse(%1,%2);")
           .arg(jsLiteral(candidates.join(kUnusedSeparator)), jsLiteral(escaped.join(kUnusedSeparator))));
    return true;
}

// Empty strings are dropped, but the signal is emitted even when no path remains, so receivers
// must handle an empty list.
void AssetDocument::handleUnusedAssets(const QStringList &paths)
{
    QStringList list;
    for (const QString &p : paths)
        if (!p.isEmpty())
            list << p;
    Q_EMIT unusedAssetsFound(list);
}

// Accepts either a path as recorded in the project or the path of a working copy. The recorded
// path is tried first; otherwise the copy leads to its source, and the source's record is removed
// together with the copy.
void AssetDocument::deleteUnusedAsset(const QString &path)
{
    withActive([&](ProjectState &state, SessionContainers &, WorkingCopies &copies) {
        const int index = indexOfAssetPath(state.projectAssetArray, path);
        if (index >= 0) {
            // The user's own file stays on disk.
            removeListItem(state.projectAssetArray, index);
            return;
        }
        if (!path.contains(QLatin1String("/tempAssetStorage/ExternalDrives/")))
            return;
        // Copies are looked up by their escaped path, so the plain one has to be converted first.
        const int entry = copies.indexOfCopy(safeEscapeString(path));
        if (entry < 0)
            return;
        // Source is copied out while the entry still exists: the records below are found by it,
        // and the entry itself is removed last.
        const QString source = copies.entries().at(entry).source;
        removeListItem(state.projectAssetArray, indexOfAssetPath(state.projectAssetArray, source));
        if (path.contains(QLatin1String("/embedded-zunds-assets/")))
            removeListItem(state.projectEmbeddedAssetArray, indexOfEmbeddedRecord(state.projectEmbeddedAssetArray, source));
        copies.removeEntry(entry, true);
    });
}

// Paths are gathered while the project is open and handed to watchFile afterwards. Hosted, legacy
// and embedded assets are left out, as are paths that are not an existing file at this moment.
// Without a watchFile callback nothing is done.
void AssetDocument::watchLinkedAssets(const QString &projectID)
{
    if (!m_host.watchFile)
        return;
    QStringList paths;
    m_host.withProject(projectID, [&](ProjectState &state, SessionContainers &) {
        for (const Value &record : state.projectAssetArray.items()) {
            const QString path = assetPath(record);
            if (path.isEmpty() || isHostedPath(path) || isLegacyResourcePath(path) || assetEmbeddedFlag(record))
                continue;
            if (QFileInfo(path).isFile())
                paths << path;
        }
    });
    for (const QString &path : std::as_const(paths))
        m_host.watchFile(path);
}

// Three cases follow for a file the active project lists: an empty newPath marks it missing, an
// unchanged path reloads the picture, and a different path updates the canvas and then the
// records. A change to a file that is not listed is ignored.
void AssetDocument::fileDidChange(const QString &oldPath, const QString &newPath)
{
    const QString projectID = m_host.activeProjectID ? m_host.activeProjectID() : QString();
    bool known = false;
    m_host.withProject(projectID, [&](ProjectState &state, SessionContainers &) {
        known = indexOfAssetPath(state.projectAssetArray, oldPath) >= 0;
    });
    if (!known)
        return;
    if (newPath.isEmpty()) {
        // Deleted, or moved to another folder (which cannot be followed).
        addMissing({oldPath, getAssetType(oldPath), QStringLiteral("all")});
        showOrCloseMissingWindow();
        return;
    }
    qCInfo(lcAssets).noquote() << QStringLiteral("File Path Changed (New Path %1)").arg(newPath);
    if (oldPath == newPath) {
        // The same file written in place: the canvas loads it again.
        unsaved();
        refreshImage(oldPath);
        return;
    }
    // The canvas is switched over first; updateProjectAssetsArray then changes the stored path,
    // the embedded records and the working copies.
    js(QStringLiteral("ROIS(%1,%2,%3);")
           .arg(jsLiteral(replaceNoneASCIIChars(newPath)), jsLiteral(oldPath), jsLiteral(replaceNoneASCIIChars(oldPath))));
    updateProjectAssetsArray(newPath, oldPath);
}

// Gives the record its new path and then follows one of two routes. With embedding by default on,
// the new file is embedded and the canvas refreshed; with it off, the asset stays linked and a
// working copy is looked for. The three flags carry what the lambda found to the steps after it.
void AssetDocument::updateProjectAssetsArray(const QString &newPath, const QString &oldPath)
{
    bool flag = false;
    bool wasEmbedded = false;
    bool matched = false;
    QString oldCopy;
    withActive([&](ProjectState &state, SessionContainers &, WorkingCopies &copies) {
        flag = state.embedAssetsByDefault;
        const int index = indexOfAssetPath(state.projectAssetArray, oldPath);
        if (index < 0)
            return;
        matched = true;
        replaceListItem(state.projectAssetArray, index,
                        withAssetField(state.projectAssetArray.at(index), QStringLiteral("path"), newPath));
        // Must be asked before the embedded record of oldPath is removed a few lines below.
        wasEmbedded = isEmbeddedAsset(state, oldPath);
        if (wasEmbedded || flag) {
            // The copy's path is read before the copy is dropped on the next line, because the
            // refresh after the lambda still needs it.
            oldCopy = copies.checkIfPathHasATempPath(oldPath);
            copies.removeUnusedTempAsset(oldPath);
            removeListItem(state.projectEmbeddedAssetArray,
                           indexOfEmbeddedRecord(state.projectEmbeddedAssetArray, oldPath));
        }
    });
    if (matched && (wasEmbedded || flag)) {
        if (flag) {
            convertAssetToData(newPath, false);
            refreshImgOnDesignCanvas(oldCopy);
        } else {
            refreshImgOnDesignCanvas(newPath);
        }
        // When the asset was embedded and is embedded again, this method emits no assetsChanged
        // itself.
        if (!(wasEmbedded && flag))
            Q_EMIT assetsChanged();
    }
    // Does not depend on matched, so with embedding off it runs even when oldPath had no record.
    if (!flag) {
        Q_EMIT assetsChanged();
        processExternalDriveAssetCheck(newPath);
        QString script;
        withActive([&](ProjectState &, SessionContainers &, WorkingCopies &copies) {
            // Looked up after the external drive check, so that a copy registered by then is
            // found. Only if newPath has a copy does the canvas get a script pointing at it;
            // otherwise script stays empty and is not run.
            if (copies.indexOfSource(newPath) >= 0)
                script = QStringLiteral("ROIS(%1,%2,%3);AEOM();")
                             .arg(jsLiteral(copies.checkIfPathHasATempPath(newPath)), jsLiteral(newPath),
                                  jsLiteral(safeEscapeString(newPath)));
            copies.removeUnusedTempAsset(oldPath);
        });
        if (!script.isEmpty())
            js(script);
    }
    unsaved();
}

} // namespace zunds
