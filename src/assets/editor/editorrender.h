#pragma once

#include "assets/editor/imageadjustments.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>

#include <optional>

namespace zunds {

// The editor's render pipeline as plain functions over a copy of the working
// image: cut the crop first, scale the cut to the output size, then run the
// adjustments on the output-sized pixels, then encode. Nothing here touches
// shared state, so the editor's worker thread calls them freely.

struct EditorRenderParams
{
    QRect crop;       // source pixels, y from the top; empty: the whole image
    QSize output;     // pixel size of the result; empty: the crop's own size
    QList<ImageAdjustment> adjustments;
    bool adjustmentsOn = true;
    bool png = false;     // PNG, else JPEG
    double quality = 0.7; // JPEG only
};

// Cut, scaled and adjusted; a null image when the working image is null or a
// side would be empty.
QImage renderEditedImage(const QImage &working, const EditorRenderParams &params);
// PNG or JPEG bytes of `image` tagged sRGB; empty when encoding failed.
QByteArray encodeEditedImage(QImage image, bool png, double quality);
// The size of `crop` (source pixels) after dividing by a crop scale factor,
// each side rounded and at least 1.
QSize croppedOutputSize(const QRect &crop, double cropScale);

} // namespace zunds
