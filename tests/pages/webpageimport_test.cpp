// The web page importer: what parsing a page changes and lists, which
// addresses count as the same site, the local file names, and fetching over
// loopback within the limits.
#include "pages/webpageimport.h"

#include "importtestserver.h"
#include "support/uitesthelpers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zunds;
using zunds::test::waitUntil;

namespace {

const QUrl kImportPage(QStringLiteral("https://example.test/dir/page.html"));

ImportedWebPage importParse(const QString &html)
{
    return parseImportedWebPage(html.toUtf8(), kImportPage);
}

} // namespace

TEST(WebPageImport, sameSiteIsTheSchemeThePortAndTheHostOrASubDomain)
{
    const struct
    {
        const char *page, *url;
        bool same;
    } cases[] = {{"https://example.test/d/p.html", "https://example.test/a.png", true},
                 {"https://example.test/d/p.html", "https://EXAMPLE.test:443/a.png", true},
                 {"https://example.test/d/p.html", "https://cdn.example.test/a.png", true},
                 {"https://example.test/d/p.html", "http://example.test/a.png", false},
                 {"https://example.test/d/p.html", "https://example.test:8443/a.png", false},
                 {"https://example.test/d/p.html", "https://evilexample.test/a.png", false},
                 {"https://example.test/d/p.html", "https://test/a.png", false},
                 {"https://example.test/d/p.html", "ftp://example.test/a.png", false},
                 {"https://example.test/d/p.html", "file:///example.test/a.png", false},
                 {"http://127.0.0.1:18766/p.html", "http://127.0.0.1:18766/a.js", true},
                 {"http://127.0.0.1:18766/p.html", "http://127.0.0.1:18765/a.js", false},
                 {"http://127.0.0.1:18766/p.html", "http://127.0.0.1/a.js", false},
                 {"http://127.0.0.1/p.html", "http://127.0.0.1:80/a.js", true}};
    for (const auto &c : cases)
        EXPECT_EQ(isImportSameSite(QUrl(QString::fromLatin1(c.url)), QUrl(QString::fromLatin1(c.page))), c.same)
            << c.page << " " << c.url;
}

TEST(WebPageImport, localNamesAreNeverHiddenHoldNoQuoteAndKeepTheirExtension)
{
    const struct
    {
        const char *url, *name;
    } cases[] = {{"https://example.test/js/%20.hidden.js", "hidden.js"},
                 {"https://example.test/js/q%22%20onerror%3D%22alert(1).js", "q- onerror=-alert(1).js"},
                 {"https://example.test/a/%2e%2e.png", "file.png"},
                 {"https://example.test/a/..%2F..%2Fx.css", "-..-x.css"},
                 {"https://example.test/a/%09tab.gif", "-tab.gif"}};
    for (const auto &c : cases) {
        ImportLocalNames names;
        EXPECT_EQ(names.nameFor(QUrl(QString::fromLatin1(c.url))), QString::fromUtf8(c.name)) << c.url;
    }
    ImportLocalNames names;
    const QString longName = names.nameFor(QUrl("https://example.test/" + QString(300, 'a') + ".js"));
    EXPECT_EQ(longName.size(), 120);
    EXPECT_TRUE(longName.endsWith(".js")) << longName.toStdString();
    const QString dots = names.nameFor(QUrl("https://example.test/.../"));
    EXPECT_FALSE(dots.isEmpty());
    EXPECT_FALSE(dots.startsWith('.')) << dots.toStdString();
}

