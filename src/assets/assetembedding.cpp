// Embedding assets into the project file, one or all, and working copies given up.
#include "assets/assetdocument.h"

#include "assets/assetdownload.h"
#include "assets/assetrecords.h"
#include "assets/codecs/recompress.h"
#include "model/cache/projectsnapshot.h"
#include "model/project/projectstate.h"
#include "model/text/escaping.h"
#include "model/text/jsliteral.h"
#include "platform/preferences.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QPointer>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

namespace zunds {

using archive::Value;

namespace {

// Expects the extension in lower case and without the dot: "png" matches, "PNG" doesn't.
bool compressible(const QString &ext)
{
    static const QStringList list = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                     QStringLiteral("webp"), QStringLiteral("ico")};
    return list.contains(ext);
}

// An attachment dictionary with the file's bytes and date added.
Value attachmentWithData(const Value &entry, const QString &path)
{
    QFile file(path);
    // A file that can't be opened leaves the entry as it was, so the attachment is kept in the
    // list without new data.
    if (!file.open(QIODevice::ReadOnly))
        return entry;
    Value copy = entry.deref();
    copy.insert(QStringLiteral("Data"), Value::data(file.readAll()));
    copy.insert(QStringLiteral("modDate"), fileModificationDate(path));
    return copy;
}

} // namespace

// Also runs on a worker thread for background embedding, so it must keep to its arguments and
// local objects and never touch the document. An unreadable file gives an empty array, which
// embedBytes and makeEmbeddedRecord treat as a failure.
QByteArray readAssetBytes(const QString &path, bool compress)
{
    QByteArray bytes;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    const QString ext = QFileInfo(path).suffix().toLower();
    const Preferences prefs;
    // Only files strictly above 2 MiB are recompressed: 2097152 bytes stay as they are, 2097153 go
    // through when the preference is on and the type fits.
    if (compress && prefs.boolValue(QStringLiteral("autoCompressAssets")) && compressible(ext) &&
        double(bytes.size()) / 1048576.0 > 2.0) {
        // The fallback of 1500 applies only when the preference is absent; a stored value replaces
        // it, whatever it is.
        const qlonglong maxSide = prefs.contains(QStringLiteral("compressMaxImgSize"))
                                      ? prefs.integerValue(QStringLiteral("compressMaxImgSize"))
                                      : 1500;
        bytes = autoCompressImgData(bytes, ext, int(maxSide));
    }
    return bytes;
}

// Gives nothing for an empty file as well as for an unreadable one, since both arrive as no bytes.
// The name is what follows the last slash, so /a/b/pic.png is recorded as pic.png.
std::optional<Value> makeEmbeddedRecord(const QString &path, bool compress)
{
    const QByteArray bytes = readAssetBytes(path, compress);
    if (bytes.isEmpty())
        return std::nullopt;
    Value record = Value::dictionary(QStringLiteral("NSMutableDictionary"));
    record.appendEntry(QStringLiteral("data"), Value::data(bytes));
    record.appendEntry(QStringLiteral("name"), Value::string(path.section(QLatin1Char('/'), -1)));
    record.appendEntry(QStringLiteral("path"), Value::string(path));
    record.appendEntry(QStringLiteral("modDate"), fileModificationDate(path));
    return record;
}

// True only when the bytes were stored before returning. For a web address false just means that a
// download was started; when it succeeds, the handler marks the project unsaved and emits
// assetsChanged itself. For a local file both are left to the caller. `compress` has no effect on
// web addresses.
bool AssetDocument::convertAssetToData(const QString &path, bool compress)
{
    if (path.isEmpty())
        return false;
    if (isHostedPath(path)) {
        // Web addresses are fetched in the background; the embedding
        // finishes when the bytes have arrived, if the project is still active.
        const QString projectID = m_host.activeProjectID ? m_host.activeProjectID() : QString();
        downloadAssetData(QUrl(path), DownloadLimits{}, this, [this, path, projectID](DownloadResult r) {
            // Without a project ID embedBytes stores into whichever project is active, so bytes
            // that arrive after a switch to another project must be dropped here.
            if (!r.data || !m_host.activeProjectID || m_host.activeProjectID() != projectID)
                return;
            if (embedBytes(path, *r.data)) {
                unsaved();
                Q_EMIT assetsChanged();
            }
        });
        return false;
    }
    return embedBytes(path, readAssetBytes(path, compress));
}

