/*
 * Shows assets as a wrapping grid or a one-column list, with selection, a manage mode, menus and
 * drag and drop. Layout setters store their value and rerun applyLayout, which sets everything
 * that depends on it. User selection is reported through selectionChanged, while selectRows mutes
 * those reports, so callers that want them emit the signals themselves. Drops are decided by the
 * validateDrop and acceptDrop callbacks and outgoing data may come from dragData; the model's own
 * drop handling is not used.
 */
#include "controls/ui/appassetcollectionview.h"

#include "controls/ui/appmenuitem.h"

#include <QContextMenuEvent>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

namespace zunds {

void paintTileRemoveButton(QPainter *painter, const QRect &button, const QColor &background, const QColor &minus)
{
    painter->setPen(Qt::NoPen);
    painter->setBrush(background);
    painter->drawRoundedRect(button, 5, 5);
    QPen line(minus);
    line.setWidthF(2);
    painter->setPen(line);
    // QRect::right() is one less than left plus width, so taking 3 off it matches the margin of 4
    // on the left: a button 16 wide gets a line from 4 to 12.
    painter->drawLine(QPointF(button.left() + 4, button.center().y() + 0.5),
                      QPointF(button.right() - 3, button.center().y() + 0.5));
}

appAssetCollectionView::appAssetCollectionView(QWidget *parent) : appCollectionView(parent)
{
    setViewMode(QListView::IconMode);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setSpacing(6);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::CopyAction);
    setAcceptDrops(true);
    setDragEnabled(true);
    viewport()->setAcceptDrops(true);
    setMouseTracking(true);
    // Comes last because the grid size is computed from the spacing set above.
    applyLayout();
}

void appAssetCollectionView::setListLayout(bool list)
{
    m_listLayout = list;
    applyLayout();
}

void appAssetCollectionView::setItemSize(const QSize &size)
{
    m_itemSize = size;
    applyLayout();
}

