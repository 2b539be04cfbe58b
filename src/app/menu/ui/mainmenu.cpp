// Building the main menu bar from the menu table and finding its items.
#include "app/menu/ui/mainmenu.h"

#include <QAction>
#include <QFileInfo>
#include <QLocale>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace zunds {

namespace {

// Names of the dynamic properties that tie an action back to its table entry.
const char *const TagProperty = "zundsTag";
const char *const CommandProperty = "zundsCommand";
const char *const OutletProperty = "zundsOutlet";

// A QPointer turns null by itself when the menu is destroyed with its window, so current() then
// returns null and not a stale pointer.
QPointer<MainMenu> g_current;

QAction::MenuRole qtRole(MenuItemRole role)
{
    switch (role) {
    case MenuItemRole::About:
        return QAction::AboutRole;
    case MenuItemRole::Preferences:
        return QAction::PreferencesRole;
    case MenuItemRole::Quit:
        return QAction::QuitRole;
    case MenuItemRole::None:
        break;
    }
    // NoRole is set explicitly because Qt's default role lets macOS move items by guessing from
    // their text.
    return QAction::NoRole;
}

bool builtHere(const MenuItemSpec &item)
{
#ifdef Q_OS_MACOS
    Q_UNUSED(item);
    return true;
#else
    return !item.macOnly();
#endif
}

} // namespace

// The window becomes the QObject parent and so deletes this object. The translate default has to
// be in place before any menu is built, since buildMenu() calls it for each title.
MainMenu::MainMenu(QMainWindow &window, MainMenuHandlers handlers)
    : QObject(&window), m_window(&window), m_bar(window.menuBar()), m_handlers(std::move(handlers))
{
    if (!m_handlers.translate)
        m_handlers.translate = translateMenuKey;
    // Keeps the part before the underscore: "fr_CA" becomes "fr".
    if (m_handlers.languageCode.isEmpty())
        m_handlers.languageCode = QLocale().name().section(QLatin1Char('_'), 0, 0);
    if (m_handlers.standardHandlers)
        addStandardHandlers();

    // Each menu is inserted before the same first existing action, which keeps table order and
    // leaves the older menus behind ours. With an empty bar the null pointer makes insertMenu()
    // append.
    const QList<QAction *> existing = m_bar->actions();
    QAction *before = existing.isEmpty() ? nullptr : existing.first();
    for (const MenuSpec &spec : mainMenuTable()) {
        if (!spec.topLevel)
            continue;
        QMenu *menu = buildMenu(spec, m_bar);
        m_topLevel.append(menu);
        m_bar->insertMenu(before, menu);
        m_itemFlags.insert(menu->menuAction(), true);
    }
    // Needs the loop above to have registered the recent menu in m_menus; otherwise it returns
    // without doing anything.
    fillRecentMenu();
    g_current = this;
}

MainMenu::~MainMenu() = default;

MainMenu *MainMenu::current()
{
    return g_current;
}

QString MainMenu::translate(const QString &key) const
{
    return m_handlers.translate(key);
}

// Creates one menu, enters it in the lookup maps and calls itself for submenus, so a menu in the
// table must not contain itself, directly or through others.
QMenu *MainMenu::buildMenu(const MenuSpec &spec, QWidget *parent)
{
    auto *menu = new QMenu(translate(spec.builtTitle), parent);
    menu->setObjectName(spec.outlet);
    m_menus.insert(spec.outlet, menu);
    m_outletOfMenu.insert(menu, spec.outlet);
    m_autoEnables.insert(spec.outlet, true);

    for (const MenuItemSpec &item : spec.items) {
        if (!builtHere(item))
            continue;
        // No line is drawn at the top of a menu, for example when the items above were skipped on
        // this platform.
        if ((item.flags & SeparatorBefore) && !menu->actions().isEmpty())
            menu->addSeparator();
        QAction *action = nullptr;
        if (!item.submenu.isEmpty()) {
            const MenuSpec *subSpec = findMenuSpec(item.submenu);
            if (!subSpec)
                continue;
            QMenu *submenu = buildMenu(*subSpec, menu);
            // A submenu is shown under the title of the item that opens it, replacing its own
            // built title.
            submenu->setTitle(translate(item.key));
            action = menu->addMenu(submenu);
        } else {
            action = menu->addAction(translate(item.key));
            action->setShortcut(item.shortcut);
            action->setCheckable(item.flags & CheckableItem);
            const QString command = item.command;
            action->setProperty(CommandProperty, command);
            // When several items share a command, actionForCommand() finds the first one built;
            // the later ones still run it.
            if (!command.isEmpty() && !m_commandActions.contains(command))
                m_commandActions.insert(command, action);
            // The id is captured, not the handler, so the handler is looked up at the moment of
            // the click.
            connect(action, &QAction::triggered, this, [this, command] { runCommand(command); });
        }
        action->setMenuRole(qtRole(item.role));
        action->setProperty(TagProperty, item.tag);
        if (!item.outlet.isEmpty()) {
            action->setProperty(OutletProperty, item.outlet);
            m_outletItems.insert(item.outlet, action);
        }
        m_itemFlags.insert(action, true);
    }

    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        // Open Recent is enabled only with something to open, so its list is
        // read again when the File menu opens as well.
        const QString outlet = m_outletOfMenu.value(menu);
        if (outlet == QLatin1String("recentProjectsMenu") || outlet == QLatin1String("fileMenu"))
            fillRecentMenu();
        // Comes after the refill so that it works on the new recent items.
        refresh();
    });
    return menu;
}

