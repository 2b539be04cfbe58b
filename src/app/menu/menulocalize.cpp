// Retitling the main menu in the user's language: one interface serves all
// languages, each item found by its tag (the view items by outlet).
#include "app/menu/menutable.h"

#include <QStringList>

namespace zunds {

namespace {

// The menus retitled by tag, in the order they are retitled.
const QStringList &localizedMenusBeforeView()
{
    // These are outlets from the menu table. A name that findMenuSpec doesn't know is skipped
    // without notice, so a renamed outlet has to be changed here too.
    static const QStringList menus = {
        QStringLiteral("zundsMainMenu"), QStringLiteral("fileMenu"),      QStringLiteral("exportMenu"),
        QStringLiteral("editMenu"),      QStringLiteral("pageMenu"),      QStringLiteral("selectPageMenu"),
        QStringLiteral("movePageMenu"),  QStringLiteral("zundMenu"),      QStringLiteral("selectZundMenu"),
        QStringLiteral("moveZundMenu"),  QStringLiteral("feskMenu"),      QStringLiteral("selectFeskMenu"),
        QStringLiteral("moveFeskMenu"),  QStringLiteral("feskScaleMenu"), QStringLiteral("feskAlignMenu")};
    return menus;
}

const QStringList &localizedMenusAfterView()
{
    static const QStringList menus = {QStringLiteral("interfaceMenu"), QStringLiteral("assetsMenu"),
                                      QStringLiteral("coloursMenu"),   QStringLiteral("windowMenu"),
                                      QStringLiteral("purgeMenu"),     QStringLiteral("helpMenu")};
    return menus;
}

// The view items, reached through their outlets (they sit in more than one
// menu), in the order they are retitled.
const QStringList &viewItemOutlets()
{
    static const QStringList outlets = {
        QStringLiteral("previewModeMenuItem"),   QStringLiteral("zoomInMenuItem"),
        QStringLiteral("zoomOutMenuItem"),       QStringLiteral("zoom100MenuItem"),
        QStringLiteral("zoom50MenuItem"),        QStringLiteral("outlineModeMenuItem"),
        QStringLiteral("wireframeModeMenuItem"), QStringLiteral("darkSiteMenuItem"),
        QStringLiteral("layerTreeMenuItem"),     QStringLiteral("pageNavigatorMenuItem"),
        QStringLiteral("interfaceMenuItem"),     QStringLiteral("breapointLGMenuItem"),
        QStringLiteral("breapointMDMenuItem"),   QStringLiteral("breapointSMMenuItem"),
        QStringLiteral("breapointXSMenuItem"),   QStringLiteral("previewInBrowserMenuItem")};
    return outlets;
}

// Scans the whole table for the first item with this outlet, so zoom50MenuItem gives "Zoom Out
// Max". An unknown outlet gives an empty key.
QString keyOfOutlet(const QString &outlet)
{
    for (const MenuSpec &menu : mainMenuTable())
        for (const MenuItemSpec &item : menu.items)
            if (item.outlet == outlet)
                return item.key;
    return QString();
}

// Retitles one menu and its tagged items. An empty title key leaves the menu's own title alone, as
// for zundMenu, and items tagged -1 are passed over, such as Purge in fileMenu.
void localizeByTag(MenuLocalizeTarget &target, const QString &outlet, const MenuTranslator &translate)
{
    const MenuSpec *menu = findMenuSpec(outlet);
    if (!menu)
        return;
    if (!menu->titleKey.isEmpty())
        target.setMenuTitle(outlet, translate(menu->titleKey));
    for (const MenuItemSpec &item : menu->items)
        if (item.tag >= 0)
            target.setItemTitleByTag(outlet, item.tag, translate(item.key));
}

} // namespace

// Works in three passes: menus by tag, view items by outlet, then the remaining menus by tag.
// Neither tag list names modeMenu; its items are reached in the second pass where their outlets
// are listed.
void mainMenuLocalizeSetUp(MenuLocalizeTarget &target, const QString &languageCode,
                           const MenuTranslator &translate)
{
    // Calling an empty std::function would throw, so translateMenuKey stands in for it.
    const MenuTranslator tr = translate ? translate : MenuTranslator(translateMenuKey);
    for (const QString &outlet : localizedMenusBeforeView()) {
        // This must run before the French title below, which overwrites the one set here for tag
        // 0.
        localizeByTag(target, outlet, tr);
        // French needs the feminine form for a new page ("page" is feminine).
        if (outlet == QLatin1String("pageMenu") && languageCode == QLatin1String("fr"))
            target.setItemTitleByTag(outlet, 0, tr(QStringLiteral("Nouvelle")));
    }

    // The pointer is valid because buildTable adds a viewMenu entry, so that outlet name has to
    // stay.
    const MenuSpec *view = findMenuSpec(QStringLiteral("viewMenu"));
    target.setMenuTitle(QStringLiteral("viewMenu"), tr(view->titleKey));
    for (const QString &outlet : viewItemOutlets()) {
        target.setItemTitleByOutlet(outlet, tr(keyOfOutlet(outlet)));
        // Sets the same Ctrl+Plus that the table holds, so a change of this shortcut belongs in
        // both places.
        if (outlet == QLatin1String("zoomInMenuItem"))
            target.setItemKeyEquivalent(outlet, QKeySequence(Qt::CTRL | Qt::Key_Plus));
    }

    for (const QString &outlet : localizedMenusAfterView())
        localizeByTag(target, outlet, tr);
}

} // namespace zunds
