// Adding files, folders and web addresses in the asset manager.
#include "assets/assetmanagermodel.h"

#include "assets/assetdownload.h"
#include "assets/assetrecords.h"
#include "assets/codecs/imagedecoder.h"
#include "assets/ondevicenaming.h"
#include "model/cache/projectsnapshot.h"
#include "model/project/projectstate.h"
#include "model/text/displaytexts.h"
#include "model/text/resourcenames.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QLoggingCategory>
#include <QPointer>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>

#include <sys/xattr.h>

Q_DECLARE_LOGGING_CATEGORY(lcAssets)

namespace zunds {

using archive::Value;

namespace {

// The file's tags ("user.xdg.tags", comma-separated), joined by spaces.
QString fileTags(const QString &path)
{
    const QByteArray local = QFile::encodeName(path);
    char buffer[4096];
    // A value that does not fit the 4096 bytes makes getxattr fail with -1, so it counts as no
    // tags, just like a file without the attribute.
    const ssize_t size = ::getxattr(local.constData(), "user.xdg.tags", buffer, sizeof buffer);
    if (size <= 0)
        return QString(QLatin1String(""));
    QStringList tags;
    for (const QString &tag : QString::fromUtf8(buffer, int(size)).split(QLatin1Char(','))) {
        const QString t = tag.trimmed();
        if (!t.isEmpty())
            tags << t;
    }
    return tags.join(QLatin1Char(' '));
}

// gif is not listed, so a gif is never treated as large, though its pixel count is still checked
// where files are added.
const QStringList &largeImageExtensions()
{
    static const QStringList list = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                     QStringLiteral("webp"), QStringLiteral("ico")};
    return list;
}

// One file of a batch, read off the main thread: why it is left out, or
// what its record and (in an embedding project) its stored bytes take.
struct PreparedAsset
{
    QString path;
    // Empty for a file that can be taken; otherwise the finished message for the user, which the
    // worker cannot show itself.
    QString problem;
    QString tags;
    QByteArray bytes;
};

// Runs on a worker thread, so it touches neither the model nor the document and reports through
// problem instead of raising an alert. The checks go from cheap to costly: existence, announced
// pixels, file size, and only then reading the bytes.
PreparedAsset prepareBatchAsset(const QString &path, bool embeds)
{
    PreparedAsset asset{path, {}, {}, {}};
    const QFileInfo info(path);
    const QString name = info.fileName();
    const QString ext = info.suffix().toLower();
    if (!info.isFile()) {
        asset.problem = AssetManagerModel::tr("%1: the file is missing.").arg(name);
        return asset;
    }
    static const QStringList raster = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                       QStringLiteral("gif"), QStringLiteral("webp"), QStringLiteral("ico")};
    if (raster.contains(ext)) {
        const auto size = announcedImageFileSize(path);
        // The cast makes the product 64 bits wide: 70000 by 70000 pixels is 4900000000, more than
        // an int can hold. A file whose dimensions cannot be read passes this check.
        if (size && qint64(size->width()) * size->height() > ImageDecodeLimits{}.maxPixels) {
            asset.problem = imageTooLargeMessage(name);
            return asset;
        }
    }
    const bool large = AssetManagerModel::isLargeImage(ext, info.size(), embeds);
    if (large && !embeds) {
        asset.problem = AssetManagerModel::tr("%1: the image is larger than 3 MB.").arg(name);
        return asset;
    }
    asset.tags = fileTags(path);
    if (embeds) {
        asset.bytes = readAssetBytes(path, large);
        if (asset.bytes.isEmpty())
            asset.problem = AssetManagerModel::tr("%1: the file could not be read.").arg(name);
    }
    return asset;
}

// Judges only the parts below root, so a chosen folder that itself lies inside a hidden one still
// works: under /home/.set, pics/a.png is kept and .git/a.png is hidden.
bool hiddenBelow(const QString &path, const QString &root)
{
    const QString relative = QDir(root).relativeFilePath(path);
    for (const QString &part : relative.split(QLatin1Char('/')))
        if (part.startsWith(QLatin1Char('.')))
            return true;
    return false;
}

} // namespace

// The extension must already be in lower case. Embedding has the lower limit: a png of 2000000
// bytes is large in an embedding project but not in a linking one, and exactly 1000000 bytes is
// not large.
bool AssetManagerModel::isLargeImage(const QString &lowerExt, qint64 bytes, bool embeds)
{
    return largeImageExtensions().contains(lowerExt) && bytes > (embeds ? 1000000 : 3000100);
}

