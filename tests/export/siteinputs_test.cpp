// What a site carries when the project names odd or unsafe things: local
// files it may not publish, names that would break a tag, a path or a data
// file, folders with blanks and escapes; and the export options that change
// what stays in the folder.
#include "exportfixture.h"

#include "support/testenvironment.h"
#include "support/testfiles.h"
#include "assets/assetrecords.h"
#include "platform/supportpaths.h"

#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QUrl>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

void writeImage(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::green);
    ASSERT_TRUE(image.save(path, "PNG"));
}

ExportAttachment attachment(const QString &path, const QString &name = {})
{
    return ExportAttachment{path, name.isEmpty() ? QFileInfo(path).fileName() : name, {}};
}

QString encoded(const QString &path)
{
    return QString::fromUtf8(QUrl::toPercentEncoding(path, "/"));
}

} // namespace

TEST(SiteInputs, onlyTheProjectsOwnFilesArePublished)
{
    ExportFixture fixture;
    // The project lives in "project/"; a private key and notes sit beside
    // it, in a hidden folder inside it, and in the system.
    const QString project = fixture.path("project");
    ASSERT_TRUE(writeTestFile(project + "/scripts/site.js", "console.log(1);"));
    ASSERT_TRUE(writeTestFile(project + "/.ssh/id_key.js", "PRIVATE-KEY-MATERIAL"));
    ASSERT_TRUE(writeTestFile(fixture.path("elsewhere/notes.txt"), "PRIVATE-NOTES"));
    ASSERT_TRUE(writeTestFile(project + "/spinner.gif", "not an image"));
    writeImage(project + "/media/photo.png");
    // The support folder sits in a hidden folder, as ~/.local/share does.
    const QString support = fixture.path(".local/support space");
    ASSERT_TRUE(writeTestFile(support + "/tempAssetStorage/ExternalDrives/embedded-zunds-assets/kept.js", "var kept;"));
    ASSERT_TRUE(writeTestFile(support + "/data/fonts.dat", "PROGRAM-DATA"));
    ASSERT_TRUE(writeTestFile(support + "/templates/Shop/attachments/shop.js", "var shop;"));
    // A library section's picture, registered as the project's asset, and
    // one beside it the project does not list.
    writeImage(support + "/zunds/hero/assets/hero.png");
    writeImage(support + "/zunds/hero/assets/unlisted.png");

    ExportRequest request = fixture.request("site", ExportSettings());
    request.projectFilePath = project + "/Garden.zund";
    ExportSnapshot &s = request.snapshot;
    s.supportFolder = support;
    s.usePreLoader = true;
    s.preloader = "/proc/self/environ";
    s.attachments = {attachment(project + "/scripts/site.js"), attachment(project + "/.ssh/id_key.js"),
                     attachment(fixture.path("elsewhere/notes.txt")), attachment("/etc/passwd"),
                     attachment(support + "/tempAssetStorage/ExternalDrives/embedded-zunds-assets/kept.js"),
                     attachment(support + "/data/fonts.dat"), attachment(support + "/templates/Shop/attachments/shop.js"),
                     ExportAttachment{"/etc/hosts", "inline.js", "var inline;"}};
    s.projectAssetPaths << support + "/zunds/hero/assets/hero.png";
    ExportData data = fixture.data;
    data.images << encoded(support + "/zunds/hero/assets/hero.png") << encoded(support + "/zunds/hero/assets/unlisted.png");
    s.mediaAttachments = {attachment("/etc/hostname"), attachment(project + "/media/photo.png")};
    s.favicon = "/proc/self/status.png";
    ExportReport report;
    ASSERT_TRUE(writeExportedSite(request, fixture.pre, data, report))
        << exportProblemLines(report.errors).join('\n').toStdString();

    const QString root = fixture.path("site");
    const QMap<QString, QByteArray> tree = readTree(root);
    for (auto it = tree.begin(); it != tree.end(); ++it) {
        for (const char *secret : {"PRIVATE-KEY-MATERIAL", "PRIVATE-NOTES", "PROGRAM-DATA", "root:x:0:0", "PATH="})
            EXPECT_FALSE(it.value().contains(secret)) << it.key().toStdString() << " carries " << secret;
    }
    EXPECT_EQ(tree.value("js/site.js"), "console.log(1);");
    EXPECT_EQ(tree.value("js/kept.js"), "var kept;");
    EXPECT_EQ(tree.value("js/inline.js"), "var inline;") << "an attachment the project holds itself";
    EXPECT_TRUE(tree.contains("img/photo.png"));
    EXPECT_EQ(tree.value("js/shop.js"), "var shop;") << "a page template's attachment";
    EXPECT_TRUE(tree.contains("img/hero.png"));
    EXPECT_FALSE(tree.contains("img/unlisted.png"));
    // The program's own preloader and favicon stand in for refused ones.
    QFile spinner(resourceRootPath() + "/export/img/circular-preloader.gif");
    ASSERT_TRUE(spinner.open(QIODevice::ReadOnly));
    EXPECT_EQ(tree.value("img/pageload-spinner.gif"), spinner.readAll());
    EXPECT_FALSE(tree.contains("favicon.png"));

    // Each refusal names its file.
    const QString warnings = exportProblemLines(report.warnings).join('\n');
    for (const QString &named : {QString("/proc/self/environ"), project + "/.ssh/id_key.js",
                                 fixture.path("elsewhere/notes.txt"), QString("/etc/passwd"), QString("/etc/hostname"),
                                 support + "/data/fonts.dat", QString("/proc/self/status.png"),
                                 support + "/zunds/hero/assets/unlisted.png"})
        EXPECT_TRUE(warnings.contains(named)) << named.toStdString() << "\n" << warnings.toStdString();

    // A preloader that is a file of the project but no image is refused too.
    request.snapshot.preloader = project + "/spinner.gif";
    ExportReport second;
    ASSERT_TRUE(writeExportedSite(request, fixture.pre, data, second));
    EXPECT_TRUE(exportProblemLines(second.warnings).join('\n').contains("spinner.gif is not an image"));
}

