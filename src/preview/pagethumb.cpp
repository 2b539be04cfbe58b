/*
 * Draws a page capture over a grey image of the requested size, so a null capture still gives a
 * full-sized picture.
 */
#include "preview/pagethumb.h"

#include <QPainter>

namespace zunds {

QImage createPageThumb(const QImage &capture, int height, int width, bool align)
{
    QImage out(qMax(1, width), qMax(1, height), QImage::Format_RGB32);
    out.fill(QColor::fromRgbF(0.702f, 0.702f, 0.702f));
    if (capture.isNull() || capture.width() <= 0)
        return out;
    const QImage scaled =
        capture.scaledToWidth(out.width(), Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
    QPainter painter(&out);
    // For a 200x150 picture, a 1000x2000 capture scales to 200x400 and keeps its top 150 rows; a
    // 1000x500 one scales to 200x100 and starts at y 25 with align.
    if (scaled.height() >= out.height()) {
        painter.drawImage(QPoint(0, 0), scaled, QRect(0, 0, out.width(), out.height()));
    } else {
        const int y = align ? (out.height() - scaled.height()) / 2 : 0;
        painter.drawImage(QPoint(0, y), scaled);
    }
    return out;
}

} // namespace zunds