// Adds one file, asking the user where needed. Returns true only when a new record was inserted;
// replacing an asset of the same name returns false. With refresh false the caller must call
// filterAssetGroup and unsaved itself after its last file, as addNewAssets does.
bool AssetManagerModel::processAddingNewAsset(const QString &path, bool refresh)
{
    const QFileInfo info(path);
    const QString ext = info.suffix().toLower();
    const QString name = info.fileName();
    const qint64 bytes = info.exists() ? info.size() : 0;
    const bool embeds = embedAssetsByDefault();
    const auto &host = m_doc.host();
    // Set instead of returning at once, so that the refresh at the end still runs after a refusal
    // or a replacement.
    bool stop = false;
    bool compressLarge = false;
    // A picture that announces more pixels than the program opens is refused.
    static const QStringList raster = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                       QStringLiteral("gif"), QStringLiteral("webp"), QStringLiteral("ico")};
    if (raster.contains(ext)) {
        const auto size = announcedImageFileSize(path);
        if (size && qint64(size->width()) * size->height() > ImageDecodeLimits{}.maxPixels) {
            if (host.errorAlert)
                host.errorAlert(imageTooLargeMessage(name));
            return false;
        }
    }
    if (isLargeImage(ext, bytes, embeds)) {
        if (embeds) {
            compressLarge = true;
        } else {
            m_doc.largeImageEditInAppPrompt(path);
            stop = true;
        }
    }
    const Value assets = projectAssets();
    for (const Value &record : assets.items()) {
        const QString existing = assetPath(record);
        // Only local files compete for a name, and letter case is ignored: Logo.PNG clashes with
        // logo.png. Hosted addresses are passed over.
        if (isHostedPath(existing) || existing.section(QLatin1Char('/'), -1).compare(name, Qt::CaseInsensitive) != 0)
            continue;
        const bool replace =
            host.callBackAlert &&
            host.callBackAlert(tr("There is already an asset in your project with the name (%1). Multiple assets with "
                                  "identical file names are not allowed as all assets are placed within the same "
                                  "directory when your site is exported. Would you like to replace the current file "
                                  "with this name?")
                                   .arg(name),
                               tr("Duplicate Asset"), tr("Replace Asset"), tr("Cancel"));
        if (replace) {
            AssetReconnection reconnection;
            reconnection.newPath = path;
            reconnection.oldPath = m_doc.workingCopies().checkIfPathHasATempPath(existing);
            reconnection.oldType = getAssetType(path);
            m_doc.processUpdateMissingAssetPath(reconnection);
            m_doc.updateProjectAssetsArray(path, existing);
            noteReplaced(path);
        }
        stop = true;
        break;
    }
    bool added = false;
    if (!stop && indexOfAssetPath(assets, path) < 0) {
        Value list = assets;
        // Viewing all assets is not a group, so the new record gets none; otherwise it joins the
        // group on show.
        const QString groups = m_activeGroup == kAllAssetGroup ? QString(QLatin1String("")) : m_activeGroup;
        const QString id = newAssetID(list);
        const QString keywords = fileTags(path);
        insertListItem(list, 0, makeAssetRecord(path, groups, keywords, id));
        setProjectAssets(list);
        Q_EMIT m_doc.mediaAssetsChanged(path);
        if (keywords.isEmpty())
            tagNewImage(path, id);
        const QString structured = checkPathStructure(path);
        if (embeds) {
            if (!m_doc.convertAssetToData(structured, compressLarge) && host.errorAlert)
                host.errorAlert(tr("The file (%1) could not be embedded in the project.").arg(name));
        } else {
            m_doc.checkIfNewAssetIsOnExternalDrive(structured);
        }
        added = true;
    }
    if (refresh) {
        filterAssetGroup(m_activeGroup);
        unsaved();
    }
    return added;
}

