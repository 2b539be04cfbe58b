#pragma once

#include <QByteArray>
#include <QFuture>
#include <QImage>
#include <QString>

#include <optional>

namespace zunds {

// WebP copies of JPEG and PNG assets for the export, through libwebp.

// The largest side libwebp encodes.
inline constexpr int kWebpMaxSide = 16383;

// The image encoded with libwebp's default preset at `quality` (0.0 to 1.0):
// RGB without alpha, straight RGBA with it, imported into a YUV picture as
// the one-call encoder does. Nothing for an empty image or a side of 0 or
// over 16383 pixels, or when libwebp fails.
std::optional<QByteArray> encodedWebpDataWithImage(const QImage &image, float quality);

// The encoding quality (0.0 to 1.0) of a file of `fileBytes` bytes under the
// project's `webpExportQuality`: that value / 100, except that 90 and 0 mean
// "by file size": 0.3 above 5 MiB, 0.5 above 3, 0.8 above 1, else 0.9.
float webpQualityFor(qint64 webpExportQuality, qint64 fileBytes);

// The ".webp" file written for `target` (its extension replaced).
QString webpOutputPath(const QString &target);
// Whether a source of this path is converted (".jpg", ".jpeg" or ".png").
bool webpConvertibleSource(const QString &path);

// Converts `source` into the WebP file of `target` on the program's thread
// pool and answers a handle the export waits on: true when a file was
// written (atomically), false when the source was not convertible, could not
// be decoded, is too large for WebP, or the write failed. An unconvertible
// source gives a finished handle at once.
QFuture<bool> generateWebpAsset(const QString &source, const QString &target, qint64 webpExportQuality);

// The synchronous body of generateWebpAsset.
bool writeWebpAsset(const QString &source, const QString &target, qint64 webpExportQuality);

} // namespace zunds
