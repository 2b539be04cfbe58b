// A program killed in the middle of saving never leaves a damaged project
// file: this test program runs itself as the saving program and kills it.
#include "app/document/projectfiles.h"
#include "app/document/zundsdocument.h"
#include "model/project/projectload.h"
#include "model/project/projectwriter.h"
#include "support/recordingscriptview.h"
#include "support/scriptedprompter.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <cstdio>

using namespace zunds;
using namespace zunds::test;

namespace {

// Carries the project's path from the killing test to the program it starts. In an ordinary run it
// is unset, which is how Writer knows to skip itself.
const char kTargetVariable[] = "ZUNDS_SAVE_KILL_TARGET";
// Counted in characters: 4,194,304 of them, so that each save has a lot to write and a kill has a
// fair chance of landing inside one.
const int kMarkupSize = 4 * 1024 * 1024;

// One character fills the whole body, so a cut-off text, or one mixed from two saves, equals
// neither of the two full versions.
QString markup(QChar fill)
{
    return QStringLiteral("<p>") + QString(kMarkupSize, fill) + QStringLiteral("</p>");
}

} // namespace

// The saving program: saves the project over and over, alternating two large
// contents, until it is killed.
TEST(SaveKill, Writer)
{
    const QString target = qEnvironmentVariable(kTargetVariable);
    if (target.isEmpty())
        GTEST_SKIP() << "runs only as the saving program of SaveKill.ProjectFileIsAlwaysOldOrNew";
    ZundsDocument document;
    ScriptedPrompter prompter;
    document.setPrompter(&prompter);
    RecordingScriptView view;
    ProjectFiles &files = ProjectFiles::of(document);
    files.setCanvasFactory([&view](const QString &) { return &view; });
    ASSERT_TRUE(files.processOpenZundsDoc(target));
    // The parts start from the loaded project, and only the markup is changed below; the other
    // values the canvas hands back are those the file held.
    CanvasSaveParts parts = canvasPartsFromState(*files.projectState(document.activeOpenProjectID()));
    const QString sep = QString::fromUtf16(kSaveDataSeparator);
    for (int round = 0;; ++round) {
        parts.zundData = markup(round % 2 ? QLatin1Char('B') : QLatin1Char('A'));
        // The view answers the save call with this one string: ten parts in fixed order, each
        // followed by the separator. The join puts nine between the parts and the last one is
        // added at the end.
        view.answers.insert(createSaveJSCall(),
                            QStringList{parts.customClassData, parts.customClassDataTablet,
                                        parts.customClassDataMobile, parts.customClassDataMobileSmall,
                                        parts.globalButtonStyle, parts.swatchClassData,
                                        parts.customBackgroundStyles, parts.customBackgroundStylesLive,
                                        parts.zundData, parts.mobAutoLayout}
                                    .join(sep) +
                                sep);
        document.setProjectStateUnsaved();
        files.saveDoc();
        ASSERT_TRUE(document.changesSaved());
        // Standard output is a pipe here and so is buffered: without the flush the word could sit
        // in this process while the other test waits for it.
        if (round == 0) {
            std::puts("saved");
            std::fflush(stdout);
        }
    }
}

// All rounds use the same file, so each new writer must also open what the last kill left behind.
TEST(SaveKill, ProjectFileIsAlwaysOldOrNew)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("large.zund"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZUNDS_TEST_FIXTURES "/archive/full.zund"), target));
    // The copy takes over the fixture's permissions, and a read-only fixture would give a project
    // that cannot be saved.
    QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    const QString fullA = markup(QLatin1Char('A'));
    const QString fullB = markup(QLatin1Char('B'));

    for (int round = 0; round < 20; ++round) {
        QProcess writer;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QLatin1String(kTargetVariable), target);
        // The writer runs one named test: a shard setting passed on from ctest
        // would leave it out.
        environment.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
        environment.remove(QStringLiteral("GTEST_SHARD_INDEX"));
        writer.setProcessEnvironment(environment);
        writer.start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--gtest_filter=SaveKill.Writer")});
        ASSERT_TRUE(writer.waitForStarted(10000));
        // Wait for the first complete save, then kill at a random moment.
        QByteArray output;
        // Output can arrive in pieces and includes the test framework's own lines, hence the
        // gathering and the search. The loop also ends when the writer exits or stays silent for
        // 60 seconds, which the next check reports.
        while (!output.contains("saved\n") && writer.waitForReadyRead(60000))
            output += writer.readAllStandardOutput();
        ASSERT_TRUE(output.contains("saved\n")) << "the saving program never saved: " << output.toStdString();
        // Waits 5 to 399 ms, as the upper bound is excluded. At least one save is complete by now,
        // so the fixture's own markup is no longer an accepted result.
        QThread::msleep(QRandomGenerator::global()->bounded(5, 400));
        writer.kill(); // SIGKILL
        // The file is read only once the process is gone, so nothing can still be writing to it.
        ASSERT_TRUE(writer.waitForFinished(10000));

        ProjectState state;
        ProjectReadOptions options;
        options.freshProjectID = QStringLiteral("KILLTEST");
        QString error;
        ASSERT_TRUE(loadProjectFile(target, state, options, &error).has_value())
            << "round " << round << ": " << error.toStdString();
        const QString stored = unescapeScriptLiteral(state.zundData);
        EXPECT_TRUE(stored == fullA || stored == fullB) << "round " << round << ": " << stored.size();
        // The writer never touches the site name, so it shows that the rest of the project came
        // through along with the markup.
        EXPECT_EQ(state.siteName, QStringLiteral("Mon site"));
    }
}
