// The status report: its text from the program's and the project's facts, and
// the report folder it writes without ever replacing what exists.
#include "app/delegate/runtimelog.h"
#include "support/testfiles.h"
#include "app/help/statusreport.h"
#include "model/project/projectstate.h"
#include "support/testenvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace zunds {
namespace {

using archive::Value;

// Checks the status report in three stages: the text built from a set of facts, the choice of a
// free folder, and the files written into it. The text tests start from the same base facts, one
// of them adding a project assembled from small archive value helpers. The write tests take the
// log from a test environment's support folder, write into a temporary directory and read the
// result back from disk. Reading back gives an empty string when a file cannot be opened, so a
// missing file looks like an empty one and shows up only against expected text.
QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

using test::writeFile;

// Builds a dictionary value from a braced list, so nested project data can be written inline.
// Entries are appended in the order given, with no check here for repeated keys.
Value dict(std::initializer_list<std::pair<const char *, Value>> entries)
{
    Value d = Value::dictionary();
    for (const auto &[key, value] : entries)
        d.appendEntry(QString::fromLatin1(key), value);
    return d;
}

Value str(const char *text)
{
    return Value::string(QString::fromUtf8(text));
}

// Leaves the project pointer, paths and page count at their defaults, which is the case of no open
// project. The clock is fixed so the report's opening can be compared exactly, and its
// single-digit parts show the zero padding.
StatusReportFacts baseFacts()
{
    StatusReportFacts f;
    f.now = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7));
    f.osName = QStringLiteral("OS");
    f.osMajorVersion = QStringLiteral("12");
    f.osMinorVersion = QStringLiteral("0");
    f.osPatchVersion = QStringLiteral("0");
    f.appVersion = QStringLiteral("7.0.1");
    return f;
}

TEST(StatusReportText, WithoutProjectShowsZeroCountsAndNotValid)
{
    const QString text = appStatusReportText(baseFacts());
    EXPECT_TRUE(text.startsWith(QStringLiteral("*** Zunds Status Report ***\n\n\n-- System --\n\nDate: "
                                               "2026-03-04 05:06:07\nOS Version: 12.0.0\n")))
        << qPrintable(text.left(200));
    for (const char *line :
         {"\nZunds Version: 7.0.1\n", "\nProject Path: Not Valid\n", "\nSave Path: Not Valid\n",
          "\nSave Location Exists: 0\n", "\nStructure Type: Not Valid\n", "\nEnable Google Fonts: 0\n",
          "\nFavicon Path: Not Valid\n", "\nPage Count: 0\n", "\nHome Page ID: Not Valid\n",
          "\nSwatch Count: 0\n", "\nAttachment Count: 0\nAttachments: \n\n\n", "\nMenu Count: 0\n",
          "\nWidgets Used: 0\n\n\n-- Additional Code --\n", "\nGlobal Header Code: Not Valid\n\n",
          "\nCustom Fesks Used: 0\nCustom Fesks IDs: "}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line;
    }
    // With no project there are no numbered widget blocks, and the report ends right after the
    // last label and its space, with no closing line break.
    EXPECT_FALSE(text.contains(QStringLiteral("WIDGET 1")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("Custom Fesks IDs: ")));
}

