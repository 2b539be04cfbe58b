// The assets of content pasted from another open project, and the
// automation bridge's two read-only questions about a project's assets.
#include "assets/assetdocument.h"

#include "assets/assetnames.h"
#include "assets/assetrecords.h"
#include "assets/clipboard/assetpayload.h"
#include "assets/clipboard/pastedfiles.h"
#include "assets/codecs/imagedecoder.h"
#include "model/cache/projectsnapshot.h"
#include "model/identifiers.h"
#include "model/project/projectstate.h"
#include "model/text/escaping.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPainter>
#include <QUuid>

#include <cmath>

Q_DECLARE_LOGGING_CATEGORY(lcAssets)

namespace zunds {

using archive::Value;

namespace {

// The part after the last "/", or the whole path when it has none.
QString fileNameOf(const QString &path)
{
    return path.section(QLatin1Char('/'), -1);
}

// Whether a file name is taken by an asset already: whole names, ignoring
// case ("a.png" is not taken by "banana.png").
bool nameUsed(const QStringList &paths, const QString &path)
{
    // Folders play no part: "x/logo.png" is taken when the project has "y/LOGO.png".
    const QString name = fileNameOf(path);
    for (const QString &p : paths)
        if (fileNameOf(p).compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Ten hexadecimal digits of a fresh random UUID, which keep a renamed file apart from its
// namesake.
QString uuidSuffix()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).remove(QLatin1Char('-')).left(10);
}

// Records one path change for the pasted markup, in plain and escaped form for both the ordinary
// and the CSS spelling. Only an entry equal in all five fields is dropped as a duplicate.
void addReplacement(QVariantList &list, const QString &old, const QString &oldCSS, const QString &newPath)
{
    const QVariantMap entry{{QStringLiteral("old"), old},
                            {QStringLiteral("oldEscaped"), safeEscapeString(old)},
                            {QStringLiteral("oldCSS"), oldCSS},
                            {QStringLiteral("oldCSSEscaped"), safeEscapeString(oldCSS)},
                            {QStringLiteral("new"), newPath}};
    if (!list.contains(entry))
        list << entry;
}

// A linked file copied into the pasted-asset folder under "<name>-zndpa-<id>",
// or the copy an earlier paste made of the same file.
QString copyIntoPastedFolder(const QString &folder, const QString &path)
{
    // An empty result makes the caller skip the asset.
    if (folder.isEmpty())
        return QString();
    const QString name = cleanPastedFileName(fileNameOf(path));
    // For "photo.png" the stem is "photo-zndpa"; only the last extension is cut, so "a.b.png"
    // gives "a.b-zndpa".
    const QString stem = QFileInfo(name).completeBaseName() + QStringLiteral("-zndpa");
    const QDir dir(folder);
    for (const QString &existing : dir.entryList(QDir::Files))
        if (existing.contains(stem))
            return dir.filePath(existing);
    const QString target =
        dir.filePath(adaptFileName(name, QStringLiteral("zndpa-%1").arg(uuidSuffix())));
    if (QFileInfo(path).isFile())
        QFile::copy(path, target); // never over a file: QFile::copy refuses an existing target
    return target;
}

// An unreadable or empty size comes back as an invalid QSize, which callers test with isValid
// before reporting it.
QSize imageFileSize(const QString &path)
{
    const auto size = announcedImageFileSize(path);
    return size && !size->isEmpty() ? *size : QSize();
}

QVariantMap sizeMap(QSize size)
{
    return {{QStringLiteral("width"), size.width()}, {QStringLiteral("height"), size.height()}};
}

// An embedded-asset record in its stored key order (a plain map loses it).
Value embeddedRecordFrom(const Value &map)
{
    Value record = Value::dictionary(QStringLiteral("NSMutableDictionary"));
    // Just these four keys are taken over: others in the pasted map are dropped, and absent ones
    // are not added.
    for (const char *key : {"data", "name", "path", "modDate"})
        if (map.contains(QLatin1String(key)))
            record.appendEntry(QLatin1String(key), map.value(QLatin1String(key)));
    return record;
}

const QStringList &bridgeImageExtensions()
{
    // Lower case only, so callers lower the suffix before looking it up.
    static const QStringList ext = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                    QStringLiteral("gif"), QStringLiteral("webp"), QStringLiteral("ico")};
    return ext;
}

} // namespace

