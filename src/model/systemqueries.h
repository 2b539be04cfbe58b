#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

namespace zunds {

// Runs `program` with `arguments` (no shell: nothing in the arguments is
// interpreted), waits until it ends and returns its standard output decoded as
// UTF-8. Nothing when the program cannot be started or its output is not
// valid UTF-8. Standard error goes to our own, i.e. the runtime log. Blocks the
// calling thread: call it off the main thread for anything long-running.
std::optional<QString> runAsCommand(const QString &program, const QStringList &arguments);

// The dotted IPv4 address of the first network interface that is up, is not a
// loopback interface and has one; "" when there is none.
QString getDeviceLocalIPAddress();

// SHA-256 (64 lower-case hex characters) over the image's width, height,
// bytes per line, bits per pixel and samples per pixel (each a 32-bit
// little-endian integer) followed by its pixel rows, padding included. The same
// pixels in the same layout give the same text. Nothing for an empty image.
std::optional<QString> fingerprintForBitmapRep(const QImage &image);

// The media type told by the first byte of image data ("image/jpeg",
// "image/png", "image/gif", "image/tiff"); a null QString otherwise.
QString getImageDataType(const QByteArray &data);

} // namespace zunds
