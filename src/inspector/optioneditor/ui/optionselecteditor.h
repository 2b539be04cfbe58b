#pragma once

#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace zunds {

class OptionRowsModel;
class OptionSelectList;

// The option-select editor: a small floating tool window over a copy of the
// selected select's options. Add, remove, drag and the edit popover change
// the copy first and send each change to the canvas (the list's
// sendScript); adds, removes and moves can be undone in the window.
class optionSelectDropdownEditor : public QWidget
{
    Q_OBJECT
public:
    explicit optionSelectDropdownEditor(QWidget *parent = nullptr);

    OptionSelectList &list() const { return *m_list; }
    // The canvas's answer (the "optionSelect" message).
    void setUpSelectEditor(const QString &body);

    void triggerAddSelectItem();
    void triggerRemoveSelectItem();
    // Opens the edit popover of a row; false when the row does not exist.
    bool showEditSelectOptionPopover(int row);
    void selectTableRow(int row);

    QTableView *selectStructureTable() const { return m_table; }
    QLineEdit *titleField() const { return m_titleField; }
    QLineEdit *valueField() const { return m_valueField; }
    QFrame *popoverEditSelectOption() const { return m_popover; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void reloadRowButtons();
    void controlTextDidChange();

    OptionSelectList *m_list;
    OptionRowsModel *m_model;
    QTableView *m_table;
    QPushButton *m_addBtn;
    QPushButton *m_removeBtn;
    QFrame *m_popover;
    QLabel *m_titleLabel;
    QLabel *m_valueLabel;
    QLineEdit *m_titleField;
    QLineEdit *m_valueField;
    int m_editedRow = -1;
};

} // namespace zunds
