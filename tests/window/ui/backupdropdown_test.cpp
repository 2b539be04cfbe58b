// The project button's backup drop-down on the real document window, and the
// preferences' backup switch acting on the open project.
#include "../../canvas/ui/canvastestsupport.h"

#include "app/delegate/appdelegate.h"
#include "app/delegate/ui/widgetdelegatewindows.h"
#include "app/prefs/ui/prefswindow.h"
#include "app/ui/filemenu.h"
#include "app/ui/projectselectbutton.h"
#include "controls/ui/appstyle.h"
#include "model/backup/backupsettings.h"
#include "model/backup/backupvault.h"
#include "platform/preferences.h"
#include "support/popupmenus.h"
#include "support/scriptedprompter.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

QAction *findAction(QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions()) {
        if (action->text().startsWith(text))
            return action;
        if (action->menu())
            if (QAction *inner = findAction(action->menu(), text))
                return inner;
    }
    return nullptr;
}

struct BackupWindow : ::testing::Test
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    mainAppWindow window;
    QString path;

    void SetUp() override
    {
        Preferences prefs;
        prefs.setBool(QStringLiteral("enableAutoBackups"), true);
        prefs.setText(QStringLiteral("backupVaultPath"), dir.filePath(QStringLiteral("vault-base")));
        prefs.sync();
        QDir().mkpath(dir.filePath(QStringLiteral("vault-base")));
        path = copyArchiveFixture(dir, QStringLiteral("full.zund"), QStringLiteral("Harbour.zund"));
        window.document().setPrompter(&prompter);
        window.show();
        ASSERT_TRUE(openAndWait(window, path));
    }
    void TearDown() override
    {
        Preferences prefs;
        prefs.remove(QStringLiteral("backupVaultPath"));
        prefs.remove(QStringLiteral("enableAutoBackups"));
    }
    BackupVault &vault() { return *ProjectFiles::of(window.document()).backupVault(); }
    QStringList backups() const
    {
        return QDir(dir.filePath(QStringLiteral("vault-base/backup-vault/Harbour")))
            .entryList({QStringLiteral("*.zund")}, QDir::Files);
    }
};

} // namespace

TEST_F(BackupWindow, TheProjectButtonListsStoresAndRestoresBackups)
{
    ProjectSelectButton *button = window.projectSelectButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("Harbour"));
    // Opening the project made its first copy in the vault.
    ASSERT_TRUE(waitUntil([&] { return backups().size() == 1; }));
    button->refreshAutoBackupMenu();
    QMenu *menu = button->backupMenu();
    EXPECT_EQ(menu->actions().first()->text(), QStringLiteral("Harbour"));
    ASSERT_NE(findAction(menu, QStringLiteral("Last Saved: ")), nullptr);
    ASSERT_NE(findAction(menu, QStringLiteral("Project Backups")), nullptr);
    ASSERT_NE(findAction(menu, QStringLiteral("Show In Folder")), nullptr);
    ASSERT_NE(findAction(menu, QStringLiteral("Duplicate Project")), nullptr);
    EXPECT_EQ(findAction(menu, QStringLiteral("Show In Finder")), nullptr);

    // "Store Backup" copies the project file at once. Backup names carry the
    // second they were made in, so the next one waits for a new second.
    const QDateTime first = QDateTime::currentDateTime();
    ASSERT_TRUE(waitUntil([&] { return QDateTime::currentDateTime().toSecsSinceEpoch() > first.toSecsSinceEpoch(); }));
    QAction *store = findAction(menu, QStringLiteral("Store Backup"));
    ASSERT_NE(store, nullptr);
    store->trigger();
    ASSERT_TRUE(waitUntil([&] { return backups().size() == 2; }));

    // The menu follows with the count, and the folder's size once measured.
    ASSERT_TRUE(waitUntil([&] {
        QAction *item = findAction(button->backupMenu(), QStringLiteral("Project Backups"));
        return item && item->text().contains(QStringLiteral(" x2 - ")) && item->text().endsWith(QStringLiteral(" MB"));
    }));

    // Restore: onto the open project's own file it goes beside it instead.
    QStringList offered;
    button->chooseRestoreLocation = [&](const QString &name) {
        offered << name;
        return std::optional<QString>(path);
    };
    prompter.questionAnswers = {false}; // not opened
    QAction *restore = findAction(button->backupMenu(), QStringLiteral("Restore Backup"));
    ASSERT_NE(restore, nullptr);
    const QByteArray own = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    restore->trigger();
    ASSERT_EQ(offered.size(), 1);
    EXPECT_TRUE(offered.first().startsWith(QStringLiteral("Harbour-")));
    const QStringList restored = QDir(dir.path()).entryList({QStringLiteral("Harbour backup-*.zund")});
    EXPECT_EQ(restored.size(), 1);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), own);
    ASSERT_FALSE(prompter.shown.isEmpty());
    EXPECT_EQ(prompter.shown.last().title, QStringLiteral("Open Restored Project"));

    // A backup that is gone is reported before any panel opens.
    offered.clear();
    button->restoreBackup(dir.filePath(QStringLiteral("gone.zund")));
    EXPECT_TRUE(offered.isEmpty());
    EXPECT_EQ(prompter.shown.last().message, QStringLiteral("Sorry, Zunds was unable to restore this backup."));
}

