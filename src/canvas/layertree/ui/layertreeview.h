#pragma once

#include "canvas/layertree/layerpaths.h"

#include <QStyledItemDelegate>
#include <QTreeView>

#include <functional>
#include <optional>

namespace zunds {

class LayerTreeController;

// Rows of the layer tree: icon (tinted), title, a colour-label stripe and,
// under the pointer, the eye button at the right edge of the visible sidebar.
class layerTreeCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit layerTreeCellDelegate(QObject *parent = nullptr);
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

    // The row the pointer is over (its eye button shows).
    QPersistentModelIndex hovered; // persistent: rows move and go in place
    // Width of the sidebar the tree sits in and the tree's sideways scroll.
    std::function<int()> sidebarWidth;
    std::function<int()> horizontalOffset;
    // Called with the row and the title the user typed.
    std::function<void(const QModelIndex &, const QString &)> renamed;
    // Whether rows have an eye button at all (a code page's rows have none).
    std::function<bool()> hideButtonsShown;
    bool showsHideButtons() const { return !hideButtonsShown || hideButtonsShown(); }

    // x of the eye button in the row's coordinates: 38 points in from the
    // visible sidebar's right edge, however deep the row is indented.
    static int hideButtonX(int sidebarWidth, int scrollOffset, int rowLeft);
    QRect hideButtonRect(const QRect &rowRect) const;
    static QPixmap icon(const QString &name, const QColor &tint, int size);
};

// The outline of the active page's layers. It never takes the keyboard focus
// (the canvas keeps it): a press selects like a table and has the canvas
// select the element; moving over rows highlights them on the canvas.
class layerTreeOutlineView : public QTreeView
{
    Q_OBJECT
public:
    explicit layerTreeOutlineView(LayerTreeController &controller, QWidget *parent = nullptr);

    LayerTreeController &controller() { return m_controller; }
    layerTreeCellDelegate *cellDelegate() const { return m_delegate; }
    // Opens the rows the stored records name, after every fill.
    void autoExpandLayers();
    void expandSelectedLayer();
    void collapseSelectedLayer();
    void expandAllTreeLayers();
    void collapseAllTreeLayers();
    void layerTreeSoloMode();
    // The row menu at a viewport point (tests call it without showing it).
    QMenu *rowMenu(const QPoint &viewportPoint);
    // Runs "copy", "cut" or "paste" through the canvas clipboard; the
    // row menu offers them only while it is set.
    std::function<void(const QString &command)> clipboardCommand;
    // The canvas's commands on its selection (the row's element),
    // by action name ("deleteObject", "nudgeUp", "moveZundToGlobalArea",
    // ...) with the item's value and check state; the row menu offers a
    // command only while it is set and `canvasCommandAvailable` agrees.
    std::function<void(const QString &action, const QVariant &value, bool checked)> canvasCommand;
    std::function<bool(const QString &action)> canvasCommandAvailable;
    // How many pages the project has ("Move To Another Page" needs two).
    std::function<int()> pageCount;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void leaveEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    // Paints the layer key (bands, separators, stripes, tags) behind the row.
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    void selectionFromController();
    void selectionToController();
    void toggleRow(const QModelIndex &index);
    void pressRow(const QModelIndex &index, Qt::KeyboardModifiers modifiers);
    void expandRecursively(const QModelIndex &index, bool expand);

    LayerTreeController &m_controller;
    layerTreeCellDelegate *m_delegate = nullptr;
    bool m_syncing = false;
    // The row drawRow painted last in this paint pass, and its element run.
    mutable QModelIndex m_paintedRow;
    mutable int m_paintedRun = 0;
    // The row a click has just selected on a design page: a further click on
    // it renames it (on release, when no drag came of the press).
    std::optional<LayerPath> m_renameArmed;
    std::optional<LayerPath> m_renameOnRelease;
};

} // namespace zunds
