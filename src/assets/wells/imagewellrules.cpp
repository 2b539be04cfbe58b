// What an image well takes from a drag, and where a dropped image goes.
#include "assets/wells/imagewellrules.h"

#include "assets/assethooks.h"
#include "assets/assetnames.h"
#include "assets/codecs/imagedecoder.h"
#include "canvas/notificationbus.h"
#include "model/text/displaytexts.h"
#include "model/text/escaping.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMimeDatabase>

// Checks drags for the image, CSS background and video wells, turns drops into project assets and
// hands the resulting path to the document or the well's owner. The checks return plain results
// and change nothing; the drop functions act through host structs of callbacks, whose standard()
// versions forward to the asset hooks and the notification bus. Image and CSS drops compare a path
// with the project's asset paths, add it if it is new, and ask for a working copy only after that.
// ImageWellDrop gathers its additions in m_added and dropVideos in a local list; both announce
// them once at the end.
Q_DECLARE_LOGGING_CATEGORY(lcAssets)

namespace zunds {

namespace {

QString wellText(const char *text)
{
    return QCoreApplication::translate("ImageWell", text);
}

QString nameInPath(const QString &path)
{
    return path.section(QLatin1Char('/'), -1);
}

QString addressSuffix(const QString &path)
{
    return QFileInfo(nameInPath(path).section(QLatin1Char('?'), 0, 0)).suffix().toLower();
}

} // namespace

// Judges by a made-up name with the same extension, so the file need not exist and its content is
// not read. A path without an extension is no image.
bool isImagePath(const QString &path)
{
    const QString ext = addressSuffix(path);
    if (ext.isEmpty())
        return false;
    static const QMimeDatabase db;
    return db.mimeTypeForFile(QStringLiteral("x.") + ext, QMimeDatabase::MatchExtension)
        .name()
        .startsWith(QLatin1String("image/"));
}

// Goes from cheap to costly tests: count, extension, then file size and picture dimensions.
// refusal is filled only for the two size reasons, so a wrong kind or a second file is refused
// without a message.
WellDragCheck checkImageWellDrag(const QList<QUrl> &urls, bool gifOnly)
{
    WellDragCheck check;
    if (urls.size() != 1)
        return check;
    const QUrl url = urls.first();
    const QString path = url.isLocalFile() ? url.toLocalFile() : url.toString();
    if (!isImagePath(path))
        return check;
    const bool gif = addressSuffix(path) == QLatin1String("gif");
    if (gifOnly && !gif)
        return check;
    if (url.toString().contains(QLatin1String("http"))) {
        check.accepted = true;
        return check;
    }
    const QFileInfo info(path);
    // GIFs escape this byte limit but not the picture-size test that follows.
    if (info.size() > kImageWellByteLimit && !gif) {
        check.refusal = wellText("The image %1 is larger than 3 MB. Please use a smaller image.").arg(info.fileName());
        return check;
    }
    // A small file may still announce a huge picture: refused before anyone decodes it.
    const auto size = announcedImageFileSize(path);
    // The width is widened to qint64 before the multiplication, since 50,000 by 50,000 is
    // 2,500,000,000 and overflows a 32-bit int. When no size is available the test is skipped and
    // the file is accepted.
    if (size && qint64(size->width()) * size->height() > ImageDecodeLimits{}.maxPixels) {
        check.refusal = imageTooLargeMessage(info.fileName());
        return check;
    }
    check.accepted = true;
    return check;
}

QSize scaledWellImageSize(QSize image, int wellWidth)
{
    // A well 216 wide has a limit of 200: an image of 400 by 300 becomes 200 by 150, one of 100 by
    // 400 becomes 50 by 200, and 120 by 80 stays as it is. Square images take the second branch.
    // The result makes sense only for wells wider than 16.
    const float limit = float(wellWidth - 16);
    const float w = float(image.width()), h = float(image.height());
    if (w > h && w > limit)
        return QSize(qRound(limit), qRound(h * (limit / w)));
    if (h >= w && h > limit)
        return QSize(qRound(w * (limit / h)), qRound(limit));
    return image;
}

std::optional<bool> defaultImageHidesClearButton(const QString &clearBtnID, const QString &currentImagePath,
                                                 const QString &resourceRoot)
{
    // Ends the root in a slash exactly when it lacks one, so the relative names below can simply
    // be appended.
    const QString root = resourceRoot.endsWith(QLatin1Char('/')) ? resourceRoot : resourceRoot + QLatin1Char('/');
    if (clearBtnID == QLatin1String("favicon"))
        return currentImagePath.contains(root + QStringLiteral("assets/favicon.png"));
    if (clearBtnID == QLatin1String("logo"))
        return currentImagePath.contains(root + QStringLiteral("img/logo.png"));
    // Unlike the favicon and logo, which are compared with one file each, any image in the img
    // folder counts as a default preloader.
    if (clearBtnID == QLatin1String("preloader"))
        return currentImagePath.contains(root + QStringLiteral("img/"));
    return std::nullopt;
}

WellHandOver wellHandOverFor(const QString &notifactionToCall)
{
    static const QHash<QString, QString> named = {
        {QStringLiteral("updateFaviconImage"), QStringLiteral("updateFaviconImageViaDrop")},
        {QStringLiteral("updateLogoImage"), QStringLiteral("updateLogoImageViaDrop")},
        {QStringLiteral("updateThemeThumbImage"), QStringLiteral("updateThemeThumbImageViaDrop")},
        {QStringLiteral("updatePreloaderImage"), QStringLiteral("updatePreloaderImageViaDrop")},
        {QStringLiteral("updateGlobalCardPreview"), QStringLiteral("updateSocialCardPreviewViaDrop")},
        {QStringLiteral("updateClassBackgroundImage"), QStringLiteral("setClassBGImageViaDrop")},
        {QStringLiteral("updateTwitterPreviewImg"), QStringLiteral("updateTwitterPreviewImgViaDrop")},
        {QStringLiteral("updateFacebookPreviewImg"), QStringLiteral("updateFacebookPreviewImgViaDrop")},
        {QStringLiteral("smartStartLogo"), QStringLiteral("smartStartLogoViaDrop")},
    };
    static const QHash<QString, int> codes = {
        {QStringLiteral("selectLogoImage"), 2},     {QStringLiteral("setZundBGImage"), 3},
        {QStringLiteral("selectCarouselImage"), 5}, {QStringLiteral("setLightboxAltImg"), 6},
        {QStringLiteral("vidPosterThumb"), 7},      {QStringLiteral("selectSnipcartImg"), 20},
    };
    WellHandOver out;
    // A name missing from the first table gives an empty notification, which setThumbImgTargetType
    // reads as the canvas road; a name missing from the second gives code 0. No name stands in
    // both tables, and a new well needs an entry in just one.
    out.notification = named.value(notifactionToCall);
    out.socialCard = notifactionToCall == QLatin1String("updateGlobalCardPreview");
    out.targetCode = codes.value(notifactionToCall, 0);
    return out;
}

// The lambdas capture nothing and fetch the hooks or the bus at each call. question and
// resourceRoot stay empty, so duplicates are not replaced and internal images keep their full path
// until a caller fills these in.
ImageWellHost ImageWellHost::standard()
{
    ImageWellHost host;
    host.assetPaths = [] { return assetHooks().projectAssetPaths(); };
    host.workingCopy = [](const QString &path) { return assetHooks().checkIfPathHasATempPath(path); };
    host.addAsset = [](const QString &path) {
        assetHooks().addItemToProjAsset(path, QStringLiteral("project-assets"), false);
        assetHooks().addedNewAsset(path);
    };
    host.post = [](const QString &name, const QVariant &object) {
        NotificationBus &bus = NotificationBus::instance();
        // Until the owner of a notification exists, the hand-over is logged.
        if (bus.observerCount(name) == 0)
            qCInfo(lcAssets) << "Image well:" << name << "has no observer yet:" << object;
        // Posted even when nobody observes the name; the log line above is an addition, not a
        // substitute.
        bus.post(name, object);
    };
    host.markUnsaved = [] { assetHooks().markProjectUnsaved(); };
    host.setImageInDoc = [](const QString &target, const QString &timestamp) {
        assetHooks().setImageInDoc(target, timestamp, false);
    };
    return host;
}

// The host's callbacks may be empty, but handOver must not be: it is called without a test, and
// calling an empty std::function throws.
ImageWellDrop::ImageWellDrop(ImageWellHost host, std::function<void(const QString &)> handOver)
    : m_host(std::move(host)), m_handOver(std::move(handOver))
{
}

void ImageWellDrop::dropInternalUrls(const QList<QUrl> &urls)
{
    // With a root of /app/res, /app/res/img/logo.png is handed over as img/logo.png. The
    // empty-root test in the loop matters because the prefix built here would then not describe
    // any resource folder.
    const QString img = QFileInfo(m_host.resourceRoot).absoluteFilePath() + QStringLiteral("/img/");
    for (const QUrl &url : urls) {
        QString text = url.isLocalFile() ? url.toLocalFile() : url.toString();
        // The program's own images are named by their place in its resources.
        if (!m_host.resourceRoot.isEmpty() && text.startsWith(img))
            text = QStringLiteral("img/") + text.mid(img.size());
        m_handOver(text);
    }
}

void ImageWellDrop::dropUrls(const QList<QUrl> &urls)
{
    const QStringList paths = m_host.assetPaths ? m_host.assetPaths() : QStringList();
    for (const QUrl &url : urls) {
        const bool web = url.scheme().startsWith(QLatin1String("http"));
        // The canonical path resolves symbolic links and dots, so one file reached by two routes
        // compares equal to its asset path. It is empty for a file that does not exist, hence the
        // absolute path as a fallback.
        QString candidate = web ? url.toString() : QFileInfo(url.toLocalFile()).canonicalFilePath();
        if (!web && candidate.isEmpty())
            candidate = QFileInfo(url.toLocalFile()).absoluteFilePath();
        // Drops URLs that are neither web nor local, such as those of another scheme, for which
        // toLocalFile() gives nothing usable.
        if (candidate.isEmpty() || (!web && !url.isLocalFile()))
            continue;
        if (paths.contains(candidate))
            m_handOver(m_host.workingCopy ? m_host.workingCopy(candidate) : candidate);
        else
            processAddingItem(paths, candidate);
    }
    // m_added is not cleared between calls, so use a new object for each drop; otherwise earlier
    // additions would be announced again.
    if (!m_added.isEmpty()) {
        if (m_host.markUnsaved)
            m_host.markUnsaved();
        if (m_host.post)
            m_host.post(QStringLiteral("draggedInAssets"), m_added);
    }
}

// Adds the path, asks to replace a namesake, or does neither, and in each case ends with the
// hand-over, also after Cancel. Only a real addition enters m_added.
void ImageWellDrop::processAddingItem(const QStringList &assetPaths, const QString &path)
{
    qCDebug(lcAssets) << "Add Item";
    if (!assetPaths.contains(path) && isImagePath(path)) {
        // Whole file names, ignoring case: "a.png" is not taken by "banana.png".
        QString match;
        for (const QString &p : assetPaths)
            if (nameInPath(p).compare(nameInPath(path), Qt::CaseInsensitive) == 0) {
                match = p;
                break;
            }
        if (match.isEmpty()) {
            if (m_host.addAsset)
                m_host.addAsset(path);
            m_added << path;
        } else if (!match.contains(QLatin1String("http")) && m_host.question &&
                   m_host.question(wellText("An asset named %1 already exists. Replace it with the dropped file?")
                                       .arg(nameInPath(path)),
                                   wellText("Duplicate Asset"), wellText("Replace Asset"), wellText("Cancel"))) {
            // One record serves both notifications: dropping /new/a.png over the asset /old/A.png
            // sends the first as newPath and the second as oldPath.
            const QVariantMap record{{QStringLiteral("newPath"), path},
                                     {QStringLiteral("oldPath"), match},
                                     {QStringLiteral("oldType"), getAssetType(path)},
                                     {QStringLiteral("oldPage"), QStringLiteral("all")}};
            if (m_host.post) {
                m_host.post(QStringLiteral("updateMissingAssetPath"), record);
                m_host.post(QStringLiteral("replaceProjectAssetPathInAssetArray"), record);
            }
        }
    }
    // Asked for after addAsset has run, so that a working copy made while adding can be found.
    m_handOver(m_host.workingCopy ? m_host.workingCopy(path) : path);
}

void setThumbImgTargetType(const ImageWellHost &host, const QString &notifactionToCall, const QString &wellType,
                           const QString &path)
{
    // The time stamp is cut from the target but still needed by setImageInDoc, which is why it is
    // read again from the untouched path further down.
    const QString target = safeEscapeString(removeTimeStampFromAssetPath(path));
    const WellHandOver handOver = wellHandOverFor(notifactionToCall);
    if (!handOver.notification.isEmpty()) {
        if (!host.post)
            return;
        if (handOver.socialCard)
            host.post(handOver.notification,
                      QVariantMap{{QStringLiteral("type"), wellType}, {QStringLiteral("path"), target}});
        else
            host.post(handOver.notification, target);
        return;
    }
    // The target code goes out before the image, so that it is already known when the image is
    // set.
    if (host.post)
        host.post(QStringLiteral("setImgTargetType"), handOver.targetCode);
    if (host.setImageInDoc)
        host.setImageInDoc(target, getAssetTimeStamp(path));
}

void processSetImageInDoc(const ImageWellHost &host, const QString &path)
{
    if (host.setImageInDoc)
        host.setImageInDoc(safeEscapeString(removeTimeStampFromAssetPath(path)), getAssetTimeStamp(path));
}

qint64 cssWellByteLimit(bool embedsAssets)
{
    return embedsAssets ? 1'000'000 : kImageWellByteLimit;
}

bool cssWellSupports(const QUrl &url, bool supportVideo)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isLocalFile() && scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return false;
    // A fixed list, narrower than isImagePath: a bmp file is an image there but is not taken here.
    // The suffix comes from the URL's path, so a query does not disturb it.
    static const QStringList images = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                       QStringLiteral("gif"), QStringLiteral("webp"), QStringLiteral("svg")};
    const QString ext = QFileInfo(url.path()).suffix().toLower();
    return images.contains(ext) || (supportVideo && ext == QLatin1String("mp4"));
}

