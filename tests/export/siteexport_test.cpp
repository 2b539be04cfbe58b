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
    // One row for each export layout. The file list is a minimum: files beyond it do not fail the
    // test, but a missing one does.
    struct Mode
    {
        bool clean, combine;
        QStringList files;
    };
    const QList<Mode> modes = {
        {true, false, {"index.html", "about-us/index.html", "blog/post/index.html", "code/index.html",
                       "private/index.html", "style.css", "css/bootstrap.min.css", "js/bootstrap.bundle.min.js",
                       "js/zunds.min.js", "js/lazysizes.min.js", "img/a, b.png", "img/a, b.webp", "img/c.png",
                       "sitemap.xml", "js/site-search-data.json", ".zunds-export"}},
        {false, true, {"index.html", "about-us.html", "blog/post.html", "code.html", "private.html", "all.css",
                       "js/all.js", "img/c.png", "sitemap.xml"}},
    };
    // The fixture outlives the loop, so the second mode exports over the first one's folder. The
    // check that js/zunds.min.js is gone therefore also shows that the old files were replaced.
    ExportFixture fixture;
    for (const Mode &mode : modes) {
        SCOPED_TRACE(mode.clean ? "clean URLs" : "combined files");
        ExportSettings settings;
        settings.cleanURL = mode.clean;
        settings.combineCSS = settings.combineJS = mode.combine;
        bool ok = false;
        const ExportReport first = fixture.exportTo("site", settings, &ok);
        ASSERT_TRUE(ok) << exportProblemLines(first.errors).join('\n').toStdString();
        // The fixture's project is meant to export without complaint, so even a warning counts as
        // a failure.
        EXPECT_TRUE(first.warnings.isEmpty()) << exportProblemLines(first.warnings).join('\n').toStdString();
        const QString root = fixture.path("site");
        for (const QString &file : mode.files)
            EXPECT_TRUE(QFileInfo::exists(root + "/" + file)) << file.toStdString();
        // Both possible places are looked at, since the page's file would be named differently
        // with and without clean URLs.
        EXPECT_FALSE(QFileInfo::exists(root + "/Hidden.html") || QFileInfo::exists(root + "/Hidden/index.html"))
            << "an excluded page is not written";
        EXPECT_EQ(brokenLinks(root), QStringList());

        // Bootstrap comes first in the combined style sheet; no single
        // sheet or script is linked then.
        if (mode.combine) {
            EXPECT_TRUE(readExportedText(root + "/all.css").startsWith("@charset") || readExportedText(root + "/all.css").contains("Bootstrap"));
            // Between CSS rules of equal weight the later one wins, so the site's own sheet has to
            // follow Bootstrap to be able to change it.
            EXPECT_LT(readExportedText(root + "/all.css").indexOf("Bootstrap"), readExportedText(root + "/all.css").indexOf("Built with Zunds"));
            EXPECT_FALSE(readExportedText(root + "/index.html").contains("bootstrap.min.css"));
            EXPECT_FALSE(QFileInfo::exists(root + "/js/zunds.min.js"));
        }

        const QString home = readExportedText(root + "/index.html");
        EXPECT_TRUE(home.contains("<title>Home &amp; &lt;Garden&gt;</title>"));
        const QString sitemap = readExportedText(root + "/sitemap.xml");
        EXPECT_FALSE(sitemap.contains("private")) << "a page kept out of search engines is not in the sitemap";
        // The home page is listed without a final slash, unlike its canonical link, which has one.
        EXPECT_TRUE(sitemap.contains("<loc>https://example.org</loc>"));
        EXPECT_TRUE(sitemap.contains(mode.clean ? "https://example.org/about-us/" : "https://example.org/about-us.html"));
        // The file is "a, b.png": the comma becomes %2C and the space %20.
        EXPECT_TRUE(sitemap.contains("img/a%2C%20b.png"));
        // The check for well-formed XML runs only where xmllint is installed; elsewhere it is
        // passed over without failing.
        if (!QStandardPaths::findExecutable("xmllint").isEmpty()) {
            QProcess lint;
            lint.start("xmllint", {"--noout", root + "/sitemap.xml"});
            ASSERT_TRUE(lint.waitForFinished());
            EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
        }

        // The same project and settings give the same bytes.
        ASSERT_TRUE(writeExportedSite(fixture.request("again", settings), fixture.pre, fixture.data,
                                      *std::make_unique<ExportReport>()));
        // The folder has another name this time, so its name must not find its way into the files.
        // The key lists are compared as well because the loop walks only the first tree: a file
        // found only in the second would go unnoticed there.
        const auto a = readTree(root), b = readTree(fixture.path("again"));
        EXPECT_EQ(a.keys(), b.keys());
        for (auto it = a.begin(); it != a.end(); ++it)
            EXPECT_EQ(it.value(), b.value(it.key())) << it.key().toStdString();
    }
}

