/*
 * Turns JPEG and PNG files into lossy WebP files. A source is checked by extension, decoded,
 * encoded in memory at a quality taken from the setting or the file's size, and then written
 * beside the target's name with the extension replaced. The same work can run directly or on a
 * worker thread, with success as the only result.
 */
#include "assets/codecs/webpencoder.h"

#include "assets/codecs/imagedecoder.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QtConcurrent/QtConcurrentRun>

#include <webp/encode.h>

namespace zunds {

namespace {

// Frees the picture and the writer whatever happens.
struct WebpEncoding
{
    WebPPicture picture;
    WebPMemoryWriter writer;
    // Set only after WebPPictureInit succeeds, so the destructor does not free a picture that was
    // never initialised.
    bool pictureReady = false;
    WebpEncoding() { WebPMemoryWriterInit(&writer); }
    ~WebpEncoding()
    {
        if (pictureReady)
            WebPPictureFree(&picture);
        WebPMemoryWriterClear(&writer);
    }
};

} // namespace

std::optional<QByteArray> encodedWebpDataWithImage(const QImage &image, float quality)
{
    if (image.isNull() || image.width() <= 0 || image.height() <= 0 || image.width() > kWebpMaxSide ||
        image.height() > kWebpMaxSide)
        return std::nullopt;
    const bool alpha = image.hasAlphaChannel();
    // The pixels are used as they are when they already have the layout the
    // encoder takes; otherwise a converted copy is made.
    const QImage::Format wanted = alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888;
    const QImage pixels = image.format() == wanted ? image : image.convertToFormat(wanted);
    if (pixels.isNull())
        return std::nullopt;

    WebPConfig config;
    // The encoder takes 0 to 100, so 0.8 becomes 80.
    if (!WebPConfigPreset(&config, WEBP_PRESET_DEFAULT, std::clamp(quality, 0.0f, 1.0f) * 100.0f))
        return std::nullopt;
    WebpEncoding encoding;
    if (!WebPPictureInit(&encoding.picture))
        return std::nullopt;
    encoding.pictureReady = true;
    encoding.picture.use_argb = 0; // YUV, as the one-call encoder does for lossy output
    encoding.picture.width = pixels.width();
    encoding.picture.height = pixels.height();
    encoding.picture.writer = WebPMemoryWrite;
    // The picture keeps this address while encoding, so the writer must stay where it is.
    encoding.picture.custom_ptr = &encoding.writer;
    // QImage pads its rows to multiples of 4 bytes: 5 RGB pixels take 16 bytes, not 15.
    const int stride = int(pixels.bytesPerLine());
    const bool imported = alpha ? WebPPictureImportRGBA(&encoding.picture, pixels.constBits(), stride)
                                : WebPPictureImportRGB(&encoding.picture, pixels.constBits(), stride);
    if (!imported || !WebPEncode(&config, &encoding.picture))
        return std::nullopt;
    // Copies the bytes, since the writer's memory is freed on return.
    return QByteArray(reinterpret_cast<const char *>(encoding.writer.mem), qsizetype(encoding.writer.size));
}

float webpQualityFor(qint64 webpExportQuality, qint64 fileBytes)
{
    // 90 and 0 mean that the file's size decides; other values are used directly, so 75 gives 0.75
    // and 150 gives 1. With 90, a file of 4 MiB gets 0.5.
    if (webpExportQuality != 90 && webpExportQuality != 0)
        return float(std::clamp<qint64>(webpExportQuality, 0, 100)) / 100.0f;
    const double megabytes = double(fileBytes) / 1048576.0;
    if (megabytes > 5)
        return 0.3f;
    if (megabytes > 3)
        return 0.5f;
    if (megabytes > 1)
        return 0.8f;
    return 0.9f;
}

QString webpOutputPath(const QString &target)
{
    const QFileInfo info(target);
    // "a/photo.v2.png" becomes "a/photo.v2.webp". A name like ".png" has no base, so its whole
    // name is kept: ".png.webp".
    const QString base = info.completeBaseName().isEmpty() ? info.fileName() : info.completeBaseName();
    const QString folder = target.left(target.size() - info.fileName().size());
    return folder + base + QStringLiteral(".webp");
}

bool webpConvertibleSource(const QString &path)
{
    const QString ext = QFileInfo(path).suffix().toLower();
    return ext == QLatin1String("jpg") || ext == QLatin1String("jpeg") || ext == QLatin1String("png");
}

bool writeWebpAsset(const QString &source, const QString &target, qint64 webpExportQuality)
{
    if (!webpConvertibleSource(source))
        return false;
    const auto decoded = decodeImageFile(source);
    if (!decoded)
        return false;
    const float quality = webpQualityFor(webpExportQuality, QFileInfo(source).size());
    const auto data = encodedWebpDataWithImage(decoded->image, quality);
    if (!data)
        return false;
    // QSaveFile replaces the target only on commit, so a failed write leaves an existing file as
    // it was.
    QSaveFile file(webpOutputPath(target));
    if (!file.open(QIODevice::WriteOnly) || file.write(*data) != data->size())
        return false;
    return file.commit();
}

QFuture<bool> generateWebpAsset(const QString &source, const QString &target, qint64 webpExportQuality)
{
    // Refused sources get a finished future, without using a thread.
    if (!webpConvertibleSource(source))
        return QtFuture::makeReadyFuture(false);
    return QtConcurrent::run(writeWebpAsset, source, target, webpExportQuality);
}

} // namespace zunds
