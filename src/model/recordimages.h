#pragma once

#include <QByteArray>
#include <QImage>
#include <QVariant>

namespace zunds {

// An image the program ships ("page-icon.png", "toolbar-typography",
// "empty-page-template"), looked up under images/ in the resource folder with
// or without a ".png" suffix. When the file is missing a neutral placeholder is
// drawn instead, so records always get a usable picture. Cached per name.
QImage applicationImage(const QString &name);
// True when the program ships a picture of that name (applicationImage then
// draws no stand-in).
bool applicationImageExists(const QString &name);

// TIFF file data of the "empty-page-template" image: the thumbnail of a new
// page. Computed once.
QByteArray emptyPageTemplateThumbData();

// An image value (QImage, or readable image file data as QByteArray) written
// as JPEG with the given quality (0-100). Empty when there is no readable
// image.
QByteArray jpegDataFromImageValue(const QVariant &image, int quality);

} // namespace zunds
