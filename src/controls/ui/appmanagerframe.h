#pragma once

#include "controls/dragreordertimer.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QScrollArea;
class QSlider;
class QToolButton;

namespace zunds {

class appAssetCollectionView;
class appSetTableView;
class appSwitch;
class appSplitView;

// The three-pane frame of the colour and icon managers: the set list with
// its filter on the left, the grid of the shown set with its toolbar (add and
// remove menus, search, manage switch, tile size) in the middle, and the edit
// pane on the right. It keeps what every manager does alike — tile size and
// its setting, the floating message overlay, the pane toggles and the timed
// reorder of a held tile — and leaves the lists, tiles and operations to the
// manager built on it.
// The pane limits of the managers' split views (asset, colour, icon).
void setManagerPaneLimits(appSplitView &split);

class appManagerFrame : public QWidget
{
    Q_OBJECT
public:
    explicit appManagerFrame(QWidget *parent = nullptr);

    QLabel *windowTitleLabel() const { return m_title; }
    QLineEdit *setSearch() const { return m_setSearch; }
    appSetTableView *setTable() const { return m_setTable; }
    QToolButton *addSetButton() const { return m_addSet; }
    QWidget *toolbar() const { return m_toolbar; }
    QToolButton *addButton() const { return m_add; }
    QToolButton *removeButton() const { return m_remove; }
    QLineEdit *searchField() const { return m_search; }
    appSwitch *manageModeSwitch() const { return m_manage; }
    QSlider *itemSizeSlider() const { return m_sizeSlider; }
    appAssetCollectionView *grid() const { return m_grid; }
    QWidget *mainGridContainer() const { return m_gridContainer; }
    QLabel *noItemsWarning() const { return m_noItems; }
    QLabel *editOverlay() const { return m_overlay; }
    appSplitView *splitView() const { return m_split; }
    // The split view's remembered visibility and widths under
    // "<prefix>LeftSidebar", "<prefix>RightSidebar" and their "...Width"
    // keys; a first start shows the panes as given. Each manager calls it
    // once, when it is built.
    void setUpSplitView(const QString &prefix, bool leftShown, bool rightShown);
    // The edit pane: the manager fills `editControlsContainer`; the label
    // shows while the container is hidden.
    QWidget *editPane() const { return m_editPane; }
    QWidget *editControlsContainer() const { return m_editControls; }
    QLabel *noSelectionLabel() const { return m_noSelection; }
    DragReorderTimer &reorderTimer() { return m_reorder; }

    // --- tile size ---
    // The user-default key of the tile size and its value when unset.
    void setTileSizeSetting(const QString &key, int defaultSize);
    int tileSize() const { return m_tileSize; }
    void processTileSize(int size);
    void nudgeTileSize(int tag);

    // --- panes ---
    bool isLeftSidebarOpen() const;
    bool isEditSidebarOpen() const;
    void toggleLeftSidebar();
    void showLeftSidebar();
    // Opens or closes the edit pane; `refill` runs first when it opens.
    void processToggleEditSidebar();

    // --- the message overlay ---
    // A text at a point of the grid container, hidden again after 1.3 s
    // (with a 0.3 s fade) when `autoHide`.
    void showEditOverlay(const QString &text, QPoint position, bool autoHide);
    // Moves a visible overlay, centred on the point.
    void setEditOverlayPosition(QPoint position);
    void showCenterEditOverlay(const QString &text);
    void hideEditOverlay();

    // --- the timed reorder ---
    // A held tile was judged over `target` at `gridPosition` (grid viewport).
    // Returns the action the drag is answered with: a move, so that letting
    // go after the timed reorder is a drop the grid takes.
    Qt::DropAction holdTileForReorder(int target, QPoint gridPosition);
    void dragTimerExit();

    void setNoItemsShown(bool shown);
    void setEditControlsShown(bool shown, const QString &noSelectionText = QString());

Q_SIGNALS:
    void tileSizeChanged(int size);
    // The edit pane is about to open: the manager refills it.
    void editPaneOpening();
    // A held tile is due to move to `target`.
    void reorderDue(int target);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPoint gridToContainer(QPoint gridPosition) const;

    appSplitView *m_split = nullptr;
    QLabel *m_title = nullptr;
    QLineEdit *m_setSearch = nullptr;
    appSetTableView *m_setTable = nullptr;
    QToolButton *m_addSet = nullptr;
    QWidget *m_toolbar = nullptr;
    QToolButton *m_add = nullptr;
    QToolButton *m_remove = nullptr;
    QLineEdit *m_search = nullptr;
    appSwitch *m_manage = nullptr;
    QSlider *m_sizeSlider = nullptr;
    QWidget *m_gridContainer = nullptr;
    appAssetCollectionView *m_grid = nullptr;
    QLabel *m_noItems = nullptr;
    QLabel *m_overlay = nullptr;
    QWidget *m_editPane = nullptr;
    QScrollArea *m_editScroll = nullptr;
    QWidget *m_editControls = nullptr;
    QLabel *m_noSelection = nullptr;
    QTimer m_overlayHide;
    DragReorderTimer m_reorder;
    QPoint m_lastDragPoint;
    QString m_sizeKey;
    int m_tileSize = 80;
};

} // namespace zunds
