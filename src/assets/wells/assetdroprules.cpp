// What the asset drop area takes, and how a drop becomes assets.
#include "assets/wells/assetdroprules.h"

#include "assets/assethooks.h"
#include "model/text/displaytexts.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QUrl>

namespace zunds {

namespace {

// Judges a drag by its first URL and turns a drop's URLs into asset records, folder groups or
// replacement requests. dropAssets reads the project's asset paths once, handles folders and local
// files first and web addresses second, and passes each single item through processAddingItem.
// That helper appends to the shared added list when it takes an item in as new, and a non-empty
// list is what marks the project unsaved and tells observers. Outside effects go through the
// callbacks of AssetDropHost, each tested before it is called.
QString dropText(const char *text)
{
    return QCoreApplication::translate("AssetDrop", text);
}

QString lastPathPart(const QString &path)
{
    return path.section(QLatin1Char('/'), -1);
}

// Looks up a made-up name, "x." plus the extension, by extension alone, so no file is opened and
// web addresses work too. "png" gives image/png and true, "pdf" gives application/pdf and false;
// an empty extension is false at once.
bool isImageExtension(const QString &ext)
{
    static const QMimeDatabase db;
    return !ext.isEmpty() &&
           db.mimeTypeForFile(QStringLiteral("x.") + ext, QMimeDatabase::MatchExtension).name().startsWith(QLatin1String("image/"));
}

// The kinds taken in when adding: images, mp4, mp3, zip and pdf.
bool addableKind(const QString &path)
{
    // A web address by the file its path names, without query or fragment.
    const QString name = path.contains(QLatin1String("://")) ? lastPathPart(QUrl(path).path()) : lastPathPart(path);
    const QString ext = QFileInfo(name).suffix();
    static const QStringList others = {QStringLiteral("mp4"), QStringLiteral("mp3"), QStringLiteral("zip"),
                                       QStringLiteral("pdf")};
    return isImageExtension(ext) || others.contains(ext);
}

// Has three outcomes: a local item whose name clashes with a local asset ends at the replace
// question, an item of another kind is dropped silently, and the rest become new records. The
// caller learns of the last case only from the item appended to added.
void processAddingItem(const AssetDropHost &host, const QStringList &paths, const QString &item, QStringList &added)
{
    const QString name = lastPathPart(item);
    // Whole names, ignoring case: "a.png" is not taken by "banana.png".
    QStringList matches;
    for (const QString &p : paths)
        if (lastPathPart(p).compare(name, Qt::CaseInsensitive) == 0)
            matches << p;
    const bool localMatch = std::any_of(matches.cbegin(), matches.cend(),
                                        [](const QString &p) { return !p.contains(QLatin1String("http")); });
    // Web items skip the question, and so do names matched by web assets alone. Without a question
    // callback the result is the same as Cancel: the item is neither replaced nor added.
    if (!item.contains(QLatin1String("http")) && localMatch) {
        if (host.well.question &&
            host.well.question(
                dropText("There is already an asset in your project with the name (%1). Multiple assets with identical file "
                   "names are not allowed as all assets are placed within the same directory when your site is "
                   "exported. Would you like to replace the current file with this name?")
                    .arg(name),
                dropText("Duplicate Asset"), dropText("Replace Asset"), dropText("Cancel")) &&
            host.well.post)
            host.well.post(QStringLiteral("updateMissingAssetPath"),
                           QVariantMap{{QStringLiteral("newPath"), item},
                                       {QStringLiteral("oldPath"), matches.first()},
                                       {QStringLiteral("oldType"), getAssetType(item)},
                                       {QStringLiteral("oldPage"), QStringLiteral("all")}});
        return;
    }
    if (!addableKind(item))
        return;
    if (host.addRecord)
        host.addRecord(item);
    added << item;
}

} // namespace

AssetDropCheck checkAssetDrop(const QList<QUrl> &urls)
{
    AssetDropCheck check;
    if (urls.isEmpty())
        return check;
    const QUrl url = urls.first();
    const QString path = url.isLocalFile() ? url.toLocalFile() : url.toString();
    if (url.isLocalFile() && QFileInfo(path).isDir()) {
        check.accepted = true;
        return check;
    }
    const QString ext = QFileInfo(url.path()).suffix();
    static const QStringList kinds = {QStringLiteral("mp4"), QStringLiteral("avi"), QStringLiteral("mov"),
                                      QStringLiteral("zip"), QStringLiteral("mp3"), QStringLiteral("pdf")};
    const bool image = isImageExtension(ext);
    if (!image && !kinds.contains(ext))
        return check;
    if (ext == QLatin1String("avi") || ext == QLatin1String("mov"))
        return check;
    // A PNG of 5,000,000 bytes is refused here and its path kept in largeImage, while a GIF or zip
    // of that size passes. The test is strict, so exactly 3,000,100 bytes is still accepted.
    if (!url.toString().contains(QLatin1String("http")) && image &&
        QFileInfo(path).size() > kImageWellByteLimit && ext != QLatin1String("gif")) {
        check.largeImage = path;
        return check;
    }
    check.accepted = true;
    return check;
}

AssetDropHost AssetDropHost::standard()
{
    AssetDropHost host;
    // The standard well host leaves question empty, so a caller that wants folders grouped or
    // duplicates replaced must set it; both are skipped without it.
    host.well = ImageWellHost::standard();
    host.addRecord = [](const QString &path) { assetHooks().addItemToProjAsset(path, QStringLiteral("project-assets"), false); };
    host.addFolderAsGroup = [](const QString &folder) { assetHooks().addFolderAsGroup(folder); };
    host.reloadAssets = [] { assetHooks().reloadAssetGroup(); };
    return host;
}

QStringList dropAssets(const AssetDropHost &host, const QList<QUrl> &urls)
{
    QStringList paths = host.well.assetPaths ? host.well.assetPaths() : QStringList();
    QStringList added;
    for (const QUrl &url : urls) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        if (QFileInfo(path).isDir()) {
            // A group of the folder's files on "Create Group"; nothing on "Cancel".
            if (host.well.question &&
                host.well.question(dropText("Would you like to create an asset group with this folder's contents?"),
                                   dropText("Create Group"), dropText("Create Group"), dropText("Cancel")) &&
                host.addFolderAsGroup) {
                host.addFolderAsGroup(path);
                added << path;
            }
            continue;
        }
        processAddingItem(host, paths, path, added);
        // processAddingItem returns nothing, so the tail of added shows whether the item went in.
        // Putting it into paths makes a second a.png in the same drop raise the duplicate
        // question.
        if (!added.isEmpty() && added.last() == path)
            paths << path;
    }
    for (const QUrl &url : urls) {
        const QString text = url.toString();
        if (url.isLocalFile() || text.isEmpty() || !text.contains(QLatin1String("http")) || paths.contains(text))
            continue;
        // A web address is added like a file: only of the kinds assets take.
        processAddingItem(host, paths, text, added);
        if (!added.isEmpty() && added.last() == text)
            paths << text;
    }
    // A drop that led only to replacements or cancelled questions leaves added empty and skips
    // these steps.
    if (!added.isEmpty()) {
        if (host.well.markUnsaved)
            host.well.markUnsaved();
        if (host.reloadAssets)
            host.reloadAssets();
        if (host.well.post)
            host.well.post(QStringLiteral("draggedInAssets"), added);
    }
    return added;
}

} // namespace zunds
