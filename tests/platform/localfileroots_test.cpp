// What our own URL scheme may serve: only files inside its named roots.
#include "platform/localfileroots.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zunds;

namespace {

void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}

} // namespace

TEST(LocalFileRoots, ServesFilesInsideRootsAndRefusesEverythingElse)
{
    QTemporaryDir dir;
    touch(dir.filePath("fonts/My Font/a b.woff2"));
    touch(dir.filePath("secret/connection.json"));
    QDir().mkpath(dir.filePath("fonts/empty"));
    ASSERT_TRUE(QFile::link(dir.filePath("secret"), dir.filePath("fonts/escape")));
    ASSERT_TRUE(QFile::link(dir.filePath("secret/connection.json"), dir.filePath("fonts/file-link.json")));
    LocalFileRoots roots;
    roots.setRoot("fonts", [&] { return dir.filePath("fonts"); });

    const QUrl good = LocalFileRoots::fileURL("fonts", "My Font/a b.woff2");
    EXPECT_EQ(good.toString(QUrl::FullyEncoded), "zunds://local/fonts/My%20Font/a%20b.woff2");
    EXPECT_EQ(roots.resolve(good).path, QFileInfo(dir.filePath("fonts/My Font/a b.woff2")).canonicalFilePath());

    const char *refused[] = {
        "zunds://local/fonts/../secret/connection.json",
        "zunds://local/fonts/%2e%2e/secret/connection.json",
        "zunds://local/fonts/x%2F..%2F..%2Fsecret%2Fconnection.json",
        "zunds://local/fonts/escape/connection.json",
        "zunds://local/fonts/file-link.json",
        "zunds://local/fonts/empty",
        "zunds://local/fonts//My%20Font/a%20b.woff2",
        "zunds://local/fonts/./My%20Font/a%20b.woff2",
        "zunds://local/secret/connection.json",
        "zunds://elsewhere/fonts/My%20Font/a%20b.woff2",
        "zunds://user@local/fonts/My%20Font/a%20b.woff2",
        "file:///etc/passwd",
        "zunds://local/fonts",
        "zunds://local/fonts/missing.woff2",
    };
    for (const char *address : refused) {
        const auto r = roots.resolve(QUrl(QString::fromLatin1(address)));
        EXPECT_TRUE(r.path.isEmpty()) << address;
        EXPECT_FALSE(r.error.isEmpty()) << address;
    }
}

TEST(LocalFileRoots, RootsAreAskedAtEveryRequestAndCanBeAdded)
{
    QTemporaryDir one, two;
    touch(one.filePath("a.css"));
    touch(two.filePath("a.css"));
    QString current = one.path();
    LocalFileRoots roots;
    roots.setRoot("project-assets", [&] { return current; });
    const QUrl url = LocalFileRoots::fileURL("project-assets", "a.css");
    EXPECT_TRUE(roots.resolve(url).path.startsWith(QFileInfo(one.path()).canonicalFilePath()));
    current = two.path();
    EXPECT_TRUE(roots.resolve(url).path.startsWith(QFileInfo(two.path()).canonicalFilePath()));
    roots.removeRoot("project-assets");
    EXPECT_TRUE(roots.resolve(url).path.isEmpty());
    EXPECT_TRUE(LocalFileRoots::instance().hasRoot(schemeroot::fonts));
}
