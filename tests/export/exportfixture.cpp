/*
 * Builds a six-page site in memory, with its pictures in a temporary folder, runs the exporter's
 * writing step on it without a canvas, and reads the result back from disk. The constructor fills
 * the project state, the pre-export values and the canvas data; tests may change these before
 * exporting, since each export takes a new snapshot of the state. The page markup goes with the
 * pages by position, so both lists must keep the same order. The helpers below the fixture work on
 * the written files alone, and the link check builds on the tree reader.
 */
#include "exportfixture.h"

#include "platform/supportpaths.h"

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QUrl>

namespace zunds::test {

ExportFixture::ExportFixture()
{
    QDir(dir.path()).mkpath("pics/other");
    // One image is refilled between the two saves, so the files differ in content and a mix-up
    // between them can be seen.
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    image.save(path("pics/a, b.png"));
    image.fill(Qt::blue);
    image.save(path("pics/c.png"));

    state.frameworkVersion = "bootstrap5";
    state.homePageID = "1";
    state.siteWebAddress = "https://example.org";
    state.useSiteMap = true;
    // Starts from an empty list so that page positions match the markup entries below.
    state.pageData.clear();
    addPage("1", "Home")->setTitle("Home & <Garden>");
    addPage("2", "About Us")->setTitle("About");
    addPage("3", "Post", "/blog/")->setTitle("Post");
    addPage("4", "Hidden")->setExcludePage("1");
    pageObjPtr code = addPage("5", "Code");
    // A code page brings its whole document with placeholders, so its entry in the page markup
    // below is empty but must stay to keep the later page in place.
    code->setType("code");
    code->setPageCode("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>{zunds-meta-title}</title>\n"
                      "{zunds-base-css}\n</head>\n<body>\n<a href=\"About-Us.html\">About</a>\n{zunds-base-js}\n"
                      "</body>\n</html>\n");
    pageObjPtr hidden = addPage("6", "Private");
    hidden->setEnableRobotMeta("1");
    hidden->setRobotIndexPage("0");

    pre.siteSearch = true;
    const QString pics = dir.path() + "/pics/";
    // Slashes and commas are left as they are and the space is encoded, so the name becomes
    // "a,%20b.png". The markup below writes "a%2C%20b.png" and the sitemap entry "a, b.png": three
    // spellings of one file.
    const QString ab = QString::fromUtf8(QUrl::toPercentEncoding(pics + "a, b.png", "/,"));
    const QString c = QString::fromUtf8(QUrl::toPercentEncoding(pics + "c.png", "/,"));
    data.topMarkup = "<nav><a href=\"index.html\">Home</a> <a href=\"About-Us.html\">About</a> "
                     "<a href=\"Post.html\">Post</a></nav>";
    // One entry per page in the order added, the excluded page included. Links use flat names such
    // as "Post.html", though that page has the custom URL "/blog/".
    data.pageMarkup = QStringList{
        "<section><h1>Home</h1><img src=\"img/a%2C%20b.png\" alt=\"A b\">"
        "<a href=\"About-Us.html#team\">Team</a><div style=\"background-image:url('img/c.png')\">x</div></section>",
        "<section><p>About</p><a href=\"index.html\">Back</a></section>",
        "<section><img src=\"img/c.png\" srcset=\"img/c.png 2x\" alt=\"C\"></section>",
        "<section><p>Hidden</p></section>",
        "",
        "<section><p>Private</p><a href=\"./\">Home</a></section>",
    };
    data.bottomMarkup = "<footer><a href=\"Private.html\">Private</a></footer>";
    data.siteCSS = ".hero{background:url(img/c.png) no-repeat}";
    data.validPageIDs = {"1", "2", "3", "4", "5", "6"};
    data.images = {ab, c};
    data.sitemapAssets = {"{\"path\":\"img/a, b.png\",\"title\":\"A & b\",\"type\":\"image\",\"pageID\":\"1\"}"};
}

// The returned pointer shares the page with the state, so setters called on it later still count.
// The title starts as the name. Markup and valid IDs are not added here: a test that adds a page
// must extend those lists itself.
pageObjPtr ExportFixture::addPage(const QString &id, const QString &name, const QString &customURL)
{
    pageObjPtr p = pageObj::create();
    p->setPageId(id);
    p->setName(name);
    p->setTitle(name);
    p->setCustomURL(customURL);
    state.pageData << p;
    return p;
}

ExportRequest ExportFixture::request(const QString &folder, const ExportSettings &settings) const
{
    ExportRequest r;
    r.folder = path(folder);
    // The project's folder: the files it names may go with the site.
    r.projectFilePath = path("Garden.zund");
    // The settings go into a copy in their stored form, so one fixture can export several times
    // with different settings.
    ProjectState copy = state;
    copy.exportSettings = settings.toArchive();
    r.snapshot = makeExportSnapshot(copy);
    r.snapshot.resourceRoot = resourceRootPath();
    // A fixed date keeps the output the same whatever day the tests run.
    r.snapshot.today = QDate(2026, 1, 2);
    return r;
}

ExportReport ExportFixture::exportTo(const QString &folder, const ExportSettings &settings, bool *ok) const
{
    ExportReport report;
    const bool done = writeExportedSite(request(folder, settings), pre, data, report);
    if (ok)
        *ok = done;
    return report;
}

QMap<QString, QByteArray> readTree(const QString &root)
{
    // The map is sorted by relative path, so two exports can be compared directly, whatever order
    // the disk lists them in.
    QMap<QString, QByteArray> out;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        out.insert(QDir(root).relativeFilePath(file), f.readAll());
    }
    return out;
}

