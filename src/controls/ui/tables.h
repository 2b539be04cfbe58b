#pragma once

#include "controls/tablerules.h"

#include <QPointer>
#include <QTableView>
#include <QWidget>
#include <optional>

class QLabel;
class QMenu;

namespace zunds {

class appButton;

// Tags and identifiers of views inside rows: a number and a style-hint text
// kept on the widget, as the row views look their parts up by them.
void setViewTag(QWidget *view, int tag);
int viewTag(const QWidget *view); // 0 when none
// The first descendant of `root` (breadth first) with `tag`.
QWidget *viewWithTag(const QWidget *root, int tag);
void setViewIdentifier(QWidget *view, const QString &identifier);
QString viewIdentifier(const QWidget *view);
// The tint a view draws its image in (invalid: its own colours).
QColor viewContentTint(const QWidget *view);

// A row of a list or table built from widgets: its child widgets are its
// cell views, in column order from left to right. It draws the selection
// behind its cells while selected.
class tableRowView : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    QList<QWidget *> cellViews() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    virtual void drawSelection(QPainter &painter) { Q_UNUSED(painter) }
    virtual void selectionChanged() {}

private:
    bool m_selected = false;
};

// Rows with a flat selection: #ECECEC / #5B5D5E filled and stroked, or a
// translucent fill (the recent-projects list).
class appTableRowView : public tableRowView
{
    Q_OBJECT
public:
    using tableRowView::tableRowView;

protected:
    void drawSelection(QPainter &painter) override;
};

class appTableRowViewAlt : public tableRowView
{
    Q_OBJECT
public:
    using tableRowView::tableRowView;

protected:
    void drawSelection(QPainter &painter) override;
};

// A grouped-list row: a rounded selection (radius 6.5) stroked in the
// accent colour, filled with it in primary mode. With a parent table the
// selection covers the first cell only.
class iOSStyleTableRowView : public tableRowView
{
    Q_OBJECT
public:
    using tableRowView::tableRowView;
    bool primaryMode = false;
    QPointer<QWidget> parentTable;
    void setParentTable(QWidget *table) { parentTable = table; }
    QRectF selectionRect() const;

protected:
    void drawSelection(QPainter &painter) override;
};

// A row of the layer tree. Its parts are found by tag: 200 the layer's icon,
// 80 the visibility button, 50 an indicator. Each redraw tints the icon,
// marks the parts for the theme and shows the layer's hidden state; the
// selection is drawn in the accent colour, 4 points in for coloured or
// global sections and groups.
class layerTreeTableRowView : public tableRowView
{
    Q_OBJECT
public:
    using tableRowView::tableRowView;
    static constexpr int iconTag = 200, visibilityTag = 80, indicatorTag = 50;
    // The layer shown (set by the layer tree; none outside it).
    std::optional<layerRowNode> node;
    void setLayerContentsHighlightState();
    QRectF selectionRect() const { return layerTreeSelectionRect(QRectF(rect()), node); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void drawSelection(QPainter &painter) override;
    void selectionChanged() override;
};

// A cell drawn on a rounded card (none in title mode), in the normal
// background style whatever the row's selection.
class appTableCellView : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    bool titleMode = false;
    QPointer<appButton> actionBtn, likeBtn;

protected:
    void paintEvent(QPaintEvent *event) override;
};

class iosStyleTableCell : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// Carriers for the controllers that fill them.
class optionTableCell : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    QPointer<QLabel> shortcutLabel;
};

// The program's table: clear background, rows across the full width, no
// highlight for the row of an open context menu. A right click selects the
// clicked row unless several rows are selected; below the last row there is
// no menu.
class appTableView : public QTableView
{
    Q_OBJECT
public:
    explicit appTableView(QWidget *parent = nullptr);
    bool tabSelectMode = false;
    void setMenu(QMenu *menu);
    // The menu for a right click at `pos` (viewport coordinates), after
    // adjusting the selection; nullptr when no menu is shown.
    QMenu *menuForEvent(const QPoint &pos);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QPointer<QMenu> m_menu;
};

class previewOptionsTableView : public QTableView
{
    Q_OBJECT
public:
    using QTableView::QTableView;
    QPointer<QWidget> parentView;
};

} // namespace zunds
