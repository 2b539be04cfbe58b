/*
 * Transforms QImages by painting them onto a fresh transparent canvas or by calling QImage's own
 * conversions. The functions hold no shared state and build on one another: the sRGB resize runs
 * the plain resize and then the profile conversion, and cropping ends in that same conversion.
 * Functions returning an optional check their input before any canvas is made.
 */
#include "controls/imageoperations.h"

#include <QColorSpace>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace zunds {

static QImage blankImage(const QSize &size)
{
    // A new QImage of a given size has uninitialised pixels, so the fill is needed before anything
    // is painted with partial cover.
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    return out;
}

QImage rotateImg(const QImage &image, float degrees)
{
    // Reduces whole turns but keeps the sign: 450 becomes 90 and -450 becomes -90, which is why
    // both signs are compared below. Whole degrees stay exact in float, so comparing with == works
    // for them.
    const float angle = std::fmod(degrees, 360.0f);
    if (angle == 0.0f)
        return image;
    const int w = image.width(), h = image.height();
    QSize size;
    if (angle == 90 || angle == 270 || angle == -90 || angle == -270)
        size = QSize(h, w);
    else if (angle == 180 || angle == -180)
        size = QSize(w, h);
    else
        size = QSize(std::max(w, h) + 20, std::max(w, h) + 20);
    QImage out = blankImage(size);
    QPainter p(&out);
    // Quarter turns move pixels exactly; other angles are smoothed.
    p.setRenderHint(QPainter::SmoothPixmapTransform, std::fmod(angle, 90.0f) != 0.0f);
    // Source replaces the canvas pixels, alpha included, instead of blending over them.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    // The origin moves to the canvas centre, so the rotation turns about it and the image is then
    // drawn from minus half its own size.
    p.translate(size.width() / 2.0, size.height() / 2.0);
    p.rotate(-angle); // top-down coordinates turn the other way
    p.drawImage(QPointF(-w / 2.0, -h / 2.0), image);
    return out;
}

QImage flipImageVertically(const QImage &image)
{
    return image.mirrored(false, true);
}

QImage flipImageHorizontally(const QImage &image)
{
    return image.mirrored(true, false);
}

std::optional<QImage> resizeImg(const QImage &image, const QSizeF &size)
{
    // Written as "not greater than zero" so that a NaN side is refused too.
    if (image.isNull() || !(size.width() > 0) || !(size.height() > 0))
        return std::nullopt;
    // Rounds to whole pixels but keeps at least one: a side of 0.3 rounds to 0 and becomes 1.
    const QSize target(std::max(1, int(std::lround(size.width()))),
                       std::max(1, int(std::lround(size.height()))));
    return image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

std::optional<QImage> resizeImgSRGB(const QImage &image, const QSizeF &size)
{
    const auto resized = resizeImg(image, size);
    if (!resized)
        return std::nullopt;
    return setImageColourProfileToSRGB(*resized);
}

std::optional<QImage> cropImage(const QImage &image, const QRectF &rect)
{
    if (image.isNull() || !(rect.width() > 0) || !(rect.height() > 0))
        return std::nullopt;
    QImage out = blankImage(rect.size().toSize().expandedTo(QSize(1, 1)));
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QRectF(QPointF(0, 0), rect.size()), image, rect);
    // Painting ends before the image is handed on, since copying a QImage that still has an active
    // painter makes a deep copy.
    p.end();
    return setImageColourProfileToSRGB(out);
}

std::optional<QImage> resizeAndCrop(const QImage &image, const QSizeF &size)
{
    const double w = image.width(), h = image.height();
    if (image.isNull() || !(w > 0) || !(h > 0) || !(size.width() > 0) || !(size.height() > 0))
        return std::nullopt;
    // Picks the largest centred part of the image with the target's proportions. For a 400 × 200
    // image and a 100 × 100 target the ratio is 1 and the image is wider, so the source is (100,
    // 0, 200, 200); a 200 × 400 image loses 100 at the top and bottom instead.
    const double ratio = size.width() / size.height();
    QRectF source;
    if (w / h > ratio)
        source = QRectF((w - h * ratio) / 2, 0, h * ratio, h);
    else
        source = QRectF(0, (h - w / ratio) / 2, w, w / ratio);
    QImage out = blankImage(size.toSize().expandedTo(QSize(1, 1)));
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QRectF(QPointF(0, 0), size), image, source);
    return out;
}

