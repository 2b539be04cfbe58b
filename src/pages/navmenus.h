#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

namespace zunds {

struct ProjectState;

// Navigation menus (project key `menuData`): a list of menu records {Name,
// ID, Data: [item records]}; the first record is the primary menu, ID "0".
// Item records are {Title, Type "0".."4", Data, openTarget "0"/"1",
// classes (optional)}.

// The markup of one item. `isNav` asks for the navigation-bar form. `menus`
// is the project's menu list (sub-menus are looked up there); `framework` is
// the project's frameworkVersion. Titles are HTML-escaped and every attribute
// value is attribute-escaped; a sub-menu that leads back to a menu already
// being generated yields an empty list.
QString generateDataItemLink(const QVariantMap &item, bool isNav, const QVariantList &menus,
                             const QString &framework);
// The markup of all items, joined with nothing between them.
QString generateListDataHTML(const QVariantList &items, bool isNav, const QVariantList &menus,
                             const QString &framework);

// The menu list a project gets when it has none: "Primary Menu" with "Home".
QVariantList defaultMenuData();
// The index of the menu with that ID, or -1.
int menuIndexWithID(const QVariantList &menus, const QString &menuID);

// A page event of the canvas ("title/**,**/id[/**,**/marker]") applied to
// the primary menu. False when the text has no second part (nothing changes).
bool applyPageMenuEvent(QVariantList &menus, const QString &event);
// Every item (all menus) linking to `pageID` under `oldTitle` gets `newTitle`.
// Answers the number of items renamed.
int renamePageItems(QVariantList &menus, const QString &pageID, const QString &newTitle, const QString &oldTitle);

// The document window's menu operations on the active project.
class NavigationMenus : public QObject
{
    Q_OBJECT
public:
    struct Host
    {
        std::function<ProjectState *()> activeState;
        std::function<void(const QString &script)> executeJS;
        std::function<void()> setProjectStateUnsaved;
        std::function<void()> markPreviewOutdated;
        std::function<QString()> currentActivePage;
    };

    explicit NavigationMenus(Host host, QObject *parent = nullptr);

    // The project's menus, each menu's `Data` as a list of item records (a
    // file's JSON text read as the objects it lists, anything else as none);
    // the stored value stays as it is until the menus are set.
    QVariantList menus() const;
    void setMenus(const QVariantList &menus);

    // The canvas asks for a menu's markup ({menuID, isNav, menuElementID}).
    void customMenuPopulate(const QVariant &request);
    // A page was added, removed or deleted.
    void addNewPageMenuItem(const QString &event);
    // The active page's browser title changed.
    void updateItemPageTitleInProjectMenuData(const QString &newTitle, const QString &currentName);
    // The canvas has shown the project: a project without menus gets the default.
    void resetMenuManagerData();
    // The menus after the first in the canvas's data-source selector.
    void addCustomMenuDataToSidebarDropdown();

    // Menu manager events.
    void deleteCustomMenu(const QString &menuID);
    void customMenuItemAdded(const QString &menuID, int itemIndex);
    void customMenuOrderChanged(const QString &menuID, int oldIndex, int newIndex);
    void customMenuItemRemoved(const QString &menuID, int itemIndex);
    // An edited item: its record plus `ID` (the menu) and `Index`.
    void customMenuItemEdited(const QVariantMap &item);

    // The menu manager's edits of `menuData`; each tells the canvas.
    QString addMenu(const QString &name);
    bool renameMenu(const QString &menuID, const QString &name);
    bool removeMenu(const QString &menuID); // not the primary menu
    int addMenuItem(const QString &menuID, const QVariantMap &item);
    bool removeMenuItem(const QString &menuID, int index);
    bool moveMenuItem(const QString &menuID, int from, int to);
    bool replaceMenuItem(const QString &menuID, int index, const QVariantMap &item);

Q_SIGNALS:
    // The menu manager reloads everything (populateData).
    void menusReloaded();
    // The primary menu changed by a page event (refreshPrimaryMenu).
    void primaryMenuChanged();

private:
    QString framework() const;
    void run(const QString &function, const QStringList &arguments);
    Host m_host;
};

} // namespace zunds
