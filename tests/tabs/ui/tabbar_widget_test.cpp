/*
 * Drives the tab bar, its items and the new-project sheet much as a user would, with synthetic
 * mouse events, clicked buttons and hand-emitted edit signals, then checks the widgets against the
 * model behind them. The fixture plays the host: it supplies canvases, answers the save question
 * from a list and completes saves on the spot, so a close can run from button to removed tab
 * without a dialog. The sheet tests replace that host with hooks that record calls or hand over a
 * project state. The theme test needs no fixture, but it switches a process-wide setting and must
 * put it back.
 */
#include "app/tabs/projecttabs.h"
#include "app/tabs/ui/apptabbar.h"
#include "app/tabs/ui/apptabbaritem.h"
#include "app/tabs/ui/newprojectsheet.h"
#include "controls/controltheme.h"
#include "support/recordingscriptview.h"
#include "support/testenvironment.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// Member order matters: tabs is built from env's support folder, so env has to be declared before
// it.
struct TabBarWidgetFixture : ::testing::Test
{
    TestEnvironment env;
    ProjectTabs tabs{env.supportFolder()};
    std::vector<std::unique_ptr<RecordingScriptView>> views;
    // Taken from the front, one for each save question. Once the list is empty a question is
    // answered with Cancel, so an unexpected prompt leaves its tab open rather than closing it.
    QList<SaveChoice> answers;
    int saves = 0;

    void SetUp() override
    {
        ProjectTabs::Host host;
        // The model gets a bare pointer while views keeps ownership. Holding each view through a
        // unique_ptr keeps its address steady when the vector grows.
        host.createNewWebViewCanvas = [this]() -> ScriptView * {
            views.push_back(std::make_unique<RecordingScriptView>());
            return views.back().get();
        };
        host.promptSaveBeforeClose = [this](const QString &) {
            return answers.isEmpty() ? SaveChoice::Cancel : answers.takeFirst();
        };
        // Marks the live session saved before reporting, and calls done before returning, so the
        // rest of a close sees a clean session and needs no waiting.
        host.saveProject = [this](const QString &, std::function<void(SaveOutcome)> done) {
            ++saves;
            tabs.live().session.changesSaved = true;
            done(SaveOutcome::Saved);
        };
        tabs.setHost(host);
        views.push_back(std::make_unique<RecordingScriptView>());
        tabs.setInitialCanvas(views.back().get());
    }

    // Matches the whole text and looks only at this menu's own entries, not inside submenus; gives
    // null when nothing matches.
    QAction *menuAction(QMenu *menu, const QString &text)
    {
        for (QAction *action : menu->actions()) {
            if (action->text() == text)
                return action;
        }
        return nullptr;
    }
};

