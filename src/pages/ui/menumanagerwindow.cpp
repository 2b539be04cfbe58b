// The menu manager's content.
#include "pages/ui/menumanagerwindow.h"

#include "canvas/notificationbus.h"
#include "pages/menuitemeditor.h"
#include "pages/navmenus.h"
#include "pages/ui/menuitemsheet.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace zunds {

namespace {

QString menuItemLabel(const QVariantMap &item)
{
    // Indexed by the item's stored type, so the order has to match the type list in
    // menuItemManager.
    static const char *kinds[] = {"Page", "URL", "Menu", "Divider", "Interaction"};
    // The type is stored as text, and text that is not a number converts to 0 and reads as a page.
    // An item "Shop" of type "1" becomes "Shop (URL)"; a type outside 0 to 4 leaves the brackets
    // empty.
    const int type = item.value(QStringLiteral("Type")).toString().toInt();
    const QString kind = type >= 0 && type < 5 ? QObject::tr(kinds[type]) : QString();
    // Both values go in through one arg call, so a title that contains "%2" is not expanded again.
    return QStringLiteral("%1 (%2)").arg(item.value(QStringLiteral("Title")).toString(), kind);
}

} // namespace

// The window keeps a reference to the menus, which must outlive it, and holds no copy of their
// items: edits go to NavigationMenus and the list is then read back. The menu on show is
// remembered by ID in m_shownMenuID, so it survives a rebuild of the selector.
menuManager::menuManager(NavigationMenus &menus, Sources sources, QWidget *parent)
    : QWidget(parent), m_menus(menus), m_sources(std::move(sources)), m_menuSelect(new QComboBox(this)),
      m_items(new QListWidget(this)), m_addMenu(new QPushButton(tr("New Menu"), this)),
      m_renameMenu(new QPushButton(tr("Rename"), this)), m_deleteMenu(new QPushButton(tr("Delete Menu"), this)),
      m_addItem(new QPushButton(tr("Add Item"), this)), m_editItem(new QPushButton(tr("Edit"), this)),
      m_deleteItem(new QPushButton(tr("Remove"), this)), m_up(new QPushButton(tr("Up"), this)),
      m_down(new QPushButton(tr("Down"), this))
{
    setObjectName(QStringLiteral("menuManager"));
    auto *top = new QHBoxLayout;
    top->addWidget(m_menuSelect, 1);
    top->addWidget(m_addMenu);
    top->addWidget(m_renameMenu);
    top->addWidget(m_deleteMenu);
    auto *bottom = new QHBoxLayout;
    for (QPushButton *button : {m_addItem, m_editItem, m_deleteItem, m_up, m_down})
        bottom->addWidget(button);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_items, 1);
    layout->addLayout(bottom);
    m_items->setMinimumSize(320, 240);

    // The signal activated ignores selections made in code, so the setCurrentIndex calls in
    // loadMenuData and populateData don't lead back here.
    connect(m_menuSelect, &QComboBox::activated, this,
            [this](int index) { loadMenuData(m_menuSelect->itemData(index).toString()); });
    connect(m_items, &QListWidget::currentRowChanged, this, [this] { updateButtons(); });
    connect(m_items, &QListWidget::itemDoubleClicked, this, [this] { editItem(m_items->currentRow()); });
    connect(m_addMenu, &QPushButton::clicked, this, [this] {
        bool ok = false;
        const QString name =
            QInputDialog::getText(this, tr("New Menu"), tr("Menu name:"), QLineEdit::Normal, tr("New Menu"), &ok);
        // The ID that addMenu returns is shown at once; loadMenuData ignores an ID that names no
        // menu.
        if (ok)
            loadMenuData(m_menus.addMenu(name));
    });
    connect(m_renameMenu, &QPushButton::clicked, this, [this] {
        bool ok = false;
        const QString name = QInputDialog::getText(this, tr("Rename Menu"), tr("Menu name:"), QLineEdit::Normal,
                                                   m_menuSelect->currentText(), &ok);
        // The new name is not written into the selector here; it appears when populateData runs on
        // menusReloaded.
        if (ok)
            m_menus.renameMenu(currentMenuID(), name);
    });
    connect(m_deleteMenu, &QPushButton::clicked, this, [this] {
        if (QMessageBox::question(this, tr("Delete Menu"),
                                  tr("Delete the menu \"%1\"? Lists that show it keep their items.")
                                      .arg(m_menuSelect->currentText()))
            == QMessageBox::Yes) {
            m_shownMenuID = QStringLiteral("0");
            m_menus.removeMenu(currentMenuID());
        }
    });
    connect(m_addItem, &QPushButton::clicked, this, [this] {
        // A new item starts as a URL item pointing at "#". The returned row can be selected only
        // after reloadItems has put the item into the list.
        const int row = m_menus.addMenuItem(m_shownMenuID, QVariantMap{{QStringLiteral("Title"), tr("New Item")},
                                                                       {QStringLiteral("Type"), QStringLiteral("1")},
                                                                       {QStringLiteral("Data"), QStringLiteral("#")},
                                                                       {QStringLiteral("openTarget"), QStringLiteral("0")}});
        reloadItems();
        m_items->setCurrentRow(row);
    });
    connect(m_editItem, &QPushButton::clicked, this, [this] { editItem(m_items->currentRow()); });
    connect(m_deleteItem, &QPushButton::clicked, this, [this] {
        m_menus.removeMenuItem(m_shownMenuID, m_items->currentRow());
        reloadItems();
    });
    // One handler serves both buttons, with step -1 for Up and 1 for Down. When the move succeeds
    // the selection follows the item: Up on row 2 leaves row 1 selected, so the button can be
    // pressed repeatedly.
    for (int step : {-1, 1})
        connect(step < 0 ? m_up : m_down, &QPushButton::clicked, this, [this, step] {
            const int row = m_items->currentRow();
            if (m_menus.moveMenuItem(m_shownMenuID, row, row + step)) {
                reloadItems();
                m_items->setCurrentRow(row + step);
            }
        });
    // A reload of the menus rebuilds selector and items, while a change of the primary menu
    // concerns just the items.
    connect(&m_menus, &NavigationMenus::menusReloaded, this, &menuManager::populateData);
    connect(&m_menus, &NavigationMenus::primaryMenuChanged, this, &menuManager::refreshPrimaryMenu);
    populateData();
}