TEST(StatusReportText, DescribesTheProjectWithoutItsSecrets)
{
    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("My Site.zund"));
    // The file has to exist on disk, because the report looks for it and prints 1 for the save
    // location.
    writeFile(saved, "x");
    ProjectState p;
    p.fileStructureType = QStringLiteral("root");
    p.homePageID = QStringLiteral("1");
    p.useGoogleFonts = true;
    // This path lies in the embedded assets' temporary folder. The report shows /stored/fav.png
    // instead, the path of the embedded asset with the same file name.
    p.favicon = QStringLiteral("/tmp/embedded-zunds-assets/fav.png");
    p.projectEmbeddedAssetArray = Value::array();
    // The asset has bytes but no modification date, so its entry must say "No Mod Date" and report
    // only that data is present, never the bytes themselves.
    p.projectEmbeddedAssetArray.append(dict(
        {{"name", str("fav.png")}, {"path", str("/stored/fav.png")}, {"data", Value::data("PNGBYTES")}}));
    p.projectAttachmentArray = Value::array();
    p.projectAttachmentArray.append(dict({{"path", str("/a/one.pdf")}}));
    p.projectAttachmentArray.append(dict({{"path", str("/a/two.pdf")}}));
    p.codeSnippetData = Value::array();
    // The %1 must come out as typed. If the snippet were inserted before a later QString::arg
    // call, that call would replace the marker and damage the user's code.
    p.codeSnippetData.append(dict({{"data", str("<b>%1 hi</b>")}}));
    // A snippet without data still counts and still gets its own block, with "Not Valid" as the
    // content, so the numbering follows the array.
    p.codeSnippetData.append(dict({{"name", str("no data")}}));
    p.exportSettings.insert(QStringLiteral("ftpPassword"), str("hunter2-secret"));
    p.exportSettings.insert(QStringLiteral("apiKey"), str("sk-live-123"));
    p.usedCustomFeskIDs = Value::array();
    // One ID is an integer and the other a string; both have to appear in the joined list, as "4,
    // b7".
    p.usedCustomFeskIDs.append(Value::integer(4));
    p.usedCustomFeskIDs.append(str("b7"));

    StatusReportFacts f = baseFacts();
    // The facts only point at the project, so p has to stay alive until the text has been built.
    f.project = &p;
    f.projectPath = f.savePath = saved;
    f.pageCount = 3;
    const QString text = appStatusReportText(f);

    for (const QString &line :
         {QStringLiteral("\nSave Location Exists: 1\n"), QStringLiteral("\nStructure Type: root\n"),
          QStringLiteral("\nEnable Google Fonts: 1\n"), QStringLiteral("\nFavicon Path: /stored/fav.png\n"),
          QStringLiteral("\nLogo Path: Not Valid\n"), QStringLiteral("\nPage Count: 3\n"),
          QStringLiteral("\nAttachment Count: 2\nAttachments: \n/a/one.pdf\n/a/two.pdf\n\n"),
          QStringLiteral("\nEmbed Asset Count: 1\nEmbed Asset Data:\n"), QStringLiteral("\"No Mod Date\""),
          QStringLiteral("\"Has Data\": true"), QStringLiteral("\nWidgets Used: 2\n"),
          QStringLiteral("-------- WIDGET 1 CONTENT BEGIN -------\n\n <b>%1 hi</b>\n\n"),
          QStringLiteral("-------- WIDGET 2 CONTENT BEGIN -------\n\n Not Valid\n\n"),
          QStringLiteral("Custom Fesks Used: 2\nCustom Fesks IDs: 4, b7")}) {
        EXPECT_TRUE(text.contains(line)) << qPrintable(line);
    }
    EXPECT_FALSE(text.contains(QStringLiteral("hunter2-secret")));
    EXPECT_FALSE(text.contains(QStringLiteral("sk-live-123")));
    EXPECT_FALSE(text.contains(QStringLiteral("PNGBYTES")));
    // The absence checks above would also pass if the settings were left out altogether; the
    // marker shows that values were replaced rather than dropped.
    EXPECT_TRUE(text.contains(QStringLiteral("<redacted>")));
}