TEST_F(TabBarWidgetFixture, ItemsFollowTheModelAndClicksSelect)
{
    appTabBar bar(tabs);
    bar.resize(800, 38);
    bar.show();
    const QString a = tabs.createNewZundsProject();
    const QString b = tabs.createNewZundsProject();
    const QString c = tabs.createNewZundsProject();
    ASSERT_EQ(bar.tabItems().size(), 3);
    // In the 38-high bar, a top of 4 and a height of 30 leave 4 points below the tab as well.
    EXPECT_EQ(bar.tabItems()[0]->geometry(), QRect(8, 4, 256, 30));
    EXPECT_TRUE(bar.tabItems()[2]->isSelected());
    EXPECT_FALSE(bar.tabItems()[0]->isSelected());

    appTabBarItem *first = bar.tabItems()[0];
    const QPointF local(120, 15);
    QMouseEvent press(QEvent::MouseButtonPress, local, first->mapToGlobal(local), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // Qt's buttons argument is the state after the event: the press lists the left button as held,
    // while the release names it as the cause and lists none.
    QMouseEvent release(QEvent::MouseButtonRelease, local, first->mapToGlobal(local), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(first, &press);
    QApplication::sendEvent(first, &release);
    EXPECT_EQ(tabs.activeOpenProjectID(), a);
    EXPECT_TRUE(bar.tabItems()[0]->isSelected());

    // "New Project" from the first tab's insert menu puts the tab second.
    std::unique_ptr<QMenu> menu(bar.tabItems()[0]->buildInsertMenu(nullptr));
    EXPECT_EQ(menu->title(), QStringLiteral("Insert Menu"));
    for (const char *title : {"New Project", "Duplicate Project", "Recents"})
        EXPECT_FALSE(menuAction(menu.get(), title)->icon().isNull()) << title;
    QMenu *recents = menuAction(menu.get(), "Recents")->menu();
    ASSERT_NE(recents, nullptr);
    // With nothing opened before, the submenu still holds one entry, a disabled placeholder, so
    // first() has something to return.
    EXPECT_EQ(recents->actions().first()->text(), QStringLiteral("No Recents"));
    EXPECT_FALSE(recents->actions().first()->isEnabled());
    menuAction(menu.get(), "New Project")->trigger();
    QApplication::processEvents();
    ASSERT_EQ(bar.tabItems().size(), 4);
    EXPECT_EQ(bar.tabItems()[1]->tabID, tabs.activeOpenProjectID());
    // The order is now a, new, b, c. Skipping two leaves b and c, which shows that the insertion
    // pushed them along without swapping them.
    EXPECT_EQ(tabs.tabBar().tabIDs().mid(2), (QStringList{b, c}));

    // Closing an unsaved tab with the close button asks; Save closes it.
    tabs.live().session.changesSaved = false;
    // One answer only: a second question during this close would get Cancel, and the tab count
    // below would stay at 4.
    answers = {SaveChoice::Save};
    appTabBarItem *second = bar.tabItems()[1];
    second->closeButton()->click();
    QApplication::processEvents();
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(bar.tabItems().size(), 3);
}

// A tab dragged with the mouse past two others moves there, telling of one
// move on release; a three-point wiggle moves nothing.
TEST_F(TabBarWidgetFixture, DraggingATabReordersOnlyPastItsStartDistance)
{
    appTabBar bar(tabs);
    bar.resize(900, 38);
    bar.show();
    const QString a = tabs.createNewZundsProject();
    const QString b = tabs.createNewZundsProject();
    const QString c = tabs.createNewZundsProject();
    QList<QPair<int, int>> moves;
    // Connected after the three tabs exist, so only later moves are recorded. The tabs object
    // outlives this test body; with the bar as context the connection ends when the bar does.
    QObject::connect(&tabs, &ProjectTabs::tabMoved, &bar, [&](int from, int to) { moves.append({from, to}); });

    // Steps are distances from the press point, not from the previous step: {1, 3, 2} wanders out
    // to 3 points and back to 2, and never adds up to 6.
    auto drag = [&](appTabBarItem *item, const QList<int> &steps) {
        QPointF local(120, 15);
        auto send = [&](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons) {
            QMouseEvent event(type, local, item->mapToGlobal(local), button, buttons, Qt::NoModifier);
            QApplication::sendEvent(item, &event);
        };
        send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
        // Taken once, before any move, because the item shifts during the drag and its local
        // coordinates shift with it.
        const QPointF start = item->mapToGlobal(QPointF(120, 15));
        for (int dx : steps) {
            // The item moves under the pointer: its local point follows the global one.
            local = item->mapFromGlobal(start + QPointF(dx, 0));
            send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton);
        }
        send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
        QApplication::processEvents();
    };

    drag(bar.tabItems()[0], {1, 3, 2});
    EXPECT_EQ(tabs.tabBar().tabIDs(), (QStringList{a, b, c}));
    EXPECT_TRUE(moves.isEmpty());

    appTabBarItem *first = bar.tabItems()[0];
    // If tabs are 256 wide, as in the 800-point bar above, two of them span 512, so the last step
    // of 520 carries the tab just past both neighbours.
    drag(first, {10, 100, 200, 300, 400, 520});
    EXPECT_EQ(tabs.tabBar().tabIDs(), (QStringList{b, c, a}));
    // The drag crosses two neighbours, yet one signal is expected, from the starting index to the
    // final one, and not 0 to 1 followed by 1 to 2.
    EXPECT_EQ(moves, (QList<QPair<int, int>>{{0, 2}}));
    // Compares pointers: the dragged widget itself changes place in the list and is not rebuilt.
    EXPECT_EQ(bar.tabItems()[2], first);
}

TEST_F(TabBarWidgetFixture, NewProjectFromTheSheetOpensInANewTabWithItsSettings)
{
    appTabBar bar(tabs);
    bar.resize(800, 38);
    tabs.createNewZundsProject();
    const QString id = tabs.createNewZundsProject();
    int unsaved = 0;
    QStringList scripts;
    QStringList pageUpdates;
    newProjectStartWindow::Hooks hooks;
    hooks.setProjectStateUnsaved = [&] { ++unsaved; };
    hooks.executeJS = [&](const QString &s) { scripts << s; };
    hooks.updateValueForAllPages = [&](const QString &f, const QString &v) { pageUpdates << f + "=" + v; };
    hooks.projectState = [&] { return tabs.projectState(id); };
    newProjectStartWindow sheet(hooks);
    sheet.resetFields(true);
    sheet.show();
    EXPECT_EQ(sheet.embedAssetCheck->isChecked(), true);
    // Pins the length of the language list, so adding or removing a language means changing this
    // number too.
    EXPECT_EQ(sheet.pageLangButton->count(), 192);

    sheet.siteNameField->setText("Harbour");
    // QLineEdit emits textEdited only for typing, not for setText, so the test emits it by hand.
    // The combo boxes below need the same for activated, which setCurrentIndex does not emit.
    Q_EMIT sheet.siteNameField->textEdited("Harbour");
    sheet.frameworkButton->setCurrentIndex(1);
    Q_EMIT sheet.frameworkButton->activated(1);
    const int wp = sheet.cmsPopUpButton->findData("wordpress");
    EXPECT_EQ(wp, 1);
    sheet.cmsPopUpButton->setCurrentIndex(wp);
    Q_EMIT sheet.cmsPopUpButton->activated(wp);
    const int italian = sheet.pageLangButton->findText("Italian");
    sheet.pageLangButton->setCurrentIndex(italian);
    Q_EMIT sheet.pageLangButton->activated(italian);
    sheet.closeWindow();

    EXPECT_EQ(tabs.activeOpenProjectID(), id);
    EXPECT_EQ(bar.tabItems().last()->tabID, id);
    // The tab keeps its project title although the site name was set to Harbour: the two are
    // separate values.
    EXPECT_EQ(bar.tabItems().last()->title(), QStringLiteral("New Project"));
    EXPECT_EQ(tabs.live().state.siteName, QStringLiteral("Harbour"));
    EXPECT_EQ(tabs.live().state.frameworkVersion, QStringLiteral("bootstrap4"));
    EXPECT_EQ(tabs.live().state.projectCMS, QStringLiteral("wordpress"));
    EXPECT_EQ(tabs.live().state.projectLang, QStringLiteral("it"));
    EXPECT_TRUE(pageUpdates.contains("pageLang=it"));
    EXPECT_GE(unsaved, 3);
    // The CMS and language were chosen after the framework, so this also shows that neither of
    // them left a different script at the end of the list.
    EXPECT_EQ(scripts.last(), QStringLiteral("setProjectFrameWork(\"bootstrap4\")"));
    EXPECT_EQ(newProjectStartWindow::widthForLanguage("it"), 470);
    EXPECT_EQ(newProjectStartWindow::widthForLanguage("de"), 426);
}

// Each information button opens the popover under itself with its own text.
TEST_F(TabBarWidgetFixture, NewProjectSheetInformationButtonsExplainTheirFields)
{
    ProjectState state;
    newProjectStartWindow::Hooks hooks;
    hooks.projectState = [&] { return &state; };
    newProjectStartWindow sheet(hooks);
    sheet.show();
    // Visibility and screen positions are checked below, so the window must really be on screen
    // first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    const QString optional = "This data is optional and can be set at any time via the project settings.";
    const QList<std::pair<QToolButton *, QString>> cases = {
        {sheet.siteNameInfoBtn, "The site name value is used for social cards. " + optional},
        {sheet.siteAddressInfoBtn, "The web address this site will be hosted at. " + optional},
        {sheet.embedAssetsInfoBtn,
         "Embedding assets will store all of the files such as images and video into a single Zunds project file."},
    };
    for (const auto &[button, text] : cases) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
        QFrame *popover = sheet.infoPopover();
        ASSERT_NE(popover, nullptr);
        EXPECT_TRUE(popover->isVisible());
        EXPECT_EQ(popover->findChild<QLabel *>()->text(), text);
        // The button's bottom edge is mapped to screen coordinates so that it can be compared with
        // the popover's top; equal values, with the popover touching the button, also pass.
        EXPECT_GE(popover->geometry().top(), button->mapToGlobal(QPoint(0, button->height())).y());
        // Hidden again so that the next round's visibility check proves that its own click opened
        // the popover.
        popover->hide();
    }
    // A number without a text of its own gives an empty string.
    EXPECT_TRUE(newProjectStartWindow::popoverInfoText(4).isEmpty());
}