// Brings pasted assets into the active project and returns the path changes that the pasted markup
// needs. An entry with "data" carries its bytes, the others are links. Bytes are embedded or
// written to a file, depending on the project's embedAssetsByDefault. An asset that is already
// here is reused where possible, and a clash of file names leads to a new name or a separate copy.
QVariantList AssetDocument::insertPastedAssets(const QVariantList &assets, const QVariantList &staged,
                                               const QString &sourceProjectID)
{
    QVariantList replacements;
    if (assets.isEmpty())
        return replacements;
    QStringList pathsBefore, idsBefore;
    bool embeds = false;
    // Both lists are extended as assets are added, so a later item in the same paste also sees the
    // earlier ones. With no active project nothing is changed.
    if (!withActive([&](ProjectState &state, SessionContainers &, WorkingCopies &) {
            pathsBefore = assetPaths(state.projectAssetArray);
            idsBefore = assetIDs(state.projectAssetArray);
            embeds = state.embedAssetsByDefault;
        }))
        return replacements;
    const QString folder = pastedAssetFolder(m_host.supportFolder, sourceProjectID);
    const QString support = m_host.supportFolder;
    bool added = false;
    // Keeps the pasted id when it is free and makes a new one otherwise. The id is noted at once
    // so that the next asset cannot get it too.
    auto newID = [&](const QString &wanted) {
        const QString id = !wanted.isEmpty() && !idsBefore.contains(wanted) ? wanted : generateUniqueID(idsBefore);
        idsBefore << id;
        return id;
    };

    for (const QVariant &item : assets) {
        Value entry = Value::fromVariant(item);
        if (!entry.isDictionary())
            continue;
        const QString path = entry.value(QStringLiteral("path")).toString();
        if (path.isEmpty())
            continue;
        // Because the list grows during the loop, pasting "a/logo.png" and "b/logo.png" together
        // marks the second name as used.
        const bool used = nameUsed(pathsBefore, path);

        if (entry.contains(QStringLiteral("data"))) {
            entry = embeddedRecordFrom(entry);
            const QByteArray data = entry.value(QStringLiteral("data")).toData();
            if (data.size() > kMaxPastedAssetBytes)
                continue;
            QString shown = path; // where the pasted markup points
            // If the asset was staged, the markup already names the temporary file, so that is the
            // path to be replaced; the CSS form still uses the original path.
            for (const QVariant &pair : staged) {
                const QVariantMap map = pair.toMap();
                if (map.value(QStringLiteral("original")).toString() == path) {
                    shown = map.value(QStringLiteral("temp")).toString();
                    break;
                }
            }
            bool skip = false;
            QString sameBytesPath;
            withActive([&](ProjectState &state, SessionContainers &, WorkingCopies &) {
                // The same bytes under the same path mean there is nothing to do. The same bytes
                // under another path are remembered only when the file name is taken, and the loop
                // goes on, since an exact match may still follow.
                for (int i = 0; !skip && i < state.projectEmbeddedAssetArray.size(); ++i) {
                    const Value r = state.projectEmbeddedAssetArray.at(i).deref();
                    if (r.value(QStringLiteral("data")).toData() != data)
                        continue;
                    const QString there = r.value(QStringLiteral("path")).toString();
                    skip = there == path; // the very asset is here already
                    if (used && sameBytesPath.isEmpty())
                        sameBytesPath = there;
                }
            });
            if (skip)
                continue;
            // The existing asset with these bytes takes the place of the pasted one, so no record
            // is added and only the markup changes.
            if (!sameBytesPath.isEmpty()) {
                addReplacement(replacements, shown, path, workingCopies().checkIfPathHasATempPath(sameBytesPath));
                continue;
            }
            QString target = path;
            // Only an embedded asset is renamed here; a written file gets its final path from
            // writePastedAssetFile below.
            if (used && embeds) {
                const QString name = adaptFileName(entry.value(QStringLiteral("name")).toString().isEmpty()
                                                       ? fileNameOf(path)
                                                       : entry.value(QStringLiteral("name")).toString(),
                                                   uuidSuffix());
                // Keeps the folder part and swaps the name: "img/logo.png" has 12 characters, less
                // 8 for the name, which leaves "img/". The record's path and name are both updated
                // to match the new target.
                target = path.left(path.size() - fileNameOf(path).size()) + cleanPastedFileName(name);
                entry = withAssetField(entry, QStringLiteral("path"), target);
                entry = withAssetField(entry, QStringLiteral("name"), fileNameOf(target));
            }
            qCInfo(lcAssets) << "Name Used" << int(used) << "Path" << target;
            if (embeds) {
                QString copy;
                withActive([&](ProjectState &state, SessionContainers &, WorkingCopies &copies) {
                    state.projectAssetArray.append(
                        withAssetField(makeAssetRecord(target, kProjectAssetsTag, QString(), newID(QString())),
                                       QStringLiteral("embedded"), QStringLiteral("true")));
                    // The field may not be an array yet, for example before the first embedded
                    // asset, and then it needs an empty list to append to.
                    if (!state.projectEmbeddedAssetArray.isArray())
                        state.projectEmbeddedAssetArray = emptyAssetList();
                    state.projectEmbeddedAssetArray.append(entry);
                    // The source has to be registered before it has an index, and makeCopy is
                    // given the state with the embedded record already in it.
                    copies.registerSource(target, true);
                    const int index = copies.indexOfSource(target);
                    if (index >= 0)
                        copy = copies.makeCopy(index, state);
                });
                pathsBefore << target;
                added = true;
                // No change is noted when the name was free and the markup already has the target
                // path, or when it points into the support folder. The check for an empty support
                // folder matters, because every path starts with an empty string.
                if (!((!used && shown == target) || (!support.isEmpty() && shown.startsWith(support))))
                    addReplacement(replacements, shown, path, workingCopies().checkIfPathHasATempPath(target));
            } else {
                // The bytes become a file of our own; a file already there is
                // reused only when it holds the same bytes.
                const QString written = writePastedAssetFile(folder, fileNameOf(target), data);
                if (written.isEmpty()) {
                    qCWarning(lcAssets) << "A pasted asset could not be written:" << fileNameOf(target);
                    continue;
                }
                // A path the project already lists gets no second record; the markup is still
                // pointed at it below.
                if (!pathsBefore.contains(written)) {
                    withActive([&](ProjectState &state, SessionContainers &, WorkingCopies &) {
                        state.projectAssetArray.append(
                            makeAssetRecord(written, kProjectAssetsTag, QString(), newID(QString())));
                    });
                    pathsBefore << written;
                    added = true;
                }
                addReplacement(replacements, shown, path, written);
            }
            continue;
        }

        // A linked asset.
        if (pathsBefore.contains(path)) {
            // The asset is already listed, so nothing is added. Only an embedding project may have
            // a working copy that the markup should use instead.
            if (embeds) {
                const QString copy = workingCopies().checkIfPathHasATempPath(path);
                if (copy != path)
                    addReplacement(replacements, path, path, copy);
            }
            continue;
        }
        const bool hosted = isHostedPath(path);
        // A hosted address is kept even when its file name is taken. A local file with a free name
        // is linked where it lies, and one with a taken name is copied under a new name.
        const QString target = !used || hosted ? path : copyIntoPastedFolder(folder, path);
        if (target.isEmpty())
            continue;
        if (!pathsBefore.contains(target)) {
            const QString id = newID(entry.value(QStringLiteral("id")).toString());
            withActive([&](ProjectState &state, SessionContainers &, WorkingCopies &) {
                state.projectAssetArray.append(makeAssetRecord(target, kProjectAssetsTag, QString(), id));
            });
            pathsBefore << target;
            added = true;
        }
        // Hosted assets are neither embedded nor given a replacement, as their address has not
        // changed.
        if (hosted)
            continue;
        // Comes after the record has been added and before the lookup below, which can then find
        // any working copy the conversion made.
        if (embeds)
            convertAssetToData(target, false);
        const QString copy = workingCopies().checkIfPathHasATempPath(target);
        // With a taken name the target is the copied file, so the markup must change even without
        // a working copy.
        if (copy != target || used)
            addReplacement(replacements, path, path, copy);
    }
    // Reported once for the whole paste, and only when a record was added; reusing existing assets
    // does not mark the project as unsaved.
    if (added) {
        unsaved();
        Q_EMIT assetsChanged();
    }
    return replacements;
}

