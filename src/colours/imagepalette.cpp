/*
 * Finds the main colours of a picture by sorting the pixels of a small copy into coarse buckets
 * and ranking these by count. The two loaders only set a pixel limit and hand the work, error text
 * included, to the shared decoder; the caller passes their image on to the extraction.
 */
#include "colours/imagepalette.h"

#include "assets/codecs/imagedecoder.h"

#include <QPainter>

#include <algorithm>
#include <array>

namespace zunds {

QList<Colour> extractColorsFromImage(const QImage &image, int count)
{
    if (image.isNull() || count <= 0)
        return {};
    QImage square(100, 100, QImage::Format_ARGB32);
    square.fill(Qt::transparent);
    {
        // The picture is stretched over the whole square whatever its shape. The inner scope ends
        // the painter before the pixels are read.
        QPainter painter(&square);
        // Copies colour and alpha as they are instead of blending them with the fill.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(0, 0, 100, 100), image.convertToFormat(QImage::Format_ARGB32));
    }
    // Buckets by channel value 0, 100, 200; the alpha plays no part, so a
    // transparent pixel counts as black.
    std::array<int, 27> counts{};
    std::array<int, 27> firstSeen{};
    firstSeen.fill(-1);
    int order = 0;
    for (int y = 0; y < 100; ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(square.constScanLine(y));
        for (int x = 0; x < 100; ++x) {
            const QRgb px = line[x];
            auto bucket = [](int channel) { return std::min(2, channel / 100); };
            // The three bucket numbers form a base-3 key: red 250, green 120, blue 30 give 2, 1
            // and 0, so 18 + 3 + 0 = 21.
            const int key = bucket(qRed(px)) * 9 + bucket(qGreen(px)) * 3 + bucket(qBlue(px));
            if (counts[size_t(key)]++ == 0)
                firstSeen[size_t(key)] = order++;
        }
    }
    std::vector<int> keys;
    for (int k = 0; k < 27; ++k)
        if (counts[size_t(k)] > 0)
            keys.push_back(k);
    // Largest count first; equal counts in the order the buckets were met.
    std::sort(keys.begin(), keys.end(), [&](int a, int b) {
        if (counts[size_t(a)] != counts[size_t(b)])
            return counts[size_t(a)] > counts[size_t(b)];
        // std::sort does not keep equal items in order, so this tie-break is what makes the result
        // repeatable.
        return firstSeen[size_t(a)] < firstSeen[size_t(b)];
    });
    QList<Colour> colours;
    for (size_t i = 0; i < keys.size() && int(i) < count; ++i) {
        const int k = keys[i];
        // Takes the key apart again: 21 gives 200 for red, 100 for green and 0 for blue.
        colours.append(Colour::rgb(double(k / 9 * 100) / 255.0, double(k / 3 % 3 * 100) / 255.0,
                                   double(k % 3 * 100) / 255.0, 1.0));
    }
    return colours;
}

std::optional<QImage> loadPaletteImage(const QString &path, QString *error)
{
    ImageDecodeLimits limits;
    limits.maxPixels = kMaxPaletteImagePixels;
    if (auto decoded = decodeImageFile(path, error, limits))
        return decoded->image;
    return std::nullopt;
}

std::optional<QImage> loadPaletteImageData(const QByteArray &bytes, const QString &name, QString *error)
{
    ImageDecodeLimits limits;
    limits.maxPixels = kMaxPaletteImagePixels;
    if (auto decoded = decodeImageData(bytes, name, error, limits))
        return decoded->image;
    return std::nullopt;
}

} // namespace zunds