TEST(StatusReportText, MismatchedTempPathsCompareOnlyPairedEntries)
{
    // Only file names are compared, since the folders differ in every pair. In the third case
    // a.png against x.png fails at index 0 and d.png against y.png at index 3. Each index is
    // written with a leading separator, which gives ", 0, 3", and full agreement gives an empty
    // string.
    struct Case
    {
        QStringList temp, escaped;
        QString expected;
    } cases[] = {
        {{}, {}, QString()},
        {{"/t/a.png", "/t/b.png"}, {"/e/a.png", "/e/b.png"}, QString()},
        {{"/t/a.png", "/t/b.png", "/t/c.png", "/t/d.png"},
         {"/e/x.png", "/e/b.png", "/e/c.png", "/e/y.png"},
         QStringLiteral(", 0, 3")},
        // The extra temporary entries have no partner and are not compared.
        {{"/t/a.png", "/t/b.png", "/t/c.png"}, {"/e/a.png"}, QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(mismatchedTempAssetPaths(c.temp, c.escaped), c.expected) << qPrintable(c.temp.join(','));
}

TEST(StatusReportFolder, TakesTheChosenNameWithoutExtensionAndNeverReplaces)
{
    QTemporaryDir dir;
    const QString chosen = dir.filePath(QStringLiteral("Report.txt"));
    EXPECT_EQ(statusReportFolderFor(chosen), dir.filePath(QStringLiteral("Report")));
    EXPECT_EQ(statusReportFolderFor(dir.filePath(QStringLiteral("Zunds Status Report"))),
              dir.filePath(QStringLiteral("Zunds Status Report")));

    // Writing this file also brings the Report folder into being, so the plain name is taken and
    // the next choice carries the suffix -1.
    writeFile(dir.filePath(QStringLiteral("Report/keep.txt")), "mine");
    EXPECT_EQ(statusReportFolderFor(chosen), dir.filePath(QStringLiteral("Report-1")));
    // An empty choice gives an empty folder name, not a folder relative to the working directory.
    EXPECT_TRUE(statusReportFolderFor(QString()).isEmpty());
}

TEST(StatusReportWrite, WritesLogCopyAndReportIntoAFreeFolder)
{
    test::TestEnvironment env;
    const QString token = QStringLiteral("0123456789abcdef0123456789abcdef");
    // The log holds two kinds of secret: the bare token, which is also in the connection file
    // below, and a bearer credential that appears only here. Both must be gone from the copy,
    // while the ordinary lines around them stay.
    writeFile(RuntimeLog::logPath(env.supportFolder()),
              "start\nconnection token " + token.toLatin1() +
                  "\nAuthorization: Bearer abcdefgh12345678\nend\n");
    writeFile(env.supportFolder() + "/AI/connection.json",
              "{\"host\":\"127.0.0.1\",\"port\":40055,\"token\":\"" + token.toLatin1() + "\"}");
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("Report/keep.txt")), "mine");

    // The accented letter shows that the report is written as UTF-8, the encoding used to read it
    // back.
    const StatusReportOutcome out = writeStatusReport(dir.filePath(QStringLiteral("Report.txt")),
                                                      env.supportFolder(), QStringLiteral("héllo"));
    EXPECT_TRUE(out.alerts.isEmpty()) << qPrintable(out.alerts.join('\n'));
    EXPECT_EQ(out.folder, dir.filePath(QStringLiteral("Report-1")));
    // The folder that already had the name keeps its content, since the report went to Report-1.
    EXPECT_EQ(readAll(dir.filePath(QStringLiteral("Report/keep.txt"))), QStringLiteral("mine"));
    EXPECT_EQ(readAll(out.folder + "/App Status Report.txt"), QStringLiteral("héllo"));
    const QString log = readAll(out.folder + "/Zunds Runtime.log");
    EXPECT_TRUE(log.startsWith(QStringLiteral("start\n")));
    EXPECT_FALSE(log.contains(token));
    EXPECT_FALSE(log.contains(QStringLiteral("abcdefgh12345678")));
    EXPECT_TRUE(log.contains(QStringLiteral("Bearer <redacted>")));
    // Exactly two files, the report and the log copy, so the connection file with its token was
    // not taken along.
    EXPECT_EQ(QDir(out.folder).entryList(QDir::Files).size(), 2);
}

TEST(StatusReportWrite, MissingLogAndMissingParentAreReported)
{
    test::TestEnvironment env;
    // Removed explicitly, so the log is absent whatever the environment has set up.
    QFile::remove(RuntimeLog::logPath(env.supportFolder()));
    QTemporaryDir dir;

    const StatusReportOutcome noLog =
        writeStatusReport(dir.filePath(QStringLiteral("R")), env.supportFolder(), QStringLiteral("text"));
    // A log that cannot be read costs one alert and the log copy, but the report itself is still
    // written.
    ASSERT_EQ(noLog.alerts.size(), 1);
    EXPECT_TRUE(noLog.alerts[0].startsWith(QStringLiteral("Couldnn't access runtime log, error: ")));
    EXPECT_FALSE(noLog.logCopied);
    EXPECT_TRUE(noLog.reportWritten);
    EXPECT_EQ(readAll(noLog.folder + "/App Status Report.txt"), QStringLiteral("text"));

    // Two levels of parent folder are missing here. The write must fail with an empty folder name
    // and a single alert, and must not create the parents, as the last check confirms.
    const QString deep = dir.filePath(QStringLiteral("missing/parent/R"));
    const StatusReportOutcome noParent = writeStatusReport(deep, env.supportFolder(), QStringLiteral("text"));
    EXPECT_TRUE(noParent.folder.isEmpty());
    ASSERT_EQ(noParent.alerts.size(), 1);
    EXPECT_TRUE(noParent.alerts[0].startsWith(QStringLiteral("Save Error Write")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("missing"))));
}

} // namespace
} // namespace zunds
