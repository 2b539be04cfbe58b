// Drives the real terms, setup, start and preferences windows.
#include "app/delegate/appdelegate.h"
#include "app/delegate/fixedlists.h"
#include "app/delegate/recentprojects.h"
#include "app/delegate/softwareupdate.h"
#include "app/delegate/ui/bentotile.h"
#include "app/delegate/ui/setupimageview.h"
#include "app/delegate/ui/setupwindow.h"
#include "app/delegate/ui/softwareupdatewindow.h"
#include "app/delegate/ui/startwindow.h"
#include "app/delegate/ui/termswindow.h"
#include "app/delegate/ui/widgetdelegatewindows.h"
#include "controls/appicons.h"
#include "app/prefs/ui/prefswindow.h"
#include "components/feskindexstore.h"
#include "components/feskpaths.h"
#include "controls/ui/hoverbuttons.h"
#include "controls/ui/viewanimations.h"
#include "platform/appearance.h"
#include "platform/browsers.h"
#include "platform/soundplayer.h"
#include "support/loopbackhttps.h"
#include "support/recordingworkspace.h"
#include "support/scriptedprompter.h"
#include "support/uitesthelpers.h"
#include "support/wheelnotch.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGraphicsDropShadowEffect>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>

namespace zunds {
namespace {

using test::waitUntil;

QString touch(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("x");
    return QFileInfo(path).absoluteFilePath();
}

class StartWindowsTest : public ::testing::Test
{
protected:
    void SetUp() override { qputenv("ZUNDS_SUPPORT_DIR", (dir.path() + "/share/Zunds 7").toUtf8()); }
    void TearDown() override { qunsetenv("ZUNDS_SUPPORT_DIR"); }

    struct Run
    {
        explicit Run(Preferences &prefs) : delegate(prefs), windows(delegate)
        {
            delegate.setWindows(&windows);
            QObject::connect(&delegate, &AppDelegate::quitRequested, [this] { ++quits; });
            QObject::connect(&delegate, &AppDelegate::openProjectAtPathRequested,
                             [this](const QString &path) { opened << path; });
            QObject::connect(&delegate, &AppDelegate::newProjectRequested, [this] { ++newProjects; });
            QObject::connect(&delegate, &AppDelegate::openDocRequested, [this] { ++openDocs; });
        }
        // Starts the run (with a sound player, when given) and hands back its start window.
        StartWindow *launch(SoundPlayer *sounds = nullptr)
        {
            if (sounds)
                delegate.setSoundPlayer(sounds);
            delegate.applicationDidFinishLaunching();
            return windows.startWindow();
        }
        AppDelegate delegate;
        WidgetDelegateWindows windows;
        int quits = 0, newProjects = 0, openDocs = 0;
        QStringList opened;
    };

    void agreedAndSetUp()
    {
        prefs.setBool("termsConditionsAgreeV8", true);
        prefs.setBool("ZundsAlreadyBeenLaunched", true);
        prefs.setBool("useMCPServer", false);
    }