CssWellHost CssWellHost::standard()
{
    CssWellHost host;
    host.assetPaths = [] { return assetHooks().projectAssetPaths(); };
    host.workingCopy = [](const QString &path) { return assetHooks().checkIfPathHasATempPath(path); };
    host.originalPath = [](const QString &path) { return assetHooks().getTempAssetOriginalPath(path); };
    host.embedsAssets = [] { return assetHooks().embedsAssetsByDefault(); };
    host.addAsset = [](const QString &path) {
        assetHooks().addItemToProjAsset(path, QStringLiteral("project-assets"), false);
        assetHooks().addedNewAsset(path);
    };
    return host;
}

// Settles project assets first, so the size limit applies only to files that are new to the
// project. On refusal value stays empty and nothing has been added.
CssWellTakeIn takeInCssWellDrop(const CssWellHost &host, const QString &path)
{
    CssWellTakeIn out;
    const QString source = host.originalPath ? host.originalPath(path) : path;
    // A differing original means the dropped path is itself a working copy of an asset, so it is
    // used unchanged.
    if (source != path) {
        qCInfo(lcAssets) << "DRAGGED IN PROJECT ASSET";
        out.value = path;
        return out;
    }
    if (host.assetPaths && host.assetPaths().contains(source)) {
        qCInfo(lcAssets) << "Asset Path Already Used";
        out.value = source;
        return out;
    }
    const QFileInfo info(source);
    // Web addresses are not files on disk and so skip the limit. A new PNG of 1,500,000 bytes is
    // refused in a project that embeds its assets and accepted in one that does not.
    if (info.isFile() && !source.endsWith(QLatin1String(".mp4")) &&
        info.size() > cssWellByteLimit(host.embedsAssets && host.embedsAssets())) {
        out.refused = true;
        return out;
    }
    if (host.addAsset)
        host.addAsset(source);
    out.value = host.workingCopy ? host.workingCopy(source) : source;
    return out;
}

