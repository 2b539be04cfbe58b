// A site's finishing touches end to end: lazy loading, the preloader, active
// links, local fonts, attachments and form handlers in the written folder.
#include "exportfixture.h"

#include "fonts/fonttext.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {


void writeFinishFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The fixture with a form, a local font, attachments, the preloader and an
// active-link class.
struct FinishedSite
{
    ExportFixture fixture;
    ExportRequest request;

    explicit FinishedSite(const QString &folder)
    {
        fixture.state.activeLinkClass = "active \"x\"";
        fixture.state.usePreLoader = true;
        fixture.state.siteName = "Garden";
        fixture.pre.formsUsed = true;
        QStringList &pages = fixture.data.pageMarkup;
        pages[1] += "<form data-form-handler=\"contact\"><input name=\"zundsapp_token\" type=\"hidden\" value=\"t\">"
                    "<input name=\"name\" required><input type=\"email\" name=\"email\"><button type=\"submit\">Send"
                    "</button></form>";
        pages[1] += "<section class=\"zund parallax\">p</section>";
        pages[0] += "<div class=\"scroll-fx-left\">s</div><picture><source type=\"image/webp\" srcset=\"img/a%2C%20b.png.webp\">"
                    "<img src=\"img/a%2C%20b.png\" alt=\"x\"></picture><picture><source type=\"image/webp\" "
                    "srcset=\"img/none.jpg.webp\"><img src=\"https://example.org/none.jpg\" alt=\"y\"></picture>";
        fixture.pre.parallax = fixture.pre.scrollFX = true;
        fixture.data.formData =
            "{\"name\":\"contact\",\"sendto\":\"owner@example.org\",\"smtp-id\":\"s1\"}/*00*/"
            "{\"name\":\"../escape\",\"sendto\":\"owner@example.org\"}/**EXPORT*FORM**/"
            "{\"type\":\"protection-token\",\"id\":\"zundsapp_token\"}/*0*/{\"type\":\"text\",\"id\":\"name\","
            "\"required\":true}/*0*/{\"type\":\"email\",\"id\":\"email\"}/*00*/";
        request = fixture.request(folder, ExportSettings());

        const QString fonts = fixture.path("support/fonts/My Font");
        writeFinishFile(fonts + "/my font.woff2", "wOF2");
        request.snapshot.localFontFamilies = {"My Font"};
        request.snapshot.localFontFolders.insert("My Font", fonts);
        request.snapshot.localFontCSS = generateLocalFontLiveCSSRule(
            QStringList{"My Font"}, {QVariantMap{{"familyName", "My Font"}, {"fileArray", QStringList{"my font.woff2"}}}});
        request.snapshot.googleFontLinks = "\n\t<link href=\"https://fonts.example/css2?family=Roboto\" rel=\"stylesheet\">";

        writeFinishFile(fixture.path("files/site.js"), "window.site = 1;");
        request.snapshot.attachments << ExportAttachment{fixture.path("files/site.js"), "site.js", {}}
                                     << ExportAttachment{"", "extra.css", ".x{color:red}"};
        request.snapshot.pages[1].attachments << ExportAttachment{"", "about.css", ".about{}"}
                                               << ExportAttachment{"", "../../evil.js", "alert(1)"}
                                               << ExportAttachment{"", "extra.css", ".y{}"}
                                               << ExportAttachment{"", "tools.php", "<?php echo 1; ?>"}
                                               << ExportAttachment{"", "notes.txt", "private notes"}
                                               << ExportAttachment{"", "feed.json", "{}"};
        request.snapshot.mailServers << ExportMailServer{"s1", "smtp.example.org", "me", "587", "", "top-secret"};
    }
};

} // namespace

