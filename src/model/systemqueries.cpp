/*
 * Holds independent helpers that run a program, find the local IPv4 address, fingerprint a bitmap
 * and tell the type of image data. They share no state and need no order of calls. Failure comes
 * back as an empty optional or an empty or null string, and only a program that cannot be started
 * is logged.
 */
#include "model/systemqueries.h"

#include "model/recordslog.h"

#include <QCryptographicHash>
#include <QNetworkInterface>
#include <QProcess>
#include <QStringDecoder>
#include <QtEndian>

namespace zunds {

std::optional<QString> runAsCommand(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments, QIODevice::ReadOnly);
    // A timeout of -1 means no limit, here and in waitForFinished.
    if (!process.waitForStarted(-1)) {
        qCWarning(lcModelRecords, "Could not run %s: %s", qUtf8Printable(program),
                  qUtf8Printable(process.errorString()));
        return std::nullopt;
    }
    // QProcess buffers the output while waiting, so a chatty program cannot
    // fill the pipe and stall. Opened read-only, the program's input is closed.
    process.waitForFinished(-1);
    const QByteArray output = process.readAllStandardOutput();

    // Stateless decoding treats the output as complete, so a character cut off at its end counts
    // as an error instead of being held back for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(output);
    if (decoder.hasError())
        return std::nullopt;
    // The exit code is not consulted: what a program printed before it failed is still returned.
    return text;
}

QString getDeviceLocalIPAddress()
{
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &interface : interfaces) {
        const auto flags = interface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry &entry : interface.addressEntries()) {
            const QHostAddress address = entry.ip();
            // An interface that has only IPv6 addresses is passed over and the search goes on with
            // the next one.
            if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
                return address.toString();
        }
    }
    return QLatin1String("");
}

std::optional<QString> fingerprintForBitmapRep(const QImage &image)
{
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return std::nullopt;
    const QPixelFormat format = image.pixelFormat();
    // A format with red, green, blue and an ignored alpha channel counts four channels and comes
    // out as three samples.
    int samples = int(format.channelCount());
    // A padding byte (e.g. the x of xRGB) is not a sample.
    if (format.alphaUsage() == QPixelFormat::IgnoresAlpha && format.alphaSize() > 0)
        --samples;
    // One palette index or one bit per pixel counts as one sample, whatever channels the pixel
    // format reports.
    if (image.format() == QImage::Format_Indexed8 || image.format() == QImage::Format_Mono ||
        image.format() == QImage::Format_MonoLSB)
        samples = 1;

    // The bytes can start uninitialized because the loop fills all of them: five integers of four
    // bytes at offsets 0, 4, 8, 12 and 16.
    QByteArray bytes(20, Qt::Uninitialized);
    const qint32 header[5] = {image.width(), image.height(), qint32(image.bytesPerLine()), image.depth(),
                              samples};
    for (int i = 0; i < 5; ++i)
        qToLittleEndian(header[i], bytes.data() + 4 * i);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(bytes);
    hash.addData(QByteArrayView(reinterpret_cast<const char *>(image.constBits()),
                                qsizetype(image.height()) * image.bytesPerLine()));
    return QString::fromLatin1(hash.result().toHex());
}

QString getImageDataType(const QByteArray &data)
{
    if (data.isEmpty())
        return QString();
    // char may be signed, in which case 0xFF would read as -1 and miss its case without the cast.
    switch (static_cast<unsigned char>(data.at(0))) {
    case 0xFF:
        return QStringLiteral("image/jpeg");
    case 0x89:
        return QStringLiteral("image/png");
    case 0x47:
        return QStringLiteral("image/gif");
    // TIFF data starts with "II" or "MM" depending on its byte order, so two first bytes lead to
    // the same type.
    case 0x49:
    case 0x4D:
        return QStringLiteral("image/tiff");
    default:
        return QString();
    }
}

} // namespace zunds