void MainMenu::fillRecentMenu()
{
    QMenu *recent = menu(QStringLiteral("recentProjectsMenu"));
    if (!recent)
        return;
    // Flags are keyed by pointer, so they go before clear() deletes the actions; a new action at a
    // reused address would otherwise inherit an old flag.
    for (QAction *old : recent->actions())
        m_itemFlags.remove(old);
    recent->clear();
    const QStringList paths = m_handlers.recentDocuments ? m_handlers.recentDocuments() : QStringList();
    // "/work/shop.v2.txt" is listed as "shop.v2", as only the last suffix is cut. Files of the
    // same name in different folders are told apart by the tip.
    for (const QString &path : paths) {
        // Listed by name, as the start window lists them; the path is the tip.
        QAction *action = recent->addAction(QFileInfo(path).completeBaseName());
        action->setToolTip(path);
        action->setData(path);
        action->setEnabled(bool(m_handlers.openRecent));
        connect(action, &QAction::triggered, this, [this, path] {
            if (m_handlers.openRecent)
                m_handlers.openRecent(path);
        });
    }
    if (paths.isEmpty())
        recent->addAction(translate(QStringLiteral("No Recents")))->setEnabled(false);
    recent->addSeparator();
    QAction *clear = recent->addAction(translate(QStringLiteral("Clear Recents")));
    clear->setEnabled(!paths.isEmpty() && bool(m_handlers.clearRecents));
    connect(clear, &QAction::triggered, this, [this] {
        if (!m_handlers.clearRecents)
            return;
        m_handlers.clearRecents();
        fillRecentMenu();
        refresh();
    });
}

// Does nothing for an id without a handler or with an empty run function. A handler without an
// enabled function always runs.
void MainMenu::runCommand(const QString &command)
{
    const auto it = m_handlers.commands.constFind(command);
    if (it == m_handlers.commands.constEnd() || !it->run)
        return;
    // The state may have changed since the menu was last validated.
    if (it->enabled && !it->enabled())
        return;
    it->run();
}

QList<QMenu *> MainMenu::topLevelMenus() const
{
    return m_topLevel;
}

// Searches the direct items of one menu, not its submenus. Negative tags are refused because -1 is
// shared by all items not reached by tag.
QAction *MainMenu::itemWithTag(const QString &menuOutlet, int tag) const
{
    const QMenu *m = menu(menuOutlet);
    if (!m || tag < 0)
        return nullptr;
    for (QAction *action : m->actions()) {
        const QVariant value = action->property(TagProperty);
        // Separators carry no tag, and an invalid QVariant converts to 0, so without isValid()
        // they would match tag 0.
        if (value.isValid() && value.toInt() == tag)
            return action;
    }
    return nullptr;
}

// Compares with the text currently shown, so once the menu is localised the translated title must
// be passed. The first match wins.
QAction *MainMenu::itemWithTitle(const QString &menuOutlet, const QString &title) const
{
    const QMenu *m = menu(menuOutlet);
    if (!m)
        return nullptr;
    for (QAction *action : m->actions())
        if (!action->isSeparator() && action->text() == title)
            return action;
    return nullptr;
}

QAction *MainMenu::mainItemWithTitle(const QString &title) const
{
    for (QMenu *m : m_topLevel)
        if (m->title() == title)
            return m->menuAction();
    return nullptr;
}

// Starts from the bar and not from m_topLevel, so menus that were there before ours are included.
// An action that opens a submenu is never listed itself, only what lies below it.
QList<QAction *> MainMenu::actionsWithShortcuts() const
{
    QList<QAction *> found;
    // A std::function, because the lambda has to call itself by name.
    std::function<void(const QMenu *)> walk = [&](const QMenu *m) {
        for (QAction *action : m->actions()) {
            if (action->menu())
                walk(action->menu());
            else if (!action->isSeparator() && !action->shortcut().isEmpty())
                found.append(action);
        }
    };
    for (QAction *top : m_bar->actions())
        if (top->menu())
            walk(top->menu());
    return found;
}

void MainMenu::mainMenuLocalizeSetUp()
{
    // The qualifier selects the free function, which this method's name would otherwise hide. It
    // calls back into the four setters below through the MenuLocalizeTarget interface.
    zunds::mainMenuLocalizeSetUp(*this, m_handlers.languageCode, m_handlers.translate);
}

// Like the other setters, ignores a name it can't find, so table entries for items not built on
// this platform are harmless.
void MainMenu::setMenuTitle(const QString &outlet, const QString &title)
{
    if (QMenu *m = menu(outlet))
        m->setTitle(title);
}

void MainMenu::setItemTitleByTag(const QString &outlet, int tag, const QString &title)
{
    if (QAction *action = itemWithTag(outlet, tag))
        action->setText(title);
}

void MainMenu::setItemTitleByOutlet(const QString &outlet, const QString &title)
{
    if (QAction *action = itemForOutlet(outlet))
        action->setText(title);
}

// An empty key sequence removes the shortcut.
void MainMenu::setItemKeyEquivalent(const QString &outlet, const QKeySequence &key)
{
    if (QAction *action = itemForOutlet(outlet))
        action->setShortcut(key);
}

// Titles and keys are set before the first validation. The returned menu belongs to the window, so
// the caller must not delete it.
MainMenu *installMainMenu(QMainWindow &window, MainMenuHandlers handlers)
{
    auto *mainMenu = new MainMenu(window, std::move(handlers));
    mainMenu->mainMenuLocalizeSetUp();
    mainMenu->validateMenuItems();
    return mainMenu;
}

} // namespace zunds