    QTemporaryDir dir;
    Preferences prefs{dir.path() + "/config/Zunds.conf"};
};

TEST_F(StartWindowsTest, FirstStartShowsTermsThenSetupSlidesThenStartWindow)
{
    Run run(prefs);
    QList<quint16> bridge;
    run.delegate.hooks.startBridgeServer = [&](quint16 port) {
        bridge << port;
        return true;
    };
    run.delegate.applicationDidFinishLaunching();
    ASSERT_NE(run.windows.termsWindow(), nullptr);
    // Nothing listens for the assistant before the terms are agreed.
    EXPECT_TRUE(bridge.isEmpty());
    EXPECT_EQ(run.windows.termsWindow()->declineButton()->text(), "Cancel");
    run.windows.termsWindow()->agreeButton()->click();
    ASSERT_TRUE(
        waitUntil([&] { return run.windows.setupWindow() && run.windows.setupWindow()->isVisible(); }));
    // The first run's bridge starts once, on the default port, with "I Agree".
    EXPECT_EQ(bridge, QList<quint16>{40055});
    SetupWindow *setup = run.windows.setupWindow();
    EXPECT_EQ(setup->windowTitle(), "Welcome");
    // The welcome page shows the program icon, 128 points.
    ASSERT_NE(setup->appIconView(), nullptr);
    EXPECT_TRUE(setup->appIconView()->isVisible());
    EXPECT_EQ(setup->appIconView()->pixmap().deviceIndependentSize().toSize(), QSize(128, 128));

    // No earlier version here: the theme slide comes first, Back stays hidden.
    EXPECT_EQ(setup->slideNames(),
              (QStringList{"setupInterfaceThemeView", "setupAIAssistantView", "setupAutoBackupsView",
                           "setupAutoEmbedAssetsView", "setupNotificationsView"}));
    setup->beginButton()->click();
    EXPECT_TRUE(setup->nextButton()->isVisible());
    EXPECT_FALSE(setup->backButton()->isVisible());
    // Scrolling over the theme pop-up leaves the theme alone, though the
    // slide handed it the focus: the user did not.
    auto *theme = setup->findChild<QComboBox *>("themeChooser");
    ASSERT_TRUE(theme && theme->isVisible());
    const QString themeBefore = prefs.stringValue("AppThemeStyle");
    for (int notch = 0; notch < 2; ++notch)
        test::wheelNotches(theme, -1);
    EXPECT_EQ(theme->currentData().toString(), "matchOS");
    EXPECT_EQ(prefs.stringValue("AppThemeStyle"), themeBefore);
    EXPECT_EQ(test::controlsTheWheelChanged(setup), QStringList());
    setup->nextButton()->click();
    setup->nextButton()->click(); // auto backup slide
    EXPECT_TRUE(setup->backButton()->isVisible());
    // A slide writes its key as soon as its check box changes.
    auto *backups = setup->findChild<QCheckBox *>("enableAutoBackups");
    ASSERT_NE(backups, nullptr);
    backups->setChecked(!backups->isChecked());
    EXPECT_EQ(prefs.boolValue("enableAutoBackups"), backups->isChecked());
    for (int i = 0; i < 3; ++i)
        setup->nextButton()->click();
    EXPECT_EQ(setup->currentIndex(), SetupWindow::completeIndex);
    EXPECT_FALSE(setup->nextButton()->isVisible());
    EXPECT_FALSE(setup->backButton()->isVisible());
    EXPECT_TRUE(setup->getStartedButton()->isVisible());

    setup->getStartedButton()->click();
    ASSERT_TRUE(
        waitUntil([&] { return run.windows.startWindow() && run.windows.startWindow()->isVisible(); }));
    EXPECT_EQ(bridge.size(), 1);
    EXPECT_TRUE(prefs.boolValue("ZundsAlreadyBeenLaunched"));
    EXPECT_TRUE(run.windows.startWindow()->noRecentsLabel()->isVisible());
    EXPECT_EQ(run.windows.startWindow()->noRecentsLabel()->text(), "No Recent Files");
}

TEST_F(StartWindowsTest, ClosingTheSetupWindowLeavesItForTheNextStart)
{
    prefs.setBool("termsConditionsAgreeV8", true);
    prefs.setBool("useMCPServer", false);
    // An installed assistant goes by its application's name, not by a piece of its id.
    const QString assistantId = fixedAIAssistantBundleIDs().at(1);
    const QString entry =
        applicationDirectories().first() + "/" + linuxProgramForApp(assistantId)->desktopEntryIds.first();
    QDir().mkpath(QFileInfo(entry).path());
    {
        QFile file(entry);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Desktop Entry]\nType=Application\nName=Example Assistant\nExec=example\n");
    }
    Run run(prefs);
    run.delegate.applicationDidFinishLaunching();
    SetupWindow *setup = run.windows.setupWindow();
    ASSERT_NE(setup, nullptr);
    auto *assistants = setup->findChild<QComboBox *>("aiAssistantAppSelectionDropdown");
    ASSERT_NE(assistants, nullptr);
    const int item = assistants->findData(assistantId);
    QFile::remove(entry);
    ASSERT_GE(item, 0);
    EXPECT_EQ(assistants->itemText(item), "Example Assistant");

    // The title bar's close button: start-up goes on, the setup is not marked done.
    setup->close();
    ASSERT_TRUE(
        waitUntil([&] { return run.windows.startWindow() && run.windows.startWindow()->isVisible(); }));
    EXPECT_FALSE(prefs.boolValue("ZundsAlreadyBeenLaunched"));
}

// Each setup slide's picture is drawn white with a purple glow that breathes
// while the slide is up; the next slide's glow starts again from its rest.
TEST_F(StartWindowsTest, TheSetupSlidesPictureGlowsPurpleWhileItsSlideIsUp)
{
    prefs.setBool("termsConditionsAgreeV8", true);
    prefs.setBool("useMCPServer", false);
    Run run(prefs);
    run.delegate.applicationDidFinishLaunching();
    SetupWindow *setup = run.windows.setupWindow();
    ASSERT_NE(setup, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(setup));
    QTest::mouseClick(setup->beginButton(), Qt::LeftButton);
    auto shownPicture = [&] {
        setUpImageView *shown = nullptr;
        for (auto *view : setup->findChildren<setUpImageView *>())
            if (view->isVisible())
                shown = view;
        return shown;
    };
    setUpImageView *first = shownPicture();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->glowRunning());
    EXPECT_EQ(first->glow()->color(), setUpImageView::glowColour());
    EXPECT_EQ(first->glow()->offset(), QPointF(0, 0));
    ASSERT_TRUE(waitUntil([&] { return first->glow()->blurRadius() > 12; }, 5000));

