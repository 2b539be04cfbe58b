#pragma once

#include "pages/menuitemeditor.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zunds {

class pageSelectPopupBtn;

// The sheet that edits one menu item (title, type, target, new tab, classes).
class menuItemManager : public QDialog
{
    Q_OBJECT
public:
    menuItemManager(MenuItemEditor &editor, QWidget *parent = nullptr);

    // Whether Save changed the item (the item-changed flag).
    bool itemChanged() const { return m_changed; }
    // The project's interactions changed while the sheet is open.
    void setInteractions(const QVariantList &interactions);

private:
    void showState();
    void fillChoices(QComboBox *box, const QList<MenuItemEditor::Choice> &choices, const QString &value);
    void fillPages();

    MenuItemEditor &m_editor;
    bool m_changed = false;
    bool m_filling = false;
    QLineEdit *m_title, *m_address, *m_classes;
    QComboBox *m_type, *m_menu, *m_interaction;
    pageSelectPopupBtn *m_page;
    QLabel *m_pageLabel, *m_menuLabel, *m_addressLabel, *m_interactionLabel;
    QCheckBox *m_newTab;
    QPushButton *m_save;
};

} // namespace zunds
