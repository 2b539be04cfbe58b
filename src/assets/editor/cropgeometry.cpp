// Crop rectangle geometry of the image editor.
#include "assets/editor/cropgeometry.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace zunds {

namespace {

// Maps a crop rectangle between preview points and source pixels, and reshapes it for drags, ratio
// choices, quarter turns, mirroring and frame changes. imageFrameInBounds yields the frame the
// picture fills in a view, and the crop functions take such a frame and measure the crop from its
// origin. getCropSaveRect is the shared mapping from view to image, on which cropPixelRect and
// cropFieldValues build. No state is kept here, so the caller must pair a crop with the frame it
// was laid out in.
double whole(double v)
{
    return std::trunc(v);
}

double rounded(double v)
{
    return std::round(v); // halves away from zero
}

} // namespace

QSizeF sizeByScalingProportionallyToSize(const QSizeF &target, const QSizeF &source)
{
    // Written as a negated "greater than", so a NaN side ends here along with zero and negative
    // ones, before either division.
    if (!(source.width() > 0) || !(source.height() > 0))
        return QSizeF(0, 0);
    const double byWidth = target.width() / source.width();
    // Fitting by width is tried first. A 400x300 source in 200x200 gives 200x150, which fits; a
    // 300x400 one would be about 267 high, so it is fitted by height to 150x200.
    if (source.height() * byWidth <= target.height())
        return QSizeF(target.width(), source.height() * byWidth);
    const double byHeight = target.height() / source.height();
    return QSizeF(source.width() * byHeight, target.height());
}

QRectF imageFrameInBounds(const QSizeF &bounds, const QSizeF &imageSize)
{
    // Capping the room at the image's own size is what prevents enlargement: a 100x50 image in
    // 400x400 bounds gets a 100x50 room and is drawn unscaled at (150, 175).
    const QSizeF room(std::min(bounds.width(), imageSize.width()), std::min(bounds.height(), imageSize.height()));
    const QSizeF drawn = sizeByScalingProportionallyToSize(room, imageSize);
    const double x = rounded((bounds.width() - drawn.width()) / 2.0);
    const double y = rounded((bounds.height() - drawn.height()) / 2.0);
    return QRectF(x, y, std::ceil(drawn.width()), std::ceil(drawn.height()));
}

QRectF getCropSaveRect(const QRectF &crop, const QRectF &frame, const QSizeF &working, double scale)
{
    if (!(frame.width() > 0) || !(frame.height() > 0) || !(scale > 0))
        return QRectF();
    // Each axis by its own factor: the frame's sides are rounded up, so one
    // factor for both would cut a pixel row off a crop of the whole picture.
    const double kx = working.width() / frame.width() / scale;
    const double ky = working.height() / frame.height() / scale;
    // With a frame at x 50 and 500 wide, a working width of 2000 and scale 2, kx is 2: a crop at x
    // 150 and 100 wide lands at 200 and is 200 wide.
    return QRectF(rounded((crop.x() - frame.x()) * kx), rounded((crop.y() - frame.y()) * ky),
                  rounded(crop.width() * kx), rounded(crop.height() * ky));
}

QRect cropPixelRect(const QRectF &crop, const QRectF &frame, const QSize &imageSize, double scale)
{
    // The crop is rounded in points before it is multiplied, so at scale 2 its edges fall on even
    // pixels: 100.6 points become 101, then 202 pixels.
    const QRectF points = getCropSaveRect(crop, frame, QSizeF(imageSize), scale);
    const int x = int(std::lround(points.x() * scale)), w = int(std::lround(points.width() * scale));
    const int yUp = int(std::lround(points.y() * scale)), h = int(std::lround(points.height() * scale));
    // Turns the bottom-up origin into a top-down one: in an image 1600 high, a crop 400 high
    // starting 200 above the bottom begins at row 1000.
    const QRect pixels(x, imageSize.height() - (yUp + h), w, h);
    // Origin and size are rounded apart and can overrun together: 0.5 and 99.5 become 1 and 100,
    // one past a side of 100.
    return pixels.intersected(QRect(QPoint(0, 0), imageSize));
}