    // The picture is white; around it the glow is purple.
    const QImage image = first->grab().toImage();
    int white = 0, purple = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() > 200 && c.red() > 240 && c.green() > 240 && c.blue() > 240)
                ++white;
            else if (c.alpha() > 20 && c.blue() > c.green() + 40 && c.red() > c.green() + 40)
                ++purple;
        }
    EXPECT_GT(white, 50);
    EXPECT_GT(purple, 50);

    QTest::mouseClick(setup->nextButton(), Qt::LeftButton);
    setUpImageView *second = shownPicture();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    EXPECT_FALSE(first->glowRunning());
    EXPECT_TRUE(second->glowRunning());
    EXPECT_LT(second->glow()->blurRadius(), 12);
}

TEST_F(StartWindowsTest, SetupWidthFollowsTheLanguage)
{
    EXPECT_EQ(SetupWindow::widthForLanguage("de"), 860);
    EXPECT_EQ(SetupWindow::widthForLanguage("it"), 800);
    EXPECT_EQ(SetupWindow::widthForLanguage("ja"), 720);
}

TEST_F(StartWindowsTest, RecentListKeepsOrderAcrossARestartAndOpensOnDoubleClick)
{
    agreedAndSetUp();
    const QString a = touch(dir.path() + "/alpha.zund"), b = touch(dir.path() + "/beta.zund"),
                  c = touch(dir.path() + "/gamma.zund");
    {
        RecentProjects recents(prefs);
        for (const QString &path : {a, b, c})
            recents.noteProject(path);
    }
    Preferences later(prefs.filePath()); // a new run reads the file again
    Run run(later);
    run.delegate.applicationDidFinishLaunching();
    StartWindow *start = run.windows.startWindow();
    ASSERT_NE(start, nullptr);
    QListWidget *table = start->recentFileTable();
    ASSERT_TRUE(table->isVisible());
    ASSERT_EQ(table->count(), 3);
    EXPECT_TRUE(table->item(0)->text().startsWith("gamma\n"));
    EXPECT_TRUE(table->item(1)->text().startsWith("beta\n"));
    EXPECT_TRUE(table->item(2)->text().startsWith("alpha\n"));

    // Double-click (activation) opens the project and closes the start window.
    Q_EMIT table->itemActivated(table->item(1));
    EXPECT_EQ(run.opened, QStringList{b});
    EXPECT_FALSE(start->isVisible());
    EXPECT_EQ(run.quits, 0);

    // A file gone meanwhile: nothing opens, and the next showing drops it.
    run.delegate.OASW();
    QFile::remove(a);
    start->processOpenRecentProject(a);
    EXPECT_EQ(run.opened, QStringList{b});
    start->refreshRecentFilesList();
    EXPECT_EQ(table->count(), 2);

    // The context menu's "Remove Recent" acts on the clicked row.
    QMenu *context = start->contextMenuForRow(0);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(start->contextMenuForRow(7), nullptr);
    // No share item: this desktop has no sharing picker to offer.
    QStringList items;
    for (QAction *action : context->actions())
        items << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(items, (QStringList{"Show In Folder", "-", "Remove Recent"}));
    QAction *remove = context->actions().last();
    EXPECT_EQ(remove->text(), "Remove Recent");
    remove->trigger();
    ASSERT_EQ(table->count(), 1);
    EXPECT_TRUE(table->item(0)->text().startsWith("beta\n"));
    start->clearRecentProjects();
    EXPECT_TRUE(start->noRecentsLabel()->isVisible());
}

