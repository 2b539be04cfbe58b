// The built menu bar: titles through the translation table, the French page
// item, key equivalents, Open Recent, edit commands in the focused field and
// the keyboard shortcuts overlay against the menu's real key equivalents.
#include "app/menu/menucommands.h"
#include "app/menu/shortcutsrows.h"
#include "app/menu/ui/mainmenu.h"
#include "app/menu/ui/shortcutswindow.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTranslator>

namespace zunds {
namespace {

// A translation table for tests: a few French titles in the program's
// context, everything else left untranslated.
class FrenchTitles : public QTranslator
{
public:
    // A QTranslator with no loaded file reports itself empty, and installTranslator then returns
    // false and sends no LanguageChange event. The titles here live in code, so the class has to
    // say that it is not empty.
    bool isEmpty() const override { return false; }
    // A null string means "not found" to Qt, which then asks the next translator and in the end
    // returns the source text. Both a foreign context and a key missing from the table give null,
    // so "Publish" stays "Publish".
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        if (QByteArray(context) != "Zunds")
            return QString();
        // "Nouvelle" is a lookup key here as well as a French word: it gives "Nouvelle page",
        // while "New" gives "Nouveau". That difference lets a test tell which of the two keys a
        // menu item asked for.
        static const QHash<QByteArray, QString> titles = {
            {"New", "Nouveau"},      {"Nouvelle", "Nouvelle page"}, {"Page", "Page"},
            {"File", "Fichier"},     {"Save", "Enregistrer"},       {"Zoom In", "Agrandir"},
            {"View", "Présentation"}};
        return titles.value(source);
    }
};

// No translate function is set, so the titles come through the installed translators, which the
// first test needs. No command gets a handler either.
MainMenuHandlers plainHandlers(const QString &language)
{
    MainMenuHandlers handlers;
    handlers.languageCode = language;
    return handlers;
}

TEST(MainMenuBuild, TitlesComeFromTheTranslationTableFoundByTag)
{
    FrenchTitles french;
    // Installed before the menus are built, so that the titles are already French when the checks
    // read them.
    QCoreApplication::installTranslator(&french);
    // Both rounds use the same French table. Only the language code differs, so a title that
    // changes between them depends on the code and not on the table.
    for (const char *language : {"fr", "de"}) {
        QMainWindow window;
        MainMenu *menu = installMainMenu(window, plainHandlers(language));
        EXPECT_EQ(menu->itemWithTag("fileMenu", 0)->text(), "Nouveau");
        EXPECT_EQ(menu->menu("fileMenu")->title(), "Fichier");
        EXPECT_EQ(menu->itemWithTag("fileMenu", 5)->text(), "Enregistrer");
        // Under "fr" the item asks for "Nouvelle" and gets "Nouvelle page"; under "de" it asks for
        // "New" like the File item and gets "Nouveau".
        EXPECT_EQ(menu->itemWithTag("pageMenu", 0)->text(),
                  QString(language) == "fr" ? "Nouvelle page" : "Nouveau");
        EXPECT_EQ(menu->itemForOutlet("zoomInMenuItem")->text(), "Agrandir");
        // No translation: the key itself.
        EXPECT_EQ(menu->itemWithTag("fileMenu", 9)->text(), "Publish");
        EXPECT_EQ(menu->itemWithTag("helpMenu", 7)->text(), "Generate App Status Report");
        // The state tables find the translated titles.
        menu->hideMenuItems();
        EXPECT_FALSE(menu->mainItemWithTitle("Présentation")->isEnabled());
        menu->delegateEnableMenuItems();
        EXPECT_TRUE(menu->mainItemWithTitle("Présentation")->isEnabled());
    }
    // Tests that share the application expect English titles, so the translator must not stay
    // installed after this one.
    QCoreApplication::removeTranslator(&french);
}

TEST(MainMenuBuild, BarOrderRolesAndKeyEquivalents)
{
    QMainWindow window;
    // The window's own menu has to end up last: the ten menus of the main menu go in front of it
    // and it is neither removed nor renamed.
    window.menuBar()->addMenu("Develop"); // a menu the window had before
    MainMenu *menu = installMainMenu(window, plainHandlers("en"));
    QStringList titles;
    for (QAction *top : window.menuBar()->actions())
        titles << top->text();
    EXPECT_EQ(titles, QStringList({"Zunds", "File", "Edit", "Page", "Zund", "Fesk", "Mode", "View", "Window",
                                   "Help", "Develop"}));
    EXPECT_EQ(menu->itemForOutlet("zoomInMenuItem")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Plus));
    EXPECT_EQ(menu->actionForCommand(menucommand::saveAsDoc)->shortcut(),
              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    EXPECT_EQ(menu->actionForCommand(menucommand::undo)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    // On macOS Qt uses these roles to move the items into the application menu, whatever menu they
    // were added to.
    EXPECT_EQ(menu->actionForCommand(menucommand::terminate)->menuRole(), QAction::QuitRole);
    EXPECT_EQ(menu->actionForCommand(menucommand::openPreferences)->menuRole(), QAction::PreferencesRole);
    EXPECT_EQ(menu->actionForCommand(menucommand::showAbout)->menuRole(), QAction::AboutRole);
#ifndef Q_OS_MACOS
    // Other platforms leave these items out altogether, so the lookup gives null and not a hidden
    // or disabled action.
    for (const char *macOnly : {"Services", "Hide Zunds", "Hide Others", "Show All", "Check for Updates..."})
        EXPECT_EQ(menu->itemWithTitle("zundsMainMenu", macOnly), nullptr) << macOnly;
#endif
    // Every tag and outlet the localisation names is there.
    EXPECT_NE(menu->itemWithTag("windowMenu", 24), nullptr);
    // Tags are not row positions and may have gaps: 24 exists while 23 gives null.
    EXPECT_EQ(menu->itemWithTag("windowMenu", 23), nullptr);
    // The item found by tag and the menu found by outlet must lead to one and the same QMenu
    // object, or changes made through one would not show in the other.
    EXPECT_EQ(menu->itemWithTag("fileMenu", 8)->menu(), menu->menu("exportMenu"));
    EXPECT_EQ(menu->itemForOutlet("previewInBrowserMenuItem")->menu(), menu->menu("browserMenu"));
    EXPECT_EQ(MainMenu::current(), menu);
}

TEST(MainMenuBuild, OpenRecentListsTheProjectsByNameOpensAndClears)
{
    QMainWindow window;
    QStringList opened;
    // The provider and the clearing handler both work on this one list by reference, so the menu
    // sees the change the next time it asks.
    QStringList recent = {"/p/one.zund", "/p/two.zund"};
    MainMenuHandlers handlers = plainHandlers("en");
    handlers.recentDocuments = [&recent] { return recent; };
    handlers.openRecent = [&opened](const QString &path) { opened << path; };
    handlers.clearRecents = [&recent] { recent.clear(); };
    MainMenu *menu = installMainMenu(window, std::move(handlers));
    QMenu *recentMenu = menu->menu("recentProjectsMenu");
    QAction *openRecent = menu->itemWithTitle("fileMenu", "Open Recent");
    EXPECT_TRUE(openRecent->isEnabled());
    // No menu is popped up in the test, so the signal that makes the submenu list its projects is
    // sent by hand. The parent item above has to be enabled even before that.
    emit recentMenu->aboutToShow();
    auto texts = [&] {
        QStringList out;
        for (QAction *action : recentMenu->actions())
            out << (action->isSeparator() ? QStringLiteral("---") : action->text());
        return out;
    };
    // An entry shows the file name without folder and suffix, so "/p/one.zund" reads "one". The
    // full path is kept as the tool tip, which tells apart projects of the same name.
    EXPECT_EQ(texts(), (QStringList{"one", "two", "---", "Clear Recents"}));
    EXPECT_EQ(recentMenu->actions().at(1)->toolTip(), "/p/two.zund");
    EXPECT_TRUE(recentMenu->actions().at(1)->isEnabled());
    // The second entry reads "two", but the handler must receive the full path.
    recentMenu->actions().at(1)->trigger();
    EXPECT_EQ(opened, QStringList({"/p/two.zund"}));

    recentMenu->actions().last()->trigger(); // Clear Recents
    EXPECT_TRUE(recent.isEmpty());
    // Only the File menu is announced. By then Open Recent must be off and the submenu must
    // already hold its placeholder, since a disabled item cannot be opened to refresh it.
    emit menu->menu("fileMenu")->aboutToShow();
    EXPECT_FALSE(openRecent->isEnabled()) << "nothing to open";
    EXPECT_EQ(texts(), (QStringList{"No Recents", "---", "Clear Recents"}));
    EXPECT_FALSE(recentMenu->actions().first()->isEnabled());
    EXPECT_FALSE(recentMenu->actions().last()->isEnabled());
}

TEST(MainMenuBuild, EditCommandsActOnTheFocusedField)
{
    QMainWindow window;
    auto *field = new QLineEdit("hello menu", &window);
    window.setCentralWidget(field);
    MainMenu *menu = installMainMenu(window, plainHandlers("en"));
    window.show();
    window.activateWindow();
    field->setFocus();
    // The edit commands go to the focus widget, and a window may become active only some time
    // after it is asked to. Without the focus every check below would be meaningless, so the test
    // stops here.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == field; }, 2000));

    menu->actionForCommand(menucommand::selectAll)->trigger();
    EXPECT_EQ(field->selectedText(), "hello menu");
    // Each step lives on the one before: cut needs the selection, undo needs the cut, and the
    // later paste needs the text that cut left on the clipboard.
    menu->actionForCommand(menucommand::cut)->trigger();
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(QApplication::clipboard()->text(), "hello menu");
    menu->actionForCommand(menucommand::undo)->trigger();
    EXPECT_EQ(field->text(), "hello menu");
    field->clear();
    menu->actionForCommand(menucommand::paste)->trigger();
    EXPECT_EQ(field->text(), "hello menu");
    // Nothing focused that edits: nothing happens.
    field->clearFocus();
    window.setFocus();
    EXPECT_FALSE(routeEditCommand("copy"));
    // An unknown command gives the same false as a command without a target.
    EXPECT_FALSE(routeEditCommand("notACommand"));
}

TEST(ShortcutsWindow, ListsEveryShortcutTheMenuHas)
{
    QMainWindow window;
    MainMenu *menu = installMainMenu(window, plainHandlers("en"));
    // A filler's entry (a browser with its own key) counts as well.
    QAction *browser = menu->menu("browserMenu")->addAction("Firefox - Default");
    // The entry is added after the main menu was built and before the overlay, so the overlay has
    // to read the live menu and not a fixed list.
    browser->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_B));

