#pragma once

#include "model/pageobj.h"

#include <QList>
#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace zunds {

class PageOperations;

// The "Project Pages" window: every page but the home page with a check box;
// "Delete Pages" deletes the ticked ones at once. The "All" box sets every
// row and is remembered between openings.
class removePageBulkWindow : public QWidget
{
    Q_OBJECT
public:
    removePageBulkWindow(PageOperations &pages, QWidget *parent = nullptr);

    // Lists the project's pages again and shows the window.
    void openWindow();
    void refreshTable();
    void toggleAllChecks(bool on);
    void deleteSelectedPages();
    // Ticks or unticks one row.
    void setRowChecked(int row, bool checked);
    bool rowChecked(int row) const;

    const QList<pageObjPtr> &projectPageArray() const { return m_projectPageArray; }
    QLabel *pageCountLabel() const { return m_count; }
    QCheckBox *allCheckbox() const { return m_all; }
    QPushButton *deleteButton() const { return m_delete; }

private:
    PageOperations &m_pages;
    QList<pageObjPtr> m_projectPageArray;
    QList<bool> m_checks;
    QTableWidget *m_table = nullptr;
    QLabel *m_count = nullptr;
    QCheckBox *m_all = nullptr;
    QPushButton *m_delete = nullptr;
};

// "1 Page", "2 Pages": the count label of the window.
QString pageCountText(int count);

} // namespace zunds
