/*
 * Builds a QMenu from a list of items, going into submenus by recursion, and pops it up at a
 * screen position. A plain entry consults the action registry twice: while the menu is built, to
 * decide whether it is enabled, and when it is chosen, to run it. The registry is held by address,
 * so it must outlive the menu. A file-wide pointer keeps track of the last menu popped up.
 */
#include "canvas/contextmenu/ui/contextmenuview.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPointer>

namespace zunds {

namespace {

// A QPointer turns null by itself when the menu is destroyed, so lastContextMenu() never returns a
// dangling pointer.
QPointer<QMenu> s_lastMenu;

QIcon swatchIcon(const QColor &colour)
{
    QPixmap pixmap(14, 14);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.fillRect(QRectF(0, 0, 14, 14), colour);
    painter.setPen(QPen(Qt::black, 1));
    // A one-pixel pen is centred on its path, so a rectangle from 0.5 to 13.5 fills exactly pixel
    // rows and columns 0 and 13. With whole coordinates the border would straddle pixels.
    painter.drawRect(QRectF(0.5, 0.5, 13, 13));
    return QIcon(pixmap);
}

// Names of the freedesktop icon theme for the menu's symbols.
QString themeIconName(const QString &symbol)
{
    static const QHash<QString, QString> names = {
        {QStringLiteral("bold"), QStringLiteral("format-text-bold")},
        {QStringLiteral("italic"), QStringLiteral("format-text-italic")},
        {QStringLiteral("underline"), QStringLiteral("format-text-underline")},
        {QStringLiteral("strikethrough"), QStringLiteral("format-text-strikethrough")},
        {QStringLiteral("link"), QStringLiteral("insert-link")},
        {QStringLiteral("t.square.fill"), QStringLiteral("insert-text")},
    };
    return names.value(symbol);
}

QIcon itemIcon(const ContextMenuItem &item)
{
    // The first source that is set wins: swatch, then application icon, then symbol. An
    // application icon starting with a slash is a file path, otherwise a theme name.
    if (item.swatchColour.isValid())
        return swatchIcon(item.swatchColour);
    if (!item.applicationIcon.isEmpty()) {
        if (item.applicationIcon == QLatin1String("zunds"))
            return QApplication::windowIcon();
        if (item.applicationIcon.startsWith(QLatin1Char('/')))
            return QIcon(item.applicationIcon);
        return QIcon::fromTheme(item.applicationIcon);
    }
    if (!item.symbolImage.isEmpty())
        return QIcon::fromTheme(themeIconName(item.symbolImage));
    return {};
}

void addItems(QMenu *menu, const ContextMenuItems &items, const ContextMenuActions &actions)
{
    for (const ContextMenuItem &item : items) {
        if (item.separator) {
            menu->addSeparator();
            continue;
        }
        // A badge of 3 on "Notes" gives "Notes", a tab and "3". Zero is shown too; only a negative
        // badge means none.
        QString title = item.title;
        // Qt menus draw no badges: the count goes into the hint column.
        if (item.badge >= 0)
            title += QLatin1Char('\t') + QString::number(item.badge);
        QAction *action = nullptr;
        if (item.hasSubmenu) {
            // The parent menu owns the submenu, so deleting the top menu frees the whole tree.
            QMenu *submenu = new QMenu(title, menu);
            addItems(submenu, item.submenu, actions);
            action = menu->addMenu(submenu);
        } else {
            action = menu->addAction(title);
            // Named by its action, for accessibility tools and tests.
            action->setObjectName(item.action);
            action->setEnabled(!item.action.isEmpty() && actions.available(item.action));
            if (item.hasKey()) {
                // Shown as a hint only: the main menu owns the keys.
                action->setShortcut(QKeySequence(item.keyEquivalent));
                action->setShortcutContext(Qt::WidgetShortcut);
            }
            const ContextMenuActions *registry = &actions;
            // The item is captured by value because the caller's list may be gone when the user
            // chooses.
            QObject::connect(action, &QAction::triggered, action, [registry, item] { registry->run(item); });
        }
        if (item.state != ContextMenuItem::State::Off) {
            action->setCheckable(true);
            action->setChecked(item.state == ContextMenuItem::State::On);
        }
        const QIcon icon = itemIcon(item);
        if (!icon.isNull()) {
            action->setIcon(icon);
            action->setIconVisibleInMenu(true);
        }
        action->setData(item.representedObject);
    }
}

} // namespace

QMenu *makeContextMenu(const ContextMenuItems &items, const ContextMenuActions &actions, QWidget *parent)
{
    auto *menu = new QMenu(parent);
    menu->setTitle(QStringLiteral("Context Menu"));
    menu->setObjectName(QStringLiteral("canvasContextMenu"));
    addItems(menu, items, actions);
    return menu;
}

QMenu *popUpContextMenu(const ContextMenuItems &items, const ContextMenuActions &actions, QWidget *parent,
                        const QPoint &globalPosition)
{
    if (items.isEmpty())
        return nullptr;
    QMenu *menu = makeContextMenu(items, actions, parent);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    s_lastMenu = menu;
    menu->popup(globalPosition);
    return menu;
}

QMenu *lastContextMenu()
{
    return s_lastMenu.data();
}

} // namespace zunds