TEST(WebPageImport, aPageTakesAtMostTheFileLimitAndTheRestStayOnTheSite)
{
    const ImportedWebPage p = parseImportedWebPage(
        QByteArray("<html><head><script src=\"a.js\"></script><script src=\"b.js\"></script></head><body>"
                   "<img src=\"0.png\"><img src=\"1.png\"><img src=\"0.png\"><img srcset=\"2.png 2x\"></body></html>"),
        kImportPage, 3);
    EXPECT_EQ(p.resources.size(), 2);
    ASSERT_EQ(p.assets.size(), 1);
    EXPECT_EQ(p.leftOut, 2);
    EXPECT_EQ(p.html.count("src=\"./img/0.png\""), 2);
    EXPECT_TRUE(p.html.contains("src=\"https://example.test/dir/1.png\"")) << p.html.toStdString();
    EXPECT_TRUE(p.html.contains("srcset=\"https://example.test/dir/2.png 2x\"")) << p.html.toStdString();
    // A script over the limit stays in the page with its full address.
    const ImportedWebPage scripts = parseImportedWebPage(
        QByteArray("<script src=\"a.js\"></script><script src=\"b.js\"></script>"), kImportPage, 1);
    EXPECT_EQ(scripts.resources.size(), 1);
    EXPECT_TRUE(scripts.html.contains("<script src=\"https://example.test/dir/b.js\">")) << scripts.html.toStdString();
}

TEST(WebPageImport, parsingFillsValuesAndPlaceholders)
{
    const ImportedWebPage p = importParse(QStringLiteral(
        "<html><head><title>Hello &amp; welcome</title>"
        "<meta name=\"description\" content=\"First\"><meta name=\"description\" content=\"Second\">"
        "<meta PROPERTY=\"OG:TITLE\" content=\"OG\"><meta name=\"twitter:title\" content=\"TW\">"
        "<meta name=\"keywords\" content=\"\"></head><body><p>x</p></body></html>"));
    EXPECT_EQ(p.values.value("title").toString(), "Hello & welcome");
    EXPECT_EQ(p.values.value("description").toString(), "First");
    EXPECT_EQ(p.values.value("og:title").toString(), "OG");
    EXPECT_EQ(p.values.value("twitter:title").toString(), "TW");
    EXPECT_EQ(p.values.value("keywords").toString(), "");
    EXPECT_EQ(p.values.size(), 7);
    EXPECT_TRUE(p.html.contains("<title>{zunds-meta-title}</title>"));
    EXPECT_TRUE(p.html.contains("content=\"{zunds-meta-description}\""));
    EXPECT_TRUE(p.html.contains("content=\"Second\""));
    EXPECT_EQ(p.html.count("{zunds-social-title}"), 2);
    EXPECT_TRUE(p.html.contains("\n{zunds-base-css}\n{zunds-css-attachments}\n</head>"));
    EXPECT_TRUE(p.html.contains("\n{zunds-base-js}\n{zunds-js-attachments}\n</body>"));

    // No title element: nothing stored, no placeholder.
    const ImportedWebPage bare = importParse(QStringLiteral("<p>x</p>"));
    EXPECT_EQ(bare.values.value("title").toString(), "");
    EXPECT_FALSE(bare.html.contains("{zunds-meta-title}"));
}

TEST(WebPageImport, sameSiteFilesAreListedOnceAndReferencesRewritten)
{
    const ImportedWebPage p = importParse(QStringLiteral(
        "<html><head><link rel=\"stylesheet\" href=\"/css/style.css?v=2\"><link rel=\"Stylesheet\" href=\"/css/style.css\">"
        "<link rel=\"stylesheet\" href=\"https://other.test/x.css\"><script src=\"app.js#x\"></script></head><body>"
        "<img src=\"img/logo.png?x=1\"><img src=\"/dir/img/logo.png\"><img data-src=\"lazy.jpg\">"
        "<img srcset=\"a.png 1x, ,https://other.test/b.png  2x, c.webp 480w\">"
        "<a href=\"about.html\">a</a><a href=\"files/doc.PDF\">d</a><a href=\"https://evilexample.test/e.pdf\">e</a>"
        "<img src=\"/other/logo.png\"><img src=\"/%2F..%2F..%2Fevil.png\"></body></html>"));
    const auto u = [](const char *s) { return QUrl(QString::fromLatin1(s)); };
    EXPECT_EQ(p.resources, (QList<QUrl>{u("https://example.test/css/style.css"), u("https://example.test/dir/app.js")}));
    EXPECT_EQ(p.html.count("<link"), 1); // only the other site's sheet stays
    EXPECT_FALSE(p.html.contains("<script"));
    EXPECT_TRUE(p.html.contains("https://other.test/x.css"));
    EXPECT_EQ(p.html.count("src=\"./img/logo.png\""), 2);
    EXPECT_TRUE(p.html.contains("<img src=\"./img/lazy.jpg\">"));
    EXPECT_TRUE(p.html.contains("srcset=\"./img/a.png 1x, https://other.test/b.png  2x, ./img/c.webp 480w\""));
    EXPECT_TRUE(p.html.contains("href=\"about.html\""));
    EXPECT_TRUE(p.html.contains("href=\"./img/doc.PDF\""));
    EXPECT_TRUE(p.html.contains("https://evilexample.test/e.pdf"));
    // Distinct addresses with the same file name get distinct local names;
    // an encoded path never leaves the download folder.
    EXPECT_TRUE(p.html.contains("src=\"./img/logo-1.png\""));
    ASSERT_EQ(p.assets.size(), 7);
    for (const QString &name : p.names.values()) {
        EXPECT_FALSE(name.contains('/')) << name.toStdString();
        EXPECT_FALSE(name.startsWith('.')) << name.toStdString();
    }
}