TEST_F(TabBarWidgetFixture, DulmAnswerYesSwitchesSuffixAndCleanURLs)
{
    ProjectState state;
    QStringList calls;
    newProjectStartWindow::Hooks hooks;
    // The question and both kinds of update write to one list, so the comparison below checks
    // their order too: the question comes before any change. Returning true stands for Yes.
    hooks.question = [&](const QString &, const QString &title, const QString &, const QString &) {
        calls << "ask " + title;
        return true;
    };
    hooks.updateValueForAllPages = [&](const QString &f, const QString &v) { calls << f + "=" + v; };
    hooks.updateExportSetting = [&](const QString &k, const QVariant &v) { calls << k + "=" + v.toString(); };
    hooks.projectState = [&] { return &state; };
    newProjectStartWindow sheet(hooks, true);
    // None, Wordpress, October CMS, then Dulm.
    const int dulm = sheet.cmsPopUpButton->findData("dulm");
    ASSERT_EQ(dulm, 3);
    sheet.cmsPopUpButton->setCurrentIndex(dulm);
    Q_EMIT sheet.cmsPopUpButton->activated(dulm);
    EXPECT_EQ(calls, (QStringList{"ask Dulm CMS", "pageSuffix=php", "cleanURL=true"}));
    // Yes reaches three places: the recorded calls, the project state and the sheet's own
    // extension drop-down.
    EXPECT_EQ(state.defaultPageExt, QStringLiteral("php"));
    EXPECT_EQ(sheet.pageExtDropdown->currentText(), QStringLiteral("PHP"));
}

} // namespace

