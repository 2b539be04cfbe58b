/*
 * Adds a hovering insert button, row menus, row drags and drop targets to a table and leaves what
 * they do to its owner, through callbacks and one signal. Mouse moves become an insertion position
 * in insertionIndexAt; showButtonAtInsertionIndex keeps it in m_insertIndex, which a click emits
 * and scrolling uses to move the button along. Drag moves and drops share dropTarget, so the owner
 * judges both by the same rules. No row is inserted or moved here.
 */
#include "controls/ui/appsettableview.h"

#include "controls/insertbuttonrules.h"
#include "controls/ui/appstyle.h"

#include <QContextMenuEvent>
#include <QDrag>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QPropertyAnimation>
#include <QToolButton>

namespace zunds {

const char *const appSetTableView::rowMimeType = "application/x-zunds-set-row";

appSetTableView::appSetTableView(QWidget *parent) : QTableView(parent)
{
    horizontalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(30);
    setShowGrid(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    // Without tracking, moves arrive only while a mouse button is held, and hovering would not
    // bring up the insert button.
    setMouseTracking(true);
    setDragEnabled(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setFrameShape(QFrame::NoFrame);
    // A child of the viewport, so its geometry shares the coordinates of the row positions.
    m_insertButton = new QToolButton(viewport());
    setAppIcon(m_insertButton, QStringLiteral("plus"), tr("Add"));
    m_insertButton->setAutoRaise(true);
    m_insertButton->setFixedSize(18, 18);
    m_insertButton->setToolTip(tr("Add Group"));
    m_insertButton->hide();
    connect(m_insertButton, &QToolButton::clicked, this, [this] {
        // Hiding leaves m_insertIndex alone, so the position is still right for the signal.
        hideInsertBtn();
        Q_EMIT didRequestInsertAtIndex(m_insertIndex);
    });
}

// Collects the rows' rectangles in viewport coordinates. They shift with scrolling and resizing,
// so they are built anew for each question, at a cost that grows with the row count. Without a
// model there are no rows.
static InsertButtonRules rulesFor(const QTableView *view, qreal threshold)
{
    InsertButtonRules rules;
    rules.threshold = threshold;
    rules.visible = QRectF(view->viewport()->rect());
    const int count = view->model() ? view->model()->rowCount() : 0;
    for (int row = 0; row < count; ++row)
        rules.rows << QRectF(0, view->rowViewportPosition(row), view->viewport()->width(), view->rowHeight(row));
    return rules;
}

std::optional<int> appSetTableView::insertionIndexAt(const QPoint &point) const
{
    const InsertButtonRules rules = rulesFor(this, insertionSnapThreshold);
    if (auto position = rules.insertionIndexForPoint(point)) {
        // An empty table is exempt from the top rule; otherwise its first entry could not be added
        // with the button.
        if (*position < 1 && !rules.rows.isEmpty() && !allowTopInsert)
            return std::nullopt; // nothing goes above the first row
        return position;
    }
    if (rules.pointIsBelowLastRow(point))
        return int(rules.rows.size());
    return std::nullopt;
}

void appSetTableView::showButtonAtInsertionIndex(int position)
{
    // Kept for the click and for scrollContentsBy, which both rely on the last position shown.
    m_insertIndex = position;
    const InsertButtonRules rules = rulesFor(this, insertionSnapThreshold);
    m_insertButton->setGeometry(rules.buttonFrame(position, m_insertButton->width()).toRect());
    m_insertButton->setToolTip(insertTooltip.isEmpty() ? tr("Add Group") : insertTooltip);
    m_insertButton->raise();
    m_insertButton->show();
}

void appSetTableView::hideInsertBtn()
{
    m_insertButton->hide();
}

void appSetTableView::mouseMoveEvent(QMouseEvent *event)
{
    QTableView::mouseMoveEvent(event);
    if (!allowInsertBtn)
        return;
    const QPoint point = event->position().toPoint();
    // Leaves the button in place while the pointer is on it, so its position cannot change just
    // before a click.
    if (m_insertButton->isVisible() && m_insertButton->geometry().contains(point))
        return;
    if (const auto position = insertionIndexAt(point))
        showButtonAtInsertionIndex(*position);
    else
        hideInsertBtn();
}

void appSetTableView::leaveEvent(QEvent *event)
{
    QTableView::leaveEvent(event);
    // Going onto the button must not hide it, or it could not be clicked.
    if (!m_insertButton->underMouse())
        hideInsertBtn();
}

void appSetTableView::scrollContentsBy(int dx, int dy)
{
    // The base class scrolls first; the row positions read afterwards are then the new ones.
    QTableView::scrollContentsBy(dx, dy);
    if (m_insertButton->isVisible())
        showButtonAtInsertionIndex(m_insertIndex);
}

// Rows out of range are ignored. The row is selected and scrolled into view first, so the editor
// opens where it can be seen.
void appSetTableView::editTextLabel(int row)
{
    if (!model() || row < 0 || row >= model()->rowCount())
        return;
    const QModelIndex index = model()->index(row, 0);
    selectRow(row);
    scrollTo(index);
    edit(index);
}

void appSetTableView::contextMenuEvent(QContextMenuEvent *event)
{
    const QModelIndex index = indexAt(event->pos());
    if (!index.isValid() || !menuForRow)
        return;
    // Selected before the owner is asked, so menuForRow already finds the row selected. It may
    // return null for no menu.
    selectRow(index.row());
    if (QMenu *menu = menuForRow(index.row()))
        menu->popup(event->globalPos());
}

void appSetTableView::startDrag(Qt::DropActions)
{
    const QModelIndex index = currentIndex();
    // Without canDragRow each valid row may be dragged.
    if (!index.isValid() || (canDragRow && !canDragRow(index.row())))
        return;
    auto *data = new QMimeData;
    data->setData(QLatin1String(rowMimeType), QByteArray::number(index.row()));
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    // The result is not used and no row is removed afterwards; moving the row is up to whoever
    // takes the drop.
    drag->exec(Qt::MoveAction);
}

std::pair<int, bool> appSetTableView::dropTarget(const QPoint &point) const
{
    const int count = model() ? model()->rowCount() : 0;
    const int row = rowAt(point.y());
    // Below the last row, or in an empty table, the drop goes after the end.
    if (row < 0)
        return {count, true};
    const int top = rowViewportPosition(row);
    const int height = rowHeight(row);
    // The outer quarters of a row mean its edges, the middle means the row itself. For a row 30
    // high at 60, y from 60 to 66 is the edge above, 67 to 82 the row, and 83 to 89 the edge
    // below, given as row + 1.
    if (point.y() < top + height / 4)
        return {row, true};
    if (point.y() > top + height * 3 / 4)
        return {row + 1, true};
    return {row, false};
}

void appSetTableView::dragEnterEvent(QDragEnterEvent *event)
{
    // Accepts whatever enters, because a refused enter would bring no move events; dragMoveEvent
    // then decides for each position.
    event->acceptProposedAction();
}

void appSetTableView::dragMoveEvent(QDragMoveEvent *event)
{
    const auto [row, between] = dropTarget(event->position().toPoint());
    // Without validateDrop no position is offered.
    const Qt::DropAction action = validateDrop ? validateDrop(event->mimeData(), row, between) : Qt::IgnoreAction;
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(action);
    event->accept();
}

void appSetTableView::dropEvent(QDropEvent *event)
{
    const auto [row, between] = dropTarget(event->position().toPoint());
    // acceptDrop does the work and reports whether it took the data. The base class is not called,
    // so the model's own drop handling stays out of it.
    if (acceptDrop && acceptDrop(event->mimeData(), row, between))
        event->acceptProposedAction();
    else
        event->ignore();
}

} // namespace zunds
