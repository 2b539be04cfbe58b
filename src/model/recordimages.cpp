/*
 * Finds the pictures the program ships and encodes images as file data for records.
 * applicationImage tries its cache, then the resource folder, then a drawn placeholder, and
 * emptyPageTemplateThumbData builds on it. jpegDataFromImageValue works on a given value and
 * touches no cache. Both data functions end in encodeImage, which reports failure as an empty
 * array.
 */
#include "model/recordimages.h"

#include "platform/supportpaths.h"

#include <QBuffer>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QPainter>

namespace zunds {

namespace {

// The name alone decides the size: "page-icon.png" contains "page" and gives 160 by 120 on white,
// while "toolbar-typography" gives 32 by 32 on a transparent ground.
QImage placeholderImage(const QString &name)
{
    const bool page = name.contains(QLatin1String("page"));
    QImage image(page ? QSize(160, 120) : QSize(32, 32), QImage::Format_ARGB32);
    image.fill(page ? Qt::white : Qt::transparent);
    QPainter painter(&image);
    painter.setPen(QColor(0xc8, 0xc8, 0xc8));
    // An outline drawn with a one-pixel pen reaches one pixel beyond the rectangle's width and
    // height, so without the adjustment its right and bottom edges would fall outside the image.
    painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
    return image;
}

QByteArray encodeImage(const QImage &image, const char *format, int quality = -1)
{
    if (image.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format, quality))
        return {};
    return bytes;
}

} // namespace

bool applicationImageExists(const QString &name)
{
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return false;
    const QString base = resourceRootPath() + QStringLiteral("/images/") + name;
    return QFileInfo(base).isFile() || QFileInfo(base + QStringLiteral(".png")).isFile();
}

QImage applicationImage(const QString &name)
{
    static QMutex mutex;
    static QHash<QString, QImage> cache;
    // The lock is held while the file is loaded, so two threads asking for the same name do not
    // both load it. A placeholder is cached too, so a file that appears later is not picked up
    // while the program runs.
    QMutexLocker lock(&mutex);
    const auto found = cache.constFind(name);
    if (found != cache.constEnd())
        return *found;

    QImage image;
    const QString base = resourceRootPath() + QStringLiteral("/images/") + name;
    for (const QString &candidate : {base, base + QStringLiteral(".png")}) {
        // A file that exists but cannot be decoded does not end the search; the ".png" candidate
        // is still tried.
        if (QFileInfo(candidate).isFile() && image.load(candidate))
            break;
    }
    if (image.isNull())
        image = placeholderImage(name);
    cache.insert(name, image);
    return image;
}

QByteArray emptyPageTemplateThumbData()
{
    static const QByteArray data = [] {
        const QImage image = applicationImage(QStringLiteral("empty-page-template"));
        QByteArray tiff = encodeImage(image, "TIFF");
        // Without the TIFF plug-in a PNG still gives readable image data.
        return tiff.isEmpty() ? encodeImage(image, "PNG") : tiff;
    }();
    return data;
}

QByteArray jpegDataFromImageValue(const QVariant &image, int quality)
{
    QImage picture;
    // The type must match exactly: a value of any other type is not converted and ends in an empty
    // result.
    if (image.metaType() == QMetaType::fromType<QImage>())
        picture = image.value<QImage>();
    else if (image.metaType() == QMetaType::fromType<QByteArray>())
        picture = QImage::fromData(image.toByteArray());
    if (picture.isNull())
        return {};
    // JPEG has no alpha: flatten onto white as a bitmap rendering would.
    if (picture.hasAlphaChannel()) {
        QImage flat(picture.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter painter(&flat);
        painter.drawImage(0, 0, picture);
        painter.end();
        picture = flat;
    }
    return encodeImage(picture, "JPEG", quality);
}

} // namespace zunds
