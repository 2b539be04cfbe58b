/*
 * Reads images through Qt's QImageReader and holds them to a pixel count and an allocation limit.
 * Bytes and files are opened by their own entry points and then share decodeFrom, which checks the
 * size before and after reading; thumbnails take a similar path of their own, with scaling added.
 * The remaining functions report a size or a format without decoding the picture. Failure is an
 * empty result, and the decoding functions also fill the optional error with one of two translated
 * messages.
 */
#include "assets/codecs/imagedecoder.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace zunds {

namespace {

bool withinLimits(const QSize &size, const ImageDecodeLimits &limits)
{
    if (!size.isValid())
        return true; // the reader's allocation limit still applies
    // The sides are widened before multiplying: 50,000 x 50,000 is 2,500,000,000, more than a
    // 32-bit int holds. A count equal to maxPixels passes, so 10,000 x 10,000 fits the default.
    return qint64(size.width()) * qint64(size.height()) <= limits.maxPixels;
}

std::optional<DecodedImage> decodeFrom(QIODevice *device, const QString &displayName, QString *error,
                                       const ImageDecodeLimits &limits)
{
    // This setting is static in Qt: it applies to every QImageReader in the process and stays in
    // force after the call.
    QImageReader::setAllocationLimit(limits.allocationLimitMB);
    QImageReader reader(device);
    // Reading then turns the picture by its orientation tag. The size checked before reading is
    // that of the unturned picture, but a quarter turn leaves the pixel count the same.
    reader.setAutoTransform(true);
    const QByteArray format = reader.format();
    if (format.isEmpty() || !reader.canRead()) {
        if (error)
            *error = imageUnreadableMessage(displayName);
        return std::nullopt;
    }
    if (!withinLimits(reader.size(), limits)) {
        if (error)
            *error = imageTooLargeMessage(displayName);
        return std::nullopt;
    }
    DecodedImage decoded;
    decoded.format = format;
    if (!reader.read(&decoded.image) || decoded.image.isNull()) {
        if (error) {
            // Qt refuses an image over its allocation limit with its own
            // wording; the user hears the same message as for any big image.
            const bool tooLarge = reader.errorString().contains(QLatin1String("limit"), Qt::CaseInsensitive);
            *error = tooLarge ? imageTooLargeMessage(displayName) : imageUnreadableMessage(displayName);
        }
        return std::nullopt;
    }
    // A format that announces no size passes the first check, so the real size is checked once the
    // picture exists.
    if (!withinLimits(decoded.image.size(), limits)) {
        if (error)
            *error = imageTooLargeMessage(displayName);
        return std::nullopt;
    }
    return decoded;
}

} // namespace

QString imageTooLargeMessage(const QString &displayName)
{
    return QCoreApplication::translate("assets", "The image (%1) is too large to open.").arg(displayName);
}

QString imageUnreadableMessage(const QString &displayName)
{
    return QCoreApplication::translate("assets", "The image (%1) could not be read.").arg(displayName);
}

std::optional<DecodedImage> decodeImageData(const QByteArray &bytes, const QString &displayName, QString *error,
                                            const ImageDecodeLimits &limits)
{
    // QBuffer takes new data only while closed, so setData comes before open. The buffer must
    // outlive the reader, which holds because decodeFrom finishes before this method returns.
    QBuffer buffer;
    buffer.setData(bytes);
    if (bytes.isEmpty() || !buffer.open(QIODevice::ReadOnly)) {
        if (error)
            *error = imageUnreadableMessage(displayName);
        return std::nullopt;
    }
    return decodeFrom(&buffer, displayName, error, limits);
}

std::optional<DecodedImage> decodeImageFile(const QString &path, QString *error, const ImageDecodeLimits &limits)
{
    // Messages carry the file name alone, not the folder path.
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = imageUnreadableMessage(name);
        return std::nullopt;
    }
    return decodeFrom(&file, name, error, limits);
}

std::optional<QImage> decodeImageThumbnail(const QString &path, int maxSide, QString *error,
                                           const ImageDecodeLimits &limits)
{
    const QString name = QFileInfo(path).fileName();
    QImageReader::setAllocationLimit(limits.allocationLimitMB);
    QImageReader reader(path);
    reader.setAutoTransform(true);
    if (reader.format().isEmpty() || !reader.canRead()) {
        if (error)
            *error = imageUnreadableMessage(name);
        return std::nullopt;
    }
    const QSize size = reader.size();
    // The limit is applied to the source, not to the small result: a 12,000 x 10,000 picture is
    // refused for a thumbnail too.
    if (!withinLimits(size, limits)) {
        if (error)
            *error = imageTooLargeMessage(name);
        return std::nullopt;
    }
    // The scaled size has to be set before reading. With maxSide 256, a 4000 x 3000 picture is
    // read as 256 x 192. Smaller pictures are not enlarged, and a maxSide of 0 or less turns
    // scaling off. The bound is square, so a later quarter turn still fits it.
    if (size.isValid() && maxSide > 0 && (size.width() > maxSide || size.height() > maxSide))
        reader.setScaledSize(size.scaled(maxSide, maxSide, Qt::KeepAspectRatio));
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        if (error)
            *error = imageUnreadableMessage(name);
        return std::nullopt;
    }
    return image;
}

// No limit is applied here, as no pixels are read. The orientation tag is not applied either, so
// for a photo tagged with a quarter turn the sides are swapped compared with the image from
// decodeImageData.
std::optional<QSize> announcedImageSize(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return std::nullopt;
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (reader.format().isEmpty() || !size.isValid())
        return std::nullopt;
    return size;
}

std::optional<QSize> announcedImageFileSize(const QString &path)
{
    QImageReader reader(path);
    const QSize size = reader.size();
    // A file that is missing or that no reader recognises ends here, with no message for the
    // caller.
    if (reader.format().isEmpty() || !size.isValid())
        return std::nullopt;
    return size;
}

QByteArray detectImageFormat(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    // The static imageFormat examines the contents alone, since a buffer has no file name to give
    // a hint.
    return QImageReader::imageFormat(&buffer).toLower();
}

} // namespace zunds
