// The state tables on a real menu bar: document, start-window, sheet and
// preview states, automatic validation and items without an owner.
#include "app/menu/menucommands.h"
#include "app/menu/ui/mainmenu.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMainWindow>
#include <QMenu>

#include <memory>

namespace zunds {
namespace {

// A window whose menu has a handler for every command of the table, each
// valid until the test says otherwise.
struct MenuFixture
{
    // The handlers capture this, so the fixture has to stay where it was built. The QMainWindow
    // member ensures that, as it makes the struct impossible to copy.
    explicit MenuFixture(bool everyHandler = true)
    {
        setSheetModeActive(false);
        MainMenuHandlers handlers;
        handlers.translate = [](const QString &key) { return key; };
        handlers.languageCode = QStringLiteral("en");
        if (everyHandler) {
            // The commands are read from the table, so a command added there gets a counter and a
            // validator without a change here. Rows with no command have nothing to run and are
            // passed over.
            for (const MenuSpec &spec : mainMenuTable())
                for (const MenuItemSpec &item : spec.items)
                    if (!item.command.isEmpty())
                        handlers.set(
                            item.command, [this, c = item.command] { ++runs[c]; },
                            [this, c = item.command] { return valid.value(c, true); });
        }
        menu = installMainMenu(window, std::move(handlers));
    }
    // A title that is not found records a failure and then reads as disabled. Without the
    // EXPECT_NE, a misspelt title would quietly satisfy every EXPECT_FALSE.
    bool on(const char *menuOutlet, const char *title) const
    {
        QAction *action = menu->itemWithTitle(menuOutlet, title);
        EXPECT_NE(action, nullptr) << menuOutlet << " " << title;
        return action && action->isEnabled();
    }
    bool mainOn(const char *title) const
    {
        QAction *action = menu->mainItemWithTitle(title);
        EXPECT_NE(action, nullptr) << title;
        return action && action->isEnabled();
    }

