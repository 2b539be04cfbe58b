/*
 * Builds attachment records from files on disk and adds, removes, replaces or renews them in lists
 * the caller owns. Toggling a folder walks it, turns each file into a record and routes it by
 * suffix: code is matched by Path in the target list, media by whole-record equality in the media
 * list. A separate check turns a resource name into a path, and the page and project rules decide
 * how a finished record enters or leaves a list. Refreshing goes the other way, from records
 * already in a list back to their files. Nothing is kept between calls or written to disk.
 */
#include "components/feskattachments.h"

#include "components/feskpaths.h"
#include "model/freenames.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <functional>

namespace zunds {

namespace {

const QString kName = QStringLiteral("Name");
const QString kPath = QStringLiteral("Path");
const QString kData = QStringLiteral("Data");
const QString kModDate = QStringLiteral("modDate");
// Sits inside the modDate map, not beside it, so reading the date back takes two lookups.
const QString kFileDate = QStringLiteral("NSFileModificationDate");

QString recordPath(const QVariant &record)
{
    return record.toMap().value(kPath).toString();
}

// The first match wins. A record without a Path reads as an empty string, so an empty `path` finds
// such a record.
qsizetype indexWithPath(const QVariantList &list, const QString &path)
{
    for (qsizetype i = 0; i < list.size(); ++i)
        if (recordPath(list.at(i)) == path)
            return i;
    return -1;
}

void walkFolder(const QString &folder, int depth, QStringList &files)
{
    // Depth is 0 at the top folder, so with a limit of 16 files sixteen levels below it are still
    // listed and deeper ones are not. Either limit ends the walk quietly with a partial list.
    if (depth > kMaxFeskFolderDepth || files.size() >= kMaxFeskFolderFiles)
        return;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QFileInfo &info : entries) {
        // Tested again for each entry, because a nested call or the files of this folder may have
        // filled the list meanwhile.
        if (files.size() >= kMaxFeskFolderFiles)
            return;
        // Links go before the folder test, since isDir() follows a link and one pointing back to a
        // parent would be walked again.
        if (info.isSymLink() || info.fileName() == QLatin1String(".DS_Store"))
            continue;
        if (info.isDir())
            walkFolder(info.filePath(), depth + 1, files);
        else if (info.isFile())
            files << info.filePath();
    }
}

} // namespace

FeskFileKind feskFileKind(const QString &fileName)
{
    // suffix() is the part after the last dot: "app.min.JS" gives "js" and counts as code, while a
    // name without a dot gives an empty suffix and Other.
    const QString ext = QFileInfo(fileName).suffix().toLower();
    static const QStringList code = {QStringLiteral("js"), QStringLiteral("css"), QStringLiteral("php"),
                                     QStringLiteral("json")};
    static const QStringList media = {QStringLiteral("jpg"), QStringLiteral("png"), QStringLiteral("gif"),
                                      QStringLiteral("jpeg"), QStringLiteral("svg"), QStringLiteral("mp3"),
                                      QStringLiteral("mp4"), QStringLiteral("webp")};
    if (code.contains(ext))
        return FeskFileKind::Code;
    if (media.contains(ext))
        return FeskFileKind::Media;
    return FeskFileKind::Other;
}

bool feskScopeFlag(const QVariant &value)
{
    // Only these types are judged as booleans or numbers; the rest go by their text. The number 2
    // is therefore true and the string "2" false, and an invalid value has empty text and is
    // false.
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
        return value.toDouble() != 0;
    default: {
        const QString t = value.toString().trimmed().toLower();
        return t == QLatin1String("1") || t == QLatin1String("true") || t == QLatin1String("yes");
    }
    }
}

QVariantMap feskAttachmentRecord(const QString &path, const QString &name, const QString &feskID, bool embed)
{
    QVariantMap record{{kName, name}, {kPath, path}};
    if (embed) {
        const QFileInfo info(path);
        // A link, an oversized file or one that can't be opened still gets a record, only without
        // Data and modDate.
        if (info.isFile() && !info.isSymLink() && info.size() <= kMaxEmbeddedFeskFileBytes) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly)) {
                record.insert(kData, file.readAll());
                // refreshEmbeddedIncludes later compares this date with the file's to decide
                // whether the copy is out of date.
                record.insert(kModDate, QVariantMap{{kFileDate, info.lastModified()}});
            }
        }
    }
    if (!feskID.isEmpty())
        record.insert(QStringLiteral("feskID"), feskID);
    return record;
}

QStringList feskFolderFiles(const QString &folder)
{
    QStringList files;
    // walkFolder tests the entries it finds but not the folder it starts in, so the top folder is
    // tested here.
    if (QFileInfo(folder).isSymLink())
        return files;
    walkFolder(folder, 0, files);
    return files;
}

