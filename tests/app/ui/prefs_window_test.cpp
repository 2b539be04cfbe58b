// Every control of the preferences window writes its key at once, and a
// new window after a restart shows what was written.
#include "app/delegate/appdelegate.h"
#include "app/prefs/prefskeys.h"
#include "app/prefs/ui/prefswindow.h"
#include "app/shell/toolwindowopeners.h"
#include "canvas/notificationbus.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include <functional>

namespace zunds {
namespace {

// Moves the selection and then reports it as the user's own, since a change made from code does
// not emit activated().
void choose(QComboBox *box, int index)
{
    box->setCurrentIndex(index);
    Q_EMIT box->activated(index);
}

// setText() emits textChanged() but not textEdited(), so the edit signal is sent separately, as if
// the text had been typed.
void type(QLineEdit *field, const QString &text)
{
    field->setText(text);
    Q_EMIT field->textEdited(text);
}

// One row of the table: the control's object name, the key it writes, how to operate it and the
// value the key must then hold.
struct ControlCase
{
    const char *control;
    const char *key;
    std::function<void(QWidget *)> change;
    QVariant expected;
    std::function<bool(QWidget *)> shows; // what a new window shows after a restart
};

// The first half changes every control in one window, and the second builds a new window from the
// same settings file. The inner scope destroys the first window, delegate and preferences before
// the file is read again.
TEST(PrefsWindow, EveryControlWritesItsKeyAndReadsBackAfterARestart)
{
    QTemporaryDir dir;
    const QString conf = dir.path() + "/Zunds.conf";
    // The index is captured by value because the returned function outlives this call. The cast is
    // unchecked, so a row may use this helper only for a QComboBox.
    auto combo = [](int index) {
        return [index](QWidget *w) { choose(static_cast<QComboBox *>(w), index); };
    };
    auto comboAt = [](int index) {
        return [index](QWidget *w) { return static_cast<QComboBox *>(w)->currentIndex() == index; };
    };
    // Only the pointer is captured, which holds because the rows pass string literals, and those
    // live as long as the program.
    auto field = [](const char *text) {
        return [text](QWidget *w) { type(static_cast<QLineEdit *>(w), text); };
    };
    auto fieldShows = [](const char *text) {
        return [text](QWidget *w) { return static_cast<QLineEdit *>(w)->text() == text; };
    };
    // Some pop-ups store their index (windowDimming: item 2 gives 2), others the value behind the
    // item (timeBetweenBackups: item 6 gives 60). The image size typed as 0 is not kept: both the
    // key and the next window must show 1500.
    QList<ControlCase> cases = {
        {"appThemeButton", "AppThemeStyle", combo(2), "Light", comboAt(2)},
        {"windowDimmingPopBtn", "windowDimming", combo(2), 2LL, comboAt(2)},
        {"portField", "previewPortNumber", field("9090"), "9090", fieldShows("9090")},
        {"minImageSizeField", "compressMaxImgSize", field("0"), 1500LL, fieldShows("1500")},
        {"previewTypeBtn", "previewType", combo(1), 1LL, comboAt(1)},
        {"previewActionTypeBtn", "previewBtnAction", combo(1), 1LL, comboAt(1)},
        {"codeTextSizePopBtn", "codeTextSize", combo(0), "10", comboAt(0)},
        {"aiServerPortField", "MCPBridgeServerPort", field("40100"), 40100LL, fieldShows("40100")},
        {"maxBackupsField", "maxBackups", field("7"), 7LL, fieldShows("7")},
        {"backupTimerPopBtn", "timeBetweenBackups", combo(6), 60LL, comboAt(6)},
        {"codeEditorSelectionDropdown", "appCodeEditor", combo(0), "com.pelmora.zunds", comboAt(0)},
        {"aiAssistantAppSelectionDropdown", "aiAssistantApp", combo(0), "none", comboAt(0)},
    };
    // Every switch flips from its stored state and stores a number.
    QMap<QString, bool> flipped;
    {
        Preferences prefs(conf);
        // A key with an odd number of letters starts at 1, one with an even number at 0, so the
        // flips below are tried in both directions.
        for (const QString &key : prefsSwitchKeys())
            prefs.setNumber(key, key.size() % 2); // a mix of on and off
        // These two start away from the values the table picks, 60 and "Light", so a control that
        // wrote nothing would be noticed.
        prefs.setNumber("timeBetweenBackups", 30);
        prefs.setText("AppThemeStyle", "matchOS");
        AppDelegate delegate(prefs);
        PrefsWindow window(delegate);
        for (const ControlCase &c : cases) {
            auto *control = window.findChild<QWidget *>(c.control);
            ASSERT_NE(control, nullptr) << c.control;
            c.change(control);
            // Read straight after the change, with no event loop in between, so a delayed write
            // would fail here.
            EXPECT_EQ(prefs.value(c.key), c.expected) << c.control;
        }
        for (const QString &key : prefsSwitchKeys()) {
            // A switch's object name is the key itself, so no separate table is needed.
            auto *box = window.findChild<QCheckBox *>(key);
            ASSERT_NE(box, nullptr) << key.toStdString();
            // The target is the opposite of what the box shows, so setChecked() is a real change
            // and emits its signal. It is remembered for the comparison after the restart.
            const bool target = !box->isChecked();
            box->setChecked(target);
            flipped[key] = target;
            EXPECT_EQ(prefs.value(key), QVariant(qlonglong(target))) << key.toStdString();
        }
        // The reset goes first because the path set after it is the one the second window must
        // show.
        window.resetVaultLocation();
        EXPECT_EQ(prefs.stringValue("backupVaultPath"), "default");
        window.setBackupVaultPath(dir.path());
        EXPECT_EQ(prefs.stringValue("backupVaultPath"), dir.path());
    }
    // A new object on the same path has to take its values from what the first run left in the
    // file.
    Preferences prefs(conf); // the next run
    AppDelegate delegate(prefs);
    PrefsWindow window(delegate);
    for (const ControlCase &c : cases)
        EXPECT_TRUE(c.shows(window.findChild<QWidget *>(c.control))) << c.control;
    for (const QString &key : prefsSwitchKeys())
        EXPECT_EQ(window.findChild<QCheckBox *>(key)->isChecked(), flipped[key]) << key.toStdString();
    EXPECT_EQ(window.findChild<QLineEdit *>("vaultLocationField")->text(), dir.path());
}

TEST(PrefsWindow, ResetsAndTabHeights)
{
    QTemporaryDir dir;
    Preferences prefs(dir.path() + "/Zunds.conf");
    // The font, the size and the hints all start off their standard values, otherwise the resets
    // could do nothing and still pass.
    prefs.setText("codeTextTypeFace", "Courier");
    prefs.setText("codeTextSize", "20");
    for (const QString &key : notificationHintKeys())
        prefs.setText(key, "1");
    AppDelegate delegate(prefs);
    PrefsWindow window(delegate);
    window.resetCodeEditorStyle();
    EXPECT_EQ(prefs.stringValue("codeTextTypeFace"), "FiraMono-Regular");
    EXPECT_EQ(prefs.stringValue("codeTextSize"), "14");
    // The open window's pop-up must follow the reset too, not only the stored key.
    EXPECT_EQ(window.findChild<QComboBox *>("codeTextSizePopBtn")->currentText(), "14");
    window.resetNotifications();
    for (const QString &key : notificationHintKeys())
        EXPECT_EQ(prefs.stringValue(key), "0") << key.toStdString();

    // The window has to be shown first: the help button's isVisible() is true only when its window
    // is visible as well.
    window.show();
    window.setPrefTab(4);
    // Going from 435 to 290 takes 145 pixels off the height. They must come off the bottom, so the
    // top edge is compared before and after.
    const int top = window.geometry().top();
    EXPECT_EQ(window.height(), 435);
    window.setPrefTab(2);
    EXPECT_EQ(window.height(), 290);
    EXPECT_EQ(window.geometry().top(), top);
    // The help button opens the article of the tab in front.
    QList<QUrl> opened;
    // Collects the addresses instead of handing them to a browser.
    window.setURLOpener([&](const QUrl &url) { opened << url; });
    auto *help = window.findChild<QToolButton *>("prefsHelpBtn");
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(help->isVisible());
    QTest::mouseClick(help, Qt::LeftButton);
    window.setPrefTab(6);
    QTest::mouseClick(help, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 2);
    // Only the endings are compared, as the site in front of them is checked separately below.
    EXPECT_TRUE(opened[0].toString().endsWith("knowledge-base/preview-mode-doesnt-work/"));
    EXPECT_TRUE(opened[1].toString().endsWith("knowledge-base/auto-backup/"));

    // The help site is a setting: a web address is kept, anything else (a
    // file, a script, another program's scheme) gives way to the maker's site.
    const std::pair<const char *, const char *> sites[] = {
        {"http://127.0.0.1:9/help", "http://127.0.0.1:9/help/knowledge-base/auto-backup/"},
        {"file:///tmp/", "https://zunds.app/knowledge-base/auto-backup/"},
        {"javascript:alert(1)//", "https://zunds.app/knowledge-base/auto-backup/"},
        {"vscode://open?", "https://zunds.app/knowledge-base/auto-backup/"},
    };
    // Tab 6 stays in front, so each address ends in the backup article. The first setting has no
    // closing slash, and one must be put in: ".../help" becomes
    // ".../help/knowledge-base/auto-backup/".
    for (const auto &[setting, expected] : sites) {
        // The setting changes while the window is open, so the click has to use the current value,
        // not one read when the window was made.
        prefs.setText("helpSiteBaseURL", setting);
        // Emptied each time so that the count of one belongs to this click alone.
        opened.clear();
        QTest::mouseClick(help, Qt::LeftButton);
        ASSERT_EQ(opened.size(), 1) << setting;
        EXPECT_EQ(opened[0].toString(), QString::fromLatin1(expected)) << setting;
    }
}

// A code font chosen here is announced by name for the open code editor, and
// the Reset button announces the standard one.
TEST(PrefsWindow, TheCodeFontIsAnnouncedToTheCodeEditor)
{
    QTemporaryDir dir;
    Preferences prefs(dir.path() + "/Zunds.conf");
    // A known starting size makes the single key press below predictable: the item after 14 is 16.
    prefs.setText("codeTextSize", "14");
    AppDelegate delegate(prefs);
    PrefsWindow window(delegate);
    QObject context;
    int announced = 0;
    NotificationBus::instance().addObserver("codeEditorFontChanged", &context,
                                            [&](const QVariant &) { ++announced; });
    window.show();
    window.setPrefTab(4);
    auto *size = window.findChild<QComboBox *>("codeTextSizePopBtn");
    ASSERT_NE(size, nullptr);
    ASSERT_EQ(size->currentText(), "14");
    size->setFocus();
    // A real key press makes the combo box send its own signals, which choose() would have
    // imitated. One step must give one announcement.
    QTest::keyClick(size, Qt::Key_Down);
    EXPECT_EQ(prefs.stringValue("codeTextSize"), "16");
    EXPECT_EQ(announced, 1);
    // The reset adds exactly one announcement, which brings the count to two.
    QTest::mouseClick(window.findChild<QPushButton *>("resetCodeEditorBtn"), Qt::LeftButton);
    EXPECT_EQ(prefs.stringValue("codeTextSize"), "14");
    EXPECT_EQ(announced, 2);
}

// "Manage Fonts" opens the font manager once a document window has made it
// available, and is disabled until then.
TEST(PrefsWindow, ManageFontsOpensTheFontManagerWhenThereIsOne)
{
    QTemporaryDir dir;
    Preferences prefs(dir.path() + "/Zunds.conf");
    AppDelegate delegate(prefs);
    ToolWindowOpeners &openers = ToolWindowOpeners::instance();
    // The openers are shared by the whole process, so one left by an earlier test would enable the
    // button from the start.
    openers.unregisterOpener(toolwindow::fontManager);
    PrefsWindow window(delegate);
    window.show();
    auto *button = window.findChild<QPushButton *>("manageFontsBtn");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "Manage Fonts");
    EXPECT_FALSE(button->isEnabled());

    int opened = 0;
    // Only the first callback matters here; the other two are inert. It refers to the local
    // counter, so it must be unregistered before the test returns, or the shared object would keep
    // a dangling reference.
    openers.registerOpener(toolwindow::fontManager, {[&opened] { ++opened; }, [] {}, [] { return false; }});
    // The button must follow the registration at once, in the window that is already open.
    EXPECT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(opened, 1);
    openers.unregisterOpener(toolwindow::fontManager);
    EXPECT_FALSE(button->isEnabled());
}

} // namespace
} // namespace zunds
