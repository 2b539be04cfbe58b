#pragma once

#include "colours/colour.h"

#include <QImage>
#include <QList>
#include <QString>
#include <optional>

namespace zunds {

// Largest picture the palette reader decodes (width × height).
inline constexpr qint64 kMaxPaletteImagePixels = 40'000'000;

// The image's main colours: every pixel of the image scaled to 100 × 100
// falls into one of 27 buckets (0, 100 or 200 per channel); the `count` most
// frequent buckets, most frequent first, as opaque sRGB colours.
QList<Colour> extractColorsFromImage(const QImage &image, int count);

// Decodes an image file for a palette; a file whose picture is larger than
// the pixel limit is refused before it is decoded.
std::optional<QImage> loadPaletteImage(const QString &path, QString *error);
std::optional<QImage> loadPaletteImageData(const QByteArray &bytes, const QString &name, QString *error);

} // namespace zunds
