// zund-export on a project shared by someone else: pages whose text holds
// the export's old separators, and attachments and a preloader naming the
// user's private files. The site keeps each page whole and carries none of
// those files; the tool registers the program's scheme like the program.
#include "e2esupport.h"

#include "model/project/projectload.h"
#include "model/project/projectstate.h"
#include "support/testenvironment.h"

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

TEST(ExportTool, aSharedProjectKeepsItsPagesWholeAndPublishesNoPrivateFile)
{
    // The sanitizer tree builds no web engine, so it has no export tool.
    const QString exporter = QStringLiteral(ZUNDS_BINARY_DIR) + "/tools/zund-export";
    if (!QFile::exists(exporter))
        GTEST_SKIP() << "no export tool in this build: " << exporter.toStdString();
    QTemporaryDir dir;
    const QString key = dir.filePath("home/.ssh/id_key");
    ASSERT_TRUE(writeTestFile(key, "PRIVATE-KEY-MATERIAL"));

    // The fixture's pages, each with markup of its own.
    ProjectState fixture;
    ProjectReadOptions options;
    QString error;
    ASSERT_TRUE(loadProjectFile(fixturePath("archive/full.zund"), fixture, options, &error)) << error.toStdString();
    ASSERT_GE(fixture.pageData.size(), 2);
    QString markup;
    for (const pageObjPtr &page : fixture.pageData) {
        const QString id = page->pageId();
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
        s.preloader = "/proc/self/environ";
        archive::Value attachment = archive::Value::dictionary();
        attachment.appendEntry("Name", archive::Value::string("notes.txt"));
        attachment.appendEntry("Path", archive::Value::string(key));
        archive::Value passwd = archive::Value::dictionary();
        passwd.appendEntry("Path", archive::Value::string("/etc/passwd"));
        s.projectAttachmentArray = archive::Value::array({attachment, passwd});
        archive::Value hostname = archive::Value::dictionary();
        hostname.appendEntry("Path", archive::Value::string("/etc/hostname"));
        s.projectMediaAttachmentArray = archive::Value::array({hostname});
    }, &error)) << error.toStdString();

    const QString out = dir.filePath("out");
    QProcess tool;
    tool.setProcessChannelMode(QProcess::SeparateChannels);
    tool.start(exporter, {project, out});
    ASSERT_TRUE(tool.waitForFinished(90000));
    const QString said = QString::fromUtf8(tool.readAllStandardError());
    ASSERT_EQ(tool.exitCode(), 0) << said.toStdString();
    EXPECT_FALSE(said.contains("register the custom scheme")) << said.toStdString();
    for (const char *named : {"/proc/self/environ", "/etc/passwd", "/etc/hostname"})
        EXPECT_TRUE(said.contains(named)) << named << "\n" << said.toStdString();

    QStringList pages;
    for (QDirIterator it(out, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        for (const char *secret : {"PRIVATE-KEY-MATERIAL", "root:x:0:0", "PATH="})
            EXPECT_FALSE(bytes.contains(secret)) << f.fileName().toStdString() << " carries " << secret;
        if (f.fileName().endsWith(".html"))
            pages << QString::fromUtf8(bytes);
    }
    // Every page in its own file, whole, whatever its text.
    int homes = 0;
    for (const QString &page : std::as_const(pages)) {
        EXPECT_TRUE(page.trimmed().endsWith("</html>"));
        if (page.contains("<p>home end</p>")) {
            ++homes;
            EXPECT_TRUE(page.contains("<p>A comment marker: /**/ in text</p>"));
            EXPECT_TRUE(page.contains("<p>/**EXPORTDATA**/</p>"));
        }
    }
    EXPECT_EQ(homes, 1);
    for (const pageObjPtr &page : fixture.pageData)
        if (page->pageId() != fixture.homePageID && page->excludePage() != "1" && page->type() != "code")
            EXPECT_EQ(pages.filter("<p>own content of " + page->pageId() + "</p>").size(), 1) << page->pageId().toStdString();
}
