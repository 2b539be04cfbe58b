/*
 * Shrinks images by decoding, scaling and encoding them again, and writes opaque pictures as PNG
 * on several threads. The recompression half hands back its input when that is no larger than the
 * new encoding. The PNG half cuts the picture into bands of rows, filters and deflates each on its
 * own, then joins the pieces in row order into one zlib stream with a combined checksum. The bands
 * share only the source image, which they read, and an atomic count of the bytes made so far,
 * through which a size limit stops them all.
 */
#include "assets/codecs/recompress.h"

#include "assets/codecs/bandedpng.h"
#include "assets/codecs/imagedecoder.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageWriter>
#include <QPainter>
#include <QtConcurrent/QtConcurrentMap>

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace zunds {

namespace {

constexpr qint64 kJpegTarget = 1048576;

// The encoded bytes, or an empty array when the writer fails; callers treat empty as failure.
QByteArray encode(const QImage &image, const char *format, int quality)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    if (!writer.write(image))
        return {};
    return out;
}

} // namespace

QSize compressedImageSize(const QSize &size, int maxSide)
{
    const int w = size.width();
    const int h = size.height();
    // A limit of 0 or less means no limit, and empty sizes come back unchanged, which also keeps
    // the division below from a zero height.
    if (maxSide <= 0 || w <= 0 || h <= 0 || (w <= maxSide && h <= maxSide))
        return size;
    const double ratio = double(w) / double(h);
    // 1000 x 333 with a limit of 500 becomes 500 x 166, as 166.5 is truncated. A very narrow image
    // can end up with a side of 0, so callers must check for that.
    if (w > h)
        return QSize(maxSide, int(double(maxSide) / ratio));
    return QSize(int(ratio * double(maxSide)), maxSide);
}

// Each failure on the way returns the input bytes, so the result alone does not tell whether
// anything was done. `log` is also set when the target size is empty or the bitmap cannot be made,
// but not when encoding fails or gains nothing.
QByteArray autoCompressImgData(const QByteArray &bytes, const QString &lowerExtension, int maxSide, QString *log)
{
    QString error;
    const auto decoded = decodeImageData(bytes, QStringLiteral("image"), &error);
    if (!decoded) {
        if (log)
            *log = QStringLiteral("Failed to create image source.");
        return bytes;
    }
    const QSize target = compressedImageSize(decoded->image.size(), maxSide);
    if (target.width() <= 0 || target.height() <= 0) {
        if (log)
            *log = QStringLiteral("Failed to create graphics context.");
        return bytes;
    }
    // Drawn into a fresh bitmap of the new size, in the image's own colour space.
    QImage bitmap(target, QImage::Format_ARGB32_Premultiplied);
    if (bitmap.isNull()) {
        if (log)
            *log = QStringLiteral("Failed to create graphics context.");
        return bytes;
    }
    bitmap.setColorSpace(decoded->image.colorSpace());
    // A new QImage has undefined pixels, and drawing blends over what is there, so it must be
    // cleared first.
    bitmap.fill(Qt::transparent);
    {
        // The inner block ends the painter before the bitmap is converted and encoded.
        QPainter painter(&bitmap);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(QPoint(0, 0), target), decoded->image);
    }
    const bool png = lowerExtension == QLatin1String("png");
    QByteArray result;
    if (png) {
        result = encode(bitmap, "png", 75);
    } else {
        // JPEG has no alpha channel. Every extension other than "png" takes this way, so the bytes
        // returned may be JPEG under another extension.
        const QImage opaque = bitmap.convertToFormat(QImage::Format_RGB32);
        result = encode(opaque, "jpeg", 75);
        const bool jpeg = lowerExtension == QLatin1String("jpg") || lowerExtension == QLatin1String("jpeg");
        // Only "jpg" and "jpeg" are lowered further. Each round starts from the bitmap and not
        // from the last JPEG, so losses do not add up. After quality 10 the result stands even if
        // it is still above the target.
        for (int quality = 70; jpeg && result.size() > kJpegTarget && quality >= 10; quality -= 5) {
            const QByteArray smaller = encode(opaque, "jpeg", quality);
            if (!smaller.isEmpty())
                result = smaller;
        }
    }
    if (result.isEmpty() || result.size() >= bytes.size())
        return bytes;
    return result;
}

