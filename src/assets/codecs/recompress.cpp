#include "assets/codecs/recompress.h"

#include "assets/codecs/imagedecoder.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageWriter>
#include <QPainter>

namespace zunds {

namespace {

constexpr qint64 kJpegTarget = 1048576;

QByteArray encode(const QImage &image, const char *format, int quality)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    if (!writer.write(image))
        return {};
    return out;
}

} // namespace

QSize compressedImageSize(const QSize &size, int maxSide)
{
    const int w = size.width();
    const int h = size.height();
    if (maxSide <= 0 || w <= 0 || h <= 0 || (w <= maxSide && h <= maxSide))
        return size;
    const double ratio = double(w) / double(h);
    if (w > h)
        return QSize(maxSide, int(double(maxSide) / ratio));
    return QSize(int(ratio * double(maxSide)), maxSide);
}

QByteArray autoCompressImgData(const QByteArray &bytes, const QString &lowerExtension, int maxSide, QString *log)
{
    QString error;
    const auto decoded = decodeImageData(bytes, QStringLiteral("image"), &error);
    if (!decoded) {
        if (log)
            *log = QStringLiteral("Failed to create image source.");
        return bytes;
    }
    const QSize target = compressedImageSize(decoded->image.size(), maxSide);
    if (target.width() <= 0 || target.height() <= 0) {
        if (log)
            *log = QStringLiteral("Failed to create graphics context.");
        return bytes;
    }
    // Drawn into a fresh bitmap of the new size, in the image's own colour space.
    QImage bitmap(target, QImage::Format_ARGB32_Premultiplied);
    if (bitmap.isNull()) {
        if (log)
            *log = QStringLiteral("Failed to create graphics context.");
        return bytes;
    }
    bitmap.setColorSpace(decoded->image.colorSpace());
    bitmap.fill(Qt::transparent);
    {
        QPainter painter(&bitmap);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(QPoint(0, 0), target), decoded->image);
    }
    const bool png = lowerExtension == QLatin1String("png");
    QByteArray result;
    if (png) {
        result = encode(bitmap, "png", 75);
    } else {
        const QImage opaque = bitmap.convertToFormat(QImage::Format_RGB32);
        result = encode(opaque, "jpeg", 75);
        const bool jpeg = lowerExtension == QLatin1String("jpg") || lowerExtension == QLatin1String("jpeg");
        for (int quality = 70; jpeg && result.size() > kJpegTarget && quality >= 10; quality -= 5) {
            const QByteArray smaller = encode(opaque, "jpeg", quality);
            if (!smaller.isEmpty())
                result = smaller;
        }
    }
    if (result.isEmpty() || result.size() >= bytes.size())
        return bytes;
    return result;
}

QByteArray compressImgData(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return {};
    const auto decoded = decodeImageData(bytes, QStringLiteral("image"));
    if (!decoded)
        return {};
    return encode(decoded->image.convertToFormat(QImage::Format_RGB32), "jpeg", 60);
}

} // namespace zunds
