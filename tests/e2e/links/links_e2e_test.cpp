// End to end: links reach the real Zunds as arguments before its start window
// is up (two of them: only the later runs, once the window shows), from a
// second start over the single-instance socket, and from the desktop through
// the entry Zunds registers for the scheme. A malformed link is refused in
// one line. The tests share one Zunds run and build on each other in order.
#include "e2esupport.h"

#include "platform/preferences.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <iostream>

namespace zunds::test {
namespace {

QProcessEnvironment offscreenEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
    env.remove("XDG_CURRENT_DESKTOP");
    env.remove("DESKTOP_SESSION");
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.insert("DBUS_SESSION_BUS_ADDRESS",
               "unix:path=" + qEnvironmentVariable("TMPDIR", QDir::tempPath()) + "/no-bus");
    return env;
}

// Runs a program to its end; its exit code, or -1.
int runToEnd(const QString &program, const QStringList &arguments, QByteArray *output = nullptr,
             const QList<QPair<QString, QString>> &extraEnvironment = {})
{
    QProcess process;
    QProcessEnvironment env = offscreenEnvironment();
    for (const auto &[name, value] : extraEnvironment)
        env.insert(name, value);
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished(2000);
        return -1;
    }
    if (output)
        *output = process.readAll();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

struct SharedRun
{
    QString skip;
    QString error;
    BuilderProcess builder;
};

class LinksEndToEnd : public ::testing::Test
{
public:
    static void SetUpTestSuite()
    {
        s_run = new SharedRun;
        if (!QFileInfo(zundsProgram()).isExecutable()) {
            s_run->skip = "no Zunds program in this build: " + zundsProgram();
            return;
        }
        Preferences prefs;
        prefs.setBool("termsConditionsAgreeV8", true);
        prefs.setBool("ZundsAlreadyBeenLaunched", true);
        prefs.setBool("useMCPServer", false);
        prefs.sync();
        // Two links before the start window: only the later one runs.
        if (!s_run->builder.start({"zundsapp://noop-first", "ZUNDSAPP://NOOP-SECOND"}, &s_run->error))
            return;
        if (!waitFor("Start window opened"))
            s_run->error = "the start window did not open";
    }

    static void TearDownTestSuite()
    {
        delete s_run;
        s_run = nullptr;
    }

protected:
    void SetUp() override
    {
        if (!s_run->skip.isEmpty())
            GTEST_SKIP() << s_run->skip.toStdString();
        ASSERT_TRUE(s_run->error.isEmpty()) << s_run->error.toStdString()
                                            << s_run->builder.diagnostics().toStdString();
        ASSERT_TRUE(s_run->builder.isRunning()) << s_run->builder.diagnostics().toStdString();
    }
    void TearDown() override
    {
        if (HasFailure() && s_run && s_run->skip.isEmpty())
            std::cout << s_run->builder.diagnostics().toStdString() << std::endl;
    }

    // Waits until the builder's output or runtime log holds the text.
    static bool waitFor(const QString &text, int timeoutMs = 30000)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            if (s_run->builder.diagnostics().contains(text))
                return true;
            if (!s_run->builder.isRunning())
                return false;
            // The builder's output is read as the event loop runs.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
            QThread::msleep(50);
        }
        return false;
    }
    static int count(const QString &text) { return int(s_run->builder.diagnostics().count(text)); }

    static inline SharedRun *s_run = nullptr;
};

TEST_F(LinksEndToEnd, LinksGivenAtStartWaitForTheStartWindowAndOnlyTheLastRuns)
{
    ASSERT_TRUE(waitFor("Link action noop-second"));
    EXPECT_EQ(count("Link parked until the start window is up"), 2);
    EXPECT_EQ(count("Link action noop-second"), 1);
    EXPECT_EQ(count("Link action noop-first"), 0);
    // The links were not taken for files to open.
    EXPECT_EQ(count("Files handed over"), 0);
}

TEST_F(LinksEndToEnd, ASecondStartHandsItsLinkOverAndMalformedOnesAreRefused)
{
    EXPECT_EQ(runToEnd(zundsProgram(), {"zundsapp://noop-third?x=1"}), 0);
    ASSERT_TRUE(waitFor("Link action noop-third"));

    const int refusedBefore = count("Ignored a malformed request");
    EXPECT_EQ(runToEnd(zundsProgram(), {"zundsapp://noop-fourth?data=%zz"}), 0);
    EXPECT_EQ(runToEnd(zundsProgram(), {"zundsapp://noop-fifth"}), 0); // in order after the refused one
    ASSERT_TRUE(waitFor("Link action noop-fifth"));
    EXPECT_EQ(count("Ignored a malformed request"), refusedBefore + 1);
    EXPECT_EQ(count("noop-fourth"), 0);
}

TEST_F(LinksEndToEnd, TheDesktopHandsSchemeLinksToTheRunningBuilder)
{
    const QString entry = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                          "/applications/zunds.desktop";
    ASSERT_TRUE(waitFor("Links "));
    ASSERT_TRUE(QFileInfo::exists(entry));
    const QString validate = QStandardPaths::findExecutable("desktop-file-validate");
    const QString xdgOpen = QStandardPaths::findExecutable("xdg-open");
    if (validate.isEmpty() || xdgOpen.isEmpty())
        GTEST_SKIP() << "xdg-utils or desktop-file-utils missing (scripts/install-deps.sh installs them)";
    QByteArray output;
    EXPECT_EQ(runToEnd(validate, {entry}, &output), 0) << output.constData();
    EXPECT_EQ(runToEnd(QStandardPaths::findExecutable("xdg-mime"),
                       {"query", "default", "x-scheme-handler/zundsapp"}, &output),
              0);
    EXPECT_EQ(output.trimmed(), "zunds.desktop");

    // xdg-open hands scheme links to their handler only where it sees a
    // display; the program it starts stays offscreen all the same.
    EXPECT_EQ(runToEnd(xdgOpen, {"zundsapp://noop-desktop"}, &output, {{"DISPLAY", ":zunds-test"}}), 0)
        << output.constData();
    EXPECT_TRUE(waitFor("Link action noop-desktop"));
}

} // namespace
} // namespace zunds::test
