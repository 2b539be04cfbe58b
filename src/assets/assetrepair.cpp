// Reconnecting and removing missing references: the page content, the
// project settings and the attachment lists follow.
#include "assets/assetdocument.h"

#include "assets/assetnames.h"
#include "assets/assetrecords.h"
#include "canvas/notificationbus.h"
#include "model/cache/projectsnapshot.h"
#include "model/project/projectstate.h"
#include "model/text/escaping.h"
#include "model/text/jsliteral.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcAssets)

namespace zunds {

using archive::Value;

namespace {

// Name is the text after the last slash, so "/files/docs/plan.pdf" gives Name "plan.pdf" next to
// the full Path. removeMissingAssetFromProject compares both entries, so the two must stay in
// step.
Value attachmentRecord(const QString &path)
{
    Value entry = Value::dictionary(QStringLiteral("NSMutableDictionary"));
    entry.appendEntry(QStringLiteral("Name"), Value::string(path.section(QLatin1Char('/'), -1)));
    entry.appendEntry(QStringLiteral("Path"), Value::string(path));
    return entry;
}

} // namespace

// The lambda changes the project state and only gathers the scripts and the logo path; these go
// out after withActive has returned. A return inside the lambda leaves just the lambda, so
// unsaved() runs in every case, also when no entry matched.
void AssetDocument::processUpdateMissingAssetPath(const AssetReconnection &record)
{
    const QString &newPath = record.newPath;
    const QString &type = record.oldType;
    QStringList scripts;
    QString logoPosted;
    withActive([&](ProjectState &state, SessionContainers &, WorkingCopies &copies) {
        // The comparisons and scripts below use this resolved path, not record.oldPath itself.
        const QString old = copies.checkForBrokenTempPath(record.oldPath);
        // For these three types no project field is written here; the change goes to the canvas
        // through the script alone.
        if (type == QLatin1String("image") || type == QLatin1String("mp4") || type == QLatin1String("mp3")) {
            // The old path is passed in two spellings, as it is and with its non-ASCII characters
            // replaced, while the new one is passed escaped.
            scripts << QStringLiteral("ROIS(%1,%2,%3);")
                           .arg(jsLiteral(safeEscapeString(newPath)), jsLiteral(old),
                                jsLiteral(replaceNoneASCIIChars(old)));
        } else if (type == QLatin1String("pdf") || type == QLatin1String("zip")) {
            qCInfo(lcAssets) << "Re-attach Zip and PDF files in document";
        } else if (type == QLatin1String("logo")) {
            // Besides the field, the logo is shown in two kinds of page element, which need a
            // script each. The second also calls AEOM() after 400 ms.
            state.projectLogo = newPath;
            scripts << QStringLiteral("$('.navbar-brand img').attr('src',%1);").arg(jsLiteral(newPath))
                    << QStringLiteral("$('img[data-image-type=\"logo\"]').attr('src',%1);setTimeout(function(){AEOM();},400);")
                           .arg(jsLiteral(newPath));
            logoPosted = newPath;
        } else if (type == QLatin1String("favicon")) {
            state.favicon = newPath;
        } else if (type == QLatin1String("preloader")) {
            state.preloader = newPath;
        } else if (type == QLatin1String("themeThumb")) {
            state.themeThumbImage = newPath;
        } else if (type == QLatin1String("project-attachment")) {
            // There is no break, so if the same path is attached twice both entries are replaced.
            // Each gets a fresh record with Name and Path only; other keys of the old entry are
            // not carried over.
            for (int i = assetCount(state.projectAttachmentArray) - 1; i >= 0; --i)
                if (assetText(state.projectAttachmentArray.at(i), QStringLiteral("Path")) == old)
                    replaceListItem(state.projectAttachmentArray, i, attachmentRecord(newPath));
        } else if (type == QLatin1String("attachment")) {
            // oldPage is text holding a zero-based index: "2" means the third page. Text that is
            // no number, an index out of range or an empty page slot ends the lambda before the
            // page is touched.
            bool ok = false;
            const int page = record.oldPage.toInt(&ok);
            if (!ok || page < 0 || page >= state.pageData.size() || !state.pageData.at(page))
                return;
            // This list is a local value, so edits reach the page only through setPageAttachments
            // below.
            QVariantList list = state.pageData.at(page)->pageAttachments();
            for (int i = int(list.size()) - 1; i >= 0; --i) {
                if (list.at(i).toMap().value(QStringLiteral("Path")).toString() != old)
                    continue;
                list[i] = QVariantMap{{QStringLiteral("Name"), newPath.section(QLatin1Char('/'), -1)},
                                      {QStringLiteral("Path"), newPath}};
                state.pageData.at(page)->setPageAttachments(list);
            }
        }
    });
    // Scripts run in the order they were added, once the state already holds the new path.
    for (const QString &script : std::as_const(scripts))
        js(script);
    // Filled by the logo branch alone, so the other types, and a logo with an empty new path, post
    // nothing.
    if (!logoPosted.isEmpty())
        NotificationBus::instance().post(QStringLiteral("updateLogoImgThumb"), logoPosted);
    unsaved();
}

// Takes an entry out of the project's or a page's attachment list; for other types the lists stay
// as they are and only the canvas script at the end applies. An entry must match the path and also
// carry the file name derived from it, so one with a different Name stays.
void AssetDocument::removeMissingAssetFromProject(const QString &type, const QString &path, const QString &page)
{
    unsaved();
    const QString name = path.section(QLatin1Char('/'), -1);
    withActive([&](ProjectState &state, SessionContainers &, WorkingCopies &) {
        if (type == QLatin1String("project-attachment")) {
            // Only the first match goes. The break also matters because entry refers into the list
            // that has just been changed and must not be read again.
            for (int i = 0; i < assetCount(state.projectAttachmentArray); ++i) {
                const Value &entry = state.projectAttachmentArray.at(i);
                if (assetText(entry, QStringLiteral("Path")) == path && assetText(entry, QStringLiteral("Name")) == name) {
                    removeListItem(state.projectAttachmentArray, i);
                    break;
                }
            }
        } else if (type == QLatin1String("attachment")) {
            // The page argument is read as in processUpdateMissingAssetPath: a bad number, an
            // index out of range or an empty slot leaves all pages alone.
            bool ok = false;
            const int index = page.toInt(&ok);
            if (!ok || index < 0 || index >= state.pageData.size() || !state.pageData.at(index))
                return;
            QVariantList list = state.pageData.at(index)->pageAttachments();
            for (int i = 0; i < list.size(); ++i) {
                const QVariantMap entry = list.at(i).toMap();
                if (entry.value(QStringLiteral("Path")).toString() == path &&
                    entry.value(QStringLiteral("Name")).toString() == name) {
                    // The removal is made in the local list first and then stored back on the
                    // page.
                    list.removeAt(i);
                    state.pageData.at(index)->setPageAttachments(list);
                    break;
                }
            }
        }
    });
    // Runs for every type except the two named, whether or not an entry was removed above, and
    // puts the placeholder picture where the canvas shows the path in either spelling.
    if (type != QLatin1String("attachment") && type != QLatin1String("logo"))
        js(QStringLiteral("ROIS('img/placeholder-image.png',%1,%2);")
               .arg(jsLiteral(path), jsLiteral(replaceNoneASCIIChars(path))));
}

// Each type first gets its own treatment, then all of them end in removeMissingAssetFromProject,
// which handles attachments and the canvas. target is the path handed on; it differs from path
// only when the record was found under its "broken-" spelling.
void AssetDocument::removeAssetFromProjectAssetsArray(const QString &path, const QString &type, const QString &page)
{
    QString target = path;
    if (type == QLatin1String("attachment")) {
        qCInfo(lcAssets) << "Handle Page Attachments";
    } else if (type == QLatin1String("logo")) {
        // The project logo goes back to the program's own.
        QString logo;
        withActive([&](ProjectState &state, SessionContainers &, WorkingCopies &) {
            // If the bundled picture is not found, the logo becomes an empty string. The value is
            // copied out so that it can be posted after the state has been released.
            state.projectLogo =
                bundleResourcePath(m_host.resourceRoot, QStringLiteral("img/logo"), QStringLiteral("png")).value_or(QString());
            logo = state.projectLogo;
        });
        NotificationBus::instance().post(QStringLiteral("resetProjLogoAsset"));
        NotificationBus::instance().post(QStringLiteral("updateLogoImgThumb"), logo);
    } else {
        withActive([&](ProjectState &state, SessionContainers &, WorkingCopies &) {
            // A record may be stored with a prefix: if "/pics/a.png" is not listed,
            // "broken-/pics/a.png" is tried, and on a hit the later canvas script uses that
            // spelling too.
            int index = indexOfAssetPath(state.projectAssetArray, path);
            if (index < 0) {
                const QString marked = QStringLiteral("broken-%1").arg(path);
                index = indexOfAssetPath(state.projectAssetArray, marked);
                if (index >= 0)
                    target = marked;
            }
            removeListItem(state.projectAssetArray, index);
        });
        Q_EMIT assetsChanged();
    }
    removeMissingAssetFromProject(type, target, page);
}

// Moves the record of oldPath to newPath and to the front of the list, keeping its other fields.
// If oldPath is not listed, a new record with default values is inserted instead. If newPath
// already has a record, the old one is dropped and nothing is added, so the path is not listed
// twice.
void AssetDocument::replaceAssetRecordPath(const QString &newPath, const QString &oldPath)
{
    withActive([&](ProjectState &state, SessionContainers &, WorkingCopies &) {
        if (!state.projectAssetArray.isArray())
            state.projectAssetArray = emptyAssetList();
        // The index found in paths is used on the array itself, so this list must match the array
        // entry for entry. It is read before the removal below.
        const QStringList paths = assetPaths(state.projectAssetArray);
        Value record = Value::dictionary(QStringLiteral("NSMutableDictionary"));
        record.appendEntry(QStringLiteral("path"), Value::string(oldPath));
        record.appendEntry(QStringLiteral("groups"), Value::string(kProjectAssetsTag));
        record.appendEntry(QStringLiteral("bgcolor"), Value::string(QStringLiteral("dark")));
        const int index = paths.indexOf(oldPath);
        if (index >= 0) {
            // The record is taken out of the array before its entry is removed, because it is put
            // back later with the new path.
            record = state.projectAssetArray.at(index).deref();
            removeListItem(state.projectAssetArray, index);
        }
        if (paths.contains(newPath))
            return;
        record.insert(QStringLiteral("path"), Value::string(newPath));
        // An id already present is kept; only a record without one, such as the default record
        // above, draws a new id against the current list.
        if (!assetHasKey(record, QStringLiteral("id")))
            record.insert(QStringLiteral("id"), Value::string(newAssetID(state.projectAssetArray)));
        if (!assetHasKey(record, QStringLiteral("keywords")))
            record.insert(QStringLiteral("keywords"), Value::string(QString(QLatin1String(""))));
        insertListItem(state.projectAssetArray, 0, record);
    });
    // Emitted on each path through the lambda, including the early return, since the old record
    // may have been removed by then.
    Q_EMIT assetsChanged();
}

} // namespace zunds