    QMainWindow window;
    MainMenu *menu = nullptr;
    // Runs by command name; value() gives 0 for a command that never ran.
    QHash<QString, int> runs;
    // What each validator answers. A command with no entry is valid, so a test writes down only
    // the ones it turns off.
    QHash<QString, bool> valid;
};

// Both the start window and an open sheet switch these off. Preview mode keeps View on, so its
// test has a list of its own.
const char *const documentMenus[] = {"Page", "Zund", "Fesk", "Mode", "View"};

TEST(MainMenuState, StartWindowClosesTheDocumentMenusAndOpeningAProjectReopensThem)
{
    MenuFixture f;
    // Despite its name the call disables and does not hide: the items are still found by title and
    // only their enabled state changes.
    f.menu->hideMenuItems();
    for (const char *title : documentMenus)
        EXPECT_FALSE(f.mainOn(title)) << title;
    EXPECT_TRUE(f.mainOn("Window"));
    EXPECT_TRUE(f.mainOn("Edit"));
    for (const char *title : {"Project Settings", "Import Assets", "Export", "Publish"})
        EXPECT_FALSE(f.on("fileMenu", title)) << title;
    EXPECT_TRUE(f.on("fileMenu", "New"));
    EXPECT_TRUE(f.on("fileMenu", "Open..."));
    // Validation has to be off for the File menu. Otherwise its next opening would ask the
    // handlers, which all answer valid here, and switch Export and the others back on.
    EXPECT_FALSE(f.menu->autoEnablesItems("fileMenu"));
    // The items of a closed menu lose their key equivalents too.
    EXPECT_FALSE(f.menu->actionForCommand("newPage")->isEnabled());

    f.menu->delegateEnableMenuItems();
    for (const char *title : documentMenus)
        EXPECT_TRUE(f.mainOn(title)) << title;
    EXPECT_TRUE(f.mainOn("Window"));
    for (const char *title : {"Project Settings", "Import Assets", "Export", "Publish"})
        EXPECT_TRUE(f.on("fileMenu", title)) << title;
    EXPECT_TRUE(f.menu->actionForCommand("newPage")->isEnabled());
}

TEST(MainMenuState, SheetModeReducesTheMenusAndRestoresThem)
{
    MenuFixture f;
    // Puts the menus into their document state first, so that whatever is off below was switched
    // off by the sheet.
    f.menu->enableMenuItems();
    f.menu->toggleMainMenuForSheetMode(false);
    EXPECT_TRUE(sheetModeActive());
    for (const char *title : documentMenus)
        EXPECT_FALSE(f.mainOn(title)) << title;
    EXPECT_TRUE(f.mainOn("Edit"));
    EXPECT_TRUE(f.mainOn("Window"));
    for (const char *title : {"Import Assets", "Project Settings", "Export"})
        EXPECT_FALSE(f.on("fileMenu", title)) << title;
    EXPECT_TRUE(f.on("fileMenu", "Save"));
    // The Export menu keeps validating its items; its parent item is off.
    EXPECT_TRUE(f.menu->autoEnablesItems("exportMenu"));
    EXPECT_FALSE(f.on("fileMenu", "Export"));
    // Dev Tools stays usable; the managers do not.
    EXPECT_TRUE(f.on("windowMenu", "Dev Tools"));
    EXPECT_TRUE(f.on("windowMenu", "Minimize"));
    for (const char *title :
         {"Asset Manager", "Class Manager", "Class Library Manager", "Menu Manager", "Colour Manager",
          "Code Editor", "SEO Helper", "Project Notes", "Wordpress Custom Data Manager", "Extension Manager"})
        EXPECT_FALSE(f.on("windowMenu", title)) << title;
    EXPECT_TRUE(f.on("windowMenu", "Font Manager")) << "not in the table: keeps its state";

    // The same call with true clears the flag and brings the menus back.
    f.menu->toggleMainMenuForSheetMode(true);
    EXPECT_FALSE(sheetModeActive());
    for (const char *title : documentMenus)
        EXPECT_TRUE(f.mainOn(title)) << title;
    for (const char *title : {"Import Assets", "Project Settings", "Export"})
        EXPECT_TRUE(f.on("fileMenu", title)) << title;
    // Page Guides and Class Library Manager come back through validation.
    EXPECT_TRUE(f.on("pageMenu", "Page Guides"));
    EXPECT_TRUE(f.on("windowMenu", "Class Library Manager"));
    EXPECT_TRUE(f.on("pageMenu", "Select"));
}

TEST(MainMenuState, AMenuThatStoppedValidatingKeepsItsItemsAsTheyWere)
{
    MenuFixture f;
    f.menu->toggleMainMenuForSheetMode(false);
    // The document's state changes while the sheet is open: Save would no
    // longer validate, but the File menu does not validate now.
    f.valid[menucommand::saveDoc] = false;
    // Asks the menus to validate again, but a menu whose automatic validation is off is passed
    // over. Save therefore stays enabled although its validator now says no.
    f.menu->validateMenuItems();
    EXPECT_TRUE(f.on("fileMenu", "Save"));
    // Still, the command checks its owner before it runs.
    f.menu->actionForCommand(menucommand::saveDoc)->trigger();
    // The action is still enabled, so Qt does emit its trigger. The count stays 0 because the
    // validator is asked once more at that moment.
    EXPECT_EQ(f.runs.value(menucommand::saveDoc), 0);

    // Turning validation back on also validates at once: Save goes off here without the File menu
    // being opened.
    f.menu->toggleMainMenuForSheetMode(true);
    EXPECT_FALSE(f.on("fileMenu", "Save"));
    f.valid[menucommand::saveDoc] = true;
    // A changed answer reaches the item only when the menu asks again, which it does just before
    // it shows.
    emit f.menu->menu("fileMenu")->aboutToShow();
    EXPECT_TRUE(f.on("fileMenu", "Save"));
    f.menu->actionForCommand(menucommand::saveDoc)->trigger();
    EXPECT_EQ(f.runs.value(menucommand::saveDoc), 1);
}

TEST(MainMenuState, PreviewModeReducesTheMenusAndRestoresThem)
{
    MenuFixture f;
    f.menu->enableMenuItems();
    // Here true enters the mode, the reverse of the sheet call, where true means the menus are
    // restored.
    f.menu->toggleMainMenuForPreviewMode(true);
    for (const char *title : {"Page", "Mode", "Zund", "Fesk"})
        EXPECT_FALSE(f.mainOn(title)) << title;
    EXPECT_TRUE(f.mainOn("View")) << "preview mode is left through the View menu";
    // This item is the way back to editing, so an enabled View menu alone would not be enough.
    EXPECT_TRUE(f.menu->itemForOutlet("previewModeMenuItem")->isEnabled());
    EXPECT_FALSE(f.on("fileMenu", "Import Assets"));
    EXPECT_FALSE(f.on("fileMenu", "Project Settings"));
    EXPECT_TRUE(f.on("fileMenu", "Save"));
    // The Edit menu is only partly reduced: finding, replacing and the class commands go off while
    // Copy stays on.
    for (const char *title : {"Find and Replace", "Copy Classes", "Paste Classes", "Remove Classes"})
        EXPECT_FALSE(f.on("editMenu", title)) << title;
    EXPECT_TRUE(f.on("editMenu", "Copy"));
    for (const char *title : {"Icon Manager", "Interaction Manager", "Class Library Manager"})
        EXPECT_FALSE(f.on("windowMenu", title)) << title;
    EXPECT_TRUE(f.on("windowMenu", "Full Screen"));
    EXPECT_FALSE(sheetModeActive()) << "the two modes are independent";

    f.menu->toggleMainMenuForPreviewMode(false);
    for (const char *title : {"Page", "Mode", "Zund", "Fesk"})
        EXPECT_TRUE(f.mainOn(title)) << title;
    for (const char *title : {"Find and Replace", "Copy Classes", "Paste Classes", "Remove Classes"})
        EXPECT_TRUE(f.on("editMenu", title)) << title;
    EXPECT_TRUE(f.on("windowMenu", "Icon Manager"));
    EXPECT_TRUE(f.on("fileMenu", "Import Assets"));
}

TEST(MainMenuState, ItemsWithoutAnOwnerAreDisabledNotDead)
{
    // The fixture gives every command a handler, so this test builds its own menu in which only
    // New has one.
    setSheetModeActive(false);
    QMainWindow window;
    int news = 0;
    MainMenuHandlers handlers;
    handlers.translate = [](const QString &key) { return key; };
    handlers.set(menucommand::newProject, [&news] { ++news; });
    MainMenu *menu = installMainMenu(window, std::move(handlers));
    menu->enableMenuItems();

    EXPECT_TRUE(menu->itemWithTitle("fileMenu", "New")->isEnabled());
    menu->itemWithTitle("fileMenu", "New")->trigger();
    EXPECT_EQ(news, 1);
    // Export opens a submenu and is off as well, not only the items that run a command themselves.
    for (const char *title : {"Save", "Project Settings", "Publish", "Export", "Assets", "Purge"})
        EXPECT_FALSE(menu->itemWithTitle("fileMenu", title)->isEnabled()) << title;
    EXPECT_FALSE(menu->itemWithTitle("windowMenu", "Class Manager")->isEnabled());
    EXPECT_FALSE(menu->itemWithTitle("windowMenu", "Dev Tools")->isEnabled());
    // The standard commands answer without a handler from the window.
    for (const char *title : {"Minimize", "Full Screen", "Zoom", "Close"})
        EXPECT_TRUE(menu->itemWithTitle("windowMenu", title)->isEnabled()) << title;
    for (const char *title : {"Undo", "Redo", "Cut", "Copy", "Paste", "Select All"})
        EXPECT_TRUE(menu->itemWithTitle("editMenu", title)->isEnabled()) << title;
    EXPECT_TRUE(menu->itemWithTitle("helpMenu", "Keyboard Shortcuts")->isEnabled());
    // Nothing to open again: Open Recent is off.
    EXPECT_FALSE(menu->itemWithTitle("fileMenu", "Open Recent")->isEnabled());
    // Turning a menu's validation off and on again does not revive them.
    menu->toggleMainMenuForSheetMode(false);
    // The restoring call lets validation decide and does not simply enable everything. Save still
    // has no handler, so it stays off.
    menu->toggleMainMenuForSheetMode(true);
    EXPECT_FALSE(menu->itemWithTitle("fileMenu", "Save")->isEnabled());
}

TEST(MainMenuState, CheckMarksFollowTheirHandlers)
{
    setSheetModeActive(false);
    QMainWindow window;
    bool layerTreeShown = true;
    MainMenuHandlers handlers;
    // The third argument is the validator, left empty, and the command can still run without one.
    // The fourth reports whether the item is to be checked.
    handlers.set(
        menucommand::toggleLayerTree, [&] { layerTreeShown = !layerTreeShown; }, {},
        [&] { return layerTreeShown; });
    MainMenu *menu = installMainMenu(window, std::move(handlers));
    QAction *item = menu->itemForOutlet("layerTreeMenuItem");
    // The mark is right as soon as the menu is built, before any aboutToShow.
    EXPECT_TRUE(item->isChecked());
    item->trigger();
    // Opening the menu reads the mark from the handler again, so it shows the variable, which the
    // trigger turned from true to false.
    emit menu->menu("viewMenu")->aboutToShow();
    EXPECT_FALSE(item->isChecked());
}

} // namespace
} // namespace zunds