// Reads the files on a worker thread and changes the project only in the finished handler, which
// runs on the model's thread. Unlike processAddingNewAsset it puts no question to the user about a
// single file: a name clash or a refused file ends up in notAdded. done is called in the cancelled
// case too.
void AssetManagerModel::addNewAssetsInBatch(const QStringList &paths, std::function<bool(int done, int total)> progress,
                                            std::function<void(const AssetBatchOutcome &)> done)
{
    const bool embeds = embedAssetsByDefault();
    const QString projectID = m_doc.activeProjectID();
    // Shared by the worker and the handlers, so it lives as long as the last of them.
    auto stopped = std::make_shared<std::atomic_bool>(false);
    auto *watcher = new QFutureWatcher<QList<PreparedAsset>>(this);
    const int total = int(paths.size());
    // Connected before setFuture below, as a future that finished first could otherwise be missed.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, stopped, embeds, projectID, progress, total, done] {
        const QList<PreparedAsset> prepared = watcher->result();
        // deleteLater, because the watcher is still emitting the signal that brought us here. The
        // result was copied out above.
        watcher->deleteLater();
        AssetBatchOutcome outcome;
        // Nothing is added once the user stopped (asked once more here, as the
        // last file may be read already), or to a project no longer shown.
        if (stopped->load() || (progress && !progress(total, total)) || m_doc.activeProjectID() != projectID) {
            outcome.cancelled = true;
            done(outcome);
            return;
        }
        Value list = projectAssets();
        // Grows with each file taken, so clashes inside the batch count too: of /a/logo.png and
        // /b/Logo.png only the first is added.
        QSet<QString> names;
        for (const Value &record : list.items()) {
            const QString existing = assetPath(record);
            if (!isHostedPath(existing))
                names.insert(existing.section(QLatin1Char('/'), -1).toLower());
        }
        const QString groups = m_activeGroup == kAllAssetGroup ? QString(QLatin1String("")) : m_activeGroup;
        // Points into prepared, which stays unchanged until this handler ends, so the stored bytes
        // are not copied.
        QList<const PreparedAsset *> taken;
        for (const PreparedAsset &asset : prepared) {
            const QString name = QFileInfo(asset.path).fileName();
            if (!asset.problem.isEmpty()) {
                outcome.notAdded << asset.problem;
            } else if (names.contains(name.toLower())) {
                outcome.notAdded << tr("%1: the project has an asset of that name.").arg(name);
            } else {
                names.insert(name.toLower());
                // newAssetID sees the list with the earlier files of the batch already in it. The
                // record goes in front, so the last file taken ends up first.
                insertListItem(list, 0, makeAssetRecord(asset.path, groups, asset.tags, newAssetID(list)));
                taken << &asset;
                outcome.added << asset.path;
            }
        }
        if (!taken.isEmpty()) {
            setProjectAssets(list);
            for (const PreparedAsset *asset : std::as_const(taken)) {
                const QString structured = checkPathStructure(asset->path);
                if (embeds)
                    m_doc.embedBytes(structured, asset->bytes);
                else
                    m_doc.checkIfNewAssetIsOnExternalDrive(structured);
            }
            Q_EMIT m_doc.mediaAssetsChanged(QString());
            m_doc.assetsTakenIn(embeds);
            filterAssetGroup(m_activeGroup);
        }
        done(outcome);
    });
    // Works on copies of its arguments and does not touch the model, which belongs to another
    // thread.
    watcher->setFuture(QtConcurrent::run([paths, embeds, stopped, watcher, progress, total] {
        QList<PreparedAsset> prepared;
        for (int i = 0; i < total && !stopped->load(); ++i) {
            prepared << prepareBatchAsset(paths.at(i), embeds);
            // progress runs on the watcher's thread, not here; the worker does not wait for the
            // answer and may have read a few more files before a stop reaches it.
            if (progress)
                QMetaObject::invokeMethod(
                    watcher,
                    [progress, stopped, i, total] {
                        if (!stopped->load() && !progress(i + 1, total))
                            stopped->store(true);
                    },
                    Qt::QueuedConnection);
        }
        return prepared;
    }));
}

// Asks the classifier for keywords and fills them in when the answer comes. The record is sought
// again by ID, as the list may have changed in between.
void AssetManagerModel::tagNewImage(const QString &path, const QString &id)
{
    static const QStringList taggable = {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                         QStringLiteral("webp"), QStringLiteral("gif")};
    // Without a classifier nothing would come back: the file is not even read.
    if (!OnDeviceImageServices::instance().taggingAvailable())
        return;
    const QFileInfo info(path);
    if (!taggable.contains(info.suffix().toLower()) || !info.isFile())
        return;
    // The classifier looks at a small picture; a large photo is not decoded whole.
    const std::optional<QImage> image = decodeImageThumbnail(path, 1024);
    if (!image || image->isNull())
        return;
    const QString projectID = m_doc.activeProjectID();
    // The answer may come after the model is gone; the guarded pointer is then null.
    const QPointer<AssetManagerModel> self(this);
    imageTags(*image, false, [self, projectID, id](std::optional<QString> tags) {
        // The answer belongs to the project that asked, and never replaces
        // keywords the user typed in the meantime.
        if (!self || !tags || self->m_doc.activeProjectID() != projectID)
            return;
        for (const Value &record : self->projectAssets().items()) {
            if (assetText(record, QStringLiteral("id")) != id)
                continue;
            if (!assetText(record, QStringLiteral("keywords")).isEmpty())
                return;
            self->replaceRecord(record, withAssetField(record, QStringLiteral("keywords"), *tags));
            self->unsaved();
            if (self->selectedRecord() && assetText(*self->selectedRecord(), QStringLiteral("id")) == id)
                Q_EMIT self->detailsChanged();
            return;
        }
    });
}