QString menuManager::currentMenuID() const
{
    return m_shownMenuID;
}

void menuManager::populateData()
{
    const QVariantList all = m_menus.menus();
    m_menuSelect->clear();
    for (const QVariant &entry : all) {
        const QVariantMap menu = entry.toMap();
        m_menuSelect->addItem(menu.value(QStringLiteral("Name")).toString(), menu.value(QStringLiteral("ID")));
    }
    // If the menu on show is gone, the first menu takes its place, or the ID "0" when there are no
    // menus.
    if (menuIndexWithID(all, m_shownMenuID) < 0)
        m_shownMenuID = all.isEmpty() ? QStringLiteral("0") : all.first().toMap().value(QStringLiteral("ID")).toString();
    m_menuSelect->setCurrentIndex(std::max(0, m_menuSelect->findData(m_shownMenuID)));
    reloadItems();
}

void menuManager::refreshPrimaryMenu()
{
    // "0" is the primary menu's ID; a different menu's list is not affected by the change.
    if (m_shownMenuID == QLatin1String("0"))
        reloadItems();
}

// An unknown ID changes nothing, so the selector and the list can't drift apart.
void menuManager::loadMenuData(const QString &menuID)
{
    if (menuIndexWithID(m_menus.menus(), menuID) < 0)
        return;
    m_shownMenuID = menuID;
    m_menuSelect->setCurrentIndex(std::max(0, m_menuSelect->findData(menuID)));
    reloadItems();
}

void menuManager::reloadItems()
{
    // The row is read before clear() because clearing loses the selection.
    const int row = m_items->currentRow();
    m_items->clear();
    const QVariantList all = m_menus.menus();
    const int at = menuIndexWithID(all, m_shownMenuID);
    if (at >= 0)
        for (const QVariant &item : all.at(at).toMap().value(QStringLiteral("Data")).toList())
            m_items->addItem(menuItemLabel(item.toMap()));
    // The old position is kept as far as the list allows: with row 2 selected and two items left,
    // row 1 is chosen. An empty list gives -1, meaning no selection.
    m_items->setCurrentRow(std::min(row, m_items->count() - 1));
    // Called directly because currentRowChanged stays silent when the row number is the same,
    // although the item count may have changed.
    updateButtons();
}

// Row 0 of three allows Down but not Up, and row 2 the reverse. The primary menu can't be deleted.
void menuManager::updateButtons()
{
    const int row = m_items->currentRow();
    const bool hasRow = row >= 0;
    m_editItem->setEnabled(hasRow);
    m_deleteItem->setEnabled(hasRow);
    m_up->setEnabled(row > 0);
    m_down->setEnabled(hasRow && row < m_items->count() - 1);
    m_deleteMenu->setEnabled(m_shownMenuID != QLatin1String("0"));
}

// A double click or the Edit button may pass a row that no longer exists, so menu and row are
// checked against freshly read data.
void menuManager::editItem(int row)
{
    const QVariantList all = m_menus.menus();
    const int at = menuIndexWithID(all, m_shownMenuID);
    if (at < 0)
        return;
    const QVariantList items = all.at(at).toMap().value(QStringLiteral("Data")).toList();
    if (row < 0 || row >= items.size())
        return;
    // The sheet holds only a reference to the editor. The shared pointer captured by the finished
    // handler below keeps the editor alive as long as the sheet's connection exists.
    auto editor = std::make_shared<MenuItemEditor>();
    // Sources may be left unset: the lists are then empty and the home page ID is "1".
    editor->load(items.at(row).toMap(), m_shownMenuID, all, m_sources.pages ? m_sources.pages() : QVariantList(),
                 m_sources.interactions ? m_sources.interactions() : QVariantList(),
                 m_sources.homePageID ? m_sources.homePageID() : QStringLiteral("1"));
    auto *sheet = new menuItemManager(*editor, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // An interaction added, renamed or removed meanwhile shows in its list.
    NotificationBus::instance().addObserver(QStringLiteral("customInteractionsChanged"), sheet,
                                            [this, sheet](const QVariant &) {
                                                if (m_sources.interactions)
                                                    sheet->setInteractions(m_sources.interactions());
                                            });
    // The ID is copied because the window may show another menu by the time the sheet closes, and
    // the item must go back to the menu it came from.
    const QString menuID = m_shownMenuID;
    connect(sheet, &QDialog::finished, this, [this, sheet, editor, menuID, row](int result) {
        if (result == QDialog::Accepted && sheet->itemChanged()) {
            m_menus.replaceMenuItem(menuID, row, editor->item());
            reloadItems();
        }
    });
    // open() returns at once, so the result arrives through the finished handler above.
    sheet->open();
}

} // namespace zunds
