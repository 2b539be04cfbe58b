// Makes the program's built-in images at build time, so no picture is
// committed: the placeholder shown for a removed image, the default logo,
// favicon and the animated circular preloader (a GIF, written here since Qt
// has no GIF writer).
//
//   make-default-images <output folder>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <cstdio>

namespace {

const QColor kAccent(0x5b, 0x5f, 0xe8);

bool save(const QImage &image, const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    return image.save(path, "png");
}

QImage placeholder()
{
    QImage image(600, 400, QImage::Format_ARGB32);
    image.fill(QColor(0xe9, 0xec, 0xef));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xad, 0xb5, 0xbd));
    // A sun over two hills: the usual sign for "a picture goes here".
    p.drawEllipse(QPointF(390, 140), 36, 36);
    QPainterPath hills;
    hills.moveTo(150, 290);
    hills.lineTo(260, 170);
    hills.lineTo(340, 250);
    hills.lineTo(390, 200);
    hills.lineTo(450, 290);
    hills.closeSubpath();
    p.drawPath(hills);
    return image;
}

QImage logo(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kAccent);
    p.drawRoundedRect(QRectF(0, 0, size, size), size * 0.22, size * 0.22);
    // A "Z" made of three bars.
    p.setBrush(Qt::white);
    const double m = size * 0.24, t = size * 0.13;
    p.drawRect(QRectF(m, m, size - 2 * m, t));
    p.drawRect(QRectF(m, size - m - t, size - 2 * m, t));
    QPainterPath diagonal;
    diagonal.moveTo(size - m - t * 1.2, m + t);
    diagonal.lineTo(size - m, m + t);
    diagonal.lineTo(m + t * 1.2, size - m - t);
    diagonal.lineTo(m, size - m - t);
    diagonal.closeSubpath();
    p.drawPath(diagonal);
    return image;
}

// --- a small GIF89a writer (palette images, LZW with frequent clear codes) ---

void putShort(QByteArray &out, int v)
{
    out.append(char(v & 0xff)).append(char((v >> 8) & 0xff));
}

// LZW data of palette indexes with a clear code before the table would grow,
// so every code keeps the minimum width. Larger than real LZW, but valid.
QByteArray lzw(const QByteArray &indexes, int minCodeSize)
{
    const int clear = 1 << minCodeSize, end = clear + 1, width = minCodeSize + 1;
    const int run = (1 << minCodeSize) - 4;
    QByteArray bytes;
    quint32 buffer = 0;
    int bits = 0;
    auto put = [&](int code) {
        buffer |= quint32(code) << bits;
        bits += width;
        while (bits >= 8) {
            bytes.append(char(buffer & 0xff));
            buffer >>= 8;
            bits -= 8;
        }
    };
    for (int i = 0; i < indexes.size(); ++i) {
        if (i % run == 0)
            put(clear);
        put(quint8(indexes.at(i)));
    }
    put(end);
    if (bits > 0)
        bytes.append(char(buffer & 0xff));
    QByteArray blocks;
    blocks.append(char(minCodeSize));
    for (int at = 0; at < bytes.size(); at += 255) {
        const QByteArray block = bytes.mid(at, 255);
        blocks.append(char(block.size())).append(block);
    }
    blocks.append(char(0));
    return blocks;
}

QByteArray preloaderGif(int size, int frames)
{
    // Palette: 0 transparent, 1..14 the accent fading out, 15 unused.
    QList<QRgb> palette(16, qRgb(255, 255, 255));
    for (int i = 1; i < 15; ++i) {
        const double a = double(i) / 14.0;
        palette[i] = qRgb(int(255 - (255 - kAccent.red()) * a), int(255 - (255 - kAccent.green()) * a),
                          int(255 - (255 - kAccent.blue()) * a));
    }
    QByteArray gif("GIF89a");
    putShort(gif, size);
    putShort(gif, size);
    gif.append(char(0xf3)).append(char(0)).append(char(0)); // global table of 16 colours
    for (QRgb c : palette)
        gif.append(char(qRed(c))).append(char(qGreen(c))).append(char(qBlue(c)));
    gif.append("\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00", 19); // loop forever
    const double centre = size / 2.0, outer = size * 0.42, inner = size * 0.28;
    for (int f = 0; f < frames; ++f) {
        QByteArray indexes(size * size, char(0));
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const double dx = x + 0.5 - centre, dy = y + 0.5 - centre;
                const double r = std::sqrt(dx * dx + dy * dy);
                if (r < inner || r > outer)
                    continue;
                double angle = std::atan2(dy, dx) / (2 * M_PI) + double(f) / frames;
                angle -= std::floor(angle);
                indexes[y * size + x] = char(1 + int(angle * 13.99));
            }
        gif.append("\x21\xf9\x04", 3);
        gif.append(char(0x09)); // restore to background, transparent colour on
        putShort(gif, 6);       // 60 ms
        gif.append(char(0)).append(char(0));
        gif.append(char(0x2c));
        putShort(gif, 0);
        putShort(gif, 0);
        putShort(gif, size);
        putShort(gif, size);
        gif.append(char(0));
        gif.append(lzw(indexes, 4));
    }
    gif.append(char(0x3b));
    return gif;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-default-images <output folder>\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    bool ok = save(placeholder(), out + QStringLiteral("/img/placeholder-image.png"));
    ok = save(logo(256), out + QStringLiteral("/img/logo.png")) && ok;
    ok = save(logo(64), out + QStringLiteral("/assets/favicon.png")) && ok;
    QFile gif(out + QStringLiteral("/img/circular-preloader.gif"));
    const QByteArray data = preloaderGif(64, 12);
    ok = gif.open(QIODevice::WriteOnly) && gif.write(data) == data.size() && ok;
    if (!ok)
        std::fprintf(stderr, "make-default-images: could not write into %s\n", argv[1]);
    return ok ? 0 : 1;
}
