// The menu's report command: cancelling makes nothing; confirming writes the
// report folder and tells the user what could not be copied.
#include "app/delegate/runtimelog.h"
#include "app/help/ui/statusreportui.h"
#include "platform/supportpaths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace zunds {
namespace {

TEST(StatusReportUi, CancelMakesNothingAndConfirmWritesTheFolder)
{
    QTemporaryDir dir;
    QStringList alerts;
    int asked = 0;
    std::optional<QString> answer;
    StatusReportPrompts prompts;
    prompts.selectSaveLocation = [&](QWidget *) {
        ++asked;
        return answer;
    };
    prompts.errorAlert = [&](QWidget *, const QString &message) { alerts << message; };

    const StatusReportOutcome cancelled = generateAppStatusReport(nullptr, prompts);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(cancelled.folder.isEmpty());
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());

    QFile::remove(RuntimeLog::logPath(supportFolderPath()));
    answer = dir.filePath(QStringLiteral("Report.txt"));
    const StatusReportOutcome written = generateAppStatusReport(nullptr, prompts);
    EXPECT_EQ(written.folder, dir.filePath(QStringLiteral("Report")));
    EXPECT_TRUE(written.reportWritten);
    ASSERT_EQ(alerts.size(), 1); // no runtime log in this run
    EXPECT_TRUE(alerts[0].startsWith(QStringLiteral("Couldnn't access runtime log, error: ")));
    QFile report(written.folder + QStringLiteral("/App Status Report.txt"));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(report.readAll());
    EXPECT_TRUE(text.startsWith(QStringLiteral("*** Zunds Status Report ***\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\nProject Path: Not Valid\n")));
}

} // namespace
} // namespace zunds
