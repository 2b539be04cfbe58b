#pragma once

// A picture whose left half is red and right half blue, so crops, flips and
// reordered adjustments show; written in the format the path's suffix names.

#include <QImage>
#include <QString>

#include <algorithm>

namespace zunds::test {

inline QString writeHalvesPicture(const QString &path, QSize size, int quality = -1)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        std::fill(line, line + size.width() / 2, qRgb(255, 0, 0));
    }
    image.save(path, nullptr, quality);
    return path;
}

} // namespace zunds::test