TEST(SiteInputs, namesThatWouldBreakATagAPathOrADataFile)
{
    ExportFixture fixture;
    ExportRequest request = fixture.request("site", ExportSettings());
    ExportSnapshot &s = request.snapshot;
    // Attachment names the web importer can make from a remote address.
    s.attachments = {ExportAttachment{"", "site\" a=\"b.js", "var a;"}, ExportAttachment{"", "x&y<z>.css", "b{}"}};
    s.pages.first().attachments = {ExportAttachment{"", "q\" onerror=\"alert(3).js", "var q;"}};
    // Control characters in the texts the search data and sitemap carry.
    s.pages[1].title = QString("T") + QChar(1) + QChar(8) + QChar(0x0b) + QChar(0x1f) + " end";
    s.pages[1].keywords = QString("a") + QChar(0) + "b";
    // An image whose name holds a back slash, beside one that is fine.
    writeImage(fixture.path("pics/back\\slash.png"));
    PreExportValues pre = fixture.pre;
    ExportData data = fixture.data;
    data.images << encoded(fixture.path("pics/back\\slash.png"));
    data.sitemapAssets << QString("{\"path\":\"img/c.png\",\"title\":\"cat\\u0001\\u0008photo\",\"type\":\"image\",\"pageID\":\"1\"}");
    ExportReport report;
    ASSERT_TRUE(writeExportedSite(request, pre, data, report)) << exportProblemLines(report.errors).join('\n').toStdString();
    const QString root = fixture.path("site");

    const QString home = readExportedText(root + "/index.html");
    EXPECT_FALSE(home.contains("onerror=")) << home.toStdString();
    EXPECT_FALSE(home.contains("a=\"b")) << home.toStdString();
    EXPECT_TRUE(home.contains("<script src=\"js/q%22%20onerror%3D%22alert%283%29.js?")) << home.toStdString();
    EXPECT_TRUE(home.contains("href=\"css/x%26y%3Cz%3E.css?")) << home.toStdString();
    EXPECT_TRUE(QFileInfo::exists(root + "/js/q\" onerror=\"alert(3).js"));
    EXPECT_EQ(brokenLinks(root), QStringList());

    EXPECT_TRUE(exportProblemLines(report.warnings).join('\n').contains("back\\slash.png"));
    EXPECT_FALSE(QFileInfo::exists(root + "/img/back\\slash.png"));
    EXPECT_TRUE(QFileInfo::exists(root + "/img/c.png"));

    QFile search(root + "/js/site-search-data.json");
    ASSERT_TRUE(search.open(QIODevice::ReadOnly));
    QJsonParseError error{};
    const QJsonDocument records = QJsonDocument::fromJson(search.readAll(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    bool found = false;
    for (const QJsonValue &v : records.array())
        found = found || v.toObject().value("title").toString() == s.pages[1].title;
    EXPECT_TRUE(found) << "the title comes back as written";

    QFile sitemap(root + "/sitemap.xml");
    ASSERT_TRUE(sitemap.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&sitemap);
    QStringList titles;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("title"))
            titles << xml.readElementText();
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_TRUE(titles.contains("catphoto")) << titles.join('|').toStdString();
}

TEST(SiteInputs, filesFromFoldersWithBlanksEscapesAndOtherScripts)
{
    // The support folder's name has a blank ("Zunds 7"); folder and file
    // names hold "#", "%" and letters beyond ASCII. The page names each file
    // as a URL path, escaped as the canvas escapes it.
    ExportFixture fixture;
    const QStringList names = {"Zunds 7/tempAssetStorage/a#b/crois sant.png", "Zunds 7/100%/50% off.png",
                               "Zunds 7/caf\u00e9/\u00e9t\u00e9 #1.png", "Zunds 7/plain/a?b.png"};
    ExportData data = fixture.data;
    for (const QString &name : names) {
        writeImage(fixture.path(name));
        data.images << encoded(fixture.path(name));
    }
    ExportReport report;
    ASSERT_TRUE(writeExportedSite(fixture.request("site", ExportSettings()), fixture.pre, data, report));
    EXPECT_TRUE(report.warnings.isEmpty()) << exportProblemLines(report.warnings).join('\n').toStdString();
    for (const QString &name : names)
        EXPECT_TRUE(QFileInfo::exists(fixture.path("site/img/" + QFileInfo(name).fileName()))) << name.toStdString();
}

TEST(SiteInputs, replaceUpdatedFilesOnlyAndCombinedSheetsLeaveNoStaleFiles)
{
    ExportFixture fixture;
    ExportSettings settings;
    ASSERT_TRUE(fixture.exportTo("site", settings).errors.isEmpty());
    const QString root = fixture.path("site");
    for (const char *old : {"js/old.js", "css/old.css", "img/old.png", "vid/old.mp4", "notes.txt"})
        ASSERT_TRUE(writeTestFile(root + "/" + old, "old"));

    // "No, replace updated files only": the user's own file stays; the
    // folders each run fills anew hold only this run's files.
    ExportRequest keep = fixture.request("site", settings);
    keep.replaceAll = false;
    ExportReport report;
    ASSERT_TRUE(writeExportedSite(keep, fixture.pre, fixture.data, report));
    EXPECT_TRUE(QFileInfo::exists(root + "/notes.txt"));
    for (const char *old : {"js/old.js", "css/old.css", "img/old.png", "vid/old.mp4"})
        EXPECT_FALSE(QFileInfo::exists(root + "/" + old)) << old;
    EXPECT_TRUE(QFileInfo::exists(root + "/img/c.png"));

    // Combined style sheets: all.css alone, Bootstrap first, no css/ folder.
    settings.combineCSS = true;
    ExportRequest combined = fixture.request("site", settings);
    combined.replaceAll = false;
    ASSERT_TRUE(writeExportedSite(combined, fixture.pre, fixture.data, report));
    EXPECT_FALSE(QFileInfo::exists(root + "/css"));
    EXPECT_FALSE(QFileInfo::exists(root + "/style.css"));
    const QString all = readExportedText(root + "/all.css");
    EXPECT_LT(all.indexOf("Bootstrap"), all.indexOf("Built with Zunds"));
    EXPECT_EQ(brokenLinks(root), QStringList());
}

// An image the project keeps inside the export's own img/ outlives the
// renewal of that folder even when no page shows it; an unsaved project
// without a site name is titled after the export folder.
TEST(SiteInputs, assetsStoredInTheExportSurviveAndTheFolderTitlesAnUnsavedSite)
{
    ExportFixture fixture;
    ExportSettings settings;
    ASSERT_TRUE(fixture.exportTo("My Bakery", settings).errors.isEmpty());
    const QString root = fixture.path("My Bakery");
    ASSERT_TRUE(writeTestFile(root + "/img/kept.png", "png"));
    ASSERT_TRUE(writeTestFile(root + "/img/stale.png", "old"));
    ASSERT_TRUE(writeTestFile(root + "/.keys/key.png", "secret"));
    fixture.state.projectAssetArray.append(makeAssetRecord(root + "/img/kept.png", "project-assets", {}, "k1"));
    fixture.state.projectAssetArray.append(makeAssetRecord(root + "/.keys/key.png", "project-assets", {}, "k2"));
    fixture.state.siteName.clear();
    for (const bool replaceAll : {false, true}) {
        SCOPED_TRACE(replaceAll ? "replace all" : "replace updated files only");
        ExportRequest request = fixture.request("My Bakery", settings);
        request.replaceAll = replaceAll;
        request.projectFilePath.clear();
        request.snapshot.projectFileName.clear();
        ExportReport report;
        ASSERT_TRUE(writeExportedSite(request, fixture.pre, fixture.data, report));
        EXPECT_EQ(readExportedText(root + "/img/kept.png"), "png");
        EXPECT_FALSE(QFileInfo::exists(root + "/img/stale.png"));
        EXPECT_FALSE(QFileInfo::exists(root + "/img/key.png")) << "nothing from a hidden folder";
        EXPECT_TRUE(readExportedText(root + "/style.css").contains("-\n\tMy Bakery\n\tAbout: "))
            << readExportedText(root + "/style.css").left(300).toStdString();
    }
}

TEST(SiteInputs, styleSheetHeaderAndAccessibility)
{
    struct Case
    {
        const char *name;
        bool combine, accessibility;
        QString desc;
    };
    for (const Case &c : {Case{"lines", false, true, "Fresh bread"}, Case{"combined", true, false, "Fresh bread"},
                          Case{"no description", false, false, ""}}) {
        SCOPED_TRACE(c.name);
        ExportFixture fixture;
        fixture.state.siteName.clear();
        fixture.state.siteDesc = c.desc;
        fixture.state.siteAuthor = "Me */ .x{}";
        fixture.state.siteVersion = "1.0";
        fixture.state.accessibilityEnhancements = c.accessibility;
        ExportSettings settings;
        settings.combineCSS = c.combine;
        ASSERT_TRUE(fixture.exportTo("site", settings).errors.isEmpty());
        const QString css = readExportedText(fixture.path(c.combine ? "site/all.css" : "site/style.css"));
        const QString header = css.mid(css.indexOf("/*---"), css.indexOf("Built with Zunds") - css.indexOf("/*---"));
        EXPECT_TRUE(header.contains("\tGarden\n")) << "the project file's name" << header.toStdString();
        EXPECT_EQ(header.contains("\tAbout: Fresh bread\n"), !c.combine && !c.desc.isEmpty()) << header.toStdString();
        EXPECT_EQ(header.contains("\tAuthor: Me  .x{}\n\tVersion: 1.0\n"), !c.combine) << header.toStdString();
        EXPECT_EQ(css.contains("a:focus-visible,button:focus-visible{outline: 4px solid"), c.accessibility);
    }
}

TEST(SiteInputs, jqueryIconFontsAndImagesNamedOnlyInCode)
{
    ExportFixture fixture;
    // A Bootstrap 5 site whose attached script calls jQuery.
    fixture.state.frameworkVersion = "bootstrap5";
    ASSERT_TRUE(writeTestFile(fixture.path("att.js"), "$(function(){ $('p').addClass('x'); });"));
    // An icon-font set, one of whose icons a page shows.
    const QString set = fixture.path("support/icons/fork-awesome");
    ASSERT_TRUE(writeTestFile(set + "/styles/fork-awesome.css",
                              "@font-face{font-family:F;src:url(\"../fonts/f.woff2\") format(\"woff2\")}.fa{font-family:F}"));
    ASSERT_TRUE(writeTestFile(set + "/fonts/f.woff2", "wOF2"));
    // An embedded image named only in the additional CSS.
    writeImage(fixture.path("support/tempAssetStorage/ExternalDrives/embedded-zunds-assets/bg only.png"));
    fixture.state.docAdditionalCSSCode = ".hero{background:url(\"img/bg%20only.png\")}";

    for (const bool combine : {false, true}) {
        SCOPED_TRACE(combine ? "combined" : "linked");
        ExportSettings settings;
        settings.combineCSS = combine;
        ExportRequest request = fixture.request("site", settings);
        request.snapshot.pages.first().attachments = {attachment(fixture.path("att.js"))};
        request.snapshot.iconFontSets = {{set, "fork-awesome", {"fa fa-heart", "fa fa-star"}}};
        request.snapshot.projectAssetPaths = {
            fixture.path("support/tempAssetStorage/ExternalDrives/embedded-zunds-assets/bg only.png")};
        ExportData data = fixture.data;
        data.pageMarkup[1] += "<i class=\"fa fa-heart\" aria-hidden=\"true\"></i>";
        ExportReport report;
        ASSERT_TRUE(writeExportedSite(request, fixture.pre, data, report));
        EXPECT_TRUE(report.warnings.isEmpty()) << exportProblemLines(report.warnings).join('\n').toStdString();
        const QString root = fixture.path("site");
        const QString home = readExportedText(root + "/index.html");
        EXPECT_TRUE(QFileInfo::exists(root + "/js/jquery.min.js"));
        EXPECT_LT(home.indexOf("js/jquery.min.js"), home.indexOf("js/att.js")) << home.toStdString();
        EXPECT_TRUE(QFileInfo::exists(root + "/fonts/f.woff2"));
        EXPECT_TRUE(QFileInfo::exists(root + "/img/bg only.png"));
        if (combine) {
            EXPECT_TRUE(readExportedText(root + "/all.css").contains("url(\"fonts/f.woff2\")"));
        } else {
            EXPECT_TRUE(home.contains("href=\"css/fork-awesome.css")) << home.toStdString();
            EXPECT_TRUE(QFileInfo::exists(root + "/css/fork-awesome.css"));
        }
        EXPECT_EQ(brokenLinks(root), QStringList());
    }
    // A site none of whose pages shows an icon carries no icon font.
    ExportRequest plain = fixture.request("plain", ExportSettings());
    plain.snapshot.iconFontSets = {{set, "fork-awesome", {"fa fa-heart"}}};
    ExportReport report;
    ASSERT_TRUE(writeExportedSite(plain, fixture.pre, fixture.data, report));
    EXPECT_FALSE(QFileInfo::exists(fixture.path("plain/fonts/f.woff2")));
    EXPECT_FALSE(readExportedText(fixture.path("plain/index.html")).contains("fork-awesome"));
}

// What the canvas lists of downloads and sounds goes only when it said the
// site uses them; the program's sample videos come from its video folder;
// a media attachment whose name the site already has takes the next free one.
TEST(SiteInputs, downloadsAndSoundsWhenUsedSampleVideosAndTakenMediaNames)
{
    ExportFixture fixture;
    ASSERT_TRUE(writeTestFile(fixture.path("files/guide.pdf"), "pdf"));
    ASSERT_TRUE(writeTestFile(fixture.path("files/song.mp3"), "mp3"));
    // A program folder of its own, with a sample video beside the real files.
    ASSERT_TRUE(writeTestFile(fixture.path("resources/video/intro.mp4"), "sample"));
    for (const char *part : {"export", "assets", "img"})
        ASSERT_TRUE(QFile::link(resourceRootPath() + "/" + part, fixture.path("resources/") + part));
    writeImage(fixture.path("media/c.png"));
    writeImage(fixture.path("media/more/c.png"));
    ExportData data = fixture.data;
    data.downloads = {encoded(fixture.path("files/guide.pdf"))};
    data.audio = {encoded(fixture.path("files/song.mp3"))};
    data.videos = {"vid/intro.mp4"};

    struct Case
    {
        bool downloadsUsed, audioUsed;
    };
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        PreExportValues pre = fixture.pre;
        pre.downloadsUsed = c.downloadsUsed;
        pre.audioUsed = c.audioUsed;
        const QString folder = c.downloadsUsed ? "used" : "unused";
        ExportRequest request = fixture.request(folder, ExportSettings());
        request.snapshot.resourceRoot = fixture.path("resources");
        request.snapshot.mediaAttachments = {attachment(fixture.path("media/c.png")),
                                             attachment(fixture.path("media/more/c.png"))};
        ExportReport report;
        ASSERT_TRUE(writeExportedSite(request, pre, data, report))
            << exportProblemLines(report.errors).join('\n').toStdString();
        const QString root = fixture.path(folder);
        EXPECT_EQ(QFileInfo::exists(root + "/downloads/guide.pdf"), c.downloadsUsed);
        EXPECT_EQ(QFileInfo::exists(root + "/audio/song.mp3"), c.audioUsed);
        EXPECT_EQ(readExportedText(root + "/vid/intro.mp4"), "sample");
        // The page's own c.png was there first.
        EXPECT_TRUE(QFileInfo::exists(root + "/img/c.png"));
        EXPECT_TRUE(QFileInfo::exists(root + "/img/c-1.png"));
        EXPECT_TRUE(QFileInfo::exists(root + "/img/c-2.png"));
    }
}
