// The enabled state of the main menu's items. Each item keeps its own flag;
// an auto-enabling menu rewrites its items' flags from validation, and what
// an action shows is its flag, its owner's presence and its menu's state.
#include "app/menu/ui/mainmenu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace zunds {

namespace {
const char *const MenuStateCommandProperty = "zundsCommand";
}

bool MainMenu::hasContent(QMenu *m) const
{
    for (QAction *action : m->actions()) {
        if (action->isSeparator())
            continue;
        if (available(action))
            return true;
    }
    return false;
}

bool MainMenu::available(QAction *action) const
{
    if (QMenu *sub = action->menu())
        return hasContent(sub);
    const QVariant command = action->property(MenuStateCommandProperty);
    if (!command.isValid()) // an entry a filler added (recent projects, browsers)
        return m_itemFlags.value(action, action->isEnabled());
    const auto it = m_handlers.commands.constFind(command.toString());
    return it != m_handlers.commands.constEnd() && it->run;
}

bool MainMenu::validate(QAction *action) const
{
    if (!available(action))
        return false;
    if (action->menu())
        return true;
    const auto it = m_handlers.commands.constFind(action->property(MenuStateCommandProperty).toString());
    if (it == m_handlers.commands.constEnd())
        return m_itemFlags.value(action, true);
    if (it->checked && action->isCheckable())
        action->setChecked(it->checked());
    return !it->enabled || it->enabled();
}

void MainMenu::applyMenu(QMenu *m, bool parentEnabled)
{
    const bool autoEnables = autoEnablesItems(m_outletOfMenu.value(m));
    for (QAction *action : m->actions()) {
        if (action->isSeparator())
            continue;
        if (!m_itemFlags.contains(action)) { // first seen: a filler's entry
            m_itemFlags.insert(action, action->isEnabled());
            // Fillers replace their entries; a new entry at a freed address
            // must not inherit the old one's state.
            connect(action, &QObject::destroyed, this, [this, action] { m_itemFlags.remove(action); });
        }
        if (autoEnables)
            m_itemFlags[action] = validate(action);
        const bool own = m_itemFlags.value(action) && available(action);
        action->setEnabled(own && parentEnabled);
        if (QMenu *sub = action->menu())
            applyMenu(sub, own && parentEnabled);
    }
}

void MainMenu::refresh()
{
    for (QMenu *top : m_topLevel) {
        QAction *item = top->menuAction();
        const bool on = m_itemFlags.value(item, true);
        item->setEnabled(on);
        applyMenu(top, on);
    }
}

void MainMenu::validateMenuItems()
{
    refresh();
    Q_EMIT menuStateChanged();
}

void MainMenu::applySteps(const std::vector<MenuStep> &steps)
{
    applyMenuSteps(steps, *this, m_handlers.translate);
    validateMenuItems();
}

void MainMenu::enableMenuItems()
{
    applySteps(enableMenuItemsSteps());
}

void MainMenu::delegateEnableMenuItems()
{
    applySteps(delegateEnableMenuItemsSteps());
}

void MainMenu::hideMenuItems()
{
    applySteps(hideMenuItemsSteps());
}

void MainMenu::toggleMainMenuForSheetMode(bool enable)
{
    applySteps(toggleMainMenuForSheetModeSteps(enable));
}

void MainMenu::toggleMainMenuForPreviewMode(bool previewModeActive)
{
    applySteps(toggleMainMenuForPreviewModeSteps(previewModeActive));
}

void MainMenu::setMainItemEnabled(const QString &title, bool enabled)
{
    if (QAction *item = mainItemWithTitle(title))
        m_itemFlags[item] = enabled;
}

void MainMenu::setAutoEnablesItems(const QString &outlet, bool autoEnables)
{
    if (!m_menus.contains(outlet))
        return;
    m_autoEnables[outlet] = autoEnables;
    // Turning validation on takes effect at once, as it does when a menu
    // is about to show.
    if (autoEnables)
        refresh();
}

void MainMenu::setItemEnabled(const QString &outlet, const QString &title, bool enabled)
{
    if (QAction *action = itemWithTitle(outlet, title))
        m_itemFlags[action] = enabled;
}

void enableMenuItems()
{
    if (MainMenu *menu = MainMenu::current())
        menu->enableMenuItems();
}

void delegateEnableMenuItems()
{
    if (MainMenu *menu = MainMenu::current())
        menu->delegateEnableMenuItems();
}

void hideMenuItems()
{
    if (MainMenu *menu = MainMenu::current())
        menu->hideMenuItems();
}

void toggleMainMenuForSheetMode(bool enable)
{
    if (MainMenu *menu = MainMenu::current())
        menu->toggleMainMenuForSheetMode(enable);
    else
        setSheetModeActive(!enable);
}

void toggleMainMenuForPreviewMode(bool previewModeActive)
{
    if (MainMenu *menu = MainMenu::current())
        menu->toggleMainMenuForPreviewMode(previewModeActive);
}

} // namespace zunds