// Builds one map per asset from its stored record, in project order: some stored fields are taken
// out, then the name and, where known, the size are added.
QVariantList AssetDocument::getProjectAssets(const QString &projectID)
{
    QVariantList reply;
    withProjectCopies(projectID, [&](ProjectState &state, SessionContainers &, WorkingCopies &copies) {
        for (int i = 0; i < state.projectAssetArray.size(); ++i) {
            QVariantMap record = state.projectAssetArray.at(i).deref().toVariant().toMap();
            record.remove(QStringLiteral("$class"));
            record.remove(QStringLiteral("bgcolor"));
            record.remove(QStringLiteral("groups"));
            if (record.value(QStringLiteral("keywords")).toString().isEmpty())
                record.remove(QStringLiteral("keywords"));
            const QString path = record.value(QStringLiteral("path")).toString();
            record.insert(QStringLiteral("name"), fileNameOf(path));
            const bool embedded = isEmbeddedAsset(state, path);
            // Sets a boolean, replacing the text "true" that a stored record may hold under this
            // key.
            if (embedded)
                record.insert(QStringLiteral("embedded"), true);
            // An embedded asset's own path need not be a file on disk, so its size is read from
            // the working copy if there is one.
            const QString file = embedded ? copies.checkIfPathHasATempPath(path) : path;
            // The extension is tested first, so other kinds of file are not opened for a size. An
            // image whose size cannot be read is still listed, without one.
            if (bridgeImageExtensions().contains(QFileInfo(file).suffix().toLower()) && QFileInfo(file).isFile()) {
                const QSize size = imageFileSize(file);
                if (size.isValid())
                    record.insert(QStringLiteral("size"), sizeMap(size));
            }
            reply << record;
        }
    });
    return reply;
}