QRect cropFieldValues(const QRectF &crop, const QRectF &frame, const QSizeF &working, double scale)
{
    // Unlike cropPixelRect this neither flips y nor trims to the image. The cut shows at
    // fractional scales: 101 points at 1.5 give 151 here and 152 there.
    const QRectF points = getCropSaveRect(crop, frame, working, scale);
    return QRect(int(whole(points.x() * scale)), int(whole(points.y() * scale)), int(whole(points.width() * scale)),
                 int(whole(points.height() * scale)));
}

QRectF dragCropHandle(CropHandle handle, const QRectF &crop, const QRectF &frame, const QPointF &pointer,
                      const QPointF &pressOffset, const QSizeF &handleSize, bool ratioLocked)
{
    const double x0 = crop.x(), y0 = crop.y(), w0 = crop.width(), h0 = crop.height();
    const double fx = frame.x(), fy = frame.y(), fw = frame.width(), fh = frame.height();
    const double right = whole(fx + fw), top = whole(fy + fh);
    const double hw = handleSize.width() / 2.0, hh = handleSize.height() / 2.0;
    double x = x0, y = y0, w = w0, h = h0;
    const int type = int(handle);

    if (handle == CropHandle::Centre) {
        // Snaps to the image's edges and centre within 5 points, never leaves it.
        auto place = [](double n, double start, double length, double size) {
            // For a start of 0, length 200 and size 100, 96 snaps to 100, 4 to 0 and 47 to the
            // centre at 50. The far end is tested first, so it wins when several places are in
            // reach.
            const double last = start + length - size;
            const double centre = start + (length - size) / 2.0;
            if (n + 5 > last)
                return last;
            if (n - 5 < start)
                return start;
            return std::abs(n - centre) <= 5 ? centre : n;
        };
        x = place(whole(pointer.x() - pressOffset.x()), fx, fw, w);
        y = place(whole(pointer.y() - pressOffset.y()), fy, fh, h);
    }
    // Corner handles pass through two of these four blocks, one per axis. Here the right edge
    // stays put while x moves, stopping 10 points short of it. The inner max keeps the upper bound
    // of the clamp from falling below fx, which std::clamp requires.
    if (type == 1 || type == 5 || type == 6) {
        const double rightEdge = x + w;
        x = std::clamp(whole(pointer.x() - hw), fx, std::max(fx, rightEdge - 10));
        w = std::min(rightEdge - x, fw);
    }
    // Here x stays and the width follows the pointer less half a handle. A pull past the frame
    // stops at its edge, and an inward one stops at a width of 10.
    if (type == 2 || type == 7 || type == 8) {
        const double nw = whole(pointer.x() - x - hw);
        w = x + nw > right ? right - x : std::max(nw, 10.0);
    }
    if (type == 3 || type == 5 || type == 7) {
        const double nh = whole(pointer.y() - y - hh);
        h = y + nh > top ? top - y : std::max(nh, 10.0);
    }
    if (type == 4 || type == 6 || type == 8) {
        const double topEdge = y + h;
        y = std::clamp(whole(pointer.y() - hh), fy, std::max(fy, topEdge - 10));
        h = std::min(topEdge - y, fh);
    }
    if (ratioLocked && w0 > 0 && h0 > 0) {
        // A side handle sets the height from the new width and shares the change between top and
        // bottom: 100x50 widened to 200 becomes 100 high with y moved by -25. The centre handle
        // leaves w at w0, so ratioH equals h0.
        if (type <= 2) {
            const double ratioH = w / w0 * h0;
            if (y + ratioH > top) {
                w = w0;
                x = x0;
            } else {
                y += (h0 - ratioH) / 2.0;
                h = ratioH;
            }
        } else {
            const double ratioW = h / h0 * w0;
            if (x + ratioW > right) {
                h = h0;
                y = y0;
            } else {
                x += (w0 - ratioW) / 2.0;
                w = ratioW;
            }
        }
    }
    return QRectF(x, y, w, h);
}