// The recent list as the pointer uses it: a double-click opens a row, a right
// click selects the row under it and opens the row's menu (none below the
// last row), and a row whose file is gone says so and stays.
TEST_F(StartWindowsTest, RecentRowsTakeRealClicksAndAGoneFileSaysSo)
{
    agreedAndSetUp();
    const QString a = touch(dir.path() + "/alpha.zund"), b = touch(dir.path() + "/beta.zund");
    {
        RecentProjects recents(prefs);
        for (const QString &path : {a, b})
            recents.noteProject(path);
    }
    ScriptedPrompter prompter;
    Run run(prefs);
    run.delegate.setPrompter(&prompter);
    run.delegate.applicationDidFinishLaunching();
    StartWindow *start = run.windows.startWindow();
    ASSERT_NE(start, nullptr);
    QListWidget *table = start->recentFileTable();
    ASSERT_EQ(table->count(), 2); // beta, alpha
    auto centre = [table](int row) { return table->visualItemRect(table->item(row)).center(); };
    auto doubleClick = [table, &centre](int row) {
        // A real double-click: press and release, then the second press
        // arrives as the double-click.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, centre(row));
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, centre(row));
    };

    table->setCurrentRow(0);
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, centre(1),
                                 table->viewport()->mapToGlobal(centre(1)));
    QApplication::sendEvent(table->viewport(), &rightClick);
    EXPECT_EQ(table->currentRow(), 1);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), "Recent Files Menu");
    menu->close();
    const QPoint below(10, table->viewport()->height() - 2);
    ASSERT_EQ(table->itemAt(below), nullptr);
    QContextMenuEvent belowClick(QContextMenuEvent::Mouse, below, table->viewport()->mapToGlobal(below));
    QApplication::sendEvent(table->viewport(), &belowClick);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    QFile::remove(a);
    doubleClick(1);
    EXPECT_TRUE(run.opened.isEmpty());
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].title, "Missing File");
    EXPECT_EQ(prompter.shown[0].message,
              "This file (alpha.zund) can no longer be found. It may have been renamed or deleted.");
    EXPECT_EQ(table->count(), 2);

    doubleClick(0);
    EXPECT_EQ(run.opened, QStringList{b});
}

TEST_F(StartWindowsTest, NewOpenAndPreferencesHandOver)
{
    agreedAndSetUp();
    Run run(prefs);
    run.delegate.applicationDidFinishLaunching();
    StartWindow *start = run.windows.startWindow();
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->newProjectButton()->text(), "New");
    EXPECT_EQ(start->openProjectButton()->text(), "Open");
    start->newProjectButton()->click();
    start->openProjectButton()->click();
    EXPECT_EQ(run.newProjects, 1);
    EXPECT_EQ(run.openDocs, 1);
    start->prefsButton()->click();
    ASSERT_NE(run.windows.prefsWindow(), nullptr);
    EXPECT_TRUE(run.windows.prefsWindow()->isVisible());
}

// The card's sequences end with a signal; this waits for one more of them.
bool waitForSignal(QSignalSpy &spy, qsizetype count = 1)
{
    return waitUntil([&] { return spy.count() >= count; }, 20000);
}

TEST_F(StartWindowsTest, NoticeCardShowsDismissesAndKeepsQuiet)
{
    agreedAndSetUp();
    Run run(prefs);
    run.delegate.applicationDidFinishLaunching();
    StartWindow *start = run.windows.startWindow();
    ASSERT_NE(start, nullptr);
    EXPECT_FALSE(start->noticeCard()->isVisible());
    auto notice = [](const char *id, double priority, const char *url) {
        return QVariant(QVariantMap{{"id", id},
                                    {"priority", priority},
                                    {"title", QString("T ") + id},
                                    {"description", "D"},
                                    {"url", url},
                                    {"type", "link"},
                                    {"product_id", ""}});
    };
    const QVariantList feed = {notice("a", 2, "https://x.example/a?q=1"),
                               notice("b", 5, "file:///etc/passwd"), notice("c", 1, "")};
    QSignalSpy shown(start, &StartWindow::noticeCardShown);
    QSignalSpy hidden(start, &StartWindow::noticeCardHidden);
    start->checkForPushNotifications(feed);
    EXPECT_TRUE(start->noticeCard()->isVisible());
    EXPECT_EQ(start->shownNoticeId(), "a");
    EXPECT_EQ(start->noticeCard()->url(), "https://x.example/a?q=1&utm_source=com.pelmora.zunds");
    EXPECT_EQ(prefs.stringValue("lastPushNotificationID"), "a");
    ASSERT_TRUE(waitForSignal(shown, 1));

    start->dismissNotification();
    ASSERT_TRUE(waitForSignal(hidden, 1));
    EXPECT_FALSE(start->noticeCard()->isVisible());
    EXPECT_EQ(prefs.arrayValue("dismissedPushNotifications"), QVariantList{"a"});
    // Within the quiet week only the urgent notice (priority 1) shows.
    start->checkForPushNotifications(feed);
    EXPECT_EQ(start->shownNoticeId(), "c");
    EXPECT_FALSE(start->noticeActionButton()->isVisibleTo(start->noticeCard()));
    ASSERT_TRUE(waitForSignal(shown, 2));
    start->dismissNotification();
    ASSERT_TRUE(waitForSignal(hidden, 2));
    // A dismissed notice never comes back as the last one shown.
    start->checkForPushNotifications({});
    EXPECT_FALSE(start->noticeCard()->isVisible());
    // After the quiet week a non-web link shows without an action.
    prefs.setText("lastPushNotificationDismissDate",
                  QDateTime::currentDateTimeUtc().addDays(-8).toString(Qt::ISODate));
    start->checkForPushNotifications(feed);
    EXPECT_EQ(start->shownNoticeId(), "b");
    EXPECT_TRUE(start->noticeCard()->url().isEmpty());
    ASSERT_TRUE(waitForSignal(shown, 3));

    // The action's image names the kind of notice; the kind is its
    // description. Each new notice replaces the one on the card after it
    // faded away.
    const std::pair<const char *, const char *> images[] = {
        {"purchase", "shopping-cart"}, {"install", "cloud-download"}, {"video", "play"}, {"news", "link"}};
    qsizetype shownSoFar = shown.count();
    for (const auto &[type, glyph] : images) {
        QVariantMap entry = notice(type, 1, "https://x.example/n").toMap();
        entry["type"] = type;
        start->checkForPushNotifications({entry});
        ASSERT_TRUE(waitForSignal(shown, ++shownSoFar)) << type;
        ASSERT_EQ(start->shownNoticeId(), type);
        QPushButton *action = start->noticeActionButton();
        EXPECT_EQ(action->accessibleDescription(), type);
        EXPECT_EQ(action->icon().pixmap(12, 12).toImage(), appIcon(glyph).pixmap(12, 12).toImage()) << type;
    }
    EXPECT_EQ(hidden.count(), 2);
}