TEST(SiteExport, pageNamesAndConfinement)
{
    // Page names and custom URLs a shared project may hold: each page gets a
    // file of its own, in lower case, inside the folder, or is reported.
    struct Page
    {
        // cleanFile is the path expected with clean URLs, plainFile the one without. Both are
        // relative to the site's folder.
        QString id, name, customURL, cleanFile, plainFile;
    };
    // The longest folder name kept is 100 characters, so these 300 are cut to the first 100.
    const QString longFolder = QString("a").repeated(300);
    // Of these 1500 nested folders the first 16 are kept, and the page itself goes inside the
    // last.
    QString deep;
    for (int i = 0; i < 1500; ++i)
        deep += "/d";
    // Names are compared in lower case, so About, about and ABOUT become about, about-1 and
    // about-2. A page called js would collide with the site's js folder and becomes js-page; the
    // next page, JS-page, then finds that name taken and becomes js-page-1. In row 9 the ".."
    // parts drop out of both the URL and the name, which leaves x/evil. In row 10 the text
    // direction character and the dot both go.
    const QList<Page> pages = {
        {"1", "Start", "", "index.html", "index.html"},
        {"2", "About", "", "about/index.html", "about.html"},
        {"3", "about", "", "about-1/index.html", "about-1.html"},
        {"4", "ABOUT", "", "about-2/index.html", "about-2.html"},
        {"5", "js", "", "js-page/index.html", "js-page.html"},
        {"6", "JS-page", "", "js-page-1/index.html", "js-page-1.html"},
        {"7", "img", "", "img-page/index.html", "img-page.html"},
        {"8", "img-page", "", "img-page-1/index.html", "img-page-1.html"},
        {"9", "../../evil", "/../../x/", "x/evil/index.html", "x/evil.html"},
        {"10", QString(QChar(0x202E)) + "evil.exe", "", "evilexe/index.html", "evilexe.html"},
        {"11", "Long", "/" + longFolder + "/", QString("a").repeated(100) + "/long/index.html",
         QString("a").repeated(100) + "/long.html"},
        {"12", "Deep", deep + "/", QString("d/").repeated(16) + "deep/index.html", QString("d/").repeated(16) + "deep.html"},
    };
    for (const bool clean : {true, false}) {
        SCOPED_TRACE(clean ? "clean URLs" : "plain URLs");
        ExportFixture fixture;
        // The fixture's own pages are removed from all three lists, because the IDs and the markup
        // are matched by position and must be refilled together.
        fixture.state.pageData.clear();
        fixture.data.validPageIDs.clear();
        fixture.data.pageMarkup.clear();
        for (const Page &page : pages) {
            fixture.addPage(page.id, page.name, page.customURL);
            fixture.data.validPageIDs << page.id;
            fixture.data.pageMarkup << "<p>page " + page.id + "</p>";
        }
        // The first page is marked as excluded and is still expected as index.html below: a site
        // keeps its home page whatever this setting says.
        fixture.state.pageData.first()->setExcludePage("1");
        // A page whose id is not a number never reaches the canvas's list.
        fixture.addPage("3\" onload=\"x", "Odd");
        // The fixture's shared top and bottom markup is emptied, so that these pages hold only the
        // markup given to them here.
        fixture.data.topMarkup = fixture.data.bottomMarkup = QString();
        ExportSettings settings;
        settings.cleanURL = clean;
        bool ok = false;
        const ExportReport report = fixture.exportTo("site", settings, &ok);
        ASSERT_TRUE(ok) << exportProblemLines(report.errors).join('\n').toStdString();
        const QString root = fixture.path("site");
        for (const Page &page : pages) {
            const QString file = clean ? page.cleanFile : page.plainFile;
            // The closing tag is part of the search because "<p>page 1" alone would also match
            // pages 10, 11 and 12.
            EXPECT_TRUE(readExportedText(root + "/" + file).contains("<p>page " + page.id + "</p>"))
                << page.name.toStdString() << " -> " << file.toStdString();
        }
        const QStringList warnings = exportProblemLines(report.warnings);
        // Exactly one warning is allowed, the one for the odd ID. Renaming a page or shortening
        // its path is not reported.
        ASSERT_EQ(warnings.size(), 1) << warnings.join('\n').toStdString();
        EXPECT_TRUE(warnings.first().contains("Odd") && warnings.first().contains("not a number"))
            << warnings.first().toStdString();
        EXPECT_TRUE(QFileInfo(root + "/js").isDir());
        // The tree is read from the fixture's folder, one level above the site, so a file that
        // landed beside the site would show up. Only the site and the fixture's own pictures may
        // be there.
        const QMap<QString, QByteArray> tree = readTree(fixture.dir.path());
        for (const QString &file : tree.keys())
            EXPECT_TRUE(file.startsWith("site/") || file.startsWith("pics/")) << file.toStdString();
        EXPECT_EQ(brokenLinks(root), QStringList());

        // A home page the canvas holds no content for is still the site's index.
        fixture.data.validPageIDs = {"2"};
        // One text for one ID: it belongs to page 2, About, and the home page is left with none.
        fixture.data.pageMarkup = {"<p>a</p>"};
        ASSERT_TRUE(fixture.exportTo("site", settings).errors.isEmpty());
        EXPECT_TRUE(QFileInfo::exists(root + "/index.html"));
        EXPECT_TRUE(readExportedText(root + (clean ? "/about/index.html" : "/about.html")).contains("<p>a</p>"));
    }
}

