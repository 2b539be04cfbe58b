// The menu's report command: cancelling makes nothing; confirming writes the
// report folder and tells the user what could not be copied.
#include "app/delegate/runtimelog.h"
#include "app/help/ui/statusreportui.h"
#include "platform/supportpaths.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace zunds {
namespace {

TEST(StatusReportUi, CancelMakesNothingAndConfirmWritesTheFolder)
{
    QTemporaryDir dir;
    QStringList alerts;
    int asked = 0;
    // An empty answer means that the user cancelled. The prompt reads this variable by reference,
    // so giving it a value later changes what the second run gets.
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

    // With the log file removed, its copy must fail, which gives the one alert expected below. The
    // result is ignored because the file may not be there at all.
    QFile::remove(RuntimeLog::logPath(supportFolderPath()));
    // The chosen name has a suffix but the result is a folder: "Report.txt" becomes "Report", and
    // the report text lies inside it under its own fixed name.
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

// Qt takes a plain function as message handler, which cannot capture a local list, so the list is
// reached through this pointer. While it is null, messages are dropped.
QStringList *s_logged = nullptr;
void recordMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    if (s_logged)
        *s_logged << message;
}

// The real panel: its message is on it, the log names the report before the
// panel opens, and its Cancel makes nothing.
TEST(StatusReportUi, ThePanelShowsItsMessageAndCancelMakesNothing)
{
    QStringList logged;
    s_logged = &logged;
    const QtMessageHandler previous = qInstallMessageHandler(recordMessage);
    QString title, message;
    bool loggedFirst = false;
    QTimer watch;
    watch.setInterval(20);
    // The report call below blocks in the panel's own event loop, so the panel can only be read
    // and closed from a timer that runs inside that loop.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto *panel = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!panel || !panel->isVisible())
            return;
        // Stopped before the click, so that a later tick cannot act on the panel again while it
        // closes.
        watch.stop();
        title = panel->windowTitle();
        loggedFirst = logged.contains(QStringLiteral("Generate Status Report"));
        // The label must be visible as well as present; a hidden one leaves the message empty and
        // fails the test.
        if (auto *label = panel->findChild<QLabel *>(QStringLiteral("panelMessage"));
            label && label->isVisible())
            message = label->text();
        auto *buttons = panel->findChild<QDialogButtonBox *>();
        QPushButton *cancel = buttons ? buttons->button(QDialogButtonBox::Cancel) : nullptr;
        // Without a Cancel button the panel is rejected directly, since the call below would
        // otherwise never return.
        if (cancel)
            QTest::mouseClick(cancel, Qt::LeftButton);
        else
            panel->reject();
    });
    watch.start();
    const StatusReportOutcome outcome = generateAppStatusReport(nullptr);
    // The former handler goes back before the pointer is cleared and before the local list ends,
    // so no message can be written to a list that is gone.
    qInstallMessageHandler(previous);
    s_logged = nullptr;
    EXPECT_EQ(title, QStringLiteral("Generate Status Report"));
    EXPECT_EQ(message, QStringLiteral("Select a location to store your status report."));
    EXPECT_TRUE(loggedFirst);
    EXPECT_TRUE(outcome.folder.isEmpty());
}

} // namespace
} // namespace zunds
