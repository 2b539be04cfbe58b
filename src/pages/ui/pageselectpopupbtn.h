#pragma once

#include <QPointer>
#include <QPushButton>

class QAction;
class QLineEdit;
class QMenu;

namespace zunds {

// A pull-down of pages: the button shows the chosen item's title; the menu
// starts with a search field that narrows the items by title.
class pageSelectPopupBtn : public QPushButton
{
    Q_OBJECT
public:
    explicit pageSelectPopupBtn(QWidget *parent = nullptr);

    // The menu carries the search field (on unless turned off before resetMenu).
    bool includeSearch = true;

    // Empties the menu; adds the title item ("Home") and the search field.
    void resetMenu();
    // Adds a page item with a tag (its position in the caller's list).
    QAction *addItem(const QString &title, int tag);
    // Checks the item with that tag and shows its title; false, changing
    // nothing, when no item has it.
    bool selectItemWithTag(int tag);
    // Hides the items whose title does not hold the text (case ignored).
    void searchChanged(const QString &text);

    QAction *titleMenuItem() const { return m_title; }
    QAction *selectedMenuItem() const { return m_selected; }
    QLineEdit *searchField() const { return m_search; }

private:
    QMenu *m_menu = nullptr;
    QAction *m_title = nullptr;
    QAction *m_searchItem = nullptr;
    QPointer<QAction> m_selected;
    QLineEdit *m_search = nullptr;
};

} // namespace zunds
