/*
 * Rebuilds a menu from the delegate's browser list, clearing it first so that filling the same
 * menu again leaves no duplicates.
 */
#include "app/delegate/ui/browsermenu.h"

#include "app/delegate/appdelegate.h"

#include <QFileInfo>
#include <QIcon>
#include <QMenu>

namespace zunds {

void fillBrowserMenu(QMenu *menu, const AppDelegate &delegate)
{
    menu->clear();
    for (const InstalledBrowser &browser : delegate.installedBrowsers()) {
        const bool isDefault = browser.id == delegate.defaultPreviewBrowser();
        const QString title = isDefault ? QStringLiteral("%1 - Default").arg(browser.name) : browser.name;
        QAction *item = menu->addAction(title);
        item->setData(browser.id);
        item->setObjectName(browser.id);
        // A browser's icon is either an absolute picture path or the name of an icon in the
        // desktop theme; whatever is not absolute is looked up as a name.
        const QIcon icon =
            QFileInfo(browser.icon).isAbsolute() ? QIcon(browser.icon) : QIcon::fromTheme(browser.icon);
        if (!icon.isNull())
            item->setIcon(QIcon(icon.pixmap(15, 15)));
        if (isDefault)
            item->setShortcut(QKeySequence(Qt::ALT | Qt::CTRL | Qt::Key_B));
    }
}

} // namespace zunds
