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

TEST(LocalFileRoots, AbsolutePathsReachOnlyMediaOutsideTheRoots)
{
    QTemporaryDir dir;
    touch(dir.filePath("project/photo (1).png"));
    touch(dir.filePath("project/clip.webm"));
    touch(dir.filePath("project/Font.WOFF2"));
    touch(dir.filePath("project/site.css"));
    touch(dir.filePath("project/page.html"));
    touch(dir.filePath("project/script.js"));
    touch(dir.filePath("home/.ssh/id_rsa"));
    touch(dir.filePath("home/.config/Zunds/AI/connection.json"));
    touch(dir.filePath("program/editor/index.html"));
    ASSERT_TRUE(QFile::link(dir.filePath("home/.ssh/id_rsa"), dir.filePath("project/key.png")));
    LocalFileRoots roots;
    roots.setRoot("resources", [&] { return dir.filePath("program"); });
    const auto resolved = [&](const QString &path) { return roots.resolve(QUrl(LocalFileRoots::pathURL(path))).path; };

    // Off unless asked for: a root set serves its roots only.
    EXPECT_TRUE(resolved(dir.filePath("project/photo (1).png")).isEmpty());
    roots.setServesMediaByPath(true);

    for (const char *name : {"project/photo (1).png", "project/clip.webm", "project/Font.WOFF2", "project/site.css",
                             "program/editor/index.html"}) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        EXPECT_EQ(resolved(path), QFileInfo(path).canonicalFilePath()) << name;
    }
    // A picture's name is no way to a key: the name the link leads to counts.
    for (const char *name : {"project/page.html", "project/script.js", "home/.ssh/id_rsa",
                             "home/.config/Zunds/AI/connection.json", "project/key.png", "project/missing.png"})
        EXPECT_TRUE(resolved(dir.filePath(QString::fromLatin1(name))).isEmpty()) << name;
    EXPECT_TRUE(roots.resolve(QUrl("zunds://local/etc/passwd")).path.isEmpty());

    // The address keeps every character of the path apart from the URL's own.
    EXPECT_EQ(LocalFileRoots::pathURL("/a b/it's #1?.png"), "zunds://local/a%20b/it%27s%20%231%3F.png");
    EXPECT_EQ(LocalFileRoots::pathURL("/cache/webfonts/"), "zunds://local/cache/webfonts/");
}
