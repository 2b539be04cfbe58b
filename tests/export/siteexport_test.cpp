// Exporting a whole site from canned canvas answers: the tree, links,
// repeatability, page-name edge cases and what a failure leaves behind.
#include "exportfixture.h"

#include "export/exportfolder.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <unistd.h>

#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {


} // namespace

TEST(SiteExport, fixtureTreeLinksAndRepeatability)
{
    struct Mode
    {
        bool clean, combine;
        QStringList files;
    };
    const QList<Mode> modes = {
        {true, false, {"index.html", "About-Us/index.html", "blog/Post/index.html", "Code/index.html",
                       "Private/index.html", "style.css", "css/bootstrap.min.css", "js/bootstrap.bundle.min.js",
                       "js/zunds.min.js", "js/lazysizes.min.js", "img/a, b.png", "img/a, b.webp", "img/c.png",
                       "sitemap.xml", "js/site-search-data.json", ".zunds-export"}},
        {false, true, {"index.html", "About-Us.html", "blog/Post.html", "Code.html", "Private.html", "all.css",
                       "js/all.js", "img/c.png", "sitemap.xml"}},
    };
    ExportFixture fixture;
    for (const Mode &mode : modes) {
        SCOPED_TRACE(mode.clean ? "clean URLs" : "combined files");
        ExportSettings settings;
        settings.cleanURL = mode.clean;
        settings.combineCSS = settings.combineJS = mode.combine;
        bool ok = false;
        const ExportReport first = fixture.exportTo("site", settings, &ok);
        ASSERT_TRUE(ok) << exportProblemLines(first.errors).join('\n').toStdString();
        EXPECT_TRUE(first.warnings.isEmpty()) << exportProblemLines(first.warnings).join('\n').toStdString();
        const QString root = fixture.path("site");
        for (const QString &file : mode.files)
            EXPECT_TRUE(QFileInfo::exists(root + "/" + file)) << file.toStdString();
        EXPECT_FALSE(QFileInfo::exists(root + "/Hidden.html") || QFileInfo::exists(root + "/Hidden/index.html"))
            << "an excluded page is not written";
        EXPECT_EQ(brokenLinks(root), QStringList());

        // Bootstrap comes first in the combined style sheet; no single
        // sheet or script is linked then.
        if (mode.combine) {
            EXPECT_TRUE(readExportedText(root + "/all.css").startsWith("@charset") || readExportedText(root + "/all.css").contains("Bootstrap"));
            EXPECT_LT(readExportedText(root + "/all.css").indexOf("Bootstrap"), readExportedText(root + "/all.css").indexOf("Built with Zunds"));
            EXPECT_FALSE(readExportedText(root + "/index.html").contains("bootstrap.min.css"));
            EXPECT_FALSE(QFileInfo::exists(root + "/js/zunds.min.js"));
        }

        const QString home = readExportedText(root + "/index.html");
        EXPECT_TRUE(home.contains("<title>Home &amp; &lt;Garden&gt;</title>"));
        const QString sitemap = readExportedText(root + "/sitemap.xml");
        EXPECT_FALSE(sitemap.contains("Private")) << "a page kept out of search engines is not in the sitemap";
        EXPECT_TRUE(sitemap.contains("<loc>https://example.org</loc>"));
        EXPECT_TRUE(sitemap.contains(mode.clean ? "https://example.org/About-Us/" : "https://example.org/About-Us.html"));
        EXPECT_TRUE(sitemap.contains("img/a%2C%20b.png"));
        if (!QStandardPaths::findExecutable("xmllint").isEmpty()) {
            QProcess lint;
            lint.start("xmllint", {"--noout", root + "/sitemap.xml"});
            ASSERT_TRUE(lint.waitForFinished());
            EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
        }

        // The same project and settings give the same bytes.
        ASSERT_TRUE(writeExportedSite(fixture.request("again", settings), fixture.pre, fixture.data,
                                      *std::make_unique<ExportReport>()));
        const auto a = readTree(root), b = readTree(fixture.path("again"));
        EXPECT_EQ(a.keys(), b.keys());
        for (auto it = a.begin(); it != a.end(); ++it)
            EXPECT_EQ(it.value(), b.value(it.key())) << it.key().toStdString();
    }
}

TEST(SiteExport, pageNamesAndConfinement)
{
    ExportFixture fixture;
    fixture.state.pageData.clear();
    fixture.addPage("1", "Start")->setExcludePage("1");
    fixture.addPage("2", "About");
    fixture.addPage("3", "about");
    fixture.addPage("4", "js");
    fixture.addPage("5", "../../evil", "/../../x/");
    fixture.data.validPageIDs = {"1", "2", "3", "4", "5"};
    fixture.data.pageMarkup = "<p>s</p>/**/<p>a</p>/**/<p>b</p>/**/<p>j</p>/**/<p>e</p>";
    fixture.data.topMarkup = fixture.data.bottomMarkup = QString();
    ExportSettings settings;
    bool ok = false;
    const ExportReport report = fixture.exportTo("site", settings, &ok);
    ASSERT_TRUE(ok) << exportProblemLines(report.errors).join('\n').toStdString();
    const QString root = fixture.path("site");
    EXPECT_TRUE(QFileInfo::exists(root + "/index.html")) << "an excluded home page is still written";
    EXPECT_TRUE(readExportedText(root + "/About/index.html").contains("<p>a</p>"));
    EXPECT_TRUE(readExportedText(root + "/about-1/index.html").contains("<p>b</p>"));
    EXPECT_TRUE(QFileInfo(root + "/js").isDir());
    EXPECT_TRUE(QFileInfo::exists(root + "/js-page/index.html")) << "a page may not take the site's script folder";
    const QMap<QString, QByteArray> tree = readTree(fixture.dir.path());
    for (const QString &file : tree.keys())
        EXPECT_TRUE(file.startsWith("site/") || file.startsWith("pics/")) << file.toStdString();

    // A home page the canvas holds no content for is still the site's index.
    fixture.data.validPageIDs = {"2"};
    fixture.data.pageMarkup = "<p>a</p>";
    ASSERT_TRUE(fixture.exportTo("site", settings).errors.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(root + "/index.html"));
    EXPECT_TRUE(readExportedText(root + "/About/index.html").contains("<p>a</p>"));
}