namespace {

TEST_F(TabBarWidgetFixture, AClosedTabIsHiddenAtOnce)
{
    appTabBar bar(tabs);
    bar.resize(800, 38);
    bar.show();
    tabs.createNewZundsProject();
    tabs.createNewZundsProject();
    ASSERT_EQ(bar.tabItems().size(), 2);
    // A QPointer turns null when its object is destroyed, so the test can tell a hidden item from
    // a deleted one.
    QPointer<appTabBarItem> closed = bar.tabItems()[1];
    // A close chain may ask its next question before the deleted item goes:
    // the closed tab must not stay drawn over its neighbour meanwhile.
    tabs.tabBar().removeTabAtIndex(1);
    // No events are processed after the removal, so the item still exists here; that is the
    // interval in which it has to be hidden already.
    ASSERT_FALSE(closed.isNull());
    EXPECT_FALSE(closed->isVisible());
    EXPECT_EQ(bar.tabItems().size(), 1);
}

} // namespace

// The selected tab is a light card in the light theme and a dark one in the
// dark theme, so its title (in the theme's text colour) always reads.
TEST(TabBarItemTheme, TheSelectedTabFollowsTheProgramTheme)
{
    appTabBarItem item(QStringLiteral("Site"));
    item.resize(200, 28);
    item.setSelected(true);
    ControlTheme::instance().setAppDarkMode(false);
    // grab() renders the widget without showing it. The sample lies halfway across the 200-point
    // item and 4 points from its top.
    const QColor light = item.grab().toImage().pixelColor(100, 4);
    ControlTheme::instance().setAppDarkMode(true);
    const QColor dark = item.grab().toImage().pixelColor(100, 4);
    // The theme object is shared by the whole process, so light mode is set again before the
    // checks, and later tests do not inherit dark mode.
    ControlTheme::instance().setAppDarkMode(false);
    EXPECT_GT(light.lightness(), 200) << light.name().toStdString();
    // Lightness runs from 0 to 255 and the limit is relative: a light card at 240 needs a dark one
    // below 180.
    EXPECT_LT(dark.lightness(), light.lightness() - 60) << dark.name().toStdString();
}