// Each backup in the drop-down reads its project's name in the menu's own
// text and then its date, small and grey.
TEST_F(BackupWindow, EachBackupItemEndsInItsDateInGrey)
{
    ProjectSelectButton *button = window.projectSelectButton();
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(waitUntil([&] { return backups().size() == 1; }));
    button->refreshAutoBackupMenu();
    QAction *list = findAction(button->backupMenu(), QStringLiteral("Project Backups"));
    ASSERT_TRUE(list && list->menu());
    QMenu *menu = list->menu();
    AppStyle style;
    menu->setStyle(&style);
    menu->popup(button->mapToGlobal(QPoint(0, button->height())));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    ASSERT_FALSE(menu->actions().isEmpty());
    QAction *entry = menu->actions().first();
    static const QRegularExpression dated(QStringLiteral("^Harbour - \\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d$"));
    EXPECT_TRUE(dated.match(entry->text()).hasMatch()) << entry->text().toStdString();
    // Each backup has its own submenu: its arrow at the right is no title.
    const MenuTitleLevels levels = menuTitleLevels(menu, entry, QStringLiteral("Harbour"), 28);
    EXPECT_LT(levels.plain, 60) << "the name keeps the menu's text colour";
    EXPECT_GT(levels.rest, 70) << "the date is grey";
    EXPECT_LT(levels.rest, 200) << "the date is drawn";
    menu->close();
    menu->setStyle(nullptr);
}

TEST_F(BackupWindow, ThePreferencesSwitchStopsAndRestartsBackups)
{
    ASSERT_TRUE(vault().autoBackupActive());
    Preferences prefs;
    AppDelegate delegate(prefs);
    WidgetDelegateWindows windows(delegate);
    delegate.setWindows(&windows);
    connectDelegateToDocumentWindow(delegate);
    delegate.openPrefs();
    ASSERT_NE(windows.prefsWindow(), nullptr);
    auto *box = windows.prefsWindow()->findChild<QCheckBox *>(QStringLiteral("enableAutoBackups"));
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isChecked());

    box->click();
    EXPECT_FALSE(prefs.boolValue(QStringLiteral("enableAutoBackups")));
    EXPECT_FALSE(vault().autoBackupActive());
    // The drop-down offers to turn them on again.
    window.projectSelectButton()->refreshAutoBackupMenu();
    EXPECT_NE(findAction(window.projectSelectButton()->backupMenu(), QStringLiteral("Enable Auto Backup")),
              nullptr);

    box->click();
    EXPECT_TRUE(vault().autoBackupActive());
    EXPECT_EQ(vault().timerInterval(), BackupSettings::current().intervalMilliseconds());
}

TEST_F(BackupWindow, TheProjectButtonsWidthFollowsItsTitleAndTheWindow)
{
    auto *button = window.findChild<ProjectSelectButton *>(QStringLiteral("projectSelectBtn"));
    ASSERT_NE(button, nullptr);
    // The opened project's name, 7 characters: 8 points each plus 25.
    EXPECT_EQ(button->text(), QStringLiteral("Harbour"));
    struct Case
    {
        int windowWidth;
        int titleLength;
        int buttonWidth;
    };
    for (const Case &c : {Case{1000, 14, 137}, Case{1000, 50, 340}, Case{1000, 0, 100}, Case{900, 60, 270},
                          Case{979, 60, 300}, Case{1100, 60, 380}, Case{1200, 60, 430}, Case{1400, 60, 450},
                          Case{1400, 50, 425}, Case{1400, 3, 100}}) {
        window.resize(c.windowWidth, 800);
        window.setWindowTitle(QString(c.titleLength, QLatin1Char('x')));
        EXPECT_TRUE(waitUntil([&] { return window.width() == c.windowWidth; }, 5000));
        // The width the button is given (the row beside the sidebars may
        // squeeze a wide one by a few points).
        EXPECT_TRUE(waitUntil([&] { return button->maximumWidth() == c.buttonWidth; }, 5000))
            << c.windowWidth << " wide, " << c.titleLength << " characters: " << button->maximumWidth();
    }
    // As the user sees it: a short title takes its own width, and a narrower
    // window narrows the button under the same long title.
    window.resize(1000, 800);
    window.setWindowTitle(QString(14, QLatin1Char('x')));
    EXPECT_TRUE(waitUntil([&] { return button->width() == 137; }, 5000)) << button->width();
    window.setWindowTitle(QString(50, QLatin1Char('x')));
    ASSERT_TRUE(waitUntil([&] { return button->width() == 340; }, 5000)) << button->width();
    window.resize(950, 800);
    EXPECT_TRUE(waitUntil([&] { return button->width() == 300; }, 5000)) << button->width();
}
