// The preview servers on a real loopback socket: what a request may reach
// inside the served folder, ranges, folders, a taken port and the PHP server
// behind its router.
#include "platform/supportpaths.h"
#include "preview/server/previewpaths.h"
#include "preview/server/previewserver.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include "support/rawhttp.h"

#include <gtest/gtest.h>

using namespace zunds;

namespace {

// Starts preview servers on the loopback address, sends them hand-written HTTP requests and
// compares the status and body of the answers. The requests are raw text so that a path such as
// "/../private.txt" reaches the server exactly as written, where an HTTP client might tidy it
// first. The tests that request pages build their own site folder, which mixes ordinary files with
// ones that must not be served. Port 0 asks the system for a free port, and a listening QTcpServer
// stands in for another program that holds one.
void writeServedFile(const QString &path, const QByteArray &bytes)
{
    // QFile::open() does not create folders, so parents such as "/img" are made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A failed ASSERT leaves only this function, which has to return void for that; the caller
    // carries on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Sends one raw request and reads until the server closes.
QByteArray rawRequest(quint16 port, const QByteArray &request)
{
    return zunds::test::rawLoopbackRequest(port, request);
}

// "Connection: close" makes the server end the connection, which is what ends the read. Each
// header in `extra` must bring its own line end, because the blank line closing the head follows
// directly.
QByteArray get(quint16 port, const QByteArray &target, const QByteArray &extra = {})
{
    return rawRequest(port, "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" + extra + "\r\n");
}

int statusOf(const QByteArray &answer)
{
    // In "HTTP/1.1 200 OK" the code takes up characters 9 to 11. An empty answer gives 0, which
    // matches no expected status.
    return answer.mid(9, 3).toInt();
}

QByteArray bodyOf(const QByteArray &answer)
{
    // The first blank line ends the head; the 4 skips its two line ends. Without one the body
    // counts as empty.
    const qsizetype end = answer.indexOf("\r\n\r\n");
    return end < 0 ? QByteArray() : answer.mid(end + 4);
}

// The root is a folder inside `dir`, so "private.txt" lies exactly one step above the served site.
// `dir` must be declared before `root`, whose initialiser uses it.
struct ServedSite
{
    QTemporaryDir dir;
    QTemporaryDir outside;
    QString root = dir.filePath(QStringLiteral("site"));

    ServedSite()
    {
        writeServedFile(root + QStringLiteral("/index.html"), "<h1>Home</h1>");
        writeServedFile(root + QStringLiteral("/about-us.html"), "<h1>About Us</h1>");
        // "#" and the blank must be percent-encoded in a request, so this file shows that paths
        // are decoded before the lookup.
        writeServedFile(root + QStringLiteral("/img/a#b c.png"), "PNGDATA");
        writeServedFile(root + QStringLiteral("/docs/readme.txt"), "0123456789");
        writeServedFile(root + QStringLiteral("/.htaccess"), "secret rules");
        writeServedFile(dir.filePath(QStringLiteral("private.txt")), "outside the site");
        writeServedFile(outside.filePath(QStringLiteral("key.txt")), "outside key");
        // Two links with harmless names inside the root: one leads out of the site, the other to a
        // hidden file within it. Checking the requested name alone would let both through.
        QFile::link(outside.filePath(QStringLiteral("key.txt")), root + QStringLiteral("/escape.txt"));
        QFile::link(root + QStringLiteral("/.htaccess"), root + QStringLiteral("/rules.txt"));
    }
};

} // namespace

TEST(PreviewServer, AnswersOnlyFilesInsideTheFolder)
{
    ServedSite site;
    StaticPreviewServer server;
    ASSERT_TRUE(server.start(site.root, 0));
    // Read after start(), since the port asked for was 0.
    const quint16 port = server.port();

    EXPECT_EQ(bodyOf(get(port, "/")), "<h1>Home</h1>");
    EXPECT_EQ(bodyOf(get(port, "/about-us.html?x=1")), "<h1>About Us</h1>");
    EXPECT_EQ(bodyOf(get(port, "/img/a%23b%20c.png")), "PNGDATA");
    // Without its final slash a folder is redirected, so that relative links on the listing
    // resolve inside it.
    EXPECT_EQ(statusOf(get(port, "/docs")), 301);
    // This folder has no index.html, so it is answered with a listing.
    const QByteArray listing = get(port, "/docs/");
    EXPECT_EQ(statusOf(listing), 200);
    EXPECT_TRUE(listing.contains("readme.txt"));

    // Covers climbing out with plain and encoded dots and slashes, hidden names, both links, a
    // target without its leading slash and an encoded zero byte. "/img/..%2F..%2Fprivate.txt" goes
    // from img up to the root and then out of it. All get the same 404 as the missing file.
    struct Refused
    {
        const char *target;
    } refused[] = {{"/../private.txt"},    {"/%2e%2e/private.txt"}, {"/..%2fprivate.txt"},
                   {"/img/..%2F..%2Fprivate.txt"}, {"/.htaccess"}, {"/%2ehtaccess"},
                   {"/escape.txt"},        {"/rules.txt"},          {"/missing.html"},
                   {"relative.html"},      {"/img%00/x"}};
    for (const Refused &r : refused)
        EXPECT_EQ(statusOf(get(port, r.target)), 404) << r.target;
    EXPECT_FALSE(get(port, "/").contains(".htaccess"));
}

TEST(PreviewServer, HeadRangesAndMethods)
{
    ServedSite site;
    StaticPreviewServer server;
    ASSERT_TRUE(server.start(site.root, 0));
    const quint16 port = server.port();

    const QByteArray head =
        rawRequest(port, "HEAD /docs/readme.txt HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(statusOf(head), 200);
    // HEAD reports the length of the ten-byte file but sends no body.
    EXPECT_TRUE(head.contains("Content-Length: 10"));
    EXPECT_TRUE(bodyOf(head).isEmpty());

    // The file holds "0123456789" and both ends of a range count: 2-4 gives "234". "-2" means the
    // last two bytes, an end past the file is cut to it, and a start past it gives 416. Several
    // ranges at once are answered with the whole file and 200.
    struct Case
    {
        const char *range;
        int status;
        const char *body;
    } cases[] = {{"bytes=2-4", 206, "234"},  {"bytes=7-", 206, "789"}, {"bytes=-2", 206, "89"},
                 {"bytes=5-100", 206, "56789"}, {"bytes=20-", 416, ""},   {"bytes=1-2,4-5", 200, "0123456789"}};
    for (const Case &c : cases) {
        const QByteArray answer = get(port, "/docs/readme.txt", QByteArray("Range: ") + c.range + "\r\n");
        EXPECT_EQ(statusOf(answer), c.status) << c.range;
        EXPECT_EQ(bodyOf(answer), QByteArray(c.body)) << c.range;
    }
    EXPECT_EQ(statusOf(rawRequest(port, "POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n")), 405);
}

TEST(PreviewServer, ATakenPortGivesTheNextAndOnlyLoopbackListens)
{
    ServedSite site;
    // Keeps its port for the whole test, so start() has to move on to another.
    QTcpServer taken;
    ASSERT_TRUE(taken.listen(QHostAddress::LocalHost, 0));
    StaticPreviewServer server;
    ASSERT_TRUE(server.start(site.root, taken.serverPort()));
    EXPECT_NE(server.port(), taken.serverPort());
    EXPECT_EQ(statusOf(get(server.port(), "/")), 200);
    server.stop();
    EXPECT_FALSE(server.isRunning());
    // Nothing listens any more.
    EXPECT_TRUE(get(server.port(), "/").isEmpty());
}

// The port check at a window's set-up: a port another program holds moves
// on to the next one that binds; a free one stays, and stays free.
TEST(PreviewServer, APortHeldElsewhereMovesToTheNextFreeOne)
{
    QTcpServer taken;
    ASSERT_TRUE(taken.listen(QHostAddress::LocalHost, 0));
    const quint16 held = taken.serverPort();
    const quint16 moved = firstFreePreviewPort(held);
    // The search goes upwards from the held port and stays within kPreviewPortTries of it.
    EXPECT_GT(moved, held);
    EXPECT_LE(int(moved), int(held) + kPreviewPortTries);
    EXPECT_EQ(firstFreePreviewPort(moved), moved);
    QTcpServer after;
    EXPECT_TRUE(after.listen(QHostAddress::LocalHost, moved)) << "the check lets the port go";
}

TEST(PreviewServer, PhpServerRunsHandlersBehindTheRouter)
{
    if (PhpPreviewServer::phpProgram().isEmpty())
        GTEST_SKIP() << "php is not installed (scripts/install-deps.sh installs php-cli)";
    ServedSite site;
    // The script prints the field and the method, so its output cannot be mistaken for its source
    // sent as text.
    writeServedFile(site.root + QStringLiteral("/contact.php"),
                    "<?php echo 'posted:' . ($_POST['name'] ?? '') . ':' . $_SERVER['REQUEST_METHOD'];");
    ASSERT_TRUE(previewFolderHoldsPHP(site.root));
    const QString router = resourceRootPath() + QStringLiteral("/preview/router.php");
    // Checked first, so that a missing router shows up as such and not as a server that fails to
    // start.
    ASSERT_TRUE(QFileInfo(router).isFile()) << router.toStdString();

    QTcpServer taken;
    ASSERT_TRUE(taken.listen(QHostAddress::LocalHost, 0));
    PhpPreviewServer php;
    // Both spies are connected before start(), so a signal sent during the call is recorded too.
    QSignalSpy ready(&php, &PhpPreviewServer::ready);
    QSignalSpy failed(&php, &PhpPreviewServer::failed);
    php.start(site.root, taken.serverPort(), router);
    // wait() sees only signals that arrive while it waits; isEmpty() covers a ready() that came
    // earlier.
    ASSERT_TRUE(ready.wait(10000) || !ready.isEmpty()) << (failed.isEmpty() ? "" : failed.first().first().toString().toStdString());
    const quint16 port = php.port();
    EXPECT_NE(port, taken.serverPort());

    // The body "name=Ada+" is 9 bytes long, and in a form "+" stands for a blank, hence "Ada "
    // with a trailing blank in the answer.
    const QByteArray posted = rawRequest(port, "POST /contact.php HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
                                               "Content-Type: application/x-www-form-urlencoded\r\n"
                                               "Content-Length: 9\r\n\r\nname=Ada+");
    EXPECT_EQ(statusOf(posted), 200);
    EXPECT_EQ(bodyOf(posted), "posted:Ada :POST");
    EXPECT_EQ(bodyOf(get(port, "/")), "<h1>Home</h1>");
    // The router must refuse these paths as the static server does, links included.
    for (const char *target : {"/../private.txt", "/%2e%2e/private.txt", "/..%2fprivate.txt", "/.htaccess",
                               "/escape.txt", "/rules.txt"})
        EXPECT_EQ(statusOf(get(port, target)), 404) << target;
    php.stop();
    EXPECT_TRUE(get(port, "/").isEmpty());
}
