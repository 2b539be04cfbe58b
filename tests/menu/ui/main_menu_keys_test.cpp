// Key equivalents reach their handlers through the window, stop while their
// menu is closed, and the canvas ignores clicks while a sheet is open.
#include "app/menu/menucommands.h"
#include "app/menu/ui/mainmenu.h"
#include "app/menu/ui/sheetmodeguard.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>

namespace zunds {
namespace {

// Qt matches a window's shortcuts only while that window is active. Callers must assert the result
// before sending keys; it is false if the window is not active within two seconds.
bool showActive(QWidget &window)
{
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window, 2000);
}

TEST(MainMenuKeys, KeyEquivalentsRunTheirCommandsOnlyWhileTheirMenuIsOpen)
{
    // The flag belongs to the process and not to a window, so an earlier test could have left it
    // on.
    setSheetModeActive(false);
    QMainWindow window;
    window.setCentralWidget(new QWidget);
    int newPages = 0, saves = 0;
    MainMenuHandlers handlers;
    handlers.translate = [](const QString &key) { return key; };
    handlers.set("newPage", [&newPages] { ++newPages; });
    handlers.set(menucommand::saveDoc, [&saves] { ++saves; });
    MainMenu *menu = installMainMenu(window, std::move(handlers));
    ASSERT_TRUE(showActive(window));

    // The keys go to the window and not to a menu, so they pass through Qt's shortcut handling as
    // real typing would.
    QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(newPages, 1);
    EXPECT_EQ(saves, 1);

    // The argument says whether the menus are enabled: false is the call for a sheet that opens,
    // true for one that closes.
    menu->toggleMainMenuForSheetMode(false);
    QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(newPages, 1) << "the Page menu is closed behind a sheet";
    EXPECT_EQ(saves, 2) << "Save stays as it was";

    menu->toggleMainMenuForSheetMode(true);
    QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(newPages, 2);
}

TEST(SheetModeGuard, TheCanvasIgnoresClicksWhileASheetIsOpen)
{
    setSheetModeActive(false);
    QWidget window;
    auto *canvas = new QWidget(&window);
    auto *inside = new QPushButton("canvas", canvas);
    auto *outside = new QPushButton("sheet", &window);
    // The sheet button starts at y 120, below the canvas, and is its sibling. The guard must cover
    // what is inside the canvas and leave the rest of the window alone.
    canvas->setGeometry(0, 0, 200, 100);
    inside->setGeometry(10, 10, 80, 30);
    outside->setGeometry(0, 120, 80, 30);
    installSheetModeMouseGuard(canvas);
    ASSERT_TRUE(showActive(window));
    int insideClicks = 0, outsideClicks = 0;
    QObject::connect(inside, &QPushButton::clicked, [&] { ++insideClicks; });
    QObject::connect(outside, &QPushButton::clicked, [&] { ++outsideClicks; });

    toggleMainMenuForSheetMode(false); // no main menu here: only the flag
    EXPECT_TRUE(sheetModeActive());
    // QTest sends the click to the button itself, so a guard that watched only the canvas widget's
    // own events would let it through.
    QTest::mouseClick(inside, Qt::LeftButton);
    QTest::mouseClick(outside, Qt::LeftButton);
    EXPECT_EQ(insideClicks, 0);
    EXPECT_EQ(outsideClicks, 1);

    toggleMainMenuForSheetMode(true);
    QTest::mouseClick(inside, Qt::LeftButton);
    EXPECT_EQ(insideClicks, 1);
}

} // namespace
} // namespace zunds