// Keeps the picture's size in pixels and, unlike autoCompressImgData, returns the result even when
// it is larger than the input.
QByteArray compressImgData(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return {};
    const auto decoded = decodeImageData(bytes, QStringLiteral("image"));
    if (!decoded)
        return {};
    return encode(decoded->image.convertToFormat(QImage::Format_RGB32), "jpeg", 60);
}

} // namespace zunds

// ---- PNG of opaque pictures in bands (bandedpng.h) ----

namespace zunds {

namespace {

// Both values decide where bands are cut, so changing either changes the bytes a picture encodes
// to.
constexpr int kBandedPNGMinRows = 16;
constexpr qint64 kBandedPNGBandBytes = 512 * 1024;

void bandedAppendBE32(QByteArray &out, quint32 value)
{
    const char bytes[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    out.append(bytes, 4);
}

void bandedAppendChunk(QByteArray &out, const char type[4], const char *data, qsizetype size)
{
    bandedAppendBE32(out, quint32(size));
    // Kept as an offset and not a pointer, because appending may move the array's memory.
    const qsizetype start = out.size();
    out.append(type, 4);
    if (size > 0)
        out.append(data, size);
    // The checksum covers the type and the data but not the length field, hence size + 4.
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef *>(out.constData() + start), uInt(size + 4));
    bandedAppendBE32(out, quint32(crc));
}

// One row as RGB bytes.
void bandedRowToRGB(const QImage &image, int y, unsigned char *rgb)
{
    // Expects 32-bit pixels, which encodeBandedPNG ensures by converting to RGB32. `rgb` must have
    // room for three bytes per pixel.
    const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
    for (int x = 0, w = image.width(); x < w; ++x) {
        rgb[3 * x] = uchar(qRed(line[x]));
        rgb[3 * x + 1] = uchar(qGreen(line[x]));
        rgb[3 * x + 2] = uchar(qBlue(line[x]));
    }
}

// Picks the neighbour closest to a + b - c: left (a), above (b) or above left (c). With 100, 120
// and 110 the estimate is 110, so c wins. Ties must go in the order a, b, c, as a decoder repeats
// the same choice.
inline unsigned char bandedPaeth(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return uchar(a);
    return uchar(pb <= pc ? b : c);
}

// Reads each byte as a signed distance from zero: 2 and 254 count 2 each. Small sums tend to
// deflate well.
unsigned long bandedAbsoluteSum(const unsigned char *bytes, size_t length)
{
    unsigned long sum = 0;
    for (size_t i = 0; i < length; ++i)
        sum += bytes[i] < 128 ? bytes[i] : 256 - bytes[i];
    return sum;
}

// Filters `row` against `prior` (zeros for the first row) into `out`: the
// filter byte, then the filtered bytes. The filter with the least sum of
// absolute (signed) values wins; ties go to the lower filter number. One
// simple loop per filter, so the compiler can vectorise each.
void bandedFilterRow(const unsigned char *row, const unsigned char *prior, size_t length,
                     std::vector<unsigned char> (&candidates)[5], unsigned char *out)
{
    constexpr size_t bpp = 3;
    for (auto &c : candidates)
        c.resize(length);
    unsigned char *sub = candidates[1].data(), *up = candidates[2].data(), *avg = candidates[3].data(),
                  *paeth = candidates[4].data();
    const size_t head = std::min(bpp, length);
    // The first pixel has no left neighbour, so left and above left count as 0. Average is then
    // half the byte above, and Paeth is the byte above itself.
    for (size_t i = 0; i < head; ++i) {
        sub[i] = row[i];
        avg[i] = uchar(row[i] - (prior[i] >> 1));
        paeth[i] = uchar(row[i] - prior[i]);
    }
    for (size_t i = bpp; i < length; ++i)
        sub[i] = uchar(row[i] - row[i - bpp]);
    for (size_t i = 0; i < length; ++i)
        up[i] = uchar(row[i] - prior[i]);
    // The sum is formed as int, so 255 + 255 does not wrap before it is halved. Only the final
    // difference wraps to a byte, as PNG filters require.
    for (size_t i = bpp; i < length; ++i)
        avg[i] = uchar(row[i] - ((row[i - bpp] + prior[i]) >> 1));
    for (size_t i = bpp; i < length; ++i)
        paeth[i] = uchar(row[i] - bandedPaeth(row[i - bpp], prior[i], prior[i - bpp]));
    const unsigned long sums[5] = {bandedAbsoluteSum(row, length), bandedAbsoluteSum(sub, length),
                                   bandedAbsoluteSum(up, length), bandedAbsoluteSum(avg, length),
                                   bandedAbsoluteSum(paeth, length)};
    // min_element returns the first of equal sums, which gives the tie rule above.
    const int best = int(std::min_element(sums, sums + 5) - sums);
    out[0] = uchar(best);
    std::memcpy(out + 1, best == 0 ? row : candidates[best].data(), length);
}

// One slice of the picture and its result. encodeBandedPNG sets the rows and `last`;
// bandedDeflateBand fills in the rest, on a worker thread.
struct BandedPNGBand
{
    int firstRow = 0;
    int rowCount = 0;
    bool last = false;
    QByteArray deflated; // raw deflate, ending on a byte boundary
    // An Adler-32 starts at 1, not 0.
    uLong adler = 1;
    qsizetype filteredLength = 0;
    bool failed = false;
};

void bandedDeflateBand(const QImage &image, BandedPNGBand &band, std::atomic<qint64> &written, qint64 limit)
{
    const size_t length = size_t(image.width()) * 3;
    std::vector<unsigned char> row(length), prior(length, 0), filtered(length + 1);
    std::vector<unsigned char> candidates[5];
    // Filtering continues across the band's edge, because a decoder sees one picture and uses the
    // real row above.
    if (band.firstRow > 0)
        bandedRowToRGB(image, band.firstRow - 1, prior.data());
    z_stream z{};
    // Negative window bits give raw deflate without zlib header and checksum, which
    // encodeBandedPNG writes once for the whole stream.
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        band.failed = true;
        return;
    }
    band.filteredLength = qsizetype(length + 1) * band.rowCount;
    band.deflated.resize(qsizetype(deflateBound(&z, uLong(band.filteredLength))) + 16);
    z.next_out = reinterpret_cast<Bytef *>(band.deflated.data());
    z.avail_out = uInt(band.deflated.size());
    uLong reported = 0;
    for (int r = 0; r < band.rowCount; ++r) {
        bandedRowToRGB(image, band.firstRow + r, row.data());
        bandedFilterRow(row.data(), prior.data(), length, candidates, filtered.data());
        // The checksum is over the uncompressed data of the stream, which includes each row's
        // filter byte.
        band.adler = adler32(band.adler, filtered.data(), uInt(filtered.size()));
        z.next_in = filtered.data();
        z.avail_in = uInt(filtered.size());
        const bool end = r + 1 == band.rowCount;
        // A sync flush ends on a whole byte without marking the end of the stream, so the next
        // band can simply be appended. Only the last band may finish the stream.
        const int flush = end ? (band.last ? Z_FINISH : Z_SYNC_FLUSH) : Z_NO_FLUSH;
        const int status = deflate(&z, flush);
        // Input left over means that the output buffer is full, which counts as a failure.
        if (status == Z_STREAM_ERROR || (end && band.last && status != Z_STREAM_END) || z.avail_in != 0) {
            band.failed = true;
            break;
        }
        // The unfiltered row just used becomes the row above for the next round, and the old
        // buffer is overwritten.
        std::swap(row, prior);
        // Every band's output counts against the limit as it is made.
        const qint64 total = written.fetch_add(qint64(z.total_out - reported)) + qint64(z.total_out - reported);
        // total_out grows over the whole band, so only the part not yet reported is added to the
        // shared count.
        reported = z.total_out;
        if (limit >= 0 && total > limit) {
            band.failed = true;
            break;
        }
    }
    band.deflated.resize(qsizetype(z.total_out));
    deflateEnd(&z);
}

} // namespace