TEST(SiteFinish, lazyImagesPreloaderActiveLinksFontsAndAttachments)
{
    FinishedSite site("site");
    ExportReport report;
    ASSERT_TRUE(writeExportedSite(site.request, site.fixture.pre, site.fixture.data, report))
        << exportProblemLines(report.errors).join('\n').toStdString();
    const QString root = site.fixture.path("site");
    EXPECT_EQ(brokenLinks(root), QStringList());

    const QString home = readExportedText(root + "/index.html");
    EXPECT_TRUE(home.contains("src=\"img/lazyload-ph.png\" data-src=\"img/a%2C%20b.png\"")) << home.toStdString();
    EXPECT_TRUE(QFileInfo::exists(root + "/img/lazyload-ph.png"));
    EXPECT_TRUE(home.contains("<body>\n\n<!-- Preloader -->") || home.contains("<!-- Preloader -->"));
    EXPECT_TRUE(QFileInfo::exists(root + "/img/pageload-spinner.gif"));
    EXPECT_TRUE(readExportedText(root + "/style.css").contains("url(\"img/pageload-spinner.gif\")"));
    EXPECT_TRUE(home.contains("https://fonts.example/css2?family=Roboto"));

    // Only links to the page itself are marked, with the class escaped.
    const QString about = readExportedText(root + "/about-us/index.html");
    EXPECT_EQ(about.count("data-active-page=\"active &quot;x&quot;\""), 1) << about.toStdString();
    EXPECT_FALSE(home.contains("data-active-page=\"active &quot;x&quot;\">About"));
    EXPECT_TRUE(home.contains("data-active-page")) << "the home page's own nav link";

    // WebP sources name only copies the run made.
    EXPECT_TRUE(home.contains("<source type=\"image/webp\" srcset=\"img/lazyload-ph.png\" data-srcset=\"img/a%2C%20b.webp\">"))
        << home.toStdString();
    EXPECT_FALSE(home.contains("none.webp"));
    EXPECT_TRUE(QFileInfo::exists(root + "/img/a, b.webp"));

    // Scroll effects and parallax load only where a page has them.
    EXPECT_TRUE(home.contains("js/scrollFX.js") && !home.contains("universal-parallax"));
    EXPECT_TRUE(about.contains("../js/universal-parallax.min.js") && !about.contains("scrollFX"));

    // Local fonts are copied where the style sheet's rules point.
    EXPECT_TRUE(QFileInfo::exists(root + "/fonts/My Font/my font.woff2"));
    EXPECT_TRUE(readExportedText(root + "/style.css").contains("@font-face"));

    // Attachments: scripts in js/, sheets in css/, a second file of a name
    // under the next free one, a name with a path refused.
    EXPECT_EQ(readExportedText(root + "/js/site.js"), "window.site = 1;");
    EXPECT_EQ(readExportedText(root + "/css/extra.css"), ".x{color:red}");
    EXPECT_EQ(readExportedText(root + "/css/extra-1.css"), ".y{}");
    EXPECT_TRUE(home.contains("js/site.js") && home.contains("css/extra.css"));
    EXPECT_FALSE(home.contains("about.css")) << "a page's own attachment is linked from that page only";
    EXPECT_TRUE(about.contains("../css/about.css"));
    EXPECT_TRUE(exportProblemLines(report.warnings).join('\n').contains("../../evil.js")) << exportProblemLines(report.warnings).join('\n').toStdString();
    // A page takes scripts, sheets and PHP includes only; other kinds stay
    // out of the site and the report says so.
    EXPECT_EQ(readExportedText(root + "/includes/tools.php"), "<?php echo 1; ?>");
    const QString warnings = exportProblemLines(report.warnings).join('\n');
    EXPECT_TRUE(warnings.contains("notes.txt") && warnings.contains("feed.json")) << warnings.toStdString();
    const QMap<QString, QByteArray> tree = readTree(site.fixture.dir.path());
    for (const QString &file : tree.keys())
        EXPECT_TRUE(!file.contains("evil") && !file.contains("notes") && !file.contains("feed.json")) << file.toStdString();
}

TEST(SiteFinish, formHandlersKeepTheirSecretPrivate)
{
    FinishedSite site("site");
    ExportReport report;
    ASSERT_TRUE(writeExportedSite(site.request, site.fixture.pre, site.fixture.data, report))
        << exportProblemLines(report.errors).join('\n').toStdString();
    const QString root = site.fixture.path("site");
    const QString about = readExportedText(root + "/about-us/index.html");
    EXPECT_TRUE(about.contains("<script src=\"../js/formHandler.js")) << about.toStdString();
    EXPECT_FALSE(readExportedText(root + "/index.html").contains("formHandler.js")) << "only pages with a form load it";
    EXPECT_TRUE(QFileInfo::exists(root + "/js/formHandler.js"));

    const QString handler = readExportedText(root + "/includes/contact.php");
    EXPECT_TRUE(handler.contains("PHPMailer"));
    EXPECT_FALSE(handler.contains("top-secret"));
    const QString config = root + "/includes/zunds-mail-config.php";
    EXPECT_TRUE(readExportedText(config).contains("'password' => 'top-secret'"));
    EXPECT_EQ(QFile::permissions(config) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    EXPECT_TRUE(QFileInfo::exists(root + "/includes/PHPMailer/src/PHPMailer.php"));
    EXPECT_TRUE(exportProblemLines(report.warnings).join('\n').contains("../escape")) << "a hostile form name gets no handler";
    EXPECT_FALSE(QFileInfo::exists(site.fixture.path("escape.php")));

    if (!QStandardPaths::findExecutable("php").isEmpty()) {
        QDirIterator it(root + "/includes", {"*.php"}, QDir::Files);
        while (it.hasNext()) {
            const QString file = it.next();
            QProcess lint;
            lint.start("php", {"-l", file});
            ASSERT_TRUE(lint.waitForFinished(30000));
            EXPECT_EQ(lint.exitCode(), 0) << file.toStdString() << lint.readAllStandardOutput().toStdString();
        }
    }

    // A preview never carries the password, and shows the preloader only on
    // the page the window shows.
    FinishedSite preview("preview");
    preview.request.snapshot.previewExport = true;
    preview.request.snapshot.currentActivePage = "2";
    ExportReport previewReport;
    ASSERT_TRUE(writeExportedSite(preview.request, preview.fixture.pre, preview.fixture.data, previewReport))
        << exportProblemLines(previewReport.errors).join('\n').toStdString();
    EXPECT_FALSE(readExportedText(preview.fixture.path("preview/includes/zunds-mail-config.php")).contains("top-secret"));
    EXPECT_TRUE(readExportedText(preview.fixture.path("preview/about-us.html")).contains("page-loading-zunds-notifaction"));
    EXPECT_FALSE(readExportedText(preview.fixture.path("preview/index.html")).contains("page-loading-zunds-notifaction"));
}
