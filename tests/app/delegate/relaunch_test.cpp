// Relaunching: the delegate's decision, the new copy's start (a program with
// arguments, no shell) and its wait for the run it replaces.
#include "app/delegate/appdelegate.h"
#include "app/delegate/relaunch.h"
#include "platform/preferences.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

namespace zunds {
namespace {

TEST(Relaunch, TheDelegateRelaunchesOnlyOnceTheProjectsLetItGo)
{
    QTemporaryDir dir;
    Preferences prefs(dir.path() + "/Zunds.conf");
    struct Case
    {
        const char *name;
        bool force;
        bool hookSet;
        bool nothingToClose; // the hook's answer
        bool relaunches;
    };
    const Case cases[] = {
        {"forced", true, true, false, true},
        {"nothing open", false, true, true, true},
        {"no document window", false, false, false, true},
        {"projects still closing (or cancelled)", false, true, false, false},
    };
    for (const Case &c : cases) {
        AppDelegate delegate(prefs);
        int asked = 0, quits = 0;
        if (c.hookSet)
            delegate.hooks.quitForRelaunch = [&] {
                ++asked;
                return c.nothingToClose;
            };
        QObject::connect(&delegate, &AppDelegate::quitRequested, [&] { ++quits; });
        delegate.relaunchAfterDelay(1.0, c.force);
        EXPECT_EQ(delegate.relaunchOnExit(), c.relaunches) << c.name;
        EXPECT_EQ(quits, c.relaunches ? 1 : 0) << c.name;
        EXPECT_EQ(asked, c.hookSet && !c.force ? 1 : 0) << c.name;
    }
}

TEST(Relaunch, TheNewCopyIsAProgramWithArgumentsThatWaitsForTheOldRun)
{
    QString program;
    QStringList arguments;
    EXPECT_TRUE(startRelaunchedCopy(QStringLiteral("/opt/zunds/Zunds"), 4321,
                                    [&](const QString &p, const QStringList &a) {
                                        program = p;
                                        arguments = a;
                                        return true;
                                    }));
    EXPECT_EQ(program, QStringLiteral("/opt/zunds/Zunds"));
    EXPECT_EQ(arguments, QStringList{relaunchAfterArgument(4321)});

    // Without the argument, or after the run has ended, nothing waits.
    QElapsedTimer timer;
    timer.start();
    waitForEarlierRun({QStringLiteral("Zunds"), QStringLiteral("--relaunch-after=oops")}, 5000);
    QProcess ended;
    ended.start(QStringLiteral("true"), {});
    ASSERT_TRUE(ended.waitForStarted());
    const qint64 pid = ended.processId();
    ASSERT_TRUE(ended.waitForFinished());
    waitForEarlierRun({QStringLiteral("Zunds"), relaunchAfterArgument(pid)}, 5000);
    EXPECT_LT(timer.elapsed(), 5000);

    // A run that is still going (this one) is waited for, up to the bound.
    timer.restart();
    waitForEarlierRun({relaunchAfterArgument(QCoreApplication::applicationPid())}, 200);
    EXPECT_GE(timer.elapsed(), 200);
}

} // namespace
} // namespace zunds