void AssetManagerModel::AddNewAssetFromImageEditor(const QString &path)
{
    processAddingNewAsset(path, true);
}

// Makes a group named after the folder and adds the supported files of all its levels, without
// subgroups. The files land in whatever group is active after processAddingNewGroup.
void AssetManagerModel::processAddingAssetDir(const QString &folder)
{
    const int position = m_groupRow > 0 ? m_groupRow : int(m_groups.size());
    processAddingNewGroup(position, QFileInfo(folder).fileName(), true);
    bool handed = false;
    QDirIterator it(folder, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    QStringList files;
    while (it.hasNext())
        files << it.next();
    // QDirIterator promises no order. As each record is inserted in front, a.png and b.png end up
    // with b.png first.
    files.sort();
    for (const QString &file : std::as_const(files)) {
        if (hiddenBelow(file, folder))
            continue;
        if (!supportedAssetExtensions().contains(QFileInfo(file).suffix().toLower()))
            continue;
        processAddingNewAsset(file, false);
        handed = true;
    }
    if (handed) {
        filterAssetGroup(m_activeGroup);
        unsaved();
    }
}

// Takes files and folders mixed. The result is true when at least one plain file was handed on;
// folders alone return false, having refreshed the list themselves. The last plain file is then
// scrolled to, if it is in the filtered list.
bool AssetManagerModel::addNewAssets(const QStringList &paths)
{
    QString last;
    for (const QString &path : paths) {
        const QFileInfo info(path);
        if (info.isDir()) {
            processAddingAssetDir(info.absoluteFilePath());
        } else if (info.isFile()) {
            processAddingNewAsset(info.absoluteFilePath(), false);
            last = info.absoluteFilePath();
        }
    }
    if (last.isEmpty())
        return false;
    // The positions used below refer to the filtered list, so the refresh has to come first.
    filterAssetGroup(m_activeGroup);
    for (int i = 0; i < m_filtered.size(); ++i) {
        if (assetPath(m_filtered.at(i)) != last)
            continue;
        if (m_editMode) {
            m_activeIconID.clear();
            m_selection << i;
            Q_EMIT selectionRequested(m_selection);
        }
        Q_EMIT scrollToItem(i);
        break;
    }
    unsaved();
    return true;
}

// Records an address without downloading it. The same address, after trimming, is taken once; a
// repeat returns false without a message. The project is marked unsaved even with refresh false,
// unlike in processAddingNewAsset.
bool AssetManagerModel::processAddHostedAsset(const QString &address, bool refresh)
{
    const QString trimmed = address.trimmed();
    if (!isDownloadableAddress(QUrl(trimmed), false)) {
        if (m_doc.host().errorAlert)
            m_doc.host().errorAlert(tr("The address (%1) is not a web address.").arg(trimmed));
        return false;
    }
    Value list = projectAssets();
    if (indexOfAssetPath(list, trimmed) >= 0)
        return false;
    const QString groups = m_activeGroup == kAllAssetGroup ? QString(QLatin1String("")) : m_activeGroup;
    insertListItem(list, 0, makeAssetRecord(trimmed, groups, QString(QLatin1String("")), newAssetID(list)));
    setProjectAssets(list);
    if (refresh) {
        Q_EMIT m_doc.mediaAssetsChanged(trimmed);
        filterAssetGroup(m_activeGroup);
    }
    unsaved();
    return true;
}

void AssetManagerModel::processImportMultipleHostedAssets(const QStringList &addresses)
{
    // Only the last address asks for a refresh, so a long list is not filtered again after each
    // one.
    for (int i = 0; i < addresses.size(); ++i)
        processAddHostedAsset(addresses.at(i), i == addresses.size() - 1);
}

} // namespace zunds
