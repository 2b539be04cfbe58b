#include "fonts/ui/fonttables.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

namespace zunds {

QTableWidget *makeFontListTable(QWidget *parent, bool multipleSelection)
{
    auto *table = new QTableWidget(0, 1, parent);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(multipleSelection ? QAbstractItemView::ExtendedSelection
                                              : QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setShowGrid(false);
    return table;
}

void setFontListRow(QTableWidget *table, int row, const QString &text, QWidget *leading, QAbstractButton *button)
{
    auto *cell = new QWidget;
    auto *line = new QHBoxLayout(cell);
    line->setContentsMargins(6, 0, 4, 0);
    if (leading) {
        leading->setParent(cell);
        line->addWidget(leading);
    }
    line->addWidget(new QLabel(text, cell), 1);
    if (button) {
        button->setParent(cell);
        line->addWidget(button);
    }
    auto *item = new QTableWidgetItem(text);
    item->setForeground(Qt::transparent);
    table->setItem(row, 0, item);
    table->setCellWidget(row, 0, cell);
}

} // namespace zunds
