// The bytes of an exported site stay what they were: projects with the
// markup the cleaning and the finishing steps work on (handlers and scripts
// kept inert by the canvas, editor elements and attributes, links by page
// id and by interaction, empty sources and labels, CSS in a style element,
// the program's own image with its WebP offer, text outside ASCII),
// exported by the real zund-export, give exactly the files listed in
// tests/fixtures/export/<name>.sha256: one whose page calls jQuery, one that
// does not (its pages are cleaned while the first are written), one large
// enough to come over in several batches, and a Bootstrap 4 one, whose
// pages stream though one calls jQuery. A change to the pipeline
// that is only meant to be faster must keep every file. A change meant to
// alter the site rewrites the lists:
//   ZUNDS_UPDATE_EXPORT_HASHES=1 build/tests/export_ui_tests --gtest_filter=ExportBytes.*
#include "model/pageobj.h"
#include "model/project/projectstate.h"
#include "support/exporttool.h"
#include "support/testprojects.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

struct Showcase
{
    const char *name;
    int pages;
    bool callsJquery;
    int fillerWords; // words of text added to every page
    const char *framework = "bootstrap5";
};

QString showcasePage(const Showcase &site, int n)
{
    const int count = site.pages;
    const QString id = QString::number(n);
    QString body = QStringLiteral("<div class=\"page\" id=\"pc-%1\" data-page-id=\"%1\" data-pn=\"%2\">")
                       .arg(id, n == 1 ? QStringLiteral("index") : QStringLiteral("page-%1").arg(n));
    body += QStringLiteral("<div class=\"zund\" data-zundsapp-layer-id=\"L%1\"><div class=\"container\">"
                           "<h2 class=\"\" contenteditable=\"true\">Caf\u00e9 \u201cnumber\u201d %1 &amp; friends</h2>"
                           "<p zunds-onclick=\"window.clicked = %1\">Text of page %1 with <b>bold</b> words.</p>"
                           "<a href=\"#\" data-page=\"%2\">Next page</a> "
                           "<a href=\"#\" data-interaction-type=\"2\" data-interaction-url=\"https://example.org/%1\" "
                           "data-interaction-target=\"_blank\">Away</a>"
                           "<zundscontainer class=\"box\"><zundsicon class=\"fa fa-star\"></zundsicon></zundscontainer>"
                           "<label for=\"\">Label</label>"
                           "<video controls><source src=\"\"></video>"
                           "<style>.p%1 { color: red; }</style>"
                           "</div></div>")
                .arg(id, QString::number(n % count + 1));
    if (n == 2 && site.callsJquery)
        body += QStringLiteral("<div class=\"zund\"><script>window.siteReady = $(document);</script></div>");
    if (n == 3)
        body += QStringLiteral("<div class=\"zund\"><img src=\"img/lazyload-ph.png\" alt=\"Placeholder\" class=\"img-fluid\"></div>");
    if (site.fillerWords > 0)
        body += QStringLiteral("<div class=\"zund\"><p>%1</p></div>").arg(QStringLiteral("words of page %1 ").arg(n).repeated(site.fillerWords));
    return body + QStringLiteral("</div>");
}

