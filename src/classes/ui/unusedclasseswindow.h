#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace zunds {

class ClassStore;

// The classes no element of the project uses, each with a check box, all
// checked when a list arrives; Delete Classes removes the checked ones at
// once (the list came from the page's own search, and the user has just
// reviewed it). The window closes when no name is left.
class UnusedClassesWindow : public QWidget
{
    Q_OBJECT
public:
    UnusedClassesWindow(ClassStore &store, QWidget *documentWindow);

    // A new list: every row checked.
    void setUnusedClassArray(const QStringList &names);
    QStringList unusedClassArray() const { return m_names; }
    QStringList checkedClasses() const;
    void showCentredOver(QWidget *window);
    void refreshTable();
    // Deletes the checked classes; false when none was checked.
    bool deleteSelectedClasses();

    QListWidget *classTable() const { return m_table; }
    QCheckBox *allCheckbox() const { return m_all; }
    QPushButton *deleteButton() const { return m_delete; }
    QLabel *missingCountLabel() const { return m_count; }
    // The check box of one row (null outside the list).
    QCheckBox *rowCheckbox(int row) const;

private:
    void toggleItemCheck(int row, bool on);
    void toggleAllChecks(bool on);
    void excludeAll();

    ClassStore &m_store;
    QStringList m_names;
    // Rows whose check box is off; empty means every row is checked.
    QList<int> m_excludedRowIndexes;
    QListWidget *m_table = nullptr;
    QCheckBox *m_all = nullptr;
    QPushButton *m_delete = nullptr;
    QLabel *m_count = nullptr;
};

} // namespace zunds
