// The delegate with its real windows: links that arrive before and after the
// start window, and an earlier version's add-ons taken over at the end of the
// first-run setup.
#include "app/delegate/appdelegate.h"
#include "support/testfiles.h"
#include "app/delegate/deeplinkrouter.h"
#include "app/delegate/ui/setupwindow.h"
#include "app/delegate/ui/startwindow.h"
#include "app/delegate/ui/termswindow.h"
#include "app/delegate/ui/widgetdelegatewindows.h"
#include "app/shell/toolwindowopeners.h"
#include "support/scriptedprompter.h"
#include "support/uitesthelpers.h"

#include "support/testenvironment.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

namespace zunds {
namespace {

using test::waitUntil;

using test::writeFile;

// Runs one delegate with its real windows, a scripted prompter and a counting opener in place of
// the font manager. The first test sends links before the launch, when they are held back, and
// again once the start window has been up, when they act at once. The second puts an older support
// folder beside the current one and walks through terms and setup while its files are copied over.
// The support path travels in an environment variable and the opener sits in a shared registry, so
// both are set before each test and cleared after it.
class LinksAndMigrationTest : public ::testing::Test
{
protected:
    // The members are already built at this point, but nothing has been launched, so the variable
    // is in place before the first start.
    void SetUp() override
    {
        qputenv("ZUNDS_SUPPORT_DIR", support().toUtf8());
        delegate.setWindows(&windows);
        delegate.setPrompter(&prompter);
        ToolWindowOpeners::instance().clear();
        ToolWindowOpeners::instance().registerOpener(toolwindow::fontManager, {[this] { ++fontManagers; }, {}, {}});
    }
    void TearDown() override
    {
        // The registered opener captures this fixture and would point at a destroyed object if it
        // stayed for the next test.
        ToolWindowOpeners::instance().clear();
        qunsetenv("ZUNDS_SUPPORT_DIR");
    }
    // Without an argument it gives the folder itself, ending in a slash.
    QString support(const QString &rel = {}) const { return dir.path() + "/share/Zunds 7/" + rel; }

    QTemporaryDir dir;
    Preferences prefs{dir.path() + "/config/Zunds.conf"};
    AppDelegate delegate{prefs};
    WidgetDelegateWindows windows{delegate};
    test::ScriptedPrompter prompter;
    int fontManagers = 0;
};

TEST_F(LinksAndMigrationTest, LinksWaitForTheStartWindowThenRunAtOnce)
{
    prefs.setBool("termsConditionsAgreeV8", true);
    prefs.setBool("ZundsAlreadyBeenLaunched", true);
    prefs.setBool("useMCPServer", false);

    // The order matters: only the link that came last is kept. Had the asset manager link run too,
    // it would have raised the "No Project Open" message, so an empty prompter shows that it did
    // not.
    delegate.deepLinks().handleURLEvent("zundsapp://open?panel=asset_manager");
    delegate.deepLinks().handleURLEvent("zundsapp://open?panel=font_manager");
    EXPECT_EQ(fontManagers, 0);
    delegate.applicationDidFinishLaunching();
    ASSERT_TRUE(waitUntil([&] { return windows.startWindow() && windows.startWindow()->isVisible(); }));
    EXPECT_EQ(fontManagers, 1);
    EXPECT_TRUE(prompter.shown.isEmpty()); // the earlier link was dropped, not run

    // Closed or open, the start window has been up: links now run at once.
    delegate.closeStartWindow();
    delegate.deepLinks().handleURLEvent("zundsapp://open?panel=font_manager");
    EXPECT_EQ(fontManagers, 2);
    delegate.deepLinks().handleURLEvent("zundsapp://open?panel=asset_manager");
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown.at(0).title, "No Project Open");
}

TEST_F(LinksAndMigrationTest, SetupTakesOverAnEarlierVersionWithProgress)
{
    const QString old = dir.path() + "/share/Zunds 6/";
    // Forty files of 200,000 bytes make 8 MB, which gives the copy enough work for its running
    // state to be seen below. The fill letter wraps after z, so file 26 holds a again.
    for (int i = 0; i < 40; ++i)
        writeFile(old + QStringLiteral("zunds/section-%1/data.znd").arg(i), QByteArray(200000, char('a' + i % 26)));
    writeFile(old + "fonts/Brand.woff2", "old font");

    delegate.applicationDidFinishLaunching();
    windows.termsWindow()->agreeButton()->click();
    ASSERT_TRUE(waitUntil([&] { return windows.setupWindow() && windows.setupWindow()->isVisible(); }));
    SetupWindow *setup = windows.setupWindow();
    ASSERT_FALSE(setup->slideNames().isEmpty());
    EXPECT_EQ(setup->slideNames().at(0), "setupMigrateView");
    ASSERT_TRUE(setup->migrateChecked());
    // A file the user already has in the new version stays theirs.
    writeFile(support("fonts/Brand.woff2"), "new font");

    setup->beginButton()->click();
    // The number of slides is not fixed here, so it clicks on until the closing page is reached.
    while (setup->currentIndex() != SetupWindow::completeIndex)
        setup->nextButton()->click();
    auto *bar = setup->findChild<QProgressBar *>("migrationProgress");
    ASSERT_NE(bar, nullptr);
    // Checked right after the last click, without waiting, because these states hold only while
    // the copy runs.
    EXPECT_TRUE(setup->migrating());
    EXPECT_TRUE(bar->isVisible());
    EXPECT_FALSE(setup->getStartedButton()->isEnabled());
    setup->close(); // refused while the copy runs
    EXPECT_TRUE(setup->isVisible());

    ASSERT_TRUE(waitUntil([&] { return !setup->migrating(); }));
    EXPECT_TRUE(setup->getStartedButton()->isEnabled());
    EXPECT_TRUE(setup->findChild<QLabel *>("migrationStatus")->text().contains("Zunds 6"));
    // Section 39 is the last of the forty, numbered from 0.
    EXPECT_TRUE(QFileInfo::exists(support("zunds/section-39/data.znd")));
    QFile font(support("fonts/Brand.woff2"));
    ASSERT_TRUE(font.open(QIODevice::ReadOnly));
    EXPECT_EQ(font.readAll(), "new font");

    // The button works again after the copy, and the first run goes on to the start window as
    // usual.
    setup->getStartedButton()->click();
    ASSERT_TRUE(waitUntil([&] { return windows.startWindow() && windows.startWindow()->isVisible(); }));
}

} // namespace
} // namespace zunds