QString writeShowcaseProject(const QString &path, const Showcase &site)
{
    const int kPages = site.pages;
    ProjectState state;
    state.projectID = QStringLiteral("SHOWCASE");
    state.siteName = QStringLiteral("Showcase");
    state.frameworkVersion = QString::fromLatin1(site.framework);
    state.homePageID = QStringLiteral("1");
    state.currentActivePage = QStringLiteral("1");
    state.exportSettings = ProjectState::defaultExportSettings();
    std::vector<archive::Value> order;
    state.zundData = QStringLiteral("<div id=\"pc-nav\"><div class=\"zund\"><nav class=\"navbar\"><ul class=\"navbar-nav\">"
                                    "<li><a class=\"nav-link\" href=\"#\" data-page=\"1\">Home</a></li>"
                                    "<li><a class=\"nav-link\" href=\"#\" data-page=\"3\">Third</a></li></ul></nav></div></div>");
    for (int n = 1; n <= kPages; ++n) {
        pageObjPtr page = pageObj::create();
        page->setPageId(QString::number(n));
        page->setName(n == 1 ? QStringLiteral("Home") : QStringLiteral("Page %1").arg(n));
        page->setTitle(QStringLiteral("Title %1").arg(n));
        page->setPageDescription(QStringLiteral("About page %1").arg(n));
        page->setThumbData({});
        state.pageData << page;
        order.push_back(archive::Value::string(QString::number(n)));
        state.zundData += showcasePage(site, n);
    }
    state.zundData += QStringLiteral("<div id=\"pc-footer\"><div class=\"zund\"><footer><p>Footer \u00a9</p></footer></div></div>");
    state.pageOrder = archive::Value::array(std::move(order));
    return writeTestProject(path, state);
}

// "hash  path" for every file below `root`, sorted by path. The site map's
// dates are the day's: they are left out of its hash.
QStringList siteHashes(const QString &root)
{
    QStringList lines;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QByteArray bytes = file.readAll();
        const QString relative = path.mid(root.size() + 1);
        if (relative == QLatin1String("sitemap.xml"))
            bytes = QString::fromUtf8(bytes)
                        .replace(QRegularExpression(QStringLiteral("<lastmod>[^<]*</lastmod>")), QStringLiteral("<lastmod/>"))
                        .toUtf8();
        lines << QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()) + QStringLiteral("  ")
                     + relative;
    }
    std::sort(lines.begin(), lines.end(), [](const QString &a, const QString &b) { return a.mid(66) < b.mid(66); });
    return lines;
}

} // namespace

TEST(ExportBytes, theShowcaseProjectsExportToTheRecordedFiles)
{
    if (exportToolPath().isEmpty())
        GTEST_SKIP() << "zund-export is not built here";
    const Showcase sites[] = {
        {"showcase-site", 4, true, 0},
        {"showcase-plain-site", 4, false, 0},
        {"showcase-large-site", 12, false, 8000},
        // jQuery is loaded whatever the pages call: the pages stream all the same.
        {"showcase-bootstrap4-site", 4, true, 0, "bootstrap4"},
    };
    for (const Showcase &site : sites) {
        SCOPED_TRACE(site.name);
        QTemporaryDir dir;
        const QString project = writeShowcaseProject(dir.filePath(QStringLiteral("showcase.zund")), site);
        ASSERT_FALSE(project.isEmpty());
        const QString out = dir.filePath(QStringLiteral("site"));
        const ExportToolRun run = runExportTool(project, out);
        ASSERT_TRUE(run.finished);
        ASSERT_EQ(run.exitCode, 0) << run.said.toStdString();
        const QStringList hashes = siteHashes(out);
        ASSERT_FALSE(hashes.isEmpty());

        QFile manifest(QStringLiteral(ZUNDS_TEST_FIXTURES "/export/%1.sha256").arg(QLatin1String(site.name)));
        if (qEnvironmentVariableIntValue("ZUNDS_UPDATE_EXPORT_HASHES") == 1) {
            ASSERT_TRUE(manifest.open(QIODevice::WriteOnly | QIODevice::Truncate));
            manifest.write((hashes.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
            continue;
        }
        ASSERT_TRUE(manifest.open(QIODevice::ReadOnly)) << manifest.fileName().toStdString();
        const QStringList recorded = QString::fromUtf8(manifest.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QStringList changed;
        for (const QString &line : hashes)
            if (!recorded.contains(line))
                changed << QStringLiteral("now:  ") + line;
        for (const QString &line : recorded)
            if (!hashes.contains(line))
                changed << QStringLiteral("was:  ") + line;
        EXPECT_TRUE(changed.isEmpty()) << changed.join(QLatin1Char('\n')).toStdString();
    }
}