QImage invertImage(const QImage &image, bool invert, const QSize &size)
{
    if (!invert)
        return image;
    // Without premultiplied alpha a colour channel can be inverted as 255 minus its value,
    // whatever the pixel's opacity.
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    out.invertPixels(QImage::InvertRgb);
    // An invalid or empty size means the image keeps its own.
    if (size.isValid() && !size.isEmpty() && size != out.size())
        out = out.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return out;
}

QImage tintedImageFromImage(const QImage &image, const QColor &colour)
{
    QImage out = blankImage(image.size());
    QPainter p(&out);
    p.drawImage(0, 0, image);
    // SourceAtop keeps the alpha already on the canvas: clear pixels stay clear and soft edges
    // stay soft. A translucent colour blends with the image instead of replacing it.
    p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    p.fillRect(out.rect(), colour);
    return out;
}

QImage imgWithRoundedCorners(const QImage &image, double radius)
{
    QImage out = blankImage(image.size());
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(out.rect()), radius, radius);
    p.setClipPath(clip);
    p.drawImage(0, 0, image);
    return out;
}

QImage squareImageFromPortraitImage(const QImage &image)
{
    const int h = image.height();
    QImage out = blankImage(QSize(h, h));
    QPainter p(&out);
    // A 60 × 100 image starts at x = 20. One wider than tall gets a negative offset and loses its
    // sides.
    p.drawImage(QPointF((h - image.width()) / 2.0, 0), image);
    return out;
}

QImage setImageColourProfileToSRGB(const QImage &image)
{
    if (image.isNull())
        return image;
    const QColorSpace srgb(QColorSpace::SRgb);
    // With no colour space there is nothing to convert from, so the pixel values stay and are only
    // labelled sRGB. Setting the label detaches the copy, leaving the caller's image as it was.
    if (!image.colorSpace().isValid()) {
        QImage out = image;
        out.setColorSpace(srgb);
        return out;
    }
    if (image.colorSpace() == srgb)
        return image;
    QImage out = image.convertedToColorSpace(srgb);
    return out.isNull() ? image : out;
}

std::optional<QImage> makeColourStripImage(const QList<QColor> &colours, bool rounded, bool border,
                                           double cellSize)
{
    const int n = int(std::min<qsizetype>(colours.size(), 4));
    // The strip is inset by 2 at the top and bottom, so a cell of 4 or less would leave no height
    // to paint.
    if (n == 0 || !(cellSize > 4))
        return std::nullopt;
    const double d = border ? 1 : 0;
    // Three bordered cells of 20 give d = 1 and a 62 × 20 canvas, with the outline at (1, 2, 60,
    // 16) and, when rounded, a radius of 4.
    const QSize size(int(std::ceil(2 * d + n * cellSize)), int(std::ceil(cellSize)));
    QImage out = blankImage(size);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    const double radius = rounded ? (cellSize - 4) / 4 : 0;
    QPainterPath outline;
    outline.addRoundedRect(QRectF(d, 2, n * cellSize, cellSize - 4), radius, radius);
    p.save();
    p.setClipPath(outline);
    for (int i = 0; i < n; ++i)
        p.fillRect(QRectF(d + i * cellSize, 2, cellSize, cellSize - 4), colours.at(i));
    // Lifts the clip before the border is drawn; the pen straddles the outline, and its outer half
    // would otherwise be cut away.
    p.restore();
    if (border) {
        p.setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.2f), 1.0));
        p.setBrush(Qt::NoBrush);
        p.drawPath(outline);
    }
    return out;
}

} // namespace zunds