QStringList brokenLinks(const QString &root)
{
    static const QRegularExpression attribute(R"re(\b(href|src|srcset|poster|data-src)="([^"]*)")re");
    // Also reads addresses inside a style attribute, where the quote is written as an entity:
    // url(&quot;img/c.png&quot;) gives img/c.png.
    static const QRegularExpression cssURL(R"re(url\(\s*(?:&quot;|['"])?([^'")&]+))re");
    // Symbolic links are resolved here as for each target below; otherwise a temporary folder
    // reached through one would make every link look broken.
    const QString canonicalRoot = QDir(root).canonicalPath();
    QStringList broken;
    const QMap<QString, QByteArray> tree = readTree(root);
    for (auto it = tree.begin(); it != tree.end(); ++it) {
        const QString file = it.key();
        if (!file.endsWith(".html") && !file.endsWith(".css"))
            continue;
        const QString text = QString::fromUtf8(it.value());
        QStringList links;
        auto m = attribute.globalMatch(text);
        while (m.hasNext()) {
            const QRegularExpressionMatch match = m.next();
            // A srcset lists candidates with a size after each: "img/c.png 2x" gives "img/c.png".
            if (match.captured(1) == "srcset") {
                for (const QString &entry : match.captured(2).split(','))
                    links << entry.trimmed().section(' ', 0, 0);
            } else {
                links << match.captured(2);
            }
        }
        auto css = cssURL.globalMatch(text);
        while (css.hasNext())
            links << css.next().captured(1);
        const QString folder = QFileInfo(root + "/" + file).path();
        for (QString link : links) {
            if (link.isEmpty() || link.startsWith("http:") || link.startsWith("https:") || link.startsWith("#")
                || link.startsWith("mailto:") || link.startsWith("data:"))
                continue;
            // Fragment and query are cut before decoding, so an encoded "#" or "?" in a file name
            // is not taken for a separator.
            link = link.section('#', 0, 0).section('?', 0, 0);
            link = QUrl::fromPercentEncoding(link.toUtf8());
            QString target = QDir::cleanPath(folder + "/" + link);
            // A link to a folder means its index page: "./" in a page at the root becomes
            // index.html there.
            if (link.isEmpty() || link.endsWith("/") || link == "." || QFileInfo(target).isDir())
                target += "/index.html";
            // The canonical path is empty when the file does not exist. The slash after the root
            // keeps a neighbour such as "site2" from passing as part of "site".
            const QString canonical = QFileInfo(target).canonicalFilePath();
            if (canonical.isEmpty() || !canonical.startsWith(canonicalRoot + "/"))
                broken << file + ": " + link;
        }
    }
    return broken;
}

QString readExportedText(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

QStringList exportProblemLines(const QList<ExportProblem> &list)
{
    QStringList out;
    for (const ExportProblem &p : list)
        out << p.file + ": " + p.reason;
    return out;
}

} // namespace zunds::test