// Returns reduced, Base64-encoded images for the requested ids. The reply follows the project's
// order, not that of the ids, and leaves out unknown ids, other file types and images that cannot
// be decoded or encoded.
QVariantList AssetDocument::getProjectAssetData(const QString &projectID, const QStringList &assetIDs)
{
    QVariantList reply;
    if (assetIDs.isEmpty())
        return reply;
    // Only ids and paths are collected inside the callback; the slow decoding and scaling happen
    // after it has returned.
    QList<QPair<QString, QString>> wanted; // id, file
    withProjectCopies(projectID, [&](ProjectState &state, SessionContainers &, WorkingCopies &copies) {
        for (int i = 0; i < state.projectAssetArray.size(); ++i) {
            const Value record = state.projectAssetArray.at(i).deref();
            const QString id = assetID(record);
            const QString path = assetPath(record);
            if (!assetIDs.contains(id) || path.isEmpty())
                continue;
            wanted << qMakePair(id, isEmbeddedAsset(state, path) ? copies.checkIfPathHasATempPath(path) : path);
        }
    });
    for (const auto &[id, file] : std::as_const(wanted)) {
        const QString ext = QFileInfo(file).suffix().toLower();
        if (!bridgeImageExtensions().contains(ext))
            continue;
        const auto decoded = decodeImageFile(file);
        // A null image has no width or height, and the scale below divides by the longer side.
        if (!decoded || decoded->image.isNull())
            continue;
        const QSize stored = decoded->image.size();
        // Limits the longer side to 2048 and never enlarges: 4096 x 1024 gives a factor of 0.5 and
        // 2048 x 512, while 800 x 600 stays as it is. The lower bound of 1 is for thin images:
        // 10000 x 2 would otherwise round to a height of 0.
        const double f = std::min(1.0, 2048.0 / std::max(stored.width(), stored.height()));
        const QSize scaled(std::max(1, int(std::round(stored.width() * f))),
                           std::max(1, int(std::round(stored.height() * f))));
        QImage out(scaled, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised memory, which would show through the transparent parts
        // of the picture.
        out.fill(Qt::transparent);
        {
            // The inner block ends the painter before the image is saved.
            QPainter painter(&out);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(QRect(QPoint(), scaled), decoded->image);
        }
        // PNG files stay PNG, which keeps their transparency; the other types are sent as JPEG at
        // quality 80. The -1 picks the default setting for PNG.
        const bool png = ext == QLatin1String("png");
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!out.save(&buffer, png ? "PNG" : "JPEG", png ? -1 : 80) || bytes.isEmpty())
            continue;
        QVariantMap entry{{QStringLiteral("id"), id},
                          {QStringLiteral("name"), QFileInfo(file).fileName()},
                          {QStringLiteral("type"), QStringLiteral("image")},
                          {QStringLiteral("data"), QString::fromLatin1(bytes.toBase64())},
                          {QStringLiteral("mimeType"), png ? QStringLiteral("image/png") : QStringLiteral("image/jpeg")}};
        // This is the size of the file, not of the reduced picture: a 4096 x 1024 file reports
        // those numbers although the data holds 2048 x 512.
        const QSize fileSize = imageFileSize(file);
        if (fileSize.isValid())
            entry.insert(QStringLiteral("size"), sizeMap(fileSize));
        reply << entry;
    }
    return reply;
}

} // namespace zunds
