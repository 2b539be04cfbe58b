/*
 * Shows the options in a small tool window with a table, add and remove buttons, and a popover for
 * the title and value. User edits go to the list, whose change resets the model; the reset
 * rebuilds the row buttons and puts the selection back. Selection travels both ways, with the
 * table's signals blocked while the list's row is applied. Loading a select or closing the window
 * hides the popover and empties the undo history.
 */
#include "inspector/optioneditor/ui/optionselecteditor.h"

#include "controls/ui/appstyle.h"
#include "inspector/optioneditor/optionrowsmodel.h"
#include "inspector/optioneditor/optionselectlist.h"

#include <QAction>
#include <QCloseEvent>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>

namespace zunds {

// The labels and fields belong to the popover, a separate Qt::Popup window that closes by itself
// when the user clicks outside it.
optionSelectDropdownEditor::optionSelectDropdownEditor(QWidget *parent)
    : QWidget(parent, Qt::Tool), m_list(new OptionSelectList(this)), m_model(new OptionRowsModel(*m_list, this)),
      m_table(new QTableView(this)), m_addBtn(new QPushButton(this)),
      m_removeBtn(new QPushButton(this)), m_popover(new QFrame(this, Qt::Popup)),
      m_titleLabel(new QLabel(tr("Title:"), m_popover)), m_valueLabel(new QLabel(tr("Value:"), m_popover)),
      m_titleField(new QLineEdit(m_popover)), m_valueField(new QLineEdit(m_popover))
{
    setObjectName(QStringLiteral("optionSelectDropdownEditor"));
    setAppIcon(m_addBtn, QStringLiteral("plus"), tr("Add"));
    setAppIcon(m_removeBtn, QStringLiteral("minus"), tr("Remove"));
    setWindowTitle(tr("Select Editor"));
    resize(280, 320);

    m_table->setObjectName(QStringLiteral("selectStructureTable"));
    m_table->setModel(m_model);
    m_table->horizontalHeader()->hide();
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setShowGrid(false);
    m_table->setDragEnabled(true);
    m_table->setAcceptDrops(true);
    m_table->setDropIndicatorShown(true);
    // Rows move through a copy drag: the model has the list do the move, and a move action would
    // let the view delete the source row afterwards.
    m_table->setDragDropMode(QAbstractItemView::DragDrop);
    m_table->setDefaultDropAction(Qt::CopyAction);
    m_table->setDragDropOverwriteMode(false);

    m_addBtn->setObjectName(QStringLiteral("addBtn"));
    m_addBtn->setToolTip(tr("Add new Option Select item."));
    m_removeBtn->setObjectName(QStringLiteral("removeBtn"));
    m_removeBtn->setToolTip(tr("Remove Option Select item."));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_addBtn);
    buttons->addWidget(m_removeBtn);
    buttons->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(m_table, 1);
    layout->addLayout(buttons);

    // The edit popover.
    m_popover->setObjectName(QStringLiteral("popoverEditSelectOption"));
    m_popover->setFrameShape(QFrame::StyledPanel);
    m_titleField->setObjectName(QStringLiteral("titleField"));
    m_titleField->setToolTip(tr("Option Select item title."));
    m_valueField->setObjectName(QStringLiteral("valueField"));
    m_valueField->setToolTip(tr("Option Select item value."));
    auto *form = new QFormLayout(m_popover);
    form->addRow(m_titleLabel, m_titleField);
    form->addRow(m_valueLabel, m_valueField);
    m_popover->setMinimumWidth(240);

    // The window's own history: the shortcuts work while it is active.
    QAction *undo = m_list->undoStack()->createUndoAction(this);
    undo->setShortcut(QKeySequence::Undo);
    undo->setShortcutContext(Qt::WindowShortcut);
    QAction *redo = m_list->undoStack()->createRedoAction(this);
    redo->setShortcut(QKeySequence::Redo);
    redo->setShortcutContext(Qt::WindowShortcut);
    // No menu or button holds these actions, so the window itself must carry them for the
    // shortcuts to fire.
    addAction(undo);
    addAction(redo);

