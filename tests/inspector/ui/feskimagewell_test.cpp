// A custom component's image well: project files and web images (http and
// https, fetched in the background) through the shared bounded decoder,
// reporting the image's own pixel size.
#include "inspector/fesk/ui/feskpanel.h"
#include "support/uitesthelpers.h"

#include <QBuffer>
#include <QImage>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zunds;

namespace {

// Tests an image well with a file on disk and with pictures served by a small local HTTP server.
// feskWellPng draws a PNG of a chosen size, FeskWellImageServer sends it, and the tests follow
// imageShown for what arrives from the web. Server and well share one thread, so a reply comes
// only while a wait runs the event loop. The two-server test gives its pictures different sizes,
// so the reported size tells which one won.
QByteArray feskWellPng(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Answers every request on 127.0.0.1 with one body.
class FeskWellImageServer
{
public:
    explicit FeskWellImageServer(QByteArray body) : m_body(std::move(body))
    {
        // With no port given the system picks a free one, which url() reads back; two servers can
        // therefore run side by side in one test.
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    socket->readAll();
                    ++hits;
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: " +
                                  QByteArray::number(m_body.size()) + "\r\nConnection: close\r\n\r\n" + m_body);
                    // The socket closes only after its pending bytes are written, so the reply is
                    // not cut short.
                    socket->disconnectFromHost();
                });
        });
    }
    QString url(const char *name) const
    {
        return QStringLiteral("http://127.0.0.1:%1/%2").arg(m_server.serverPort()).arg(QLatin1String(name));
    }
    int hits = 0;

private:
    QTcpServer m_server;
    QByteArray m_body;
};

} // namespace

TEST(FeskImageWell, AWebImageLoadsInTheBackgroundWithItsOwnSize)
{
    FeskWellImageServer server(feskWellPng(640, 480));
    customFeskImageWell well;
    well.resize(96, 72);
    // The spy is attached before showImage, so no signal can be missed.
    QSignalSpy shown(&well, &customFeskImageWell::imageShown);
    well.showImage(server.url("photo.png"));
    EXPECT_FALSE(well.hasImage()); // cleared while it loads
    ASSERT_TRUE(test::waitUntil([&] { return shown.count() == 1; }));
    EXPECT_TRUE(well.hasImage());
    EXPECT_EQ(well.imageSize(), QSize(640, 480));
    EXPECT_EQ(well.shownPath(), server.url("photo.png"));
}

TEST(FeskImageWell, AFileShowsItsOwnSizeAndANewerPathWins)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("wide.png"));
    {
        // The inner scope closes the file, which puts its bytes on disk before the well reads
        // them.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(feskWellPng(1200, 300));
    }
    FeskWellImageServer late(feskWellPng(10, 10));
    FeskWellImageServer last(feskWellPng(30, 20));
    customFeskImageWell well;
    QSignalSpy shown(&well, &customFeskImageWell::imageShown);
    well.showImage(late.url("late.png"));
    well.showImage(file);
    // No wait here: a file is decoded within the call, while the web image asked for before it is
    // still on its way.
    EXPECT_EQ(well.imageSize(), QSize(1200, 300));
    // Only the newest of several web images still loading is shown.
    well.showImage(last.url("last.png"));
    // The count reaches 1 with the last image, so neither the file nor the overtaken late.png may
    // emit imageShown.
    ASSERT_TRUE(test::waitUntil([&] { return shown.count() == 1; }));
    EXPECT_EQ(well.imageSize(), QSize(30, 20));
    EXPECT_EQ(well.shownPath(), last.url("last.png"));
}

TEST(FeskImageWell, OnlyWebAddressesAndReadableImagesShow)
{
    FeskWellImageServer server(QByteArray("not an image at all"));
    customFeskImageWell well;
    QSignalSpy shown(&well, &customFeskImageWell::imageShown);
    well.showImage(server.url("broken.png"));
    ASSERT_TRUE(test::waitUntil([&] { return server.hits == 1; }));
    for (const QString &path : {QStringLiteral("ftp://127.0.0.1/x.png"), QStringLiteral("file:///etc/passwd"),
                                QStringLiteral("/no/such/file.png"), QString()}) {
        well.showImage(path);
        EXPECT_FALSE(well.hasImage()) << path.toStdString();
        // QSize() is the invalid size, -1 by -1, not 0 by 0.
        EXPECT_EQ(well.imageSize(), QSize()) << path.toStdString();
    }
    // The count covers the whole test, the undecodable web reply included.
    EXPECT_EQ(shown.count(), 0);
}
