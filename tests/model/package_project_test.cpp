/*
 * Runs processGenerateProjectPackage against a small project that is really written to a temporary
 * folder, then checks the report, the dialogs and the files on disk. The fixture builds the source
 * files, the state and the saved archive, and request() turns them into a PackageRequest for a
 * chosen destination. A scripted prompter hands out prepared answers and records in shown what the
 * user would have seen. The first test also opens the packaged project again to check the asset
 * records in it, while the others cover a failing copy, refusals, cancellations and replacing an
 * existing folder.
 */
#include "model/archive/archivevalue.h"
#include "model/package/projectpackage.h"
#include "model/project/projectreader.h"
#include "model/project/projectstate.h"
#include "model/project/projectwriter.h"
#include "model/text/escaping.h"
#include "support/scriptedprompter.h"
#include "support/testfiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

namespace zunds {
namespace {

using archive::Value;

using test::writeFile;

// The path is stored escaped and the name plain, so a test that compares paths read back must
// first undo the escaping with replaceASCIIChars.
Value assetRecord(const QString &path, bool embedded)
{
    Value r = Value::dictionary(QStringLiteral("NSMutableDictionary"));
    r.insert(QStringLiteral("path"), Value::string(replaceNoneASCIIChars(path)));
    r.insert(QStringLiteral("name"), Value::string(QFileInfo(path).fileName()));
    r.insert(QStringLiteral("embedded"), Value::boolean(embedded));
    r.insert(QStringLiteral("groups"), Value::string(QStringLiteral("all")));
    return r;
}

// An empty data string stands for an attachment that lives on disk, and a non-empty one for an
// attachment whose content is held in the project itself.
Value attachmentRecord(const QString &path, const QString &data)
{
    Value r = Value::dictionary();
    r.insert(QStringLiteral("Path"), Value::string(path));
    r.insert(QStringLiteral("Name"), Value::string(QFileInfo(path).fileName()));
    r.insert(QStringLiteral("Data"), Value::string(data));
    return r;
}

// Answers the outside-files question and, on the way, can pull a file away
// from under the packager (a copy that then fails).
class Prompter : public test::ScriptedPrompter
{
public:
    std::function<void()> onQuestion;
    bool question(const QString &message, const QString &title, const QString &a, const QString &b) override
    {
        // Calling an empty std::function throws, and most tests leave the hook unset.
        if (onQuestion)
            onQuestion();
        return ScriptedPrompter::question(message, title, a, b);
    }
};

// A saved project in work/ using an embedded, a linked and a missing asset,
// a photo from outside its folder, a page image the library lacks (with the
// linked asset's file name), and attachments of both kinds.
class PackageTest : public ::testing::Test
{
protected:
    // The order matters: the state is filled before it is archived, and savedBytes keeps exactly
    // what was written to document so that tests can prove the project file was left alone.
    // Nothing is written for missing.
    void SetUp() override
    {
        work = root.filePath(QStringLiteral("work"));
        outside = root.filePath(QStringLiteral("outside"));
        document = work + "/Bakery.zund";
        embedded = work + "/images/embedded.png";
        linked = work + "/images/linked image.png";
        missing = work + "/images/gone.png";
        photo = outside + "/photo.jpg";
        pageOnly = outside + "/other/linked image.png";
        // Each file holds its own path as content, so a packaged copy tells which source it came
        // from even when two sources share a file name.
        for (const QString &f : {embedded, linked, photo, pageOnly})
            writeFile(f, f.toUtf8());
        writeFile(work + "/docs/terms.pdf", "terms");
        writeFile(work + "/docs/menu.pdf", "menu");

        state.projectAssetArray = Value::array({assetRecord(embedded, true), assetRecord(linked, false),
                                                assetRecord(missing, false), assetRecord(photo, false)});
        // terms.pdf exists on disk and has no data, so it is expected in the package folder.
        // held.pdf has data and no file on disk, so it must neither be copied nor be reported as a
        // failed copy.
        state.projectAttachmentArray = Value::array({attachmentRecord(work + "/docs/terms.pdf", {}),
                                                     attachmentRecord(work + "/docs/held.pdf", "JVBERi0=")});
        pageObjPtr page = pageObj::create();
        page->setPageAttachments(
            {QVariantMap{{"Path", work + "/docs/menu.pdf"}, {"Name", "menu.pdf"}, {"Data", ""}}});
        state.pageData = {page};
        const QByteArray bytes = writeProjectArchive(state, canvasPartsFromState(state));
        writeFile(document, bytes);
        savedBytes = bytes;

        // The two absolute paths are escaped by different functions, and both must lead back to
        // real files. The two relative names match no file here and must cause neither a copy nor
        // a failure.
        canvasPaths = {safeEscapeString(linked), replaceNoneASCIIChars(pageOnly),
                       QStringLiteral("img/logo.png"), QStringLiteral("a.js")};
    }

