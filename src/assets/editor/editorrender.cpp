// The editor's render pipeline: crop, scale, adjust, encode.
#include "assets/editor/editorrender.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageWriter>

#include <cmath>

namespace zunds {

// Turns a working image and its parameters into an edited picture, and a picture into file bytes.
// renderEditedImage cuts and scales, then leaves the pixels to applyImgFilters; encodeEditedImage
// writes such a result as PNG or JPEG. A null picture encodes to an empty array, so both steps can
// be chained and only the bytes tested.
QImage renderEditedImage(const QImage &working, const EditorRenderParams &params)
{
    if (working.isNull())
        return QImage();
    QImage cut = working;
    const QRect whole(QPoint(0, 0), working.size());
    const QRect crop = params.crop.isEmpty() ? whole : params.crop.intersected(whole);
    if (crop.isEmpty())
        return QImage();
    if (crop != whole)
        cut = working.copy(crop);
    const QSize output = params.output.isEmpty() ? crop.size() : params.output;
    if (output.width() < 1 || output.height() < 1)
        return QImage();
    if (output != cut.size())
        cut = cut.scaled(output, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return applyImgFilters(std::move(cut), params.adjustments, params.adjustmentsOn);
}

QByteArray encodeEditedImage(QImage image, bool png, double quality)
{
    if (image.isNull())
        return QByteArray();
    // Tagging a picture handed over whole does not copy its pixels.
    QImage tagged = std::move(image);
    // setColorSpace only changes the tag; the pixel values stay as they are.
    if (tagged.colorSpace() != QColorSpace(QColorSpace::SRgb))
        tagged.setColorSpace(QColorSpace(QColorSpace::SRgb));
    // JPEG stores no alpha, so the channel is dropped before writing.
    if (!png && tagged.hasAlphaChannel())
        tagged = tagged.convertToFormat(QImage::Format_RGB32);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, png ? QByteArrayLiteral("png") : QByteArrayLiteral("jpeg"));
    if (!png)
        writer.setQuality(std::clamp(int(std::lround(quality * 100)), 0, 100));
    if (!writer.write(tagged))
        return QByteArray();
    return bytes;
}

QSize croppedOutputSize(const QRect &crop, double cropScale)
{
    // A factor of 2 turns a 1000x501 crop into 500x251, since 250.5 rounds up.
    const double k = cropScale > 0 ? cropScale : 1.0;
    return QSize(std::max(1, int(std::round(crop.width() / k))), std::max(1, int(std::round(crop.height() / k))));
}

} // namespace zunds
