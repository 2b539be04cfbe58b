// Makes the program's built-in images at build time, so no picture is
// committed: the placeholder shown for a removed image, the default logo,
// favicon and the animated circular preloader (a GIF, written here since Qt
// has no GIF writer); and the tile pictures of the shipped sections, each
// section drawn once by the real web engine, offscreen, with Bootstrap and
// its own class rules.
//
//   make-default-images <output folder>
//   make-default-images --sections <sections folder> <bootstrap.css> <output folder>
#include <QByteArray>
#ifdef ZUNDS_SECTION_PICTURES
#include <QApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QWebEngineView>
#include <unistd.h>
#endif
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <cstdio>
#include <functional>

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

#ifdef ZUNDS_SECTION_PICTURES
// The rendered page's share that stands for a section in a tile: its top,
// as wide as the page, in the tiles' proportion; a section shorter than that
// sits in the middle of the tile on the page's white.
QImage tileCrop(const QImage &shot, int contentHeight, double ratio)
{
    const int height = std::min(shot.height(), std::max(1, int(shot.width() / ratio)));
    if (contentHeight <= 0 || contentHeight >= height)
        return shot.copy(0, 0, shot.width(), height);
    QImage tile(shot.width(), height, QImage::Format_RGB32);
    tile.fill(Qt::white);
    QPainter p(&tile);
    p.drawImage(QPoint(0, (height - contentHeight) / 2), shot, QRect(0, 0, shot.width(), contentHeight));
    return tile;
}

bool saveJpeg(const QImage &image, const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    return image.save(path, "JPEG", 85);
}

// Renders every <folder>/section.html of `source` at 1000 pixels wide and
// writes <out>/<folder>/thumb.jpg (360 x 220) and preview.jpg (750 x 450).
// A section the engine cannot draw gets no pictures (make-shipped-data then
// draws a sketch); the stamp file is written in every case, so a machine
// without a working engine still builds.
int renderSections(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The engine refuses its sandbox as root (build machines often are).
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX") && ::getuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
                "--disable-gpu --disable-background-networking --disable-component-update");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    const QString source = QString::fromLocal8Bit(argv[2]);
    QFile cssFile(QString::fromLocal8Bit(argv[3]));
    const QString out = QString::fromLocal8Bit(argv[4]);
    const QString css = cssFile.open(QIODevice::ReadOnly) ? QString::fromUtf8(cssFile.readAll()) : QString();
    QWebEngineView view;
    view.resize(1000, 640);
    view.show();
    int drawn = 0;
    const QStringList folders = QDir(source).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &folder : folders) {
        QFile html(source + QLatin1Char('/') + folder + QStringLiteral("/section.html"));
        QFile meta(source + QLatin1Char('/') + folder + QStringLiteral("/section.json"));
        if (!html.open(QIODevice::ReadOnly) || !meta.open(QIODevice::ReadOnly))
            continue;
        const QJsonObject m = QJsonDocument::fromJson(meta.readAll()).object();
        QString rules = m.value(QStringLiteral("classes")).toArray().at(0).toString();
        rules += m.value(QStringLiteral("classesBG")).toString();
        const QString page = QStringLiteral("<!doctype html><html><head><meta charset=\"utf-8\"><style>") +
                             css + QStringLiteral("</style><style>body{margin:0;background:#fff}") + rules +
                             // A container with nothing in it yet shows where its content goes, as the
                             // canvas shows it: the picture of an empty section is never a blank.
                             // (The picture is drawn at a sixth of this size.)
                             QStringLiteral(".container:empty,.container-fluid:empty,.row:empty{min-height:300px;"
                                            "border:12px dashed #b9c0c9;border-radius:36px;display:flex;"
                                            "align-items:center;justify-content:center}"
                                            ".container:empty::after,.container-fluid:empty::after,.row:empty::after{"
                                            "content:'+';font:300 200px/1 sans-serif;color:#b9c0c9}") +
                             QStringLiteral("</style></head><body>") + QString::fromUtf8(html.readAll()) +
                             QStringLiteral("</body></html>");
        // A flat page of a marker colour first, so the picture taken below
        // is never a frame of the section before.
        const QColor marker(0x12, 0x34, 0x56);
        auto load = [&view](const QString &markup) {
            bool ok = false;
            QEventLoop loop;
            auto connection = QObject::connect(&view, &QWebEngineView::loadFinished, &loop, [&](bool done) {
                ok = done;
                loop.quit();
            });
            QTimer::singleShot(15000, &loop, &QEventLoop::quit);
            view.setHtml(markup, QUrl(QStringLiteral("about:blank")));
            loop.exec();
            QObject::disconnect(connection);
            return ok;
        };
        auto grabWhen = [&view](const std::function<bool(const QImage &)> &wanted) {
            QImage shot;
            const QDeadlineTimer until(8000);
            while (!until.hasExpired()) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
                shot = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
                if (wanted(shot))
                    return shot;
            }
            return QImage();
        };
        if (!load(QStringLiteral("<html><body style=\"margin:0;background:%1\"></body></html>")
                      .arg(marker.name())))
            continue;
        grabWhen([&](const QImage &shot) { return shot.pixelColor(10, 10) == marker; });
        if (!load(page))
            continue;
        int contentHeight = 0;
        QEventLoop measured;
        view.page()->runJavaScript(QStringLiteral("document.body.scrollHeight"), [&](const QVariant &value) {
            contentHeight = value.toInt();
            measured.quit();
        });
        QTimer::singleShot(5000, &measured, &QEventLoop::quit);
        measured.exec();
        // The section is drawn once no marker colour is left at the corner
        // and two pictures in a row agree.
        QImage previous;
        const QImage shot = grabWhen([&](const QImage &current) {
            const bool settled = current.pixelColor(10, 10) != marker && current == previous;
            previous = current;
            return settled;
        });
        if (shot.isNull())
            continue;
        const QString target = out + QLatin1Char('/') + folder;
        const bool ok = saveJpeg(tileCrop(shot, contentHeight, 360.0 / 220.0)
                                     .scaled(360, 220, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                                 target + QStringLiteral("/thumb.jpg")) &&
                        saveJpeg(tileCrop(shot, contentHeight, 750.0 / 450.0)
                                     .scaled(750, 450, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                                 target + QStringLiteral("/preview.jpg"));
        drawn += ok ? 1 : 0;
    }
    std::printf("make-default-images: drew %d of %d sections\n", drawn, int(folders.size()));
    QFile stamp(out + QStringLiteral("/sections.stamp"));
    QDir().mkpath(out);
    return stamp.open(QIODevice::WriteOnly) ? 0 : 1;
}
#endif

} // namespace

int main(int argc, char **argv)
{
#ifdef ZUNDS_SECTION_PICTURES
    if (argc == 5 && QByteArray(argv[1]) == "--sections")
        return renderSections(argc, argv);
#endif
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
