#pragma once

#include <QPointer>
#include <QTableView>
#include <functional>

class QMenu;
class QMimeData;
class QToolButton;

namespace zunds {

// The list of sets beside a manager's grid (asset groups, colour sets, icon
// sets): a one-column table with a "+" button that appears on the edge
// between two rows the pointer comes close to and asks its owner for a new
// set there, a context menu per row supplied by the owner, rows dragged to
// a new place (the drag carries only the row number, in a private type),
// and drops of files or grid items decided by the owner.
class appSetTableView : public QTableView
{
    Q_OBJECT
public:
    // The private drag type of a row: its number as decimal text.
    static const char *const rowMimeType;

    explicit appSetTableView(QWidget *parent = nullptr);

    bool allowInsertBtn = true;
    bool allowTopInsert = false; // the button may appear above the first row
    qreal insertionSnapThreshold = 10;
    QString insertTooltip;
    int currentInsertIndex() const { return m_insertIndex; }
    QToolButton *insertButton() const { return m_insertButton; }
    // Shows the button at a position (an edge between rows), or hides it.
    void showButtonAtInsertionIndex(int position);
    void hideInsertBtn();
    // What the pointer at `viewportPoint` offers: a position, or none.
    std::optional<int> insertionIndexAt(const QPoint &viewportPoint) const;

    std::function<QMenu *(int row)> menuForRow;
    std::function<bool(int row)> canDragRow;
    // `between`: the drop goes on the edge above `row` (row == rowCount: after the last).
    std::function<Qt::DropAction(const QMimeData *data, int row, bool between)> validateDrop;
    std::function<bool(const QMimeData *data, int row, bool between)> acceptDrop;

    // Starts editing the row's text (the owner's "Rename").
    void editTextLabel(int row);

Q_SIGNALS:
    void didRequestInsertAtIndex(int position);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    std::pair<int, bool> dropTarget(const QPoint &viewportPoint) const;

    QToolButton *m_insertButton = nullptr;
    int m_insertIndex = 0;
};

} // namespace zunds
