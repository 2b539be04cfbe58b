/*
 * Keeps a menu of checkable pages behind a push button and narrows it as the user types. resetMenu
 * comes first, because it drops the old items and the selection with them; the caller then fills
 * the menu with addItem and picks an entry by tag. Selecting copies the entry's text and icon to
 * the hidden title item and to the button. Filtering changes visibility alone, so a page hidden by
 * the search can still be selected by its tag.
 */
#include "pages/ui/pageselectpopupbtn.h"

#include <QLineEdit>
#include <QMenu>
#include <QWidgetAction>

namespace zunds {

pageSelectPopupBtn::pageSelectPopupBtn(QWidget *parent) : QPushButton(parent)
{
    setObjectName(QStringLiteral("pageSelectPopupBtn"));
    m_menu = new QMenu(this);
    setMenu(m_menu);
    resetMenu();
}

void pageSelectPopupBtn::resetMenu()
{
    m_menu->clear();
    m_selected = nullptr;
    m_search = nullptr;
    m_searchItem = nullptr;
    m_title = m_menu->addAction(tr("Home"));
    m_title->setVisible(false);
    setText(m_title->text());
    if (!includeSearch)
        return;
    m_search = new QLineEdit;
    m_search->setPlaceholderText(tr("Search Pages..."));
    m_search->setFixedWidth(220);
    auto *item = new QWidgetAction(m_menu);
    item->setDefaultWidget(m_search);
    m_menu->addAction(item);
    m_searchItem = item;
    connect(m_search, &QLineEdit::textChanged, this, &pageSelectPopupBtn::searchChanged);
}

QAction *pageSelectPopupBtn::addItem(const QString &title, int tag)
{
    QAction *item = m_menu->addAction(title);
    item->setData(tag);
    item->setCheckable(true);
    return item;
}

bool pageSelectPopupBtn::selectItemWithTag(int tag)
{
    for (QAction *item : m_menu->actions()) {
        // An item without data would read as tag 0 and pass for the first page, so it is skipped.
        if (item == m_title || item == m_searchItem || item->isSeparator() || !item->data().isValid() ||
            item->data().toInt() != tag)
            continue;
        // Unchecking comes first, so choosing the same item again leaves it checked.
        if (m_selected)
            m_selected->setChecked(false);
        m_selected = item;
        item->setChecked(true);
        m_title->setText(item->text());
        m_title->setIcon(item->icon());
        setText(item->text());
        setIcon(item->icon());
        return true;
    }
    return false;
}

void pageSelectPopupBtn::searchChanged(const QString &text)
{
    const QString lowered = text.toLower();
    for (QAction *item : m_menu->actions()) {
        if (item == m_searchItem || item->isSeparator() || qobject_cast<QWidgetAction *>(item))
            continue;
        if (item == m_title) {
            item->setVisible(false);
            continue;
        }
        item->setVisible(text.isEmpty() || item->text().toLower().contains(lowered));
    }
}

} // namespace zunds
