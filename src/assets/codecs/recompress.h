#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

namespace zunds {

// Recompression of images before they are stored in a project file.

// The size an image of `size` takes when neither side may exceed `maxSide`:
// scaled down keeping its ratio (the long side becomes maxSide, the other is
// truncated to whole pixels); smaller images keep their size.
QSize compressedImageSize(const QSize &size, int maxSide);

// `bytes` decoded, scaled to at most `maxSide` pixels a side and encoded
// again: PNG for the extension "png", JPEG at quality 75 otherwise; a JPEG
// still above 1 MiB is encoded again at 70, 65, ... down to 10 until it fits.
// The input comes back when it cannot be decoded or the result is not
// smaller. `log` (optional) receives the reason a decode failed.
QByteArray autoCompressImgData(const QByteArray &bytes, const QString &lowerExtension, int maxSide,
                               QString *log = nullptr);

// JPEG at quality 60 of the decoded bytes; empty for no input or data that
// does not decode.
QByteArray compressImgData(const QByteArray &bytes);

} // namespace zunds
