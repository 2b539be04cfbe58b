#pragma once

#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace zunds {

// The crop geometry of the image editor as pure functions. Rectangles are in
// points of the preview, y pointing up (origin at the bottom left), as the
// handles reason about them; the widget converts at its edge. "Whole" means
// cut toward zero, "rounded" halves away from zero.

enum class CropHandle
{
    Centre = 0,
    Left = 1,
    Right = 2,
    Top = 3,
    Bottom = 4,
    TopLeft = 5,
    BottomLeft = 6,
    TopRight = 7,
    BottomRight = 8,
};

// The largest size of `source`'s proportions inside `target`.
QSizeF sizeByScalingProportionallyToSize(const QSizeF &target, const QSizeF &source);
// Where a view of `bounds` draws an image of `imageSize` scaled down (never
// up) and centred: origin rounded, size rounded up.
QRectF imageFrameInBounds(const QSizeF &bounds, const QSizeF &imageSize);

// The crop in working-image points: k = working side / frame side / scale
// per axis; origin (crop - frame origin) * k, size crop size * k, each rounded.
QRectF getCropSaveRect(const QRectF &crop, const QRectF &frame, const QSizeF &working, double scale);
// The same in source pixels with y counted from the top, for cutting the
// image; kept inside an image of `imageSize`.
QRect cropPixelRect(const QRectF &crop, const QRectF &frame, const QSize &imageSize, double scale);
// The crop fields: x, y, width, height of the crop in source pixels (y from
// the image's bottom edge), cut to whole numbers.
QRect cropFieldValues(const QRectF &crop, const QRectF &frame, const QSizeF &working, double scale);

// One drag step of a handle. `pressOffset` is where the press was, relative
// to the crop's origin (used by the centre handle); `handleSize` the handle's
// size. `ratioLocked` keeps the crop's proportions.
QRectF dragCropHandle(CropHandle handle, const QRectF &crop, const QRectF &frame, const QPointF &pointer,
                      const QPointF &pressOffset, const QSizeF &handleSize, bool ratioLocked);

// A ratio choice: 0 leaves the crop, 1 the whole frame, 2 the largest
// `ratio` ("w:h") rectangle centred in the frame. A ratio text that is not
// two positive numbers leaves the crop.
QRectF cropForRatio(int mode, const QString &ratio, const QRectF &crop, const QRectF &frame);

// The crop carried along when the image turns a quarter (clockwise or not)
// and its frame becomes `newFrame`.
QRectF rotateCropRect(const QRectF &crop, const QRectF &oldFrame, const QRectF &newFrame, bool clockwise);
// The crop kept on the same part of the image when the frame changes size.
QRectF scaleCropRect(const QRectF &crop, const QRectF &oldFrame, const QRectF &newFrame);
// The crop mirrored with the image (left to right, or top to bottom).
QRectF mirrorCropRect(const QRectF &crop, const QRectF &frame, bool horizontally);

// The scale a crop keeps: source pixels per output pixel when crop mode was
// entered; 1 when the width field holds nothing usable.
double cropScaleFactor(double workingWidth, const QRectF &frame, const QRectF &crop, double widthField);

} // namespace zunds