// Reads the file on a worker thread, or downloads it, and then stores the bytes through `finish`,
// which looks at the project afresh because it may have been closed or changed meanwhile. For an
// empty path `done` runs within this call; otherwise it runs later, and not at all once the
// context is gone.
void AssetDocument::convertAssetToDataInBackground(const QString &path, bool compress, QObject *context,
                                                   std::function<void(EmbedOutcome)> done)
{
    if (path.isEmpty()) {
        done(EmbedOutcome::Failed);
        return;
    }
    const QString projectID = activeProjectID();
    QPointer<QObject> guard(context);
    // Stores the bytes in the project the embedding was started in. The bytes
    // are stored even when the asker has gone: the project was marked unsaved
    // for them.
    auto finish = [this, guard, path, projectID, done](const QByteArray &bytes) {
        // Filled in by the callback below and read after it, so the choice of outcome rests on the
        // project as it is now, not as it was when the work began.
        bool open = false, present = false, embedded = false;
        if (m_host.withProject && !projectID.isEmpty())
            open = m_host.withProject(projectID, [&](ProjectState &state, SessionContainers &) {
                present = indexOfAssetPath(state.projectAssetArray, path) >= 0;
                embedded = present && isEmbeddedAsset(state, path);
            });
        // The order matters: embedBytes is reached only for an open project that still has the
        // asset and hasn't embedded it yet. If another call embedded it in the meantime, the
        // answer is Embedded and no second record is stored.
        const EmbedOutcome outcome = !open                               ? EmbedOutcome::ProjectClosed
                                     : !present                          ? EmbedOutcome::Gone
                                     : embedded                          ? EmbedOutcome::Embedded
                                     : embedBytes(path, bytes, projectID) ? EmbedOutcome::Embedded
                                                                         : EmbedOutcome::Failed;
        // A save made while the file was read wrote the asset still linked
        // and counted the project saved: the stored bytes make it unsaved again.
        if (outcome == EmbedOutcome::Embedded && open && !embedded && m_host.setProjectStateUnsaved)
            m_host.setProjectStateUnsaved(projectID);
        if (guard)
            done(outcome);
    };
    if (isHostedPath(path)) {
        // A failed download is passed on as empty bytes, which embedBytes refuses, so an asset
        // still waiting to be embedded ends as Failed.
        downloadAssetData(QUrl(path), DownloadLimits{}, this,
                          [finish](DownloadResult r) { finish(r.data ? *r.data : QByteArray()); });
        return;
    }
    // The document is the parent, so a watcher still waiting goes away with it.
    auto *watcher = new QFutureWatcher<QByteArray>(this);
    connect(watcher, &QFutureWatcher<QByteArray>::finished, this, [watcher, finish] {
        // The result is taken out before the watcher is released.
        const QByteArray bytes = watcher->result();
        watcher->deleteLater();
        finish(bytes);
    });
    // Set after the signal is connected, so a read that ends at once isn't missed. The worker gets
    // copies of the path and the flag and nothing of the document.
    watcher->setFuture(QtConcurrent::run([path, compress] { return readAssetBytes(path, compress); }));
}

// Marks the asset as embedded, stores a record with its bytes, sees to a working copy and has the
// page switch to that copy. True only when a new record was added; empty bytes, a path that isn't
// an asset or a record already there give false. An empty project ID means the active project.
// Marking the project unsaved is left to the caller.
bool AssetDocument::embedBytes(const QString &path, const QByteArray &bytes, const QString &projectID)
{
    const QString target = projectID.isEmpty() ? activeProjectID() : projectID;
    if (bytes.isEmpty())
        return false;
    // Taken out of the project callback by value, because the script that needs them runs in a
    // later event.
    QString copy, source, escaped;
    bool appended = false;
    withProjectCopies(target, [&](ProjectState &state, SessionContainers &, WorkingCopies &copies) {
        const int index = indexOfAssetPath(state.projectAssetArray, path);
        if (index < 0)
            return; // nothing is embedded for a path that is not an asset yet
        // Written before the search for an existing record, so an asset whose record is already
        // stored still gets its flag.
        replaceListItem(state.projectAssetArray, index,
                        withAssetField(state.projectAssetArray.at(index), QStringLiteral("embedded"),
                                       QStringLiteral("true")));
        Value record = Value::dictionary(QStringLiteral("NSMutableDictionary"));
        record.appendEntry(QStringLiteral("data"), Value::data(bytes));
        record.appendEntry(QStringLiteral("name"), Value::string(path.section(QLatin1Char('/'), -1)));
        record.appendEntry(QStringLiteral("path"), Value::string(path));
        record.appendEntry(QStringLiteral("modDate"), fileModificationDate(path));
        if (indexOfRecord(state.projectEmbeddedAssetArray, record) >= 0)
            return;
        // The project may hold something other than an array here, and the append below needs a
        // list.
        if (!state.projectEmbeddedAssetArray.isArray())
            state.projectEmbeddedAssetArray = emptyAssetList();
        state.projectEmbeddedAssetArray.append(record);
        // Registered first, so that the lookup on the next line can find the entry.
        copies.registerSource(path, true);
        const int entry = copies.indexOfSource(path);
        // An existing copy is kept. The entry is read again below, which picks up the path of a
        // copy made here.
        if (entry >= 0 && copies.entries().at(entry).copy.isEmpty())
            copies.makeCopy(entry, state);
        if (entry >= 0) {
            copy = copies.entries().at(entry).copy;
            source = copies.entries().at(entry).source;
            escaped = copies.entries().at(entry).escapedSource;
        }
        appended = true;
    });
    if (appended && !copy.isEmpty()) {
        // After the current event, as the page may still be taking the asset in.
        QTimer::singleShot(0, this, [this, target, copy, source, escaped] {
            // Sent to the project that received the bytes, even if another one has become active
            // since.
            js(target, QStringLiteral("ROIS(%1,%2,%3)").arg(jsLiteral(copy), jsLiteral(source), jsLiteral(escaped)));
        });
    }
    return appended;
}

