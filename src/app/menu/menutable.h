#pragma once

#include <QKeySequence>
#include <QList>
#include <QSize>
#include <QString>

#include <functional>
#include <vector>

namespace zunds {

// How an item of the main menu is built.
enum MenuItemFlag : unsigned
{
    NoMenuItemFlags = 0,
    MacOnlyItem = 1,     // exists on macOS only (the system's own services)
    SeparatorBefore = 2, // a separator line above the item
    CheckableItem = 4,   // shows a check mark when its handler reports "on"
};

// Where the desktop puts an item of the application menu (macOS moves
// About, Settings and Quit into its own application menu).
enum class MenuItemRole
{
    None,
    About,
    Preferences,
    Quit,
};

// One item: found by its tag (or, for the view items, by its outlet name),
// titled with the translation of its key.
struct MenuItemSpec
{
    int tag = -1;          // -1: not reached by tag
    QString key;           // the English title, also the translation key
    QString command;       // handler id (menucommands.h); empty for submenus
    QKeySequence shortcut; // fixed key equivalent, empty for none
    QString outlet;        // name of the item's own outlet, if it has one
    QString submenu;       // outlet of the menu this item opens, if any
    unsigned flags = NoMenuItemFlags;
    MenuItemRole role = MenuItemRole::None;

    bool macOnly() const { return flags & MacOnlyItem; }
};

// One menu, named by its outlet.
struct MenuSpec
{
    QString outlet;     // "fileMenu"
    QString titleKey;   // the title the localisation sets; empty: not set
    QString builtTitle; // the title it is built with (the interface title)
    bool topLevel = false;
    std::vector<MenuItemSpec> items;
};

// Every menu of the main menu bar: the top-level menus in bar order, then
// the submenus. Items marked MacOnlyItem are not built elsewhere.
const std::vector<MenuSpec> &mainMenuTable();
const MenuSpec *findMenuSpec(const QString &outlet);
// The table entry of the item with this command id, or null.
const MenuItemSpec *findMenuItemSpec(const QString &command, QString *menuOutlet = nullptr);

// Window ▸ Window Frame Size: the frame sizes it offers, smallest first. An
// item is titled "1280 × 800" and runs "setWindowFrameSize:1280x800".
const QList<QSize> &windowFrameSizes();
QString windowFrameSizeTitle(const QSize &size);
QString windowFrameSizeCommand(const QSize &size);

// Translates a menu key; a key without a translation comes back unchanged.
using MenuTranslator = std::function<QString(const QString &key)>;
// The program's translation table ("Zunds" context).
QString translateMenuKey(const QString &key);

// The target that localising writes to (the real menus, or a recorder).
class MenuLocalizeTarget
{
public:
    virtual ~MenuLocalizeTarget() = default;
    virtual void setMenuTitle(const QString &menu, const QString &title) = 0;
    virtual void setItemTitleByTag(const QString &menu, int tag, const QString &title) = 0;
    virtual void setItemTitleByOutlet(const QString &outlet, const QString &title) = 0;
    virtual void setItemKeyEquivalent(const QString &outlet, const QKeySequence &key) = 0;
};

// The language-independent main menu: retitles every menu and item the
// localisation table knows, in table order. With the language code "fr" the
// Page menu's first item is retitled with the translation of "Nouvelle".
void mainMenuLocalizeSetUp(MenuLocalizeTarget &target, const QString &languageCode,
                           const MenuTranslator &translate);

} // namespace zunds