    shortcutsWindow view(*menu);
    QStringList inMenu, inView;
    for (QAction *action : menu->actionsWithShortcuts())
        inMenu << action->shortcut().toString(QKeySequence::PortableText);
    for (const QKeySequence &keys : view.listedShortcuts())
        inView << keys.toString(QKeySequence::PortableText);
    // The order may differ between the two, but sorting keeps duplicates, so a key listed twice on
    // one side only still fails.
    inMenu.sort();
    inView.sort();
    EXPECT_EQ(inView, inMenu);
    EXPECT_TRUE(inView.contains("Ctrl+Alt+B"));
    // Two empty lists would also be equal; this makes sure there was something to compare.
    EXPECT_GT(inMenu.size(), 30);

    // Each labelled line shows the key of the menu item it describes.
    for (const ShortcutRow &row : shortcutsWindowRows()) {
        EXPECT_EQ(view.labelText(row.outlet), row.text) << row.outlet.toStdString();
        // A title row has text but no key, so only its label is checked.
        if (row.isTitle())
            continue;
        QAction *action = menu->actionForCommand(row.command);
        ASSERT_NE(action, nullptr) << row.command.toStdString();
        EXPECT_EQ(view.shortcutFor(row.outlet), action->shortcut()) << row.outlet.toStdString();
        // Without this, a row and an item that both lack a key would count as a match.
        EXPECT_FALSE(action->shortcut().isEmpty()) << row.outlet.toStdString();
    }
    EXPECT_EQ(view.shortcutFor("zoomInLabel"), QKeySequence(Qt::CTRL | Qt::Key_Plus));