    connect(m_addBtn, &QPushButton::clicked, this, &optionSelectDropdownEditor::triggerAddSelectItem);
    connect(m_removeBtn, &QPushButton::clicked, this, &optionSelectDropdownEditor::triggerRemoveSelectItem);
    // textEdited fires for typing but not for setText, so filling the popover does not write the
    // values back or send scripts.
    connect(m_titleField, &QLineEdit::textEdited, this, &optionSelectDropdownEditor::controlTextDidChange);
    connect(m_valueField, &QLineEdit::textEdited, this, &optionSelectDropdownEditor::controlTextDidChange);
    // Connected after setModel, so the view has handled the reset and dropped its old row widgets
    // before new buttons are made.
    connect(m_model, &QAbstractItemModel::modelReset, this, &optionSelectDropdownEditor::reloadRowButtons);
    connect(m_list, &OptionSelectList::selectedRowChanged, this, &optionSelectDropdownEditor::selectTableRow);
    // setModel gives the table a new selection model, so this connection must come after it.
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { m_list->setSelectedRow(current.isValid() ? current.row() : -1); });
}

void optionSelectDropdownEditor::setUpSelectEditor(const QString &body)
{
    m_popover->hide();
    // No row has this number, so updateItem refuses a text edit until the popover is opened for a
    // row again.
    m_editedRow = -1;
    m_list->setUpSelectEditor(body);
}

void optionSelectDropdownEditor::triggerAddSelectItem()
{
    m_list->triggerAddSelectItem();
}

void optionSelectDropdownEditor::triggerRemoveSelectItem()
{
    // The popover keeps a fixed row number, which a removal could leave pointing at another
    // option.
    m_popover->hide();
    m_list->triggerRemoveSelectItem();
}

void optionSelectDropdownEditor::selectTableRow(int row)
{
    QItemSelectionModel *selection = m_table->selectionModel();
    // Stops currentRowChanged from reporting the row back to the list. The view misses the
    // selection signals too, hence the repaint request at the end.
    const QSignalBlocker blocker(selection);
    if (row < 0 || row >= m_model->rowCount()) {
        selection->clearSelection();
        selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
    } else {
        selection->setCurrentIndex(m_model->index(row, 0),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    m_table->viewport()->update();
}

// Runs after each accepted edit in the popover as well, since updateItem also signals a list
// change.
void optionSelectDropdownEditor::reloadRowButtons()
{
    for (int row = 0; row < m_model->rowCount(); ++row) {
        auto *button = new QToolButton(m_table);
        setAppIcon(button, QStringLiteral("cog"), tr("Option Select Settings."));
        button->setToolTip(tr("Option Select Settings."));
        button->setProperty("tag", 1);
        button->setAutoRaise(true);
        connect(button, &QToolButton::clicked, this, [this, button] {
            // The row of the clicked button, as it stands now.
            const QModelIndex index = m_table->indexAt(button->geometry().center());
            if (index.isValid())
                showEditSelectOptionPopover(index.row());
        });
        // setIndexWidget hands the button to the viewport, so its geometry is in the coordinates
        // indexAt expects when it is clicked.
        m_table->setIndexWidget(m_model->index(row, 1), button);
    }
    // The reset cleared the table's selection but not the list's selected row, so it is applied
    // again from there.
    selectTableRow(m_list->selectedRow());
}

bool optionSelectDropdownEditor::showEditSelectOptionPopover(int row)
{
    if (row < 0 || row >= m_list->items().size())
        return false;
    m_list->setSelectedRow(row);
    m_editedRow = row;
    m_titleField->setText(m_list->items().at(row).optionTitle);
    m_valueField->setText(m_list->items().at(row).optionValue);
    // visualRect is relative to the viewport, while a popup is placed in screen coordinates. The
    // popover opens at the top right corner of the button's cell.
    const QRect cell = m_table->visualRect(m_model->index(row, 1));
    m_popover->adjustSize();
    m_popover->move(m_table->viewport()->mapToGlobal(QPoint(cell.right(), cell.top())));
    m_popover->show();
    m_titleField->setFocus();
    return true;
}

void optionSelectDropdownEditor::controlTextDidChange()
{
    // An edit in either field sends both, and the row stays m_editedRow while the table reloads
    // underneath.
    m_list->updateItem(m_editedRow, m_titleField->text(), m_valueField->text());
}

void optionSelectDropdownEditor::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // close() leads to closeEvent, so Escape does the same clean-up as the window's close
        // button.
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void optionSelectDropdownEditor::closeEvent(QCloseEvent *event)
{
    m_popover->hide();
    // The options themselves stay in the list; just the steps to undo and redo go.
    m_list->clearUndoHistory();
    QWidget::closeEvent(event);
}

} // namespace zunds
