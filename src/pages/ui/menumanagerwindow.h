#pragma once

#include <QPointer>
#include <QVariantList>
#include <QWidget>
#include <functional>

class QComboBox;
class QListWidget;
class QPushButton;

namespace zunds {

class NavigationMenus;

// The menu manager's content: the project's menus with their items, which
// the user adds, renames, deletes and orders; an item opens the item sheet.
class menuManager : public QWidget
{
    Q_OBJECT
public:
    // What the item sheet lists besides the menus.
    struct Sources
    {
        std::function<QVariantList()> pages;        // {name, pageId}
        std::function<QVariantList()> interactions; // {name, interaction-id}
        std::function<QString()> homePageID;
    };

    menuManager(NavigationMenus &menus, Sources sources, QWidget *parent = nullptr);

    // Reloads the menu selector and the item list.
    void populateData();
    // Reloads the items when the primary menu is shown.
    void refreshPrimaryMenu();
    // Shows the items of the menu with that id.
    void loadMenuData(const QString &menuID);
    QString currentMenuID() const;

    // Opens the item sheet for the item at `row` of the menu shown.
    void editItem(int row);

private:
    void reloadItems();
    void updateButtons();

    NavigationMenus &m_menus;
    Sources m_sources;
    QComboBox *m_menuSelect;
    QListWidget *m_items;
    QPushButton *m_addMenu, *m_renameMenu, *m_deleteMenu, *m_addItem, *m_editItem, *m_deleteItem, *m_up, *m_down;
    QString m_shownMenuID = QStringLiteral("0");
};

} // namespace zunds