struct RecordingSounds : SoundPlayer
{
    QStringList played;
    void play(const QString &path, double) override { played << QFileInfo(path).completeBaseName(); }
};

// A notice about a component the user has installed is left out; a new
// notice arrives with its sound, the one shown before comes back quietly, and
// putting the card away sounds its tone.
TEST_F(StartWindowsTest, NoticeCardSkipsInstalledComponentsAndSoundsOnlyForNewNotices)
{
    agreedAndSetUp();
    prefs.setBool("playSoundEffects", true);
    ASSERT_EQ(FeskIndexStore(getFeskRootPath()).appendEntry({{"feskID", "com.store.slider-pro"}}),
              FeskIndexStore::Result::Written);
    auto notice = [](const char *id, const char *product) {
        return QVariant(QVariantMap{{"id", id},
                                    {"priority", 1},
                                    {"title", id},
                                    {"description", "D"},
                                    {"url", ""},
                                    {"type", "link"},
                                    {"product_id", product}});
    };
    const QVariantList feed = {notice("slider", "com.store.slider"), notice("other", "com.store.gallery")};
    RecordingSounds sounds;
    {
        Run run(prefs);
        StartWindow *start = run.launch(&sounds);
        ASSERT_NE(start, nullptr);
        QSignalSpy shown(start, &StartWindow::noticeCardShown);
        start->checkForPushNotifications(feed);
        EXPECT_EQ(start->shownNoticeId(), "other");
        ASSERT_TRUE(waitForSignal(shown));
        EXPECT_EQ(sounds.played, QStringList{"push_notification"});
    }
    sounds.played.clear();
    {
        // The next start shows the same notice again, without its sound.
        Run run(prefs);
        StartWindow *start = run.launch(&sounds);
        ASSERT_NE(start, nullptr);
        QSignalSpy shown(start, &StartWindow::noticeCardShown);
        QSignalSpy hidden(start, &StartWindow::noticeCardHidden);
        start->checkForPushNotifications(feed);
        ASSERT_EQ(start->shownNoticeId(), "other");
        // It is on the card at once, the pane already short.
        EXPECT_EQ(shown.count(), 1);
        EXPECT_EQ(ViewAnimations::viewOpacity(start->noticeCard()), 1.0);
        start->dismissNotification();
        EXPECT_EQ(sounds.played, QStringList{"tone1"});
        ASSERT_TRUE(waitForSignal(hidden));
        // Nothing of the dismissed notice is kept as the last one shown.
        EXPECT_FALSE(prefs.contains("lastPushNotificationID"));
        EXPECT_FALSE(prefs.contains("lastPushNotification"));
        // A refresh that brings a new notice sounds again.
        start->checkForPushNotifications(feed + QVariantList{notice("new", "")});
        EXPECT_EQ(start->shownNoticeId(), "new");
        ASSERT_TRUE(waitForSignal(shown, 2));
        EXPECT_EQ(sounds.played, (QStringList{"tone1", "push_notification"}));
    }
}