QRectF cropForRatio(int mode, const QString &ratio, const QRectF &crop, const QRectF &frame)
{
    if (mode == 1)
        return frame;
    if (mode != 2)
        return crop;
    const QStringList parts = ratio.split(QLatin1Char(':'));
    bool okA = false, okB = false;
    const double a = parts.value(0).toDouble(&okA), b = parts.value(1).toDouble(&okB);
    // value() gives an empty text for a missing part, so "16" fails on okB, while "16:9:1" is
    // turned away by the part count.
    if (parts.size() != 2 || !okA || !okB || !(a > 0) || !(b > 0))
        return crop;
    // Full width is tried first: 16:9 in a 400x300 frame gives 400x225, moved up 37.5. For 1:2 the
    // height would be 800, so the full height is used with a width of 150.
    const double t = b / a * frame.width();
    if (t > frame.height()) {
        const double w = a / b * frame.height();
        return QRectF(frame.x() + (frame.width() - w) / 2.0, frame.y(), w, frame.height());
    }
    return QRectF(frame.x(), frame.y() + (frame.height() - t) / 2.0, frame.width(), t);
}

QRectF rotateCropRect(const QRectF &crop, const QRectF &oldFrame, const QRectF &newFrame, bool clockwise)
{
    if (!(oldFrame.width() > 0))
        return newFrame;
    // After a quarter turn the old width lies along the new height, so these two sides give the
    // scale.
    const double k = newFrame.height() / oldFrame.width();
    const double x = crop.x() - oldFrame.x(), y = crop.y() - oldFrame.y();
    const double fw = oldFrame.width(), fh = oldFrame.height();
    // Clockwise, the bottom edge becomes the left one and the right edge the bottom. From a
    // 400x200 frame with k 0.5, a 100x50 crop at (40, 10) moves to (5, 130) and measures 25x50.
    if (clockwise)
        return QRectF(newFrame.x() + y * k, newFrame.y() + (fw - x - crop.width()) * k, crop.height() * k,
                      crop.width() * k);
    return QRectF(newFrame.x() + (fh - y - crop.height()) * k, newFrame.y() + x * k, crop.height() * k,
                  crop.width() * k);
}

QRectF scaleCropRect(const QRectF &crop, const QRectF &oldFrame, const QRectF &newFrame)
{
    if (!(oldFrame.width() > 0))
        return newFrame;
    // The width ratio serves both axes, so the crop stays on the same part only if both frames
    // have the same proportions.
    const double k = newFrame.width() / oldFrame.width();
    return QRectF(newFrame.x() + (crop.x() - oldFrame.x()) * k, newFrame.y() + (crop.y() - oldFrame.y()) * k,
                  crop.width() * k, crop.height() * k);
}

QRectF mirrorCropRect(const QRectF &crop, const QRectF &frame, bool horizontally)
{
    // The gap on the right becomes the gap on the left: in a frame at x 50 and 400 wide, a crop at
    // 70 and 100 wide moves to 330.
    if (horizontally)
        return QRectF(frame.x() + (frame.width() - (crop.x() - frame.x()) - crop.width()), crop.y(), crop.width(),
                      crop.height());
    return QRectF(crop.x(), frame.y() + (frame.height() - (crop.y() - frame.y()) - crop.height()), crop.width(),
                  crop.height());
}

double cropScaleFactor(double workingWidth, const QRectF &frame, const QRectF &crop, double widthField)
{
    if (!(frame.width() > 0) || !(widthField > 0) || !(crop.width() > 0))
        return 1.0;
    // With a working width of 4000, a frame of 400 and a crop of 200, the crop covers 2000 pixels;
    // a field of 1000 then gives 2.
    return workingWidth / frame.width() * crop.width() / widthField;
}

} // namespace zunds