bool toggleFeskIncludes(const QString &folder, const QString &feskID, bool remove, bool embed,
                        QVariantList &target, QVariantList &media)
{
    bool changed = false;
    for (const QString &file : feskFolderFiles(folder)) {
        const QString name = QFileInfo(file).fileName();
        QVariantMap record = feskAttachmentRecord(file, name, feskID, embed);
        QString path = file;
        switch (feskFileKind(name)) {
        case FeskFileKind::Code: {
            if (indexWithPath(target, path) < 0) {
                // The same component file kept under an earlier support folder.
                const std::optional<QString> tail = feskPathTail(path);
                for (const QVariant &old : std::as_const(target)) {
                    const QString oldPath = recordPath(old);
                    const std::optional<QString> oldTail = feskPathTail(oldPath);
                    // If the list holds "slider-1/js/run.js" under an earlier root, that record
                    // and its path are taken over. The lookup below then finds it, so adding makes
                    // no duplicate and removing takes the old record out.
                    if (tail && oldTail && oldPath != path && *oldTail == *tail) {
                        record = old.toMap();
                        path = oldPath;
                        break;
                    }
                }
            }
            // Looked up again because `path` may now be the earlier one.
            const qsizetype at = indexWithPath(target, path);
            if (remove && at >= 0) {
                target.removeAt(at);
                changed = true;
            } else if (!remove && at < 0) {
                target << record;
                changed = true;
            }
            break;
        }
        // Media records are compared whole, including feskID and any embedded Data, and changes to
        // this list do not count in the returned flag.
        case FeskFileKind::Media:
            if (remove)
                media.removeAll(record);
            else if (!media.contains(record))
                media << record;
            break;
        case FeskFileKind::Other:
            break;
        }
    }
    return changed;
}

QString feskResourcePath(const QString &componentFolder, const QString &name, QString *why)
{
    // `why` may be null, and it is left untouched when a path is accepted.
    auto refuse = [why](const QString &reason) {
        if (why)
            *why = reason;
        return QString();
    };
    if (componentFolder.isEmpty())
        return refuse(QStringLiteral("no component"));
    bool control = false;
    for (const QChar c : name)
        control = control || c.category() == QChar::Other_Control;
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QLatin1Char('/'))
        || name.contains(QLatin1Char('\\')) || control)
        return refuse(QStringLiteral("not one plain file name"));
    const QString resources = componentFolder + QStringLiteral("/resources");
    const QString path = resources + QLatin1Char('/') + name;
    const QFileInfo info(path);
    // A name with no file yet is accepted. A dangling link also reports as not existing, so it is
    // sent on to the checks below, which refuse it.
    if (!info.exists() && !info.isSymLink())
        return path;
    const QString real = info.canonicalFilePath();
    const QString root = QFileInfo(resources).canonicalFilePath();
    // Real paths are compared, so a link passes only when its target is a file inside the real
    // resources folder. The added slash keeps a sibling such as "resources-old" from counting as
    // inside "resources".
    if (!info.isFile() || real.isEmpty() || root.isEmpty() || !real.startsWith(root + QLatin1Char('/')))
        return refuse(QStringLiteral("not a file of the component's resources"));
    return path;
}

bool applyPageResource(QVariantList &attachments, const QString &action, const QVariantMap &plain,
                       const QVariantMap &full)
{
    if (action.compare(QLatin1String("add"), Qt::CaseInsensitive) == 0) {
        // Matching by Path lets a record with newer Data take the place of the older one and keep
        // its position in the list.
        const qsizetype at = indexWithPath(attachments, full.value(kPath).toString());
        if (at >= 0)
            attachments[at] = full;
        else
            attachments << full;
        return true;
    }
    if (!attachments.contains(full) && !attachments.contains(plain))
        return false;
    attachments.removeAll(full);
    attachments.removeAll(plain);
    return true;
}

bool applyProjectResource(QVariantList &attachments, const QString &action, const QVariantMap &plain,
                          const QVariantMap &full)
{
    if (action.compare(QLatin1String("add"), Qt::CaseInsensitive) == 0) {
        // Here an add compares whole records, not paths, and leaves the list alone when either
        // form is present.
        if (attachments.contains(full) || attachments.contains(plain))
            return false;
        attachments << full;
        return true;
    }
    // The size before and after tells whether either removal found something.
    const qsizetype before = attachments.size();
    attachments.removeAll(full);
    attachments.removeAll(plain);
    return attachments.size() != before;
}

QString missingFeskName(const QString &feskID)
{
    // For "pelmora-image-slider-4821" the cut at the last dash leaves "pelmora-image-slider", then
    // "image-slider", then "image slider" before capitalising. An id without a dash is used whole.
    const qsizetype dash = feskID.lastIndexOf(QLatin1Char('-'));
    QString name = dash >= 0 ? feskID.left(dash) : feskID;
    name.remove(QStringLiteral("pelmora-"));
    name.replace(QLatin1Char('-'), QLatin1Char(' '));
    return capitalizedString(name);
}

bool refreshEmbeddedIncludes(QVariantList &attachments, const QString &includeFolder)
{
    bool changed = false;
    for (QVariant &v : attachments) {
        // toMap() gives a copy, so edits reach the list only through the assignment back to `v`
        // below.
        QVariantMap record = v.toMap();
        const QString path = record.value(kPath).toString();
        const std::optional<QString> tail = feskPathTail(path);
        if (!tail)
            continue;
        // Drops the file name: "slider-1/js/run.js" gives "slider-1/js". A file directly in the
        // component root gives an empty string, which has to be skipped because contains() is true
        // for it with any folder.
        const QString dir = tail->section(QLatin1Char('/'), 0, -2);
        if (dir.isEmpty() || !includeFolder.contains(dir))
            continue;
        const QString current = currentFeskPath(path);
        const QFileInfo info(current);
        if (!info.isFile() || info.isSymLink() || info.size() > kMaxEmbeddedFeskFileBytes)
            continue;
        const QDateTime stored = record.value(kModDate).toMap().value(kFileDate).toDateTime();
        // Equal dates count as unchanged. A record without a date gives an invalid QDateTime and
        // goes on to be renewed.
        if (stored.isValid() && info.lastModified() <= stored)
            continue;
        QFile file(current);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        record.insert(kData, file.readAll());
        record.insert(kModDate, QVariantMap{{kFileDate, info.lastModified()}});
        record.insert(kPath, current);
        v = record;
        changed = true;
    }
    return changed;
}

} // namespace zunds