BandedPNG encodeBandedPNG(const QImage &source, qint64 limit)
{
    BandedPNG result;
    if (source.isNull() || source.hasAlphaChannel() ||
        (source.colorSpace().isValid() && source.colorSpace() != QColorSpace(QColorSpace::SRgb))) {
        result.unsupported = true;
        return result;
    }
    const QImage image = source.format() == QImage::Format_RGB32 ? source
                                                                  : source.convertToFormat(QImage::Format_RGB32);

    // Bands of a fixed size (by the width alone), so a picture encodes to the
    // same bytes on every machine, whatever its number of cores.
    const qint64 rowBytes = qint64(image.width()) * 3 + 1;
    // Rounded up: a width of 1000 has 3001 bytes a row and gets 175 rows per band. At a width of
    // 20000 the division gives 9, so the minimum of 16 applies.
    const int rowsPerBand = int(std::max<qint64>(kBandedPNGMinRows, (kBandedPNGBandBytes + rowBytes - 1) / rowBytes));
    std::vector<BandedPNGBand> bands;
    for (int first = 0; first < image.height(); first += rowsPerBand) {
        BandedPNGBand band;
        band.firstRow = first;
        band.rowCount = std::min(rowsPerBand, image.height() - first);
        bands.push_back(std::move(band));
    }
    // A non-null image has at least one row, so there is a last band.
    bands.back().last = true;

    std::atomic<qint64> written{0};
    // Waits until all bands are done. Each call changes only its own element, so the vector needs
    // no lock.
    QtConcurrent::blockingMap(bands, [&](BandedPNGBand &band) { bandedDeflateBand(image, band, written, limit); });
    const bool failed = std::any_of(bands.begin(), bands.end(), [](const BandedPNGBand &b) { return b.failed; });
    if (failed || (limit >= 0 && written.load() > limit)) {
        // A band that failed without the limit being passed had a zlib error, which is reported as
        // unsupported.
        result.tooLarge = limit >= 0 && written.load() > limit;
        result.unsupported = !result.tooLarge;
        return result;
    }

    QByteArray stream;
    // Six extra bytes: two of zlib header and four of checksum.
    stream.reserve(written.load() + 6);
    stream.append("\x78\x9c", 2);
    uLong adler = 1;
    for (const BandedPNGBand &band : bands) {
        stream.append(band.deflated);
        // Joins the checksums without reading the data again. This needs each band's uncompressed
        // length and the bands in row order.
        adler = adler32_combine(adler, band.adler, z_off_t(band.filteredLength));
    }
    bandedAppendBE32(stream, quint32(adler));

    QByteArray &png = result.bytes;
    png.reserve(stream.size() + 128);
    png.append("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    bandedAppendBE32(header, quint32(image.width()));
    bandedAppendBE32(header, quint32(image.height()));
    header.append("\x08\x02\x00\x00\x00", 5); // 8-bit RGB, deflate, adaptive filters, not interlaced
    bandedAppendChunk(png, "IHDR", header.constData(), header.size());
    // This chunk has to come before the image data.
    if (image.dotsPerMeterX() > 0 || image.dotsPerMeterY() > 0) {
        QByteArray physical;
        bandedAppendBE32(physical, quint32(std::max(0, image.dotsPerMeterX())));
        bandedAppendBE32(physical, quint32(std::max(0, image.dotsPerMeterY())));
        physical.append('\x01'); // per metre
        bandedAppendChunk(png, "pHYs", physical.constData(), physical.size());
    }
    constexpr qsizetype kChunk = 1 << 20;
    // The stream may be cut anywhere between IDAT chunks: 2.5 MiB become chunks of 1, 1 and 0.5
    // MiB.
    for (qsizetype at = 0; at < stream.size(); at += kChunk)
        bandedAppendChunk(png, "IDAT", stream.constData() + at, std::min(kChunk, stream.size() - at));
    bandedAppendChunk(png, "IEND", nullptr, 0);
    // Checked again, because the signature and the chunk framing were not in the count the bands
    // kept.
    if (limit >= 0 && png.size() > limit) {
        result.bytes.clear();
        result.tooLarge = true;
    }
    return result;
}

} // namespace zunds