    // A key the menu changes later shows after a reload.
    menu->actionForCommand(menucommand::zoomOut)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Underscore));
    view.reloadShortcuts();
    EXPECT_EQ(view.shortcutFor("zoomOutLabel"), QKeySequence(Qt::CTRL | Qt::Key_Underscore));
}

TEST(ShortcutsWindow, WidthByLanguageAndTheCloseButton)
{
    const QList<QPair<QString, int>> widths = {{"fr", 800}, {"it", 740}, {"en", 603}};
    for (const auto &[language, width] : widths) {
        QMainWindow window;
        MainMenu *menu = installMainMenu(window, plainHandlers(language));
        shortcutsWindow view(*menu);
        EXPECT_EQ(view.width(), width) << language.toStdString();
        // Moved away from the origin so that the check below can tell that setViewWidth changes
        // the width alone: position (10, 20) and height stay as they were.
        view.move(10, 20);
        const int height = view.height();
        view.setViewWidth(650);
        EXPECT_EQ(view.geometry(), QRect(10, 20, 650, height));
        int closes = 0;
        QObject::connect(&view, &shortcutsWindow::closeRequested, [&closes] { ++closes; });
        view.closeButton()->click();
        EXPECT_EQ(closes, 1);
    }
}

TEST(ShortcutsWindow, TheHelpItemShowsAndHidesTheOverlay)
{
    QMainWindow window;
    window.resize(1000, 700);
    MainMenu *menu = installMainMenu(window, plainHandlers("en"));
    // A child widget counts as visible only while its window is shown, so the isVisible checks
    // need this.
    window.show();
    QAction *help = menu->itemWithTitle("helpMenu", "Keyboard Shortcuts");
    help->trigger();
    auto *overlay = window.findChild<shortcutsWindow *>();
    // The pointer is used through all the toggles below, so closing the overlay must hide it and
    // not delete it.
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->isVisible());
    overlay->closeButton()->click();
    EXPECT_FALSE(overlay->isVisible());
    // The overlay was closed by its own button, not by the Help item. A flag flipped only by the
    // item would be out of step now and hide it again; the item has to go by what is really shown.
    help->trigger();
    EXPECT_TRUE(overlay->isVisible());
    help->trigger();
    EXPECT_FALSE(overlay->isVisible());
}

} // namespace
} // namespace zunds