// A feed of one urgent notice without a link, never shown before.
QVariantList newNoticeFeed()
{
    return {QVariantMap{
        {"id", "n1"}, {"priority", 1}, {"title", "New"}, {"description", "Text"}, {"url", ""}, {"type", "link"}}};
}

// A new notice: the pane below keeps its bottom edge and makes room after a
// wait, then the card fades in from a little smaller. Its close button goes
// clear at the click, the card fades out and the pane gets its height back.
TEST_F(StartWindowsTest, NoticeCardFadesInAboveTheShortenedPaneAndOutAtItsCloseButton)
{
    agreedAndSetUp();
    Run run(prefs);
    StartWindow *start = run.launch();
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(start));
    BentoTile *card = start->noticeCard();
    const QRect paneBefore = start->recentFilePane()->geometry();
    QSignalSpy shown(start, &StartWindow::noticeCardShown);
    QSignalSpy hidden(start, &StartWindow::noticeCardHidden);
    start->checkForPushNotifications(newNoticeFeed());
    EXPECT_TRUE(card->isVisible());
    EXPECT_EQ(ViewAnimations::viewOpacity(card), 0.0);
    EXPECT_EQ(start->recentFilePane()->geometry(), paneBefore);
    ASSERT_TRUE(waitForSignal(shown));
    EXPECT_EQ(ViewAnimations::viewOpacity(card), 1.0);
    EXPECT_DOUBLE_EQ(ViewAnimations::viewScale(card), 1.0);
    const QRect paneShort = start->recentFilePane()->geometry();
    EXPECT_EQ(paneShort.bottom(), paneBefore.bottom());
    EXPECT_EQ(paneShort.height(), paneBefore.height() - start->noticeCardSpace());
    // The card lies in the room it was given.
    EXPECT_LE(card->geometry().bottom(), paneShort.top());
    // While it is scaled down, the card's edge shows what lies behind it.
    const QPoint edge = card->mapTo(start, QPoint(card->width() / 40, card->height() / 2));
    const QColor full = start->grab().toImage().pixelColor(edge);
    ViewAnimations::sharedAnimationController().fadeScale(card, true, 0.001, 0.9, 0.9);
    ASSERT_TRUE(waitUntil([&] { return ViewAnimations::viewOpacity(card) == 1.0; }));
    EXPECT_NE(start->grab().toImage().pixelColor(edge), full);

    QPushButton *close = start->noticeCloseButton();
    ASSERT_FALSE(close->icon().isNull());
    QTest::mouseClick(close, Qt::LeftButton, {}, close->rect().center());
    EXPECT_TRUE(close->icon().isNull());
    EXPECT_TRUE(card->isVisible());
    ASSERT_TRUE(waitForSignal(hidden));
    EXPECT_FALSE(card->isVisible());
    EXPECT_FALSE(close->icon().isNull());
    EXPECT_DOUBLE_EQ(ViewAnimations::viewScale(card), 0.9);
    // The pane takes its room back at the layout's next pass.
    EXPECT_TRUE(waitUntil([&] { return start->recentFilePane()->geometry() == paneBefore; }));
    EXPECT_EQ(prefs.arrayValue("dismissedPushNotifications"), QVariantList{"n1"});
}

// A desktop that asks for reduced motion: the card and the pane take their
// end states at once, both ways, and a new notice still sounds.
TEST_F(StartWindowsTest, NoticeCardWithReducedMotionShowsAndHidesAtOnce)
{
    struct StillDesktop : SystemAppearance
    {
        QString interfaceStyle() const override { return QStringLiteral("Light"); }
        bool reduceMotion() const override { return true; }
    } desktop;
    agreedAndSetUp();
    prefs.setBool("playSoundEffects", true);
    RecordingSounds sounds;
    Run run(prefs);
    run.delegate.setSystemAppearance(&desktop);
    StartWindow *start = run.launch(&sounds);
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(run.delegate.reduceMotion());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(start));
    BentoTile *card = start->noticeCard();
    const QRect paneBefore = start->recentFilePane()->geometry();
    QSignalSpy shown(start, &StartWindow::noticeCardShown);
    QSignalSpy hidden(start, &StartWindow::noticeCardHidden);

    start->checkForPushNotifications(newNoticeFeed());
    EXPECT_EQ(shown.count(), 1);
    EXPECT_TRUE(card->isVisible());
    EXPECT_EQ(ViewAnimations::viewOpacity(card), 1.0);
    EXPECT_TRUE(sounds.played.contains("push_notification"));
    ASSERT_TRUE(waitUntil([&] {
        return start->recentFilePane()->geometry().height() == paneBefore.height() - start->noticeCardSpace();
    }));

    QPushButton *close = start->noticeCloseButton();
    QTest::mouseClick(close, Qt::LeftButton, {}, close->rect().center());
    EXPECT_EQ(hidden.count(), 1);
    EXPECT_FALSE(card->isVisible());
    EXPECT_TRUE(sounds.played.contains("tone1"));
    ASSERT_TRUE(waitUntil([&] { return start->recentFilePane()->geometry() == paneBefore; }));
    EXPECT_EQ(prefs.arrayValue("dismissedPushNotifications"), QVariantList{"n1"});
}

