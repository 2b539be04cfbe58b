#pragma once

#include <QByteArray>
#include <QImage>

namespace zunds {

// PNG for opaque pictures, encoded on several threads: the rows are filtered
// (each row with the filter of least absolute sum, as common encoders pick)
// and deflated in bands at the default level; the bands are joined into one
// zlib stream, so the file is an ordinary 8-bit RGB PNG. A large screenshot
// encodes in a fraction of the time one thread takes.
struct BandedPNG
{
    QByteArray bytes;
    // The file would pass the size limit: encoding stopped, `bytes` is empty.
    bool tooLarge = false;
    // The picture has alpha or a colour space of its own; `bytes` is empty and
    // the caller uses a full encoder.
    bool unsupported = false;
};

// `limit` < 0: no size limit.
BandedPNG encodeBandedPNG(const QImage &image, qint64 limit = -1);

} // namespace zunds