// Gives up one working copy: the page is pointed back at the source and the entry is removed. A
// path that isn't a known copy changes nothing.
void AssetDocument::resetExternalDriveAssetInDoc(const QString &copyPath)
{
    QString script;
    withActive([&](ProjectState &, SessionContainers &, WorkingCopies &copies) {
        const int index = copies.indexOfCopy(copyPath);
        if (index < 0)
            return;
        // Copied by value, since removeEntry takes the original out of the list.
        const WorkingCopies::Entry entry = copies.entries().at(index);
        // The direction is the reverse of embedBytes: the source comes first here, then the copy
        // unescaped, then the copy as stored.
        script = QStringLiteral("ROIS(%1,%2,%3)")
                     .arg(jsLiteral(entry.source), jsLiteral(safeUnEscapeString(entry.copy)), jsLiteral(entry.copy));
        copies.removeEntry(index, true);
    });
    if (!script.isEmpty())
        js(script);
}

// Works in stages that depend on each other: ask, collect the paths, give up old working copies,
// embed, fill in attachments, and last offer embedding as the default. Each stage opens the
// project state for itself, so none of them runs inside another's callback.
void AssetDocument::bulkEmbedAssets()
{
    // Having no alert handler counts as a refusal, so nothing is embedded without an answer.
    if (!m_host.callBackAlert ||
        !m_host.callBackAlert(tr("Are you sure you would like to embed all assets into the project file? This will "
                                 "increase the project file size and cannot be undone."),
                              QStringLiteral("Zunds"), tr("Yes, Embed Assets"), tr("Cancel")))
        return;
    QStringList toEmbed;
    QStringList copiesToGiveUp;
    // Only collects, because giving up copies and embedding both change the lists walked here and
    // open the project state themselves.
    withActive([&](ProjectState &state, SessionContainers &, WorkingCopies &copies) {
        for (const QString &path : assetPaths(state.projectAssetArray)) {
            // Web addresses are left out because convertAssetToData answers false for them while
            // the download runs, which would put them among the failures below.
            if (path.isEmpty() || isHostedPath(path) || isEmbeddedAsset(state, path) || !QFileInfo::exists(path))
                continue;
            const int index = copies.indexOfSource(path);
            if (index >= 0 && !copies.entries().at(index).copy.isEmpty())
                copiesToGiveUp << copies.entries().at(index).copy;
            toEmbed << path;
        }
    });
    // Has to come before the embedding: embedBytes makes a new copy only where the entry has none,
    // so an old copy would otherwise stay in use.
    for (const QString &copy : std::as_const(copiesToGiveUp))
        resetExternalDriveAssetInDoc(copy);
    QStringList failed;
    // No compression here: the files go in with their bytes unchanged.
    for (const QString &path : std::as_const(toEmbed))
        if (!convertAssetToData(path, false))
            failed << path.section(QLatin1Char('/'), -1);
    Q_EMIT assetsChanged();

    bool embedFlag = false;
    withActive([&](ProjectState &state, SessionContainers &, WorkingCopies &) {
        std::vector<Value> attachments;
        for (const Value &entry : state.projectAttachmentArray.items()) {
            const QString path = assetText(entry, QStringLiteral("Path"));
            const QString name = assetText(entry, QStringLiteral("Name"));
            // The endings are compared with case, so site.css gets its data while site.CSS is kept
            // without it.
            const bool code = name.endsWith(QLatin1String(".css")) || name.endsWith(QLatin1String(".js"));
            attachments.push_back(code && QFileInfo::exists(path) ? attachmentWithData(entry, path) : entry.deref());
        }
        state.projectAttachmentArray = Value::array(std::move(attachments), QStringLiteral("NSMutableArray"));
        for (const pageObjPtr &page : std::as_const(state.pageData)) {
            if (!page)
                continue;
            QVariantList rebuilt;
            // Unlike the project attachments above, these are not limited to style sheets and
            // scripts. An entry whose file is missing or can't be opened is put back as it was, so
            // the count and order stay the same.
            for (const QVariant &item : page->pageAttachments()) {
                QVariantMap entry = item.toMap();
                const QString path = entry.value(QStringLiteral("Path")).toString();
                QFile file(path);
                if (QFileInfo::exists(path) && file.open(QIODevice::ReadOnly)) {
                    entry.insert(QStringLiteral("Data"), file.readAll());
                    // Page attachments are QVariant maps rather than archive values, so the date
                    // is built by hand under its key.
                    entry.insert(QStringLiteral("modDate"),
                                 QVariantMap{{QStringLiteral("NSFileModificationDate"),
                                              QFileInfo(path).lastModified()}});
                }
                rebuilt << entry;
            }
            page->setPageAttachments(rebuilt);
        }
        // Carried out of the callback so that the question below is asked after the state access
        // has ended.
        embedFlag = state.embedAssetsByDefault;
    });
    if (!failed.isEmpty() && m_host.errorAlert)
        m_host.errorAlert(tr("These assets could not be embedded: %1").arg(failed.join(QStringLiteral(", "))));
    // Asked only while the default is off, so Cancel merely writes back the false that was there.
    if (!embedFlag && m_host.callBackAlert) {
        const bool enable = m_host.callBackAlert(
            tr("All assets have now been embedded into this Zunds project file. Would you like to enable automatic "
               "asset embedding for any assets that are added to this project in the future?"),
            QStringLiteral("Zunds"), tr("Yes"), tr("Cancel"));
        withActive([&](ProjectState &state, SessionContainers &, WorkingCopies &) { state.embedAssetsByDefault = enable; });
    }
    // Needed here because embedding local files through convertAssetToData doesn't mark the
    // project.
    unsaved();
}

