#pragma once

#include "app/menu/menustate.h"
#include "app/menu/menutable.h"

#include <QHash>
#include <QMainWindow>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

class QAction;
class QMenu;
class QMenuBar;

namespace zunds {

// What one menu command does. `enabled` validates the item each time its
// menu is shown or its command is about to run (absent: always valid);
// `checked` gives the check mark of checkable items.
struct MainMenuCommand
{
    std::function<void()> run;
    std::function<bool()> enabled;
    std::function<bool()> checked;
};

// The answers the window and the application delegate give to the menu,
// keyed by the command ids of menucommands.h. An item whose command has no
// handler is disabled: its owner does not exist yet.
struct MainMenuHandlers
{
    QHash<QString, MainMenuCommand> commands;
    // Open Recent lists these paths (newest first) by name; a click opens
    // one, "Clear Recents" empties the list.
    std::function<QStringList()> recentDocuments;
    std::function<void(const QString &path)> openRecent;
    std::function<void()> clearRecents;
    // Translation of menu keys (default: the program's table) and the
    // system language code (default: the locale's).
    MenuTranslator translate;
    QString languageCode;
    // Undo/Redo/Cut/Copy/Paste/Select All for the focused widget or web
    // view, the window commands (Minimize, Full Screen, Zoom, Close, and
    // File > Close on the active window) and the keyboard shortcuts overlay,
    // where no handler is given.
    bool standardHandlers = true;

    void set(const QString &command, std::function<void()> run, std::function<bool()> enabled = {},
             std::function<bool()> checked = {})
    {
        commands.insert(command, MainMenuCommand{std::move(run), std::move(enabled), std::move(checked)});
    }
};

// The program's main menu bar, built from the menu table into a window's
// QMenuBar. Qt has no automatic enabling of menu items, so each menu
// carries its own flag: while it is set, the menu validates its items (a
// handler exists and agrees) whenever it is shown, a state table runs or
// validateMenuItems() is called; while it is clear, items keep the state
// they were last given. A disabled menu disables its items and their keys.
class MainMenu : public QObject, public MenuStateTarget, public MenuLocalizeTarget
{
    Q_OBJECT
public:
    MainMenu(QMainWindow &window, MainMenuHandlers handlers);
    ~MainMenu() override;

    // The menu most recently installed (the document window's).
    static MainMenu *current();

    QMainWindow *window() const { return m_window; }
    QMenuBar *menuBar() const { return m_bar; }
    QMenu *menu(const QString &outlet) const { return m_menus.value(outlet); }
    QList<QMenu *> topLevelMenus() const;
    QAction *itemWithTag(const QString &menuOutlet, int tag) const;
    QAction *itemWithTitle(const QString &menuOutlet, const QString &title) const;
    QAction *mainItemWithTitle(const QString &title) const;
    QAction *itemForOutlet(const QString &outlet) const { return m_outletItems.value(outlet); }
    QAction *actionForCommand(const QString &command) const { return m_commandActions.value(command); }
    bool autoEnablesItems(const QString &menuOutlet) const { return m_autoEnables.value(menuOutlet, true); }
    const MainMenuHandlers &handlers() const { return m_handlers; }
    QString translate(const QString &key) const;

    // Every action of the bar that has a key equivalent, in bar order.
    QList<QAction *> actionsWithShortcuts() const;

    // The state tables (see menustate.h), applied in order.
    void enableMenuItems();
    void delegateEnableMenuItems();
    void hideMenuItems();
    void toggleMainMenuForSheetMode(bool enable);
    void toggleMainMenuForPreviewMode(bool previewModeActive);
    void applySteps(const std::vector<MenuStep> &steps);
    // Retitles every menu and item in the user's language.
    void mainMenuLocalizeSetUp();
    // Validates the auto-enabling menus again (after the document's state
    // changed) and applies every item's state to its action.
    void validateMenuItems();

    // MenuStateTarget
    void setMainItemEnabled(const QString &title, bool enabled) override;
    void setAutoEnablesItems(const QString &menu, bool autoEnables) override;
    void setItemEnabled(const QString &menu, const QString &title, bool enabled) override;
    // MenuLocalizeTarget
    void setMenuTitle(const QString &menu, const QString &title) override;
    void setItemTitleByTag(const QString &menu, int tag, const QString &title) override;
    void setItemTitleByOutlet(const QString &outlet, const QString &title) override;
    void setItemKeyEquivalent(const QString &outlet, const QKeySequence &key) override;

Q_SIGNALS:
    void menuStateChanged();

private:
    QMenu *buildMenu(const MenuSpec &spec, QWidget *parent);
    void addStandardHandlers();
    void runCommand(const QString &command);
    void fillRecentMenu();
    bool validate(QAction *action) const;
    bool hasContent(QMenu *menu) const;
    bool available(QAction *action) const;
    void applyMenu(QMenu *menu, bool parentEnabled);
    void refresh();

    QPointer<QMainWindow> m_window;
    QMenuBar *m_bar = nullptr;
    MainMenuHandlers m_handlers;
    QHash<QString, QMenu *> m_menus;
    QHash<QMenu *, QString> m_outletOfMenu;
    QList<QMenu *> m_topLevel;
    QHash<QString, QAction *> m_commandActions;
    QHash<QString, QAction *> m_outletItems;
    QHash<QString, bool> m_autoEnables;
    // Each item's own enabled flag (what validation or a table last set).
    QHash<QAction *, bool> m_itemFlags;
    QPointer<QWidget> m_shortcutsOverlay;
};

// Builds the main menu into the window's menu bar (ahead of menus already
// there), localises it and leaves it enabled as a document window needs.
MainMenu *installMainMenu(QMainWindow &window, MainMenuHandlers handlers);

// The state tables on the current main menu; nothing without one.
void enableMenuItems();
void delegateEnableMenuItems();
void hideMenuItems();
void toggleMainMenuForSheetMode(bool enable);
void toggleMainMenuForPreviewMode(bool previewModeActive);

// Runs an edit command (undo, redo, cut, copy, paste, selectAll) in the
// focused text field or web view; false when nothing focused can take it.
bool routeEditCommand(const QString &command);

} // namespace zunds