TEST(SiteExport, warningsForMissingAndSameNamedImages)
{
    ExportFixture fixture;
    QFile::copy(fixture.path("pics/c.png"), fixture.path("pics/other/c.png"));
    QFile f(fixture.path("pics/other/c.png"));
    f.open(QIODevice::Append);
    f.write("different");
    f.close();
    fixture.data.images << fixture.path("pics/other/c.png") << fixture.path("pics/gone.png");
    bool ok = false;
    const ExportReport report = fixture.exportTo("site", ExportSettings(), &ok);
    ASSERT_TRUE(ok);
    const QString all = exportProblemLines(report.warnings).join('\n');
    EXPECT_TRUE(all.contains("img/c.png: Another file of the same name")) << all.toStdString();
    EXPECT_TRUE(all.contains("gone.png is missing")) << all.toStdString();
}

TEST(SiteExport, failedRunLeavesPreviousExportIntact)
{
    ExportFixture fixture;
    ASSERT_TRUE(fixture.exportTo("site", ExportSettings()).errors.isEmpty());
    const auto before = readTree(fixture.path("site"));

    // The program's files are missing: nothing of the old site changes and
    // no working folder stays behind.
    ExportRequest broken = fixture.request("site", ExportSettings());
    broken.snapshot.resourceRoot = fixture.path("nowhere");
    ExportReport report;
    EXPECT_FALSE(writeExportedSite(broken, fixture.pre, fixture.data, report));
    EXPECT_FALSE(report.errors.isEmpty());
    EXPECT_EQ(readTree(fixture.path("site")), before);
    EXPECT_EQ(QDir(fixture.dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"pics", "site"}));

    // A place no folder can be made in.
    QFile plain(fixture.path("plain"));
    plain.open(QIODevice::WriteOnly);
    plain.close();
    ExportReport nowhere;
    EXPECT_FALSE(writeExportedSite(fixture.request("plain/site", ExportSettings()), fixture.pre, fixture.data, nowhere));
    ASSERT_EQ(nowhere.errors.size(), 1);
    EXPECT_TRUE(nowhere.errors.first().reason.contains("does not exist"));

    // A folder that cannot be written into (root may write anywhere).
    QDir().mkpath(fixture.path("locked"));
    QFile::setPermissions(fixture.path("locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    ExportReport locked;
    const bool wrote = writeExportedSite(fixture.request("locked/site", ExportSettings()), fixture.pre, fixture.data,
                                         locked);
    QFile::setPermissions(fixture.path("locked"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (::geteuid() != 0) {
        EXPECT_FALSE(wrote);
        EXPECT_TRUE(exportProblemLines(locked.errors).join('\n').contains("can not write")) << exportProblemLines(locked.errors).join('\n').toStdString();
    }
}

TEST(SiteExport, replaceUpdatedFilesOnlyKeepsOtherFiles)
{
    ExportFixture fixture;
    ASSERT_TRUE(fixture.exportTo("site", ExportSettings()).errors.isEmpty());
    QFile extra(fixture.path("site/notes.txt"));
    extra.open(QIODevice::WriteOnly);
    extra.write("mine");
    extra.close();

    ExportRequest keep = fixture.request("site", ExportSettings());
    keep.replaceAll = false;
    ExportReport report;
    ASSERT_TRUE(writeExportedSite(keep, fixture.pre, fixture.data, report));
    EXPECT_EQ(readExportedText(fixture.path("site/notes.txt")), "mine");

    ASSERT_TRUE(fixture.exportTo("site", ExportSettings()).errors.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(fixture.path("site/notes.txt")));
}

TEST(ExportFolder, refusedFolders)
{
    QTemporaryDir dir;
    const QString project = dir.filePath("work/project/site.zund");
    QDir().mkpath(dir.filePath("work/project"));
    const QString home = dir.filePath("home"), support = dir.filePath("home/.local/share/Zunds 7");
    QDir().mkpath(support);
    QDir().mkpath(dir.filePath("link-target"));
    QFile::link(dir.filePath("work/project"), dir.filePath("alias"));
    struct Row
    {
        QString folder;
        bool refused;
    };
    const QList<Row> rows = {
        {dir.filePath("work/project"), true},
        {dir.filePath("work"), true},
        {dir.filePath("alias"), true},
        {dir.filePath("work/project/export"), false},
        {home, true},
        {dir.filePath("home/.local"), true},
        {dir.filePath("home/sites/new"), false},
        {"/", true},
        {"", true},
    };
    for (const Row &row : rows)
        EXPECT_EQ(exportFolderProblem(row.folder, project, home, support).has_value(), row.refused)
            << row.folder.toStdString();
}
