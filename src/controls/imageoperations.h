#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QRect>
#include <optional>

namespace zunds {

// The stock image operations. Each returns a new image and leaves its input
// alone; "no image" is an empty optional. Coordinates are top-down, as in
// QImage.

// Rotated about the centre (positive angles turn counter-clockwise); 90 and
// 270 swap width and height, 180 keeps them, other angles give a square of
// the larger side plus 20. A multiple of 360 returns the input itself.
QImage rotateImg(const QImage &image, float degrees);
QImage flipImageVertically(const QImage &image);
QImage flipImageHorizontally(const QImage &image);
// Scaled to exactly `size`; nothing for an empty input or a size that is not
// positive.
std::optional<QImage> resizeImg(const QImage &image, const QSizeF &size);
std::optional<QImage> resizeImgSRGB(const QImage &image, const QSizeF &size);
// The part inside `rect`, in sRGB; nothing for an empty rectangle.
std::optional<QImage> cropImage(const QImage &image, const QRectF &rect);
// Scaled to fill `size`, centred, with the overflow cut off.
std::optional<QImage> resizeAndCrop(const QImage &image, const QSizeF &size);
// Colours inverted (alpha kept) at `size`; the input itself when `invert`
// is false.
QImage invertImage(const QImage &image, bool invert, const QSize &size);
// The image's opaque shape filled with `colour`.
QImage tintedImageFromImage(const QImage &image, const QColor &colour);
QImage imgWithRoundedCorners(const QImage &image, double radius);
// Centred on a transparent square as tall as the image.
QImage squareImageFromPortraitImage(const QImage &image);
// Converted to the sRGB colour space; the input when it cannot be.
QImage setImageColourProfileToSRGB(const QImage &image);
// Up to four colour cells side by side (palette previews); nothing for no
// colours.
std::optional<QImage> makeColourStripImage(const QList<QColor> &colours, bool rounded, bool border,
                                           double cellSize);

} // namespace zunds