TEST(SiteExport, warningsForMissingAndSameNamedImages)
{
    ExportFixture fixture;
    QFile::copy(fixture.path("pics/c.png"), fixture.path("pics/other/c.png"));
    // The added bytes make the copy differ from its original, so two different pictures now
    // compete for img/c.png.
    QFile f(fixture.path("pics/other/c.png"));
    f.open(QIODevice::Append);
    f.write("different");
    f.close();
    fixture.data.images << fixture.path("pics/other/c.png") << fixture.path("pics/gone.png");
    bool ok = false;
    const ExportReport report = fixture.exportTo("site", ExportSettings(), &ok);
    // Both problems are warnings only: the export still succeeds without the missing picture.
    ASSERT_TRUE(ok);
    const QString all = exportProblemLines(report.warnings).join('\n');
    EXPECT_TRUE(all.contains("img/c.png: Another file of the same name")) << all.toStdString();
    EXPECT_TRUE(all.contains("gone.png is missing")) << all.toStdString();
}

TEST(SiteExport, failedRunLeavesPreviousExportIntact)
{
    ExportFixture fixture;
    ASSERT_TRUE(fixture.exportTo("site", ExportSettings()).errors.isEmpty());
    // The names and bytes of every file are kept for comparison after the failed run.
    const auto before = readTree(fixture.path("site"));

    // The program's files are missing: nothing of the old site changes and
    // no working folder stays behind.
    ExportRequest broken = fixture.request("site", ExportSettings());
    // Only the request is altered. The target is the same folder as before, so a run that cleared
    // it too early would be caught.
    broken.snapshot.resourceRoot = fixture.path("nowhere");
    ExportReport report;
    EXPECT_FALSE(writeExportedSite(broken, fixture.pre, fixture.data, report));
    EXPECT_FALSE(report.errors.isEmpty());
    EXPECT_EQ(readTree(fixture.path("site")), before);
    // The Hidden filter matters, since a working folder whose name starts with a dot would
    // otherwise be skipped. What remains must be exactly the pictures and the old site.
    EXPECT_EQ(QDir(fixture.dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"pics", "site"}));

    // A place no folder can be made in.
    QFile plain(fixture.path("plain"));
    plain.open(QIODevice::WriteOnly);
    plain.close();
    ExportReport nowhere;
    EXPECT_FALSE(writeExportedSite(fixture.request("plain/site", ExportSettings()), fixture.pre, fixture.data, nowhere));
    // One cause gives one error, not a further one for each file that could not be written.
    ASSERT_EQ(nowhere.errors.size(), 1);
    EXPECT_TRUE(nowhere.errors.first().reason.contains("does not exist"));

    // A folder that cannot be written into (root may write anywhere).
    QDir().mkpath(fixture.path("locked"));
    // Without the owner's write permission the folder can be entered and listed, but nothing can
    // be created in it.
    QFile::setPermissions(fixture.path("locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    ExportReport locked;
    // The result is stored rather than checked at once, so that the permissions below are restored
    // whatever the outcome.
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
    // With replaceAll off, files the export did not write are left alone. The plain run at the end
    // is the counterpart: it replaces the whole folder, and the note disappears.
    keep.replaceAll = false;
    ExportReport report;
    ASSERT_TRUE(writeExportedSite(keep, fixture.pre, fixture.data, report));
    EXPECT_EQ(readExportedText(fixture.path("site/notes.txt")), "mine");

    ASSERT_TRUE(fixture.exportTo("site", ExportSettings()).errors.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(fixture.path("site/notes.txt")));
}

// An October theme keeps its site in assets/, pictures in images/: a run that
// keeps other files still renews those folders.
TEST(SiteExport, replaceUpdatedFilesOnlyRenewsAnOctoberThemesAssetFolders)
{
    ExportFixture fixture;
    ExportRequest first = fixture.request("theme", ExportSettings());
    // The export type lives in the request's snapshot, and the second request is copied from this
    // one, so both runs use the same theme layout and target.
    first.snapshot.exportType = QStringLiteral("october");
    ExportReport written;
    ASSERT_TRUE(writeExportedSite(first, fixture.pre, fixture.data, written)) << exportProblemLines(written.errors).join('\n').toStdString();
    // Two leftovers lie in folders the export renews and one lies outside them. The same second
    // run must remove the first two and keep the third.
    for (const char *left : {"theme/assets/images/stale.png", "theme/assets/css/stale.css", "theme/notes.txt"}) {
        // The folder is made first, because opening a file for writing does not create its
        // parents.
        QDir().mkpath(QFileInfo(fixture.path(left)).path());
        QFile f(fixture.path(left));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    ExportRequest keep = first;
    keep.replaceAll = false;
    ExportReport again;
    ASSERT_TRUE(writeExportedSite(keep, fixture.pre, fixture.data, again));
    EXPECT_FALSE(QFileInfo::exists(fixture.path("theme/assets/images/stale.png")));
    EXPECT_FALSE(QFileInfo::exists(fixture.path("theme/assets/css/stale.css")));
    EXPECT_EQ(readExportedText(fixture.path("theme/notes.txt")), "x");
}

TEST(ExportFolder, refusedFolders)
{
    QTemporaryDir dir;
    const QString project = dir.filePath("work/project/site.zund");
    QDir().mkpath(dir.filePath("work/project"));
    // The home and support folders are passed in as arguments, so the result does not depend on
    // who runs the test or on their real home folder.
    const QString home = dir.filePath("home"), support = dir.filePath("home/.local/share/Zunds 7");
    QDir().mkpath(support);
    QDir().mkpath(dir.filePath("link-target"));
    // The alias is a second name for the project's folder. It can be refused only if links are
    // resolved before the paths are compared.
    QFile::link(dir.filePath("work/project"), dir.filePath("alias"));
    struct Row
    {
        QString folder;
        bool refused;
    };
    // A folder is refused when it is, or contains, the project's folder, the home folder or the
    // support folder: "work" holds the project and "home/.local" holds the support files. Folders
    // below them may be used, so "work/project/export" passes, and "home/sites/new" passes
    // although it does not exist yet. An empty path is refused as well.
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
    // The function returns a problem or nothing, so having a value means the folder was refused.
    for (const Row &row : rows)
        EXPECT_EQ(exportFolderProblem(row.folder, project, home, support).has_value(), row.refused)
            << row.folder.toStdString();
}
