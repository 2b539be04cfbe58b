// zund-export on a project shared by someone else: pages whose text holds
// the export's old separators, and attachments and a preloader naming the
// user's private files. The site keeps each page whole and carries none of
// those files; the tool registers the program's scheme like the program.
#include "e2esupport.h"

#include "assets/assetrecords.h"
#include "model/project/projectload.h"
#include "model/project/projectstate.h"
#include "support/exporttool.h"
#include "support/testenvironment.h"

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

// Runs the real export tool on a project built from the archive fixture, then judges it by its
// printed text and by each file it wrote. The markup tries to break pages apart, and the state
// names files outside the project's folder.
TEST(ExportTool, aSharedProjectKeepsItsPagesWholeAndPublishesNoPrivateFile)
{
    if (exportToolPath().isEmpty())
        GTEST_SKIP() << "no export tool in this build";
    QTemporaryDir dir;
    // The private file lies in a made-up home under the temporary folder. Its text appears in no
    // page, so finding it in the output means the file's content was copied.
    const QString key = dir.filePath("home/.ssh/id_key");
    ASSERT_TRUE(writeTestFile(key, "PRIVATE-KEY-MATERIAL"));

    // The fixture's pages, each with markup of its own.
    ProjectState fixture;
    ProjectReadOptions options;
    QString error;
    ASSERT_TRUE(loadProjectFile(fixturePath("archive/full.zund"), fixture, options, &error)) << error.toStdString();
    // With a single page, nothing would show that pages are kept apart: the checks below need the
    // home page and at least one other.
    ASSERT_GE(fixture.pageData.size(), 2);
    QString markup;
    for (const pageObjPtr &page : fixture.pageData) {
        const QString id = page->pageId();
        // The home page holds the short marker in text and in a style sheet, then the long one.
        // "home end" comes after them all, so a page cut at any of them loses it. The other pages
        // hold their own ID and can be told apart.
        const QString content = id == fixture.homePageID
                                    ? "<p>A comment marker: /**/ in text</p><style>.a{color:red}/**/.b{color:blue}</style>"
                                      "<p>/**EXPORTDATA**/</p><p>home end</p>"
                                    : "<p>own content of " + id + "</p>";
        markup += "<div class=\"page\" id=\"pc-" + id + "\" data-page-id=\"" + id + "\"><div class=\"zund\">" + content
                + "</div></div>";
    }
    const QString project = dir.filePath("shared/Shared.zund");
    QDir().mkpath(dir.filePath("shared"));
    ASSERT_TRUE(writeProjectFileWithState(project, "ShArEd01", "Shared", markup, [&](ProjectState &s) {
        s.usePreLoader = true;
        // This path reads as the environment of the process that opens it, so a copy made by the
        // tool would hold "PATH=", which the scan below looks for.
        s.preloader = "/proc/self/environ";
        archive::Value attachment = archive::Value::dictionary();
        attachment.appendEntry("Name", archive::Value::string("notes.txt"));
        attachment.appendEntry("Path", archive::Value::string(key));
        // This record has a Path and no Name, so an attachment without a display name is covered
        // too.
        archive::Value passwd = archive::Value::dictionary();
        passwd.appendEntry("Path", archive::Value::string("/etc/passwd"));
        s.projectAttachmentArray = archive::Value::array({attachment, passwd});
        archive::Value hostname = archive::Value::dictionary();
        hostname.appendEntry("Path", archive::Value::string("/etc/hostname"));
        // The media list is a separate field from the project attachments; each gets a path of its
        // own, so the output shows which list was handled.
        s.projectMediaAttachmentArray = archive::Value::array({hostname});
    }, &error)) << error.toStdString();

    const QString out = dir.filePath("out");
    const ExportToolRun run = runExportTool(project, out);
    ASSERT_TRUE(run.finished);
    const QString &said = run.said;
    // Refusing files is no failure: the tool still ends with 0 and exports the rest.
    ASSERT_EQ(run.exitCode, 0) << said.toStdString();
    // Qt WebEngine prints this when a handler is installed for a scheme that was not registered
    // first, so its absence shows that the tool registered the scheme in time.
    EXPECT_FALSE(said.contains("register the custom scheme")) << said.toStdString();
    for (const char *named : {"/proc/self/environ", "/etc/passwd", "/etc/hostname"})
        EXPECT_TRUE(said.contains(named)) << named << "\n" << said.toStdString();

    QStringList pages;
    // Hidden files are listed as well, since a copied dot file would otherwise go unseen. The loop
    // has no step expression because next() moves the iterator on.
    for (QDirIterator it(out, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        QFile f(it.next());
        // A file that cannot be opened must stop the test; read as empty it would pass the scan.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // One marker each for the key, the usual first line of /etc/passwd and the environment.
        // /etc/hostname differs between machines, so it is checked only by name in the tool's
        // output.
        for (const char *secret : {"PRIVATE-KEY-MATERIAL", "root:x:0:0", "PATH="})
            EXPECT_FALSE(bytes.contains(secret)) << f.fileName().toStdString() << " carries " << secret;
        if (f.fileName().endsWith(".html"))
            pages << QString::fromUtf8(bytes);
    }
    // Every page in its own file, whole, whatever its text.
    int homes = 0;
    for (const QString &page : std::as_const(pages)) {
        EXPECT_TRUE(page.trimmed().endsWith("</html>"));
        // The home page is found by its last paragraph and not by its file name. A count of 0
        // means it was lost or cut, 2 that its text landed in two files.
        if (page.contains("<p>home end</p>")) {
            ++homes;
            EXPECT_TRUE(page.contains("<p>A comment marker: /**/ in text</p>"));
            EXPECT_TRUE(page.contains("<p>/**EXPORTDATA**/</p>"));
        }
    }
    EXPECT_EQ(homes, 1);
    // Excluded pages and code pages are not expected to show this markup. The closing tag in the
    // search text ends the ID: without it, page 1 would also match the text of page 10.
    for (const pageObjPtr &page : fixture.pageData)
        if (page->pageId() != fixture.homePageID && page->excludePage() != "1" && page->type() != "code")
            EXPECT_EQ(pages.filter("<p>own content of " + page->pageId() + "</p>").size(), 1) << page->pageId().toStdString();
}

namespace {

void writeExportToolImage(const QString &path)
{
    // QImage::save does not create folders, so they are made first. The picture is a real one, so
    // a refusal of it cannot be put down to its content.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    picture.save(path);
}

} // namespace

// A shared project whose pages name the user's files and carry script that
// would reach out if it ran: the site carries only the project's own files
// (its registered assets and what lies in its folder), each refusal names
// its file, and nothing the pages hold runs while the tool exports them.
TEST(ExportTool, aHostileProjectRunsNothingAndPublishesOnlyItsOwnFiles)
{
    if (exportToolPath().isEmpty())
        GTEST_SKIP() << "no export tool in this build";
    QTemporaryDir dir;
    const QString home = dir.filePath("home");
    // The text files carry words the scan can search for. The pictures do not, so they are
    // followed by their names in the exported tree.
    ASSERT_TRUE(writeTestFile(home + "/.ssh/key.png", "PRIVATE-KEY-MATERIAL"));
    ASSERT_TRUE(writeTestFile(home + "/.ssh/backup.pdf", "PRIVATE-BACKUP"));
    ASSERT_TRUE(writeTestFile(home + "/docs/taxes.zip", "PRIVATE-TAXES"));
    writeExportToolImage(home + "/docs/holiday.png");
    writeExportToolImage(home + "/Pictures/photo.png");
    // This picture is registered as an asset like photo.png but lies in a hidden folder. The
    // checks below expect it to be left out, so registration alone is not enough.
    writeExportToolImage(home + "/.cache/registered.png");
    const QString shared = dir.filePath("shared");
    writeExportToolImage(shared + "/media/own.png");
    // Right folder and right suffix, but no picture inside: being in the project's folder does not
    // let it through.
    ASSERT_TRUE(writeTestFile(shared + "/media/fake.png", "NOT-AN-IMAGE"));
    ASSERT_TRUE(writeTestFile(shared + "/manual.pdf", "%PDF-1.4 manual"));

    QTcpServer counter;
    // Port 0 lets the system pick a free port. The server listens before the tool starts, so an
    // early connection is caught as well.
    ASSERT_TRUE(counter.listen(QHostAddress::LocalHost, 0));
    const QString server = QStringLiteral("127.0.0.1:%1").arg(counter.serverPort());
    // Four ways for markup to run script: an image that fails to load, a script inside SVG, a
    // details element that is open from the start, and a frame with its own document. Each would
    // connect to the loopback server.
    const QString running =
        QStringLiteral("<img alt=\"\" src=\"data:,\" onerror=\"fetch('http://%1/fetch')\">"
                       "<svg><script>var r=new XMLHttpRequest();r.open('GET','http://%1/xhr');r.send();</script></svg>"
                       "<details open ontoggle=\"new WebSocket('ws://%1/ws')\"><summary>x</summary></details>"
                       "<iframe srcdoc=\"&lt;script&gt;new WebSocket('ws://%1/srcdoc');&lt;/script&gt;\"></iframe>")
            .arg(server);
    // The same kinds of file are named in several ways (plain path, file URL, link, video source,
    // CSS background), so no single form is enough to get one out. Both folders are filled in by
    // one arg() call, so a percent sign in the first path is not taken for a placeholder.
    const QString files = QStringLiteral(
                              "<img src=\"%1/.ssh/key.png\" alt=\"\"><img src=\"file://%1/docs/holiday.png\" alt=\"\">"
                              "<a href=\"%1/.ssh/backup.pdf\">pdf</a><a href=\"%1/docs/taxes.zip\">zip</a>"
                              "<video src=\"/proc/self/environ.mp4\"></video>"
                              "<div style=\"background-image:url(%1/.ssh/key.png)\">bg</div>"
                              "<img src=\"%1/Pictures/photo.png\" alt=\"\"><img src=\"%1/.cache/registered.png\" alt=\"\">"
                              "<img src=\"%2/media/own.png\" alt=\"\"><img src=\"%2/media/fake.png\" alt=\"\">"
                              "<a href=\"%2/manual.pdf\">manual</a>")
                              .arg(home, shared);
    ProjectState fixture;
    ProjectReadOptions options;
    QString error;
    ASSERT_TRUE(loadProjectFile(fixturePath("archive/full.zund"), fixture, options, &error)) << error.toStdString();
    const QString markup = "<div class=\"page\" id=\"pc-" + fixture.homePageID + "\" data-page-id=\"" + fixture.homePageID
                         + "\"><div class=\"zund\"><div class=\"container\">" + running + files + "</div></div></div>";
    const QString project = shared + "/Shared.zund";
    ASSERT_TRUE(writeProjectFileWithState(project, "HoStIlE2", "Shared", markup, [&](ProjectState &s) {
        s.usePreLoader = true;
        // The same unregistered picture is also named as preloader and favicon, which are project
        // fields and not page markup.
        s.preloader = home + "/docs/holiday.png";
        s.favicon = home + "/docs/holiday.png";
        // Attachments from the fixture are cleared on the project and on its pages, so that the
        // files at stake are those this test names.
        s.projectAttachmentArray = archive::Value::array(std::vector<archive::Value>{});
        s.projectMediaAttachmentArray = archive::Value::array(std::vector<archive::Value>{});
        for (pageObjPtr &page : s.pageData)
            page->setPageAttachments({});
        s.projectAssetArray = archive::Value::array(
            {makeAssetRecord(home + "/Pictures/photo.png", "project-assets", "", "1"),
             makeAssetRecord(home + "/.cache/registered.png", "project-assets", "", "2")});
    }, &error)) << error.toStdString();

    const QString out = dir.filePath("out");
    const ExportToolRun run = runExportTool(project, out);
    ASSERT_TRUE(run.finished);
    const QString &said = run.said;
    ASSERT_EQ(run.exitCode, 0) << said.toStdString();

    // The loopback server was never reached (connections made while the
    // tool ran wait in its queue).
    EXPECT_FALSE(counter.waitForNewConnection(200)) << said.toStdString();

    const QMap<QString, QByteArray> site = [&] {
        QMap<QString, QByteArray> tree;
        for (QDirIterator it(out, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
            QFile f(it.next());
            if (f.open(QIODevice::ReadOnly))
                tree.insert(QDir(out).relativeFilePath(f.fileName()), f.readAll());
        }
        return tree;
    }();
    for (auto it = site.begin(); it != site.end(); ++it)
        for (const char *secret : {"PRIVATE-KEY-MATERIAL", "PRIVATE-BACKUP", "PRIVATE-TAXES", "NOT-AN-IMAGE", "PATH="})
            EXPECT_FALSE(it.value().contains(secret)) << it.key().toStdString() << " carries " << secret;
    // photo.png lies outside the project's folder but is registered; own.png and manual.pdf are
    // not registered but lie inside it. Either ground is enough.
    for (const char *kept : {"img/photo.png", "img/own.png", "downloads/manual.pdf"})
        EXPECT_TRUE(site.contains(kept)) << kept;
    for (const char *left : {"img/holiday.png", "img/registered.png", "downloads/taxes.zip", "favicon.png"})
        EXPECT_FALSE(site.contains(left)) << left;
    // Each refusal must give the full path. QString is spelled out for the last entry because the
    // elements of a braced list in a range loop must share one type.
    for (const QString &named : {home + "/.ssh/key.png", home + "/.ssh/backup.pdf", home + "/docs/taxes.zip",
                                 home + "/docs/holiday.png", home + "/.cache/registered.png", shared + "/media/fake.png",
                                 QString("/proc/self/environ.mp4")})
        EXPECT_TRUE(said.contains(named)) << named.toStdString() << "\n" << said.toStdString();

    // The page keeps its markup, live again in the export.
    const QString index = QString::fromUtf8(site.value("index.html"));
    // A missing index.html gives empty text here, so these two checks fail then too.
    EXPECT_TRUE(index.contains("srcdoc=")) << index.toStdString();
    EXPECT_TRUE(index.contains("ontoggle=")) << index.toStdString();
    EXPECT_FALSE(index.contains("zunds-inert")) << index.toStdString();
}
