/*
 * Builds the shared parts of the font windows: a one-column table, its rows, and a folder dialog
 * that accepts several folders. Callers make a table with makeFontListTable, set its row count,
 * then fill each row with setFontListRow. The row's visible text comes from a cell widget, while
 * the table item under it holds the same text undrawn.
 */
#include "fonts/ui/fonttables.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCoreApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStyledItemDelegate>
#include <QTableWidget>

namespace zunds {

namespace {

// A row's label is its cell widget; the item under it keeps the text for
// keyboard search and accessibility but draws only its background and
// selection, so a selected row never shows the text twice.
class FontListRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base class fills the text in from the item, so it is cleared after that call;
        // clearing it earlier would have no effect.
        QStyledItemDelegate::initStyleOption(option, index);
        option->text.clear();
    }
};

} // namespace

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
    // setItemDelegate does not take ownership, so the delegate is made a child of the table and
    // goes with it.
    table->setItemDelegate(new FontListRowDelegate(table));
    return table;
}

void setFontListRow(QTableWidget *table, int row, const QString &text, QWidget *leading, QAbstractButton *button)
{
    // The row must already exist, so callers run setRowCount first. The table takes ownership of
    // both the item and the cell widget, and the image and button become children of the cell.
    auto *cell = new QWidget;
    auto *line = new QHBoxLayout(cell);
    line->setContentsMargins(6, 0, 4, 0);
    if (leading) {
        leading->setParent(cell);
        line->addWidget(leading);
    }
    // The stretch factor of 1 gives the label the spare width, which keeps the button at the right
    // edge.
    line->addWidget(new QLabel(text, cell), 1);
    if (button) {
        button->setParent(cell);
        line->addWidget(button);
    }
    table->setItem(row, 0, new QTableWidgetItem(text));
    table->setCellWidget(row, 0, cell);
}

QFileDialog *makeWebFontFolderPanel(QWidget *parent)
{
    auto *panel = new QFileDialog(parent, QCoreApplication::translate("fontManager", "Add Font"));
    panel->setFileMode(QFileDialog::Directory);
    panel->setOption(QFileDialog::ShowDirsOnly);
    // The platform's own folder dialogs take one folder; ours takes several.
    panel->setOption(QFileDialog::DontUseNativeDialog);
    panel->setLabelText(QFileDialog::LookIn,
                        QCoreApplication::translate("fontManager", "Select folder containing web font(s)."));
    // Both views of the dialog are switched, as the user can change between list and detail mode.
    // They are found by the object names Qt gives them in its own dialog, so this works only with
    // the native dialog turned off above. If the names did not match, the loops would find nothing
    // and selection would stay single.
    for (QAbstractItemView *view : panel->findChildren<QAbstractItemView *>(QStringLiteral("listView")))
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (QAbstractItemView *view : panel->findChildren<QAbstractItemView *>(QStringLiteral("treeView")))
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return panel;
}

QStringList chooseWebFontFolders(QWidget *parent)
{
    QFileDialog *panel = makeWebFontFolderPanel(parent);
    const bool chosen = panel->exec() == QDialog::Accepted;
    // The selection is read before the panel is deleted. A cancelled dialog gives an empty list,
    // which callers can loop over without a check.
    const QStringList folders = chosen ? panel->selectedFiles() : QStringList();
    delete panel;
    return folders;
}

} // namespace zunds
