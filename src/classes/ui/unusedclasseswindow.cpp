/*
 * Lists class names with a check box each and deletes the checked ones through the class store.
 * The name list and the row indexes that are switched off hold the whole state; refreshTable()
 * rebuilds the rows from them, while a click on a row's box changes only the indexes. These
 * indexes fit one version of the name list, so they are reset whenever it changes. Fill the list
 * before showCentredOver(), which does nothing while it is empty.
 */
#include "classes/ui/unusedclasseswindow.h"

#include "classes/classstore.h"
#include "controls/ui/tables.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace zunds {

// The store is held by reference and must outlive the window.
UnusedClassesWindow::UnusedClassesWindow(ClassStore &store, QWidget *documentWindow)
    : QWidget(documentWindow, Qt::Tool), m_store(store)
{
    setObjectName(QStringLiteral("unusedClassWindow"));
    setWindowTitle(tr("Unused Classes"));
    resize(360, 420);
    auto *layout = new QVBoxLayout(this);
    auto *info = new QLabel(tr("Zunds has identified the following classes as not being used. Please check the list "
                               "carefully before you opt to remove these classes."),
                            this);
    info->setObjectName(QStringLiteral("windowInfo"));
    info->setWordWrap(true);
    m_all = new QCheckBox(tr("All"), this);
    m_all->setObjectName(QStringLiteral("allCheckbox"));
    m_all->setChecked(true);
    m_table = new QListWidget(this);
    m_table->setObjectName(QStringLiteral("classTable"));
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("missingCountLabel"));
    m_delete = new QPushButton(tr("Delete Classes"), this);
    m_delete->setObjectName(QStringLiteral("deleteBtn"));
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_count, 1);
    bottom->addWidget(m_delete);
    layout->addWidget(info);
    layout->addWidget(m_all);
    layout->addWidget(m_table, 1);
    layout->addLayout(bottom);
    // clicked() comes from the user alone, so setChecked() calls in this class don't run
    // toggleAllChecks().
    connect(m_all, &QCheckBox::clicked, this, &UnusedClassesWindow::toggleAllChecks);
    connect(m_delete, &QPushButton::clicked, this, &UnusedClassesWindow::deleteSelectedClasses);
}

void UnusedClassesWindow::setUnusedClassArray(const QStringList &names)
{
    m_names = names;
    // A new list starts with every row checked.
    m_excludedRowIndexes.clear();
    m_all->setChecked(true);
    refreshTable();
}

QCheckBox *UnusedClassesWindow::rowCheckbox(int row) const
{
    // item() gives null for a row outside the list, and that null is passed through to the caller.
    QListWidgetItem *item = m_table->item(row);
    QWidget *cell = item ? m_table->itemWidget(item) : nullptr;
    return cell ? cell->findChild<QCheckBox *>() : nullptr;
}

QStringList UnusedClassesWindow::checkedClasses() const
{
    QStringList out;
    for (int row = 0; row < m_names.size(); ++row)
        if (!m_excludedRowIndexes.contains(row))
            out << m_names.at(row);
    return out;
}

void UnusedClassesWindow::showCentredOver(QWidget *window)
{
    if (m_names.isEmpty())
        return;
    // Half the window's size is taken from the other window's centre: a centre of (500, 400) and a
    // size of 360 by 420 give (320, 190).
    if (window)
        move(window->geometry().center() - QPoint(width() / 2, height() / 2));
    show();
    raise();
    activateWindow();
}

void UnusedClassesWindow::refreshTable()
{
    // The old rows go with their check boxes, so a pointer from rowCheckbox() must not be kept
    // across a refresh.
    m_table->clear();
    if (m_names.isEmpty()) {
        close();
        return;
    }
    for (int row = 0; row < m_names.size(); ++row) {
        // Passing the list to the constructor also appends the item, so row order follows the name
        // order.
        auto *item = new QListWidgetItem(m_table);
        auto *cell = new iOSStyleTableRowView(m_table);
        cell->setObjectName(QStringLiteral("MainCell"));
        auto *line = new QHBoxLayout(cell);
        line->setContentsMargins(6, 2, 6, 2);
        auto *box = new QCheckBox(cell);
        setViewTag(box, 1);
        setViewIdentifier(box, QString::number(row));
        box->setChecked(!m_excludedRowIndexes.contains(row));
        // The row number is captured by value and stays right because the rows are made again
        // after the names change.
        connect(box, &QCheckBox::clicked, this, [this, row](bool on) { toggleItemCheck(row, on); });
        line->addWidget(box);
        line->addWidget(new QLabel(m_names.at(row), cell), 1);
        // The list sizes a row by its item, not by the widget set on it, so the cell's hint is
        // copied over.
        item->setSizeHint(cell->sizeHint());
        m_table->setItemWidget(item, cell);
    }
    m_count->setText(m_names.size() == 1 ? tr("%1 Unused Class").arg(m_names.size())
                                         : tr("%1 Unused Classes").arg(m_names.size()));
}

void UnusedClassesWindow::toggleItemCheck(int row, bool on)
{
    if (!on) {
        // Keeps each row in the list at most once.
        if (!m_excludedRowIndexes.contains(row))
            m_excludedRowIndexes.append(row);
    } else {
        m_excludedRowIndexes.removeAll(row);
    }
}

void UnusedClassesWindow::toggleAllChecks(bool on)
{
    m_excludedRowIndexes.clear();
    if (!on)
        excludeAll();
    refreshTable();
}

void UnusedClassesWindow::excludeAll()
{
    for (int row = 0; row < m_names.size(); ++row)
        if (!m_excludedRowIndexes.contains(row))
            m_excludedRowIndexes.append(row);
}

bool UnusedClassesWindow::deleteSelectedClasses()
{
    // From the last row to the first, so the rows still to visit keep their index.
    QStringList doomed;
    // With names a, b, c and row 1 unchecked, c and then a are taken out, leaving b at row 0.
    for (int row = int(m_names.size()) - 1; row >= 0; --row) {
        if (m_excludedRowIndexes.contains(row))
            continue;
        doomed.append(m_names.at(row));
        m_names.removeAt(row);
    }
    // With nothing checked, the store is left alone and the project is not marked unsaved.
    if (doomed.isEmpty())
        return false;
    // All names go in one call, followed by a single refresh of the interface.
    m_store.bulkDeleteClasses(doomed);
    m_store.refreshUIAfterBulkClassEdit();
    // What is left is what the user unchecked: it stays unchecked.
    m_excludedRowIndexes.clear();
    // Runs on the shortened list: in the example above the old index 1 is replaced by 0, the new
    // row of b.
    excludeAll();
    {
        const QSignalBlocker blocker(m_all);
        m_all->setChecked(m_names.isEmpty());
    }
    // Closes the window if every class was deleted; the project is still marked unsaved
    // afterwards.
    refreshTable();
    m_store.host().setProjectStateUnsaved();
    return true;
}

} // namespace zunds