// Keeps the first record of each path and the order of the rest: for paths a, b, a, a it keeps a,
// b and drops 2. Only paths are compared, so a later record goes even if its bytes differ.
void AssetDocument::removeDupEmbeddedAssets()
{
    int dropped = 0;
    withActive([&](ProjectState &state, SessionContainers &, WorkingCopies &) {
        QSet<QString> seen;
        std::vector<Value> kept;
        for (const Value &record : state.projectEmbeddedAssetArray.items()) {
            const QString path = assetPath(record);
            if (seen.contains(path)) {
                ++dropped;
                continue;
            }
            seen.insert(path);
            kept.push_back(record);
        }
        // Replaced only when something was dropped; otherwise the list stays untouched and the
        // method returns below without marking the project unsaved.
        if (dropped > 0)
            state.projectEmbeddedAssetArray = Value::array(std::move(kept), QStringLiteral("NSMutableArray"));
    });
    if (dropped == 0) {
        if (m_host.alertHandler)
            m_host.alertHandler(tr("Couldn't find any duplicate embedded assets in this project."));
        return;
    }
    if (m_host.alertHandler)
        m_host.alertHandler(
            tr("%1 duplicate embedded assets have been removed, only save if this project is backed up.").arg(dropped));
    unsaved();
}

// Works in the opposite direction to embedBytes: it starts from records already stored, marks
// their assets as embedded and makes the working copies that are lacking.
void AssetDocument::completeEmbeddedRecords(const QString &projectID)
{
    QStringList scripts;
    withProjectCopies(projectID, [&](ProjectState &state, SessionContainers &, WorkingCopies &copies) {
        for (const Value &embedded : state.projectEmbeddedAssetArray.items()) {
            const QString path = assetPath(embedded);
            const int index = indexOfAssetPath(state.projectAssetArray, path);
            // Records without a matching asset are passed over, and so are assets already marked,
            // which keeps repeated calls from doing the work again.
            if (index < 0 || assetEmbeddedFlag(state.projectAssetArray.at(index)))
                continue;
            replaceListItem(state.projectAssetArray, index,
                            withAssetField(state.projectAssetArray.at(index), QStringLiteral("embedded"),
                                           QStringLiteral("true")));
            copies.registerSource(path, true);
            const int entry = copies.indexOfSource(path);
            // Stays empty when the entry already has a copy, so the page is told only about copies
            // made in this run.
            const QString copy = entry >= 0 && copies.entries().at(entry).copy.isEmpty()
                                     ? copies.makeCopy(entry, state)
                                     : QString();
            if (!copy.isEmpty())
                scripts << QStringLiteral("ROIS(%1,%2,%3)")
                               .arg(jsLiteral(copy), jsLiteral(path), jsLiteral(safeEscapeString(path)));
        }
    });
    // Run after the state callback has ended, in the order of the records.
    for (const QString &script : std::as_const(scripts))
        js(projectID, script);
    // Emitted on every call, even if no record needed work.
    Q_EMIT assetsChanged();
}

} // namespace zunds
