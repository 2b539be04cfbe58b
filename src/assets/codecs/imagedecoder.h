#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

namespace zunds {

// The one road by which the program decodes an image. Every decode checks
// the pixel count the file announces before any pixel is read, and Qt's
// reader runs under an allocation limit as well, so a small file that
// claims a huge picture (a decompression bomb) is refused with a message
// and nothing is allocated for it.
struct ImageDecodeLimits
{
    // 100 megapixels: a 10,000 x 10,000 photo opens, a 50,000 x 50,000 one does not.
    qint64 maxPixels = 100'000'000;
    // The most Qt's reader may allocate for one picture, in megabytes.
    int allocationLimitMB = 512;
};

struct DecodedImage
{
    QImage image;
    QByteArray format; // the reader's name for the format ("png", "jpeg", ...)
};

// The text shown when an image is refused for its size.
QString imageTooLargeMessage(const QString &displayName);
// The text shown when an image cannot be read (not an image, or cut short).
QString imageUnreadableMessage(const QString &displayName);

// Decodes `bytes` (rotated upright by its orientation tag). Nothing, with
// `error` set to one of the two messages above filled with `displayName`,
// when the data is not an image, is truncated, or is too large.
std::optional<DecodedImage> decodeImageData(const QByteArray &bytes, const QString &displayName,
                                            QString *error = nullptr, const ImageDecodeLimits &limits = {});
// The same for a file; the display name is the file name.
std::optional<DecodedImage> decodeImageFile(const QString &path, QString *error = nullptr,
                                            const ImageDecodeLimits &limits = {});

// A file decoded straight to a picture of at most `maxSide` pixels a side
// (tiles, previews), under the same limits.
std::optional<QImage> decodeImageThumbnail(const QString &path, int maxSide, QString *error = nullptr,
                                           const ImageDecodeLimits &limits = {});

// The pixel size the data announces, read from its header only; nothing when
// the data is not an image the readers know.
std::optional<QSize> announcedImageSize(const QByteArray &bytes);
std::optional<QSize> announcedImageFileSize(const QString &path);

// The format name the readers give the data ("png", "jpeg", "gif", "webp",
// "svg", "ico", ...); empty when no reader recognises it.
QByteArray detectImageFormat(const QByteArray &bytes);

} // namespace zunds
