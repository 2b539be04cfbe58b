#pragma once

#include "controls/ui/collections.h"

#include <QAbstractButton>
#include <QPointer>
#include <functional>

class QMenu;
class QMimeData;
class QPainter;

namespace zunds {

// The minus button a manager tile shows in a set: a rounded square of
// `background` with a 2-point minus of `minus` across it.
void paintTileRemoveButton(QPainter *painter, const QRect &button, const QColor &background, const QColor &minus);

// The grid of the asset, colour and icon managers: square tiles of one size
// in rows, or full-width list rows; several or no selected items while its
// owner's manage switch is on; drags of its items out and drops of files or
// its own items in, each decided by the owner through the hooks below; and
// a menu over empty space offering "Select All", "Deselect All" or "Manage
// Mode". The owner supplies the model and the tile delegate.
class appAssetCollectionView : public appCollectionView
{
    Q_OBJECT
public:
    explicit appAssetCollectionView(QWidget *parent = nullptr);

    // List rows (full width, `itemSize().height()` high) instead of tiles.
    bool listLayout() const { return m_listLayout; }
    void setListLayout(bool list);
    QSize itemSize() const { return m_itemSize; }
    void setItemSize(const QSize &size);

    // The owner's manage-mode switch: while on, the grid allows several
    // selected items and none at all.
    QPointer<QAbstractButton> manageSwitch;
    void setManageMode(bool on);
    // Several items may be selected outside manage mode too (Shift or
    // Control); only manage mode then allows none at all.
    bool multipleSelectionInSelectionMode = false;
    bool manageMode() const { return m_manageMode; }
    // Items that do not count when deciding whether all are selected.
    int selectAllOffSet = 0;

    // Drops: the action a drag over `row` (-1: empty space) gets, and
    // whether dropping it there succeeds.
    std::function<Qt::DropAction(const QMimeData *data, int row, QPoint position)> validateDrop;
    std::function<bool(const QMimeData *data, int row)> acceptDrop;
    // What a drag of the selected rows carries (the model's data when unset).
    std::function<QMimeData *(const QList<int> &rows)> dragData;

    QList<int> selectedRows() const;
    void selectRows(const QList<int> &rows);
    // The empty-space menu for the current selection (nullptr over an item).
    QMenu *menuForPosition(const QPoint &viewportPosition);

Q_SIGNALS:
    // The selection changed by the user (not by selectRows).
    void rowsSelected(const QList<int> &rows);
    void rowsDeselected(const QList<int> &rows);
    void toggleManageModeRequested();
    // A drag over the grid left it, or a drag started here ended.
    void collectionViewDragExit();
    void dragStarted(const QList<int> &rows);
    void dragEnded();
    // A right click on an item.
    void itemMenuRequested(int row, const QPoint &globalPosition);

public Q_SLOTS:
    void selectAll() override;
    void deselectAll();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event = nullptr) const override;

private:
    void applyLayout();

    bool m_listLayout = false;
    bool m_manageMode = false;
    bool m_programmaticSelection = false;
    QSize m_itemSize{100, 100};
};

} // namespace zunds
