// Drives the real terms, setup and start windows through a first run and a
// later start, in this process.
#include "app/delegate/appdelegate.h"
#include "app/delegate/firstlaunchdefaults.h"
#include "app/delegate/ui/browsermenu.h"
#include "app/delegate/ui/setupwindow.h"
#include "app/delegate/ui/startwindow.h"
#include "app/delegate/ui/termswindow.h"
#include "app/delegate/ui/widgetdelegatewindows.h"
#include "support/envguard.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>

#include <iostream>

namespace zunds {
namespace {

using test::EnvGuard;

// Clicks through the delegate's real windows and checks which exist, which are visible, what
// reached the disk and how often quitting was requested. Preferences and support folder belong to
// the fixture and outlast a single Run, so a second Run finds what the first left, as a later
// start would. Windows that may appear late are awaited with this helper, which handles events in
// slices of up to 20 ms. It tests the predicate once more after the loop, so a condition met right
// at the deadline counts, and the predicate must bear repeated calls.
template <typename Pred> bool waitUntil(Pred pred, int ms = 5000)
{
    QDeadlineTimer deadline(ms);
    while (!pred() && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return pred();
}

class DelegateWindowsTest : public ::testing::Test
{
protected:
    // Runs while the temporary folder still exists. The log goes away with the fixture, so a
    // failed test prints it now.
    void TearDown() override
    {
        if (HasFailure()) {
            QFile log(support() + "/logs/runtime.log");
            if (log.open(QIODevice::ReadOnly))
                std::cout << "---- runtime.log ----\n"
                          << log.readAll().toStdString() << "---------------------\n";
        }
    }
    // Must stay the same path as the one given to supportEnv below, or the tests would look in a
    // different folder from the program.
    QString support() const { return dir.path() + "/share/Zunds 7"; }
    // A later start: terms agreed, setup done, bridge off.
    void agreedAndSetUp()
    {
        prefs.setBool("termsConditionsAgreeV8", true);
        prefs.setBool("ZundsAlreadyBeenLaunched", true);
        prefs.setBool("useMCPServer", false);
    }

    // One start of the program. Building a second Run over the same preferences stands for
    // starting again, with the quit count back at 0.
    struct Run
    {
        Run(Preferences &prefs) : delegate(prefs), windows(delegate)
        {
            delegate.setWindows(&windows);
            // Quitting is only counted, so the test process lives on. The lambda captures this, so
            // a Run must stay where it was built.
            QObject::connect(&delegate, &AppDelegate::quitRequested, [this] { ++quits; });
        }
        // Declared before the windows, which are built from it, and therefore destroyed after
        // them.
        AppDelegate delegate;
        WidgetDelegateWindows windows;
        int quits = 0;
    };

    // Comes first because the two members below build their paths from it. Members are destroyed
    // in reverse order, so the folder is also the last to go.
    QTemporaryDir dir;
    EnvGuard supportEnv{"ZUNDS_SUPPORT_DIR", dir.path() + "/share/Zunds 7"};
    Preferences prefs{dir.path() + "/config/Zunds.conf"};
};

TEST_F(DelegateWindowsTest, FirstRunThenLaterStart)
{
    {
        Run run(prefs);
        run.delegate.applicationDidFinishLaunching();
        TermsWindow *terms = run.windows.termsWindow();
        ASSERT_NE(terms, nullptr);
        EXPECT_TRUE(terms->isVisible());
        // Null, not merely hidden: the later windows are not created until their turn comes.
        EXPECT_EQ(run.windows.setupWindow(), nullptr);
        EXPECT_EQ(run.windows.startWindow(), nullptr);
        // Nothing may be written to the support folder or the preferences file before the terms
        // are agreed to.
        EXPECT_FALSE(QFileInfo::exists(dir.path() + "/share"));
        EXPECT_FALSE(QFileInfo::exists(prefs.filePath()));

        terms->agreeButton()->click();
        ASSERT_TRUE(
            waitUntil([&] { return run.windows.setupWindow() && run.windows.setupWindow()->isVisible(); }));
        EXPECT_FALSE(terms->isVisible());
        EXPECT_TRUE(QFileInfo(support() + "/logs/runtime.log").isFile());
        EXPECT_TRUE(QFileInfo(support() + "/core-zunds").isDir());
        for (const DefaultEntry &e : firstLaunchDefaults())
            EXPECT_TRUE(prefs.contains(e.key)) << e.key.toStdString();
        EXPECT_EQ(run.windows.startWindow(), nullptr);

        run.windows.setupWindow()->getStartedButton()->click();
        ASSERT_TRUE(
            waitUntil([&] { return run.windows.startWindow() && run.windows.startWindow()->isVisible(); }));
        EXPECT_FALSE(run.windows.setupWindow()->isVisible());
        EXPECT_TRUE(prefs.boolValue("ZundsAlreadyBeenLaunched"));

        run.windows.startWindow()->quitButton()->click();
        EXPECT_EQ(run.quits, 1);
        // Called by hand, because the quit request above ends nothing here.
        run.delegate.applicationWillTerminate();
    }

    // The next start: the bridge stays off, a few keys went missing meanwhile.
    prefs.setBool("useMCPServer", false);
    // Two missing defaults with different outcomes: the later start puts playSoundEffects back as
    // "1" but leaves AutoZoomCanvas missing.
    prefs.remove("playSoundEffects");
    prefs.remove("AutoZoomCanvas");
    {
        QFile log(support() + "/logs/runtime.log");
        ASSERT_TRUE(log.open(QIODevice::WriteOnly));
        // Leaves 13 bytes in the log, so the size of 0 checked after the start shows that it was
        // emptied.
        log.write("previous run\n");
    }
    Run run(prefs);
    run.delegate.applicationDidFinishLaunching();
    EXPECT_EQ(run.windows.termsWindow(), nullptr);
    EXPECT_EQ(run.windows.setupWindow(), nullptr);
    ASSERT_NE(run.windows.startWindow(), nullptr);
    EXPECT_TRUE(run.windows.startWindow()->isVisible());
    EXPECT_EQ(prefs.stringValue("playSoundEffects"), "1");
    EXPECT_FALSE(prefs.contains("AutoZoomCanvas"));
    EXPECT_EQ(QFileInfo(support() + "/logs/runtime.log").size(), 0);
    // Closing the start window by hand also ends the run.
    run.windows.startWindow()->close();
    EXPECT_EQ(run.quits, 1);
}

TEST_F(DelegateWindowsTest, DecliningTheTermsQuitsAndLeavesNothing)
{
    Run run(prefs);
    run.delegate.applicationDidFinishLaunching();
    ASSERT_NE(run.windows.termsWindow(), nullptr);
    run.windows.termsWindow()->declineButton()->click();
    ASSERT_TRUE(waitUntil([&] { return run.quits == 1; }));
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/share"));
    // Asks whether the key exists at all, since a stored false would also be a trace of the
    // declined run.
    EXPECT_FALSE(prefs.contains("termsConditionsAgreeV8"));
}

TEST_F(DelegateWindowsTest, SecondStartBringsTheOpenWindowForward)
{
    agreedAndSetUp();
    Run run(prefs);
    run.delegate.applicationDidFinishLaunching();
    StartWindow *start = run.windows.startWindow();
    ASSERT_NE(start, nullptr);
    // Hides the widget behind the delegate's back, without closeStartWindow(), so the delegate has
    // not been told that it closed.
    start->hide();
    run.delegate.openFiles({dir.path() + "/site.zund"});
    EXPECT_TRUE(start->isVisible());
    // The path names no existing file. With no project window to take it, it is only kept in the
    // waiting list.
    EXPECT_EQ(run.delegate.waitingFileArray(), QStringList{dir.path() + "/site.zund"});
}

TEST_F(DelegateWindowsTest, SecondStartWithAFileWhileAProjectShowsLeavesTheStartWindowClosed)
{
    agreedAndSetUp();
    Run run(prefs);
    run.delegate.applicationDidFinishLaunching();
    StartWindow *start = run.windows.startWindow();
    ASSERT_NE(start, nullptr);
    // A project opened: the start window went, the document window shows.
    run.delegate.closeStartWindow();
    // A plain widget is enough to stand for the document window, because what counts here is that
    // some window is showing.
    QWidget documentWindow;
    documentWindow.show();
    ASSERT_FALSE(start->isVisible());

    run.delegate.openFiles({dir.path() + "/second.zund"});
    EXPECT_FALSE(start->isVisible());
    EXPECT_FALSE(run.delegate.startWindowIsOpen());
    EXPECT_TRUE(documentWindow.isVisible());

    // With nothing showing, the start window comes back and counts as open.
    documentWindow.hide();
    // An empty list is a second start without a file.
    run.delegate.openFiles({});
    EXPECT_TRUE(start->isVisible());
    EXPECT_TRUE(run.delegate.startWindowIsOpen());
}

TEST(BrowserMenu, DefaultBrowserIsMarkedAndGetsTheShortcut)
{
    QTemporaryDir dir;
    Preferences prefs(dir.path() + "/prefs.conf");
    QDir().mkpath(dir.path() + "/apps");
    for (const auto &entry :
         {std::pair{"firefox.desktop", "Firefox"}, std::pair{"vivaldi-stable.desktop", "Vivaldi"}}) {
        QFile f(dir.path() + "/apps/" + entry.first);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("[Desktop Entry]\nName=") + entry.second + "\nExec=x\n");
    }
    // The preference holds an application ID, not the desktop file's name: com.vivaldi.Vivaldi has
    // to be matched to vivaldi-stable.desktop.
    prefs.setText("browserPreviewApp", "com.vivaldi.Vivaldi");
    AppDelegate delegate(prefs);
    // Points the lookup at the test's own folder, which keeps browsers installed on the machine
    // out of the count of two. It has to come before the menu is set up.
    delegate.setBrowserLookup({dir.path() + "/apps"}, QString());
    delegate.setUpBrowserMenu();
    QMenu menu;
    fillBrowserMenu(&menu, delegate);
    ASSERT_EQ(menu.actions().size(), 2);
    EXPECT_EQ(menu.actions()[0]->text(), "Firefox");
    EXPECT_TRUE(menu.actions()[0]->shortcut().isEmpty());
    EXPECT_EQ(menu.actions()[1]->text(), "Vivaldi - Default");
    // The visible text gains the default mark, while the action's data keeps the bare ID.
    EXPECT_EQ(menu.actions()[1]->data().toString(), "com.vivaldi.Vivaldi");
    EXPECT_EQ(menu.actions()[1]->shortcut(), QKeySequence(Qt::ALT | Qt::CTRL | Qt::Key_B));
}

} // namespace
} // namespace zunds