// The start window looks at the update feed once when it is made. A newer
// release brings the update button with its sound; clicking it puts the
// button away and opens the update window, whose notes keep their formatting
// and lose everything that could run or fetch.
TEST_F(StartWindowsTest, ANewerReleaseShowsTheUpdateButtonAndItsClickTheUpdateWindow)
{
    agreedAndSetUp();
    prefs.setBool("playSoundEffects", true);
    test::LoopbackHttps server;
    ASSERT_TRUE(server.isListening());
    auto serveFeed = [&](const QString &version) {
        test::LoopbackHttps::Response answer;
        answer.contentType = "application/json";
        answer.body = QJsonDocument(QJsonObject{{"version", version},
                                                {"notes", "<p>Faster <b>export</b></p><script>alert(1)</script>"
                                                          "<img src=\"https://tracker.example/p.png\">"},
                                                {"url", "https://zunds.app/download"}})
                          .toJson();
        server.route("/update.json", answer);
    };
    auto pointAtServer = [&](SoftwareUpdater &updater) {
        updater.setFeedUrl(server.url("/update.json"));
        updater.setTlsConfiguration(server.clientConfiguration());
    };

    {
        // The running version itself is no update.
        serveFeed(SoftwareUpdater::runningVersion());
        SoftwareUpdater updater(prefs);
        pointAtServer(updater);
        bool checked = false;
        QObject::connect(&updater, &SoftwareUpdater::checkFinished, [&] { checked = true; });
        Run run(prefs);
        run.windows.setSoftwareUpdater(&updater);
        StartWindow *start = run.launch();
        ASSERT_NE(start, nullptr);
        ASSERT_TRUE(waitUntil([&] { return checked; }));
        EXPECT_EQ(server.hits("/update.json"), 1);
        EXPECT_FALSE(start->updateButton()->isVisible());
    }

    serveFeed("999.1");
    SoftwareUpdater updater(prefs);
    pointAtServer(updater);
    RecordingSounds sounds;
    Run run(prefs);
    run.windows.setSoftwareUpdater(&updater);
    StartWindow *start = run.launch(&sounds);
    ASSERT_NE(start, nullptr);
    circleBtn *button = start->updateButton();
    ASSERT_TRUE(waitUntil([&] { return button->isVisible(); }));
    EXPECT_TRUE(sounds.played.contains("update_notification"));
    EXPECT_EQ(run.windows.softwareUpdateWindow(), nullptr);

    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    ASSERT_TRUE(waitUntil([&] {
        return run.windows.softwareUpdateWindow() && run.windows.softwareUpdateWindow()->isVisible();
    }));
    ASSERT_TRUE(waitUntil([&] { return !button->isVisible(); }));
    SoftwareUpdateWindow *window = run.windows.softwareUpdateWindow();
    EXPECT_TRUE(window->messageLabel()->text().contains("Zunds 999.1 is now available"));
    QTextDocument *notes = window->notesView()->document();
    EXPECT_TRUE(notes->toPlainText().contains("Faster export"));
    EXPECT_FALSE(notes->toPlainText().contains("alert"));
    EXPECT_FALSE(notes->toHtml().contains("tracker.example"));
    bool boldExport = false;
    for (QTextBlock block = notes->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().text() == "export")
                boldExport = it.fragment().charFormat().fontWeight() >= QFont::Bold;
    EXPECT_TRUE(boldExport) << notes->toHtml().toStdString();

    // "Remind Me Later" closes the window; the button stays away.
    QPointer<SoftwareUpdateWindow> guard(window);
    QTest::mouseClick(window->laterButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return guard.isNull(); }));
    EXPECT_FALSE(button->isVisible());

    // Asked again, "Download" opens the release's page in the browser.
    test::RecordingWorkspace desktop;
    updater.checkForUpdatesInBackground();
    ASSERT_TRUE(waitUntil([&] { return run.windows.softwareUpdateWindow() != nullptr; }));
    guard = run.windows.softwareUpdateWindow();
    QTest::mouseClick(guard->downloadButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return guard.isNull(); }));
    EXPECT_EQ(desktop->addresses, QStringList{"https://zunds.app/download"});
    EXPECT_FALSE(button->isVisible());
}