    // The members are read at the time of the call, so a test that alters canvasPaths has to do so
    // first. Unsaved changes are simulated by setting the flag on the returned request.
    PackageRequest request(const QString &destination) const
    {
        return PackageRequest::fromState(state, document, false, canvasPaths, destination);
    }

    // The listing is sorted by name with case respected, which puts "Bakery.zund" before "assets".
    // Comparing the whole list also catches files that should not be there.
    QStringList entries(const QString &folder) const
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    }

    QTemporaryDir root;
    QString work, outside, document, embedded, linked, missing, photo, pageOnly;
    ProjectState state;
    QByteArray savedBytes;
    QStringList canvasPaths;
};

TEST_F(PackageTest, WritesTheLayoutAndMarksCopiedAssetsMissing)
{
    const QString d = root.filePath(QStringLiteral("share/Bakery"));
    Prompter prompter;
    prompter.questionAnswers = {true}; // copy the outside files
    const PackageReport report = processGenerateProjectPackage(request(d), prompter);

    ASSERT_EQ(report.outcome, PackageReport::Outcome::Written) << report.message.toStdString();
    EXPECT_EQ(entries(d), (QStringList{"Bakery.zund", "assets", "page-attachments", "project-attachments"}));
    // embedded.png is absent because its record is marked embedded, and gone.png because there is
    // no file to copy.
    EXPECT_EQ(entries(d + "/assets"), (QStringList{"linked image.png", "photo.jpg"}));
    EXPECT_EQ(entries(d + "/project-attachments"), QStringList{"terms.pdf"});
    EXPECT_EQ(entries(d + "/page-attachments"), QStringList{"menu.pdf"});
    EXPECT_EQ(test::readTestFile(document), savedBytes); // the project itself is never changed

    // Two different files named "linked image.png": the later one (the page
    // image) is in the package, and the clash is reported, not hidden.
    EXPECT_EQ(test::readTestFile(d + "/assets/linked image.png"), pageOnly.toUtf8());
    EXPECT_EQ(report.collisions, QStringList{"assets/linked image.png"});
    // An asset that was already missing before packaging does not count as a failed copy: gone.png
    // is not listed here.
    EXPECT_TRUE(report.failedCopies.isEmpty());
    // Sorted so that the check does not depend on the order in which the packager found the files.
    QStringList outsideFiles = report.outsideFiles;
    outsideFiles.sort();
    EXPECT_EQ(outsideFiles, (QStringList{pageOnly, photo}));
    ASSERT_EQ(prompter.shown.size(), 2);
    EXPECT_EQ(prompter.shown.at(0).kind, QStringLiteral("question"));
    EXPECT_TRUE(prompter.shown.at(0).message.contains(photo));
    // The clash replaces the plain success text with a message that names the file concerned.
    EXPECT_NE(prompter.shown.at(1).message, packageSuccessMessage());
    EXPECT_TRUE(prompter.shown.at(1).message.contains(QStringLiteral("assets/linked image.png")));

    // The copy opens, and every asset it lists as missing is in assets/.
    QString error;
    // This local root hides the fixture's temporary folder of the same name for the rest of the
    // test, so paths under that folder must be built before this line.
    const std::optional<Value> root = readProjectData(report.projectCopyPath, &error);
    ASSERT_TRUE(root) << error.toStdString();
    ProjectState opened;
    ProjectReadOptions options;
    options.projectFilePath = report.projectCopyPath;
    ProjectReadReport readReport;
    ASSERT_TRUE(applyProjectArchive(*root, opened, options, &readReport, &error)) << error.toStdString();
    QStringList paths;
    for (const Value &r : opened.projectAssetArray.items())
        paths.append(replaceASCIIChars(r.value(QStringLiteral("path")).toString()));
    // Four records went in and five come out: pageOnly had none, and its new record stands first.
    // The prefix marks the three copied files, while the embedded asset and the one that was
    // already gone keep their paths.
    EXPECT_EQ(paths,
              (QStringList{"broken-" + pageOnly, embedded, "broken-" + linked, missing, "broken-" + photo}));
    // Entry 0 is the record added for pageOnly, so these values come from the packager and not
    // from assetRecord, which sets the group to "all".
    EXPECT_EQ(opened.projectAssetArray.at(0).value(QStringLiteral("groups")).toString(), "project-assets");
    EXPECT_EQ(opened.projectAssetArray.at(0).value(QStringLiteral("bgcolor")).toString(), "dark");
    for (const QString &p : paths) {
        if (p.startsWith(QLatin1String("broken-"))) {
            // The prefix sits before the full path, so fileName() still yields the bare name:
            // "broken-/x/photo.jpg" gives "photo.jpg".
            EXPECT_TRUE(QFileInfo::exists(d + "/assets/" + QFileInfo(p).fileName())) << p.toStdString();
        }
    }
}

TEST_F(PackageTest, AFailedCopyIsReported)
{
    // Without the second "linked image.png" there is no clash, so the closing message has the
    // failed copy alone to report. The photo still lies outside the folder, so the question that
    // triggers the hook is still asked.
    canvasPaths.removeAll(replaceNoneASCIIChars(pageOnly));
    const QString d = root.filePath(QStringLiteral("share/Bakery"));
    Prompter prompter;
    prompter.questionAnswers = {true};
    prompter.onQuestion = [this] { QFile::remove(photo); }; // gone before it is copied
    const PackageReport report = processGenerateProjectPackage(request(d), prompter);
    EXPECT_EQ(report.outcome, PackageReport::Outcome::Written);
    EXPECT_EQ(report.failedCopies, QStringList{photo});
    EXPECT_TRUE(report.collisions.isEmpty());
    EXPECT_TRUE(prompter.shown.last().message.contains(QStringLiteral("1 file(s) could not be copied")));
    EXPECT_TRUE(prompter.shown.last().message.contains(photo));
}

TEST_F(PackageTest, RefusalsAndQuestionsLeaveEverythingInPlace)
{
    // The blocks share this destination and rely on their order: the first two require that it
    // does not exist, and the last one creates it.
    const QString d = root.filePath(QStringLiteral("share/Bakery"));

    // Unsaved changes: the alert, nothing written.
    {
        Prompter prompter;
        PackageRequest r = request(d);
        r.hasUnsavedChanges = true;
        EXPECT_EQ(processGenerateProjectPackage(r, prompter).outcome, PackageReport::Outcome::Refused);
        EXPECT_EQ(prompter.shown.last().message, packageUnsavedMessage());
        EXPECT_FALSE(QFileInfo::exists(d));
    }
    // The user declines copying files from outside the project's folder.
    {
        Prompter prompter;
        prompter.questionAnswers = {false};
        EXPECT_EQ(processGenerateProjectPackage(request(d), prompter).outcome,
                  PackageReport::Outcome::Cancelled);
        EXPECT_FALSE(QFileInfo::exists(d));
    }
    // The project's own folder is never emptied to make room.
    {
        Prompter prompter;
        // The second yes is there in case replacing the folder is asked about, so the refusal
        // cannot be the result of a declined question.
        prompter.questionAnswers = {true, true};
        EXPECT_EQ(processGenerateProjectPackage(request(work), prompter).outcome,
                  PackageReport::Outcome::Refused);
        EXPECT_EQ(test::readTestFile(document), savedBytes);
    }
    // A folder of other files is replaced only when the user agrees.
    const QString busy = root.filePath(QStringLiteral("share/Busy"));
    writeFile(busy + "/diary.txt", "mine");
    {
        Prompter prompter;
        // The first answer allows the outside files and the second declines replacing the folder.
        // A question as the last dialog shows that no closing message followed.
        prompter.questionAnswers = {true, false};
        EXPECT_EQ(processGenerateProjectPackage(request(busy), prompter).outcome,
                  PackageReport::Outcome::Cancelled);
        EXPECT_EQ(prompter.shown.last().kind, QStringLiteral("question"));
        EXPECT_EQ(test::readTestFile(busy + "/diary.txt"), QByteArray("mine"));
    }
    // An earlier package of this project is replaced without asking.
    {
        Prompter first;
        first.questionAnswers = {true};
        ASSERT_EQ(processGenerateProjectPackage(request(d), first).outcome, PackageReport::Outcome::Written);
        Prompter again;
        again.questionAnswers = {true};
        EXPECT_EQ(processGenerateProjectPackage(request(d), again).outcome, PackageReport::Outcome::Written);
        EXPECT_EQ(again.shown.size(), 2); // the outside-files question and the closing message only
    }
}

} // namespace
} // namespace zunds