bool videoDragAccepted(const QList<QUrl> &urls)
{
    return urls.size() == 1 && QFileInfo(urls.first().path()).suffix() == QLatin1String("mp4");
}

namespace {

// Announces the target before setting the video, and for type 7 first switches the element to a
// local file. The time stamp is passed empty, unlike for images.
void setVideoInDoc(const ImageWellHost &host, const QString &path, const QString &vidType)
{
    if (host.post) {
        if (vidType.toInt() == 7)
            host.post(QStringLiteral("setVideoTypeLocal"), QVariant());
        host.post(QStringLiteral("updateImageResTarget"), vidType);
    }
    if (host.setImageInDoc)
        host.setImageInDoc(replaceNoneASCIIChars(path), QString());
}

} // namespace

QStringList dropVideos(const ImageWellHost &host, const QList<QUrl> &urls, const QString &vidType)
{
    QStringList paths = host.assetPaths ? host.assetPaths() : QStringList();
    QStringList added;
    for (const QUrl &url : urls) {
        const bool web = url.scheme().startsWith(QLatin1String("http"));
        QString text = web ? url.toString() : QFileInfo(url.toLocalFile()).canonicalFilePath();
        if (!web && !url.isLocalFile())
            continue;
        // A missing local file has an empty canonical path and is skipped here; there is no
        // fallback as in ImageWellDrop::dropUrls.
        if (text.isEmpty())
            continue;
        // An existing asset is set as the video without being added again or reported in the
        // result.
        if (paths.contains(text)) {
            setVideoInDoc(host, text, vidType);
            continue;
        }
        if (QFileInfo(text).suffix() != QLatin1String("mp4"))
            continue;
        if (host.addAsset)
            host.addAsset(text);
        // Keeps paths current, so the same file listed twice in one drop is added once and merely
        // set again the second time.
        paths << text;
        added << text;
        setVideoInDoc(host, text, vidType);
    }
    if (!added.isEmpty()) {
        if (host.markUnsaved)
            host.markUnsaved();
        if (host.post)
            host.post(QStringLiteral("draggedInAssets"), added);
    }
    return added;
}

} // namespace zunds