TEST(WebPageImport, textThatIsNoPageGivesTheEmptyResult)
{
    for (const QByteArray &data : {QByteArray(), QByteArray("\x89PNG\r\n\x1a\n\0\0\0", 11), QByteArray("\xff\xfe\xfa")}) {
        const ImportedWebPage p = parseImportedWebPage(data, kImportPage);
        EXPECT_TRUE(p.html.isEmpty());
        EXPECT_EQ(p.values.size(), 7);
    }
}

TEST(WebPageImport, importFetchesThePageAndItsFilesWithinTheLimits)
{
    ImportTestServer server;
    const QByteArray png("\x89PNG\r\n\x1a\n-fake-", 14);
    server.answers.insert("/site/index.html",
                          {200, "text/html", "<html><head><title>Shop</title><link rel=stylesheet href=style.css>"
                                             "<script src=app.js></script></head><body><img src=a/logo.png>"
                                             "<img src=b/logo.png><img src=big.png><img src=gone.png></body></html>"});
    server.answers.insert("/site/style.css", {200, "text/css", "body{color:red}"});
    server.answers.insert("/site/app.js", {200, "text/javascript", "alert(1)"});
    server.answers.insert("/site/a/logo.png", {200, "image/png", png});
    server.answers.insert("/site/b/logo.png", {200, "image/png", png + "b"});
    server.answers.insert("/site/big.png", {200, "image/png", QByteArray(4096, 'x')});
    server.answers.insert("/site/binary.html", {200, "application/octet-stream", png});
    server.answers.insert("/site/stall.html", {200, "text/html", "", true});

    QTemporaryDir root;
    WebPageImportLimits limits;
    limits.fileBytes = 1024;
    limits.timeoutMs = 1500;
    WebPageImporter importer(root.path(), limits);
    auto run = [&](const QByteArray &path) {
        std::optional<WebPageImportOutcome> outcome;
        importer.importWebPageFromURL(QUrl(QString::fromLatin1(path.startsWith("/") ? server.base() + path : path)),
                                      [&](const WebPageImportOutcome &o) { outcome = o; });
        EXPECT_TRUE(waitUntil([&] { return outcome.has_value(); }, 30000));
        return outcome.value_or(WebPageImportOutcome{});
    };

    const WebPageImportOutcome o = run("/site/index.html");
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    EXPECT_EQ(o.page.values.value("title").toString(), "Shop");
    EXPECT_EQ(o.styleCSS, "body{color:red}");
    ASSERT_EQ(o.attachments.size(), 1);
    EXPECT_EQ(o.attachments.first().toMap().value("Name").toString(), "app.js");
    EXPECT_EQ(o.attachments.first().toMap().value("Data").toByteArray(), "alert(1)");
    // Two logos kept apart; the file over the cap and the missing one are reported.
    ASSERT_EQ(o.assetFiles.size(), 2);
    EXPECT_EQ(QFileInfo(o.assetFiles.at(0)).fileName(), "logo.png");
    EXPECT_EQ(QFileInfo(o.assetFiles.at(1)).fileName(), "logo-1.png");
    EXPECT_EQ(o.errors.size(), 2);
    EXPECT_TRUE(o.folder.startsWith(root.path() + "/zunds-site-download-"));
    EXPECT_EQ(QFileInfo(o.folder).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    for (const QString &file : o.assetFiles)
        EXPECT_EQ(QFileInfo(file).absolutePath(), o.folder);

    // Failures: a clear message and nothing downloaded.
    for (const QByteArray &bad : {QByteArray("/site/missing.html"), QByteArray("/site/binary.html"),
                                  QByteArray("/site/stall.html"), QByteArray("file:///etc/passwd"),
                                  QByteArray("javascript:alert(1)")}) {
        const WebPageImportOutcome failed = run(bad);
        EXPECT_FALSE(failed.ok) << bad.constData();
        EXPECT_FALSE(failed.error.isEmpty()) << bad.constData();
        EXPECT_TRUE(failed.page.html.isEmpty());
    }
    EXPECT_EQ(QDir(root.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
}

TEST(WebPageImport, anImportStaysOnItsSiteAndEndsByItsDeadlineOrWhenCancelled)
{
    ImportTestServer site, other;
    const QByteArray otherBase = other.base();
    site.answers.insert("/page.html", {200, "text/html",
                                       "<html><head><script src=\"" + otherBase + "/other.js\"></script></head><body>"
                                       "<img src=\"moved.png\"><img src=\"slow.png\"></body></html>"});
    site.answers.insert("/moved.png", {302, "text/plain", ""});
    site.redirects.insert("/moved.png", otherBase + "/img.png");
    site.answers.insert("/slow.png", {200, "image/png", "", true});
    site.answers.insert("/drip.html", {200, "text/html", QByteArray(2000, 'x')});
    site.drips.insert("/drip.html", 100);
    other.answers.insert("/other.js", {200, "text/javascript", "1"});
    other.answers.insert("/img.png", {200, "image/png", "png"});

    QTemporaryDir root;
    WebPageImportLimits limits;
    limits.deadlineMs = 1500;
    WebPageImporter importer(root.path(), limits);
    std::optional<WebPageImportOutcome> outcome;
    QList<int> progress;
    auto start = [&](const QByteArray &path) {
        outcome.reset();
        progress.clear();
        importer.importWebPageFromURL(QUrl(QString::fromLatin1(site.base() + path)),
                                      [&](const WebPageImportOutcome &o) { outcome = o; },
                                      [&](int done, int) { progress << done; });
    };

    // A server that drips its page never holds the import past its deadline.
    start("/drip.html");
    ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }, 20000));
    EXPECT_FALSE(outcome->ok);
    EXPECT_TRUE(outcome->error.contains("stopped")) << outcome->error.toStdString();

    // Cancel while a file stalls: nothing comes back and the downloads end.
    limits.deadlineMs = 60000;
    WebPageImporter patient(root.path(), limits);
    outcome.reset();
    patient.importWebPageFromURL(QUrl(QString::fromLatin1(site.base() + "/page.html")),
                                 [&](const WebPageImportOutcome &o) { outcome = o; },
                                 [&](int done, int) { progress << done; });
    ASSERT_TRUE(waitUntil([&] { return site.requested.contains("/slow.png") && site.requested.contains("/moved.png"); }));
    // Neither the script of another port nor a file redirected there was fetched.
    ASSERT_TRUE(waitUntil([&] { return progress.contains(1); }));
    EXPECT_TRUE(other.requested.isEmpty()) << other.requested.join(' ').constData();
    patient.cancel();
    ASSERT_TRUE(outcome.has_value());
    EXPECT_TRUE(outcome->cancelled);
    EXPECT_FALSE(outcome->ok);
    EXPECT_TRUE(QDir(root.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}
