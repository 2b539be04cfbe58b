// The check of attachments and project-setting images when a project opens:
// moved files are repaired, gone ones join the missing list.
#include "assets/assetdocument.h"

#include "assets/assetnames.h"
#include "assets/assetrecords.h"
#include "model/cache/projectsnapshot.h"
#include "model/project/projectstate.h"
#include "model/text/escaping.h"
#include "model/text/jsliteral.h"

#include <QDir>
#include <QFileInfo>

namespace zunds {

using archive::Value;

namespace {

// Goes through project attachments, page attachments and the project-setting images, and tries a
// ladder of places for each path that needs repair: beside the project file, among the bundled
// resources, in the embedded working copies, and last a local search. Repairs to attachments are
// queued as reconnections and applied once the walk over the project state has ended, while image
// paths are rewritten in the state at once through references. A logo mapped from an old bundle
// also queues a script for the canvas. What no step finds goes to addMissing.
bool fileExists(const QString &path)
{
    // A hosted path counts as present without a look at the disk; an empty path counts as missing.
    return isHostedPath(path) || (!path.isEmpty() && QFileInfo::exists(path));
}

QString fileNameOf(const QString &path)
{
    // "a/b.png" gives "b.png" and a path without a slash comes back whole. A trailing slash gives
    // an empty name, which packaged() below turns down.
    return path.section(QLatin1Char('/'), -1);
}

QString baseNameOf(const QString &path)
{
    const QString name = fileNameOf(path);
    // Only the last dot counts, so "logo.min.png" gives "logo.min".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

// A reference into the program's bundled files of an earlier install: the
// old application bundle's forms, and our own resource folder elsewhere.
bool pointsIntoOldBundle(const QString &path, const QStringList &markers)
{
    // A marker may sit anywhere in the path, so it matches wherever the old install was located.
    for (const QString &m : markers)
        if (path.contains(m))
            return true;
    return false;
}

} // namespace

void AssetDocument::checkForMissingAttachments(const QString &projectID)
{
    const QString projectFile = m_host.projectFilePath ? m_host.projectFilePath(projectID) : QString();
    // Stays empty when the project has no file path; packaged() then finds nothing and
    // searchNear() answers "false".
    const QString folder = projectFile.isEmpty() ? QString() : QFileInfo(projectFile).path();
    QList<AssetReconnection> reconnections;
    QStringList scripts;

    // Looks for a file in a folder next to the project file: for a project in /p, "assets" and
    // "a.png" give /p/assets/a.png. The result is empty unless that is an existing file, so a
    // directory of that name does not count.
    auto packaged = [&](const QString &sub, const QString &name) -> QString {
        if (folder.isEmpty() || name.isEmpty())
            return QString();
        const QString file = QDir(folder).filePath(sub + QLatin1Char('/') + name);
        return QFileInfo(file).isFile() ? file : QString();
    };
    auto searchNear = [&](const QString &path) {
        // The search reports failure as the text "false", not as an empty string, so callers
        // compare with that word.
        return projectFile.isEmpty() ? QStringLiteral("false") : searchForMissingAssetLocally(path, projectFile);
    };

    // Attachment repairs are only collected in this callback, because the loops hold references
    // into the state's own lists.
    withProjectCopies(projectID, [&](ProjectState &state, SessionContainers &, WorkingCopies &copies) {
        // Project attachments, from the last to the first.
        const auto &attachments = state.projectAttachmentArray.items();
        for (int i = int(attachments.size()) - 1; i >= 0; --i) {
            const Value &entry = attachments[size_t(i)];
            const QString path = assetText(entry, QStringLiteral("Path"));
            const QString local = packaged(QStringLiteral("project-attachments"), fileNameOf(path));
            // The copy packaged with the project wins even when the recorded path still exists.
            if (!local.isEmpty()) {
                reconnections.append({local, path, QStringLiteral("project-attachment"), QStringLiteral("all")});
                continue;
            }
            // An entry that carries its own "Data" does not need the file on disk.
            if (fileExists(path) || assetHasKey(entry, QStringLiteral("Data")))
                continue;
            const QString found = searchNear(path);
            if (found == QLatin1String("false"))
                addMissing({path, QStringLiteral("project-attachment"), QStringLiteral("all")});
            else
                reconnections.append({found, path, QStringLiteral("project-attachment"), QStringLiteral("all")});
        }
        // Page attachments.
        for (int k = 0; k < state.pageData.size(); ++k) {
            const pageObjPtr &page = state.pageData.at(k);
            if (!page)
                continue;
            for (const QVariant &item : page->pageAttachments()) {
                const QVariantMap entry = item.toMap();
                const QString path = entry.value(QStringLiteral("Path")).toString();
                // Page entries are marked with the page's index as text, "2" for the third page,
                // where project-wide ones say "all".
                const QString pageIndex = QString::number(k);
                const QString local = packaged(QStringLiteral("page-attachments"), fileNameOf(path));
                if (!local.isEmpty()) {
                    reconnections.append({local, path, QStringLiteral("attachment"), pageIndex});
                    continue;
                }
                if (fileExists(path) || entry.contains(QStringLiteral("Data")))
                    continue;
                const QString found = searchNear(path);
                if (found == QLatin1String("false"))
                    addMissing({path, QStringLiteral("attachment"), pageIndex});
                else
                    reconnections.append({found, path, QStringLiteral("attachment"), pageIndex});
            }
        }

        // The four project-setting images.
        const QString root = m_host.resourceRoot;
        auto bundled = [&](const QString &name, const QString &type) {
            return bundleResourcePath(root, name, type).value_or(QString());
        };
        auto startsWithImg = [](const QString &path) { return path.startsWith(QLatin1String("img")); };
        // Builds the path of the working copy for an embedded asset without checking that the file
        // is there; for other paths the result is empty and the ladder goes on.
        auto embeddedCopy = [&](const QString &path) -> QString {
            if (!isEmbeddedAsset(state, path))
                return QString();
            return copies.embeddedFolder() + QLatin1Char('/') + fileNameOf(path);
        };
        // Changes the setting in place when the search succeeds; otherwise the old path stays and
        // is listed as missing.
        auto lastResort = [&](QString &key, const QString &type) {
            const QString found = searchNear(key);
            if (found == QLatin1String("false"))
                addMissing({key, type, QStringLiteral("all")}, false);
            else
                key = found;
        };
        auto isEmbeddedCopyPath = [](const QString &p) { return p.contains(QLatin1String("/embedded-zunds-assets/")); };

        // Logo.
        if (!fileExists(state.projectLogo)) {
            QString &logo = state.projectLogo;
            QString candidate;
            // The candidate is assigned inside the condition, so an old bundle path whose resource
            // is not found falls through to the next branch.
            if (pointsIntoOldBundle(logo, {QStringLiteral(".app/Contents/Resources/img/logo.png"),
                                           QStringLiteral("Zunds.app/img/logo.png"),
                                           QStringLiteral("/share/zunds/img/logo.png")}) &&
                !(candidate = bundled(QStringLiteral("img/logo"), QStringLiteral("png"))).isEmpty()) {
                // Has to be built before logo is overwritten, since the script needs both the new
                // path and the old one.
                scripts << QStringLiteral("ROIS(%1,%2,%3);")
                               .arg(jsLiteral(candidate), jsLiteral(logo), jsLiteral(replaceNoneASCIIChars(logo)));
                logo = candidate;
            } else if (!isEmbeddedCopyPath(logo)) {
                // The order decides which copy wins: the project's "assets" folder, then a bundled
                // "img" file, then the embedded copy, then the search. An empty logo never reaches
                // the search.
                if (!(candidate = packaged(QStringLiteral("assets"), fileNameOf(logo))).isEmpty())
                    logo = candidate;
                else if (startsWithImg(logo) &&
                         !(candidate = bundled(QStringLiteral("img/") + baseNameOf(logo), pathExtension(logo))).isEmpty())
                    logo = candidate;
                else if (!(candidate = embeddedCopy(logo)).isEmpty())
                    logo = candidate;
                else if (!logo.isEmpty())
                    lastResort(logo, QStringLiteral("logo"));
            }
        }
        // Favicon and theme thumbnail share their ladder.
        auto faviconLadder = [&](QString &key, const QString &type, const QStringList &oldBundle,
                                 const QString &resource) {
            // Works on the setting through key. Unlike the logo's ladder it tries a bundled "img"
            // file before the project's "assets" folder, so the two orders are not
            // interchangeable.
            QString candidate;
            if (!oldBundle.isEmpty() && pointsIntoOldBundle(key, oldBundle) &&
                !(candidate = bundled(resource, QStringLiteral("png"))).isEmpty()) {
                key = candidate;
                return;
            }
            // A path already inside the embedded folder is left as it is, even though the caller
            // found no file there.
            if (isEmbeddedCopyPath(key))
                return;
            if (startsWithImg(key) &&
                !(candidate = bundled(QStringLiteral("img/") + baseNameOf(key), pathExtension(key))).isEmpty())
                key = candidate;
            else if (!(candidate = packaged(QStringLiteral("assets"), fileNameOf(key))).isEmpty())
                key = candidate;
            else if (!(candidate = embeddedCopy(key)).isEmpty())
                key = candidate;
            else if (!key.isEmpty())
                lastResort(key, type);
        };
        if (!fileExists(state.favicon))
            faviconLadder(state.favicon, QStringLiteral("favicon"),
                          {QStringLiteral(".app/Contents/Resources/assets/favicon.png"),
                           QStringLiteral("Zunds.app/assets/favicon.png"),
                           QStringLiteral("/share/zunds/assets/favicon.png")},
                          QStringLiteral("assets/favicon"));
        // The empty marker list skips the old bundle step, so the empty resource name is never
        // looked up. A project without a thumbnail is passed over altogether.
        if (!state.themeThumbImage.isEmpty() && !fileExists(state.themeThumbImage))
            faviconLadder(state.themeThumbImage, QStringLiteral("themeThumb"), {}, QString());
        // Preloader: an old bundle's image is mapped whether or not it exists.
        QString &preloader = state.preloader;
        QString candidate;
        // The image keeps its base name but is looked up as a GIF: a path ending in "img/spin.png"
        // asks for "img/spin" of type "gif".
        if (pointsIntoOldBundle(preloader, {QStringLiteral(".app/Contents/Resources/img/"),
                                            QStringLiteral("Zunds.app/img/"), QStringLiteral("/share/zunds/img/")}) &&
            !(candidate = bundled(QStringLiteral("img/") + baseNameOf(preloader), QStringLiteral("gif"))).isEmpty()) {
            preloader = candidate;
        } else if (!isEmbeddedCopyPath(preloader) && !fileExists(preloader)) {
            // The preloader has no step for the project's "assets" folder; after the embedded copy
            // comes the search.
            if (!(candidate = embeddedCopy(preloader)).isEmpty())
                preloader = candidate;
            else if (!preloader.isEmpty())
                lastResort(preloader, QStringLiteral("preloader"));
        }
    });
    // Scripts and reconnections run after the callback has returned, scripts first, so neither
    // works on the project while its state is being walked.
    for (const QString &script : std::as_const(scripts))
        js(projectID, script);
    for (const AssetReconnection &r : std::as_const(reconnections))
        processUpdateMissingAssetPath(r);
}

} // namespace zunds