void appAssetCollectionView::applyLayout()
{
    if (m_listLayout) {
        setViewMode(QListView::ListMode);
        setFlow(QListView::TopToBottom);
        setWrapping(false);
        // The cell spans the viewport: at 300 wide, with items 40 high and a spacing of 6, it is
        // 298 by 46. The lower bound of 1 keeps the width positive while the viewport is tiny.
        setGridSize(QSize(std::max(1, viewport()->width() - 2), m_itemSize.height() + spacing()));
    } else {
        setViewMode(QListView::IconMode);
        setFlow(QListView::LeftToRight);
        setWrapping(true);
        // The spacing is added into the cell, so an item of 80 by 80 gets a cell of 86 by 86.
        setGridSize(m_itemSize + QSize(spacing(), spacing()));
    }
    setMovement(QListView::Static);
    // The list view switches its own dragging and drops off for static
    // items (and on every change of view mode); this grid drags its items
    // and takes drops through its own handlers, so both stay on.
    setDragEnabled(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    doItemsLayout();
}

void appAssetCollectionView::resizeEvent(QResizeEvent *event)
{
    appCollectionView::resizeEvent(event);
    // Only the list's cell width depends on the viewport; the icon grid keeps its cell size and is
    // rewrapped by the Adjust resize mode.
    if (m_listLayout)
        applyLayout();
}

void appAssetCollectionView::setManageMode(bool on)
{
    m_manageMode = on;
    // Several items can be selected in manage mode, or outside it when the option allows. The
    // option is read here, so a later change reaches the selection mode only with the next call.
    const bool several = on || multipleSelectionInSelectionMode;
    setSelectionMode(several ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    // Changing the mode does not trim an existing selection, so it is cut to its lowest row: 2, 5
    // and 7 become 2. This goes through selectRows and emits no rowsDeselected.
    if (!several && selectedRows().size() > 1)
        selectRows({selectedRows().first()});
}

QList<int> appAssetCollectionView::selectedRows() const
{
    QList<int> rows;
    if (!selectionModel())
        return rows;
    for (const QModelIndex &index : selectionModel()->selectedIndexes())
        rows << index.row();
    // The selection model gives no useful order, and callers here rely on the first entry being
    // the lowest row.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Replaces the selection with the given rows without emitting rowsSelected or rowsDeselected. Rows
// the model does not have are skipped, and an empty list clears the selection.
void appAssetCollectionView::selectRows(const QList<int> &rows)
{
    if (!selectionModel() || !model())
        return;
    // selectionChanged runs inside the select call below, so the flag has to be up before it and
    // may only drop once both calls are done.
    m_programmaticSelection = true;
    QItemSelection selection;
    for (int row : rows) {
        const QModelIndex index = model()->index(row, 0, rootIndex());
        if (index.isValid())
            selection.select(index, index);
    }
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    // NoUpdate moves the current item, where keyboard navigation continues, without touching the
    // selection just made.
    if (!rows.isEmpty())
        selectionModel()->setCurrentIndex(model()->index(rows.first(), 0, rootIndex()), QItemSelectionModel::NoUpdate);
    m_programmaticSelection = false;
}

void appAssetCollectionView::selectAll()
{
    if (!model())
        return;
    QList<int> rows;
    for (int i = 0; i < model()->rowCount(rootIndex()); ++i)
        rows << i;
    selectRows(rows);
    // Emitted by hand because selectRows is silent; the list holds all rows, including those that
    // were already selected.
    Q_EMIT rowsSelected(rows);
}

void appAssetCollectionView::deselectAll()
{
    // Read before clearing, since afterwards the rows to report would be gone.
    const QList<int> before = selectedRows();
    if (before.isEmpty())
        return;
    selectRows({});
    Q_EMIT rowsDeselected(before);
}

// Builds the menu for empty space and returns null over an item. The menu is a child of the view
// and deletes itself when closed, so a caller should show it and not keep the pointer.
QMenu *appAssetCollectionView::menuForPosition(const QPoint &viewportPosition)
{
    if (indexAt(viewportPosition).isValid())
        return nullptr;
    auto *menu = new QMenu(tr("Collection View Menu"), this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // When a switch is attached, its state decides, and the view's own flag is only the fallback.
    const bool on = manageSwitch ? manageSwitch->isChecked() : m_manageMode;
    if (on) {
        const int count = model() ? model()->rowCount(rootIndex()) : 0;
        const int selected = int(selectedRows().size());
        // The test for a positive count matters in an empty grid, where with no offset 0 would
        // equal 0 and offer to deselect nothing.
        if (selected > 0 && selected == count - selectAllOffSet)
            menu->addAction(tr("Deselect All"), this, &appAssetCollectionView::deselectAll);
        else
            menu->addAction(tr("Select All"), this, &appAssetCollectionView::selectAll);
    } else {
        menu->addAction(tr("Manage Mode"), this, [this] {
            // The action does not call setManageMode itself; it flips the switch, if there is one,
            // and then emits the request, leaving the change to whoever listens.
            if (manageSwitch)
                manageSwitch->setChecked(true);
            Q_EMIT toggleManageModeRequested();
        });
    }
    return menu;
}

void appAssetCollectionView::contextMenuEvent(QContextMenuEvent *event)
{
    const QModelIndex index = indexAt(event->pos());
    if (index.isValid()) {
        Q_EMIT itemMenuRequested(index.row(), event->globalPos());
        return;
    }
    // popup returns at once, which suits a menu that deletes itself on closing.
    if (QMenu *menu = menuForPosition(event->pos()))
        menu->popup(event->globalPos());
}

void appAssetCollectionView::startDrag(Qt::DropActions supportedActions)
{
    const QList<int> rows = selectedRows();
    if (rows.isEmpty())
        return;
    // The callback takes precedence over the model's data. A null result cancels the drag before
    // dragStarted, so that signal is not left without its dragEnded.
    QMimeData *data = dragData ? dragData(rows) : model()->mimeData(selectionModel()->selectedIndexes());
    if (!data)
        return;
    Q_EMIT dragStarted(rows);
    // Allocated on the heap because Qt disposes of the drag object itself; the drag in turn takes
    // ownership of the data.
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    // The picture comes from the lowest selected row, which need not be the one under the pointer.
    const QModelIndex first = model()->index(rows.first(), 0, rootIndex());
    const QVariant decoration = first.data(Qt::DecorationRole);
    if (decoration.canConvert<QPixmap>())
        drag->setPixmap(decoration.value<QPixmap>().scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // Blocks until the drag is over, so dragEnded follows both a drop and a cancelled drag. Copy
    // is added to the offered actions because it is also the default one.
    drag->exec(supportedActions | Qt::CopyAction, Qt::CopyAction);
    Q_EMIT dragEnded();
}

void appAssetCollectionView::dragEnterEvent(QDragEnterEvent *event)
{
    // Over empty space the index is invalid and the callback receives row -1. Without a callback
    // the action counts as ignored.
    const Qt::DropAction action =
        validateDrop ? validateDrop(event->mimeData(), indexAt(event->position().toPoint()).row(), event->position().toPoint())
                     : Qt::IgnoreAction;
    // Qt sends no move events to a widget that refused the enter event, so an undecided drag is
    // accepted here and dragMoveEvent asks again at every move.
    if (action == Qt::IgnoreAction) {
        // A reorder waits for its hold: the drag stays alive over the grid.
        event->acceptProposedAction();
        return;
    }
    event->setDropAction(action);
    event->accept();
}

void appAssetCollectionView::dragMoveEvent(QDragMoveEvent *event)
{
    const QPoint position = event->position().toPoint();
    const Qt::DropAction action =
        validateDrop ? validateDrop(event->mimeData(), indexAt(position).row(), position) : Qt::IgnoreAction;
    // Refusing one position does not end the drag; a later move can still be accepted.
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(action);
    event->accept();
}

void appAssetCollectionView::dragLeaveEvent(QDragLeaveEvent *event)
{
    appCollectionView::dragLeaveEvent(event);
    Q_EMIT collectionViewDragExit();
}

void appAssetCollectionView::dropEvent(QDropEvent *event)
{
    // Without a callback the drop is refused. The base class is not called, so the model changes
    // only if the callback changes it.
    const bool ok = acceptDrop && acceptDrop(event->mimeData(), indexAt(event->position().toPoint()).row());
    if (ok)
        event->acceptProposedAction();
    else
        event->ignore();
}

void appAssetCollectionView::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    appCollectionView::selectionChanged(selected, deselected);
    // The base class has already been told above, so muting affects only this view's own signals.
    if (m_programmaticSelection)
        return;
    QList<int> on, off;
    for (const QModelIndex &index : selected.indexes())
        on << index.row();
    for (const QModelIndex &index : deselected.indexes())
        off << index.row();
    // One click can do both, as when the selection moves from row 2 to row 5: rowsSelected with 5
    // comes first, then rowsDeselected with 2.
    if (!on.isEmpty())
        Q_EMIT rowsSelected(on);
    if (!off.isEmpty())
        Q_EMIT rowsDeselected(off);
}

// In extended selection Control toggles an item, so on the last selected one it would leave
// nothing selected. NoUpdate is returned for press and release alike, since either may carry the
// toggle. With two items selected the size test fails and the base class decides, so one of them
// can still be taken away.
QItemSelectionModel::SelectionFlags appAssetCollectionView::selectionCommand(const QModelIndex &index,
                                                                             const QEvent *event) const
{
    // In manage mode a click on empty space may clear the selection.
    if (m_manageMode)
        return QListView::selectionCommand(index, event);
    // Outside it, Control on the one selected item does not take it away.
    if (multipleSelectionInSelectionMode && index.isValid() && event &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) &&
        (static_cast<const QMouseEvent *>(event)->modifiers() & Qt::ControlModifier) && selectionModel() &&
        selectionModel()->isSelected(index) && selectedRows().size() == 1)
        return QItemSelectionModel::NoUpdate;
    return appCollectionView::selectionCommand(index, event);
}

} // namespace zunds