// Half a second after the window shows, the title fades in while it shrinks
// from 120 % to its own size.
TEST_F(StartWindowsTest, TheTitleSettlesFromLargerToItsOwnSize)
{
    agreedAndSetUp();
    Run run(prefs);
    StartWindow *start = run.launch();
    ASSERT_NE(start, nullptr);
    auto *title = start->findChild<QLabel *>("mainAppTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(ViewAnimations::viewScale(title), 1.0);
    ASSERT_TRUE(waitUntil([&] { return ViewAnimations::viewScale(title) > 1.05; }, 5000));
    EXPECT_LE(ViewAnimations::viewScale(title), 1.2 + 1e-6);
    ASSERT_TRUE(waitUntil([&] { return ViewAnimations::viewScale(title) == 1.0; }, 5000));
    ASSERT_TRUE(waitUntil([&] { return ViewAnimations::viewOpacity(title) == 1.0; }, 5000));
}

TEST_F(StartWindowsTest, LinkTilesOpenOnlyWebAddresses)
{
    QList<QUrl> opened;
    BentoTile::setUrlOpener([&](const QUrl &url) { opened << url; });
    BentoTile tile;
    int academy = 0;
    QObject::connect(&tile, &BentoTile::academyRequested, [&] { ++academy; });
    for (const char *url :
         {"https://zunds.app/docs/", "window:academy", "window:other", "file:///etc/passwd", ""}) {
        tile.setUrl(url);
        tile.followLink();
    }
    EXPECT_EQ(opened, QList<QUrl>{QUrl("https://zunds.app/docs/")});
    EXPECT_EQ(academy, 1);
    EXPECT_EQ(tile.radius(), 20.0);
    // Each tile rests in its own colour whatever the theming order.
    BentoTile brand, alt;
    brand.setBrandTone(true);
    alt.setAltTone(true);
    alt.setTheme(false);
    brand.setTheme(false);
    EXPECT_EQ(brand.backgroundColour(), BentoTile::brandColour());
    EXPECT_EQ(alt.backgroundColour(), BentoTile::backgroundFor(false, true, false));
    BentoTile::setUrlOpener([](const QUrl &) {});
}

// The start window's backdrop as drawn: in the dark a rounded panel over the
// first 452 px whose gradient rises from blue-black (below 40 %) to purple at
// the top; in the light a white rounded panel that stops 5 px short.
TEST_F(StartWindowsTest, TheBackdropFollowsTheTheme)
{
    agreedAndSetUp();
    auto near = [](const QColor &got, const QColor &want) {
        return qAbs(got.red() - want.red()) <= 3 && qAbs(got.green() - want.green()) <= 3 &&
               qAbs(got.blue() - want.blue()) <= 3;
    };
    for (const char *style : {"Dark", "Light"}) {
        SCOPED_TRACE(style);
        prefs.setText("AppThemeStyle", QString::fromLatin1(style));
        Run run(prefs);
        StartWindow *start = run.launch();
        ASSERT_NE(start, nullptr);
        ASSERT_GT(start->width(), 460);
        QImage image(start->size(), QImage::Format_ARGB32);
        image.fill(Qt::black);
        start->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        const int w = image.width(), h = image.height();
        if (QLatin1String(style) == QLatin1String("Dark")) {
            EXPECT_TRUE(near(image.pixelColor(226, h - 2), QColor(16, 18, 29))) << image.pixelColor(226, h - 2).name().toStdString();
            EXPECT_TRUE(near(image.pixelColor(226, 1), QColor(39, 0, 60))) << image.pixelColor(226, 1).name().toStdString();
            EXPECT_FALSE(near(image.pixelColor(460, h / 2), image.pixelColor(440, h / 2)));
            EXPECT_FALSE(near(image.pixelColor(1, 1), QColor(39, 0, 60))); // the rounded corner
        } else {
            EXPECT_EQ(image.pixelColor(w - 10, h / 2), QColor(Qt::white));
            EXPECT_NE(image.pixelColor(w - 2, h / 2), QColor(Qt::white));
            EXPECT_NE(image.pixelColor(1, 1), QColor(Qt::white));
        }
    }
}

} // namespace
} // namespace zunds
